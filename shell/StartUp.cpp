// The launch sequence. Its order matters: the waterfall takes WATERFALL_ORDER when it is
// initialised and must be ready before the main menu asks for a banner; the effects are
// preloaded only after the main menu was requested.
#include "shell/StartUp.h"

#include <filesystem>
#include <string>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/FileIo.h"
#include "shell/AlbumRing.h"
#include "shell/WaterfallSettings.h"

namespace medplay {

namespace {

// A save killed before its rename leaves its temporary file; nothing else ever removes it.
void RemoveLeftovers(engine::Engine& engine) {
    const engine::Files& files = engine.files();
    for (const std::filesystem::path& folder :
         {files.root(engine::BaseDir::Documents), engine.device().albumFolder()}) {
        if (folder.empty()) continue;
        if (const int n = engine::RemoveLeftoverTemporaries(folder); n > 0) {
            engine.log().info("removed " + std::to_string(n) + " unfinished files from " +
                              folder.string());
        }
    }
}

}  // namespace

void StartUp(Shell& shell, const StartHooks& hooks) {
    engine::Engine& engine = shell.engine();
    engine.device().hideStatusBar();

    // Tables are built on first use; build the standard ones now, before any scene.
    data();
    audiodata();
    shell.soundHandles.clear();

    RemoveLeftovers(engine);
    // Read back rather than reset, so the first save after a relaunch does not overwrite
    // picture 1.
    WarnIfAlbumRingOff(engine);
    shell.imagesSaved = AlbumRingReadBack(engine.files(), engine.log());

    shell.ENABLE_DEMO_GAME_BUTTON = true;
    shell.DEMO_GAME_URL = kDemoGameUrl;
    shell.MORE_GAMES_LINK = kMoreGamesLink;

    WaterfallSettings ads = LoadWaterfallOrder(engine.files());
    if (!ads.problem.empty()) engine.log().warning(ads.problem + "; no advertising");
    for (const std::string& entry : ads.skipped) engine.log().warning(entry + "; entry skipped");
    shell.WATERFALL_ORDER = std::move(ads.order);
    if (hooks.initializeWaterfall) hooks.initializeWaterfall(shell);

    shell.isMusicStop = false;
    shell.selectedChar.reset();
    shell.selectedProcedure.reset();
    shell.MUSIC_CHANNEL = audiodata().MUSIC_CHANNEL;

    if (hooks.registerScenes) hooks.registerScenes(shell);

    shell.InitMainGame();
    shell.InitSoundGame();

    shell.InstallListeners();
}

}  // namespace medplay
