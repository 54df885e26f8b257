// The whole game on one engine: the shell, the advertising waterfall and the start-up hooks
// into every game area.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "engine/Engine.h"
#include "shell/Shell.h"

namespace medplay {

namespace ads {
class Waterfall;
}

// Every picture and sound the game can load: the tables', the catalogues' and what each
// area builds in code; sorted, each (path, size) once.
std::vector<AssetEntry> GameAssetManifest();

class Game {
  public:
    // The engine must outlive the game; build it with GameConfig().
    explicit Game(engine::Engine& engine);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs start-up once. A non-empty sceneOverride (the command line's --scene NAME) is
    // gone to afterwards; an unregistered name is logged and start-up's scene stays.
    void Start(const std::string& sceneOverride = {});

    // The desktop ad networks fail every load, to show the waterfall falling through.
    void setFailAdLoads(bool fail) { failAdLoads_ = fail; }

    Shell& shell() { return shell_; }
    // Null until start-up initialised it.
    ads::Waterfall* waterfall() { return waterfall_.get(); }

  private:
    Shell shell_;
    std::unique_ptr<ads::Waterfall> waterfall_;
    bool failAdLoads_ = false;
};

}  // namespace medplay
