// The game's entry: the SDL application runs the start-up function.
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/TestScene.h"

int main(int argc, char** argv) {
    return engine::sdl::RunSdlApp(argc, argv, [](engine::Engine& engine, const engine::sdl::AppOptions&) {
        engine::sdl::RegisterTestScene(engine);
        engine.scenes().gotoScene(engine::sdl::kTestSceneName);
    });
}
