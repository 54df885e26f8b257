// The game's entry: the SDL application runs the game's start-up on its content configuration.
#include <memory>

#include "config.h"
#include "engine/sdl/SdlApp.h"
#include "game.h"

int main(int argc, char** argv) {
    return engine::sdl::RunSdlApp(
        argc, argv, medplay::GameConfig(),
        [](engine::Engine& engine, const engine::sdl::AppOptions& options) {
            auto game = std::make_shared<medplay::Game>(engine);
            game->setFailAdLoads(options.failAds);
            game->Start();
            return std::shared_ptr<void>(game);
        });
}
