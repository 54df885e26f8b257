// The desktop application: command line, window or offscreen surface, the engine on SDL's
// services and the frame loop. The game hands in its start-up function.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/sdl/Viewport.h"

namespace engine::sdl {

struct AppOptions {
    std::string scene;                 // --scene NAME: go there once start-up has run
    std::filesystem::path assetsDir;   // --assets DIR: the resource folder
    std::optional<WindowSize> window;  // --window WxH
    std::filesystem::path screenshot;  // --screenshot FILE: save the picture, then exit
    int frames = 0;                    // --frames N: run N display frames, then exit
    bool offscreen = false;            // --offscreen: no window, a software surface
    bool failAds = false;              // --fail-ads: the stand-in ad networks fail loads
    // Seeds the engine's random source, so every launch draws its own numbers; set from the
    // clock and the system's entropy when the app starts, fixed by whoever wants a replay.
    std::uint64_t launchClock = 0;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // set when the command line is wrong
    bool help = false;
};

ParsedOptions ParseAppOptions(int argc, const char* const* argv);
std::optional<WindowSize> ParseWindowSize(std::string_view text);
const char* AppUsage();
// The clock and the system's entropy mixed: a new value on every launch.
std::uint64_t LaunchClock();

// Registers the game's scenes and goes to the first one; runs once, before the first frame.
// What it returns is kept alive for the run and released before the engine.
using StartFunction = std::function<std::shared_ptr<void>(Engine&, const AppOptions&)>;

// Watches a windowed run from inside (benchmarks): `presented` hears each frame once it is on
// the screen, counted from 1, and ends the run by answering false.
struct AppHooks {
    std::function<bool(int frame)> presented;
};

// Runs the engine on the given content area and frame rate. Returns the process exit code: 0
// after a normal quit, 1 when there is no display or a picture cannot be written, 2 for a wrong
// command line or an unknown scene.
int RunSdlApp(int argc, char** argv, const EngineConfig& config, const StartFunction& start,
              const AppHooks& hooks = {});

}  // namespace engine::sdl
