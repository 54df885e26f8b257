// The launch sequence. Its order matters: the waterfall takes WATERFALL_ORDER when it is
// initialised and must be ready before the main menu asks for a banner; the effects are
// preloaded only after the main menu was requested.
#include "shell/StartUp.h"

#include <charconv>
#include <system_error>

#include "content/data.h"
#include "shell/WaterfallSettings.h"
#include "shell/audiodata.h"

namespace medplay {

int ParseImagesSaved(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;  // signs, fractions and garbage
    }
    int n = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (err != std::errc() || end != text.data() + text.size()) return 0;
    return n <= kMaxSavedImages ? n : 0;
}

int ReadImagesSaved(const engine::Files& files) {
    auto text = files.readText(kImagesSavedFile, engine::BaseDir::Documents);
    return text ? ParseImagesSaved(*text) : 0;
}

void StartUp(Shell& shell, const StartHooks& hooks) {
    engine::Engine& engine = shell.engine();
    engine.device().hideStatusBar();

    // Tables are built on first use; build the standard ones now, before any scene.
    data();
    audiodata();
    shell.soundHandles.clear();

    // Read back rather than reset, so the first save after a relaunch does not overwrite
    // picture 1.
    shell.imagesSaved = ReadImagesSaved(engine.files());

    shell.ENABLE_DEMO_GAME_BUTTON = true;
    shell.DEMO_GAME_URL = kDemoGameUrl;
    shell.MORE_GAMES_LINK = kMoreGamesLink;

    WaterfallSettings ads = LoadWaterfallOrder(engine.files());
    if (!ads.problem.empty()) engine.log().warning(ads.problem + "; no advertising");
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
