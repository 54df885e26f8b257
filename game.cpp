// Start-up wiring: which area registers its scenes and which starts the advertising.
#include "game.h"

#include <algorithm>

#include "adWaterfall/StandInNetworks.h"
#include "adWaterfall/waterfall.h"
#include "baby/baby.h"
#include "bodypart/bodypart.h"
#include "followup/followup.h"
#include "line/line.h"
#include "menus/menus.h"
#include "procedures/ProcedureAssets.h"
#include "procedures/procedures.h"
#include "puppy/puppy.h"
#include "shell/StartUp.h"
#include "surgery/surgery.h"
#include "utility/collision.h"
#include "utility/utility.h"

namespace medplay {

std::vector<AssetEntry> GameAssetManifest() {
    std::vector<AssetEntry> entries = BuildAssetManifest();
    // No table lists the pictures that scenes build in code: each area names its own.
    AddMenuAssets(entries);
    AddProcedureAssets(entries);
    AddFollowupAssets(entries);
    AddLineAssets(entries);
    AddSurgeryAssets(entries);
    AddBodyPartAssets(entries);
    utility::AddUtilityAssets(entries);
    AddBabyAssets(entries);
    AddPuppyAssets(entries);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

Game::Game(engine::Engine& engine) : shell_(engine) {}

// The waterfall's networks end before the shell and the engine.
Game::~Game() = default;

void Game::Start(const std::string& sceneOverride) {
    engine::Engine& engine = shell_.engine();
    utility::LoadCollisionRules(engine.random());
    StartHooks hooks{
        .registerScenes =
            [](Shell& shell) {
                RegisterMenuScenes(shell);
                RegisterProcedureScenes(shell);
                RegisterFollowupScenes(shell);
                RegisterLineScenes(shell);
                RegisterSurgeryScenes(shell);
                RegisterBodyPartScenes(shell);
                RegisterBabyScenes(shell);
                RegisterPuppyScenes(shell);
            },
        .initializeWaterfall =
            [this, &engine](Shell& shell) {
                // Desktop builds have no mobile plug-ins: the stand-in networks serve.
                waterfall_ = std::make_unique<ads::Waterfall>(
                    engine, shell.WATERFALL_ORDER,
                    ads::StandInNetworks(engine, {.failLoads = failAdLoads_}));
                waterfall_->initialize();
            },
    };
    StartUp(shell_, hooks);
    if (sceneOverride.empty()) return;
    if (!engine.scenes().isRegistered(sceneOverride)) {
        engine.log().error("--scene: no scene \"" + sceneOverride + "\"");
        return;
    }
    engine.scenes().gotoScene(sceneOverride);
}

}  // namespace medplay
