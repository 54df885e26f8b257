// What the SDL benchmarks share: a window on the game's renderer and picture files that pack
// and decode about as art does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Goals.h"

struct SDL_Window;
struct SDL_Renderer;

namespace bench {

// A window with the renderer the game draws with (a GL one where a display has it, else
// SDL's software renderer), without vsync; SDL itself must be up.
struct Window {
    explicit Window(int w = 623, int h = 921);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    bool ok() const { return renderer != nullptr; }
    std::string rendererName() const;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width, height;
};

// A w x h RGBA picture with smooth shading and some grain, so that it packs and decodes about
// as art does. False when it cannot be written.
bool WriteArt(const std::filesystem::path& file, int w, int h, unsigned seed);

}  // namespace bench
