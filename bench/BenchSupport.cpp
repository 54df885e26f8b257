// Window and picture helpers of the SDL benchmarks.
#include "bench/BenchSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/AppSession.h"

namespace bench {

Window::Window(int w, int h) : width(w), height(h) {
    window = SDL_CreateWindow("medplay bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_SHOWN);
    // Without vsync: a frame is timed by its own work, not by the wait for the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The vsync hint has to be set before this call, because SDL reads it when the renderer is
    // created. If either step fails, renderer stays null and ok() is false.
    if (window != nullptr) renderer = engine::sdl::MakeWindowRenderer(window);
}

Window::~Window() {
    // The renderer draws into the window, so it goes first.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
}

// Gives text such as "opengl on x11", with ", vsync" after the name if the renderer reports it
// despite the hint.
std::string Window::rendererName() const {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    std::string name = info.name;
    if ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) name += ", vsync";
    const char* driver = SDL_GetCurrentVideoDriver();
    return name + " on " + (driver != nullptr ? driver : "?");
}

bool WriteArt(const std::filesystem::path& file, int w, int h, unsigned seed) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    // The noise depends only on the seed and wraps as unsigned arithmetic, so the same arguments
    // give the same pixels on each run.
    unsigned noise = seed * 2654435761u + 1;
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, which may be larger than w * 4.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>((noise >> 28) & 7);
            // Distance from the centre in half sizes: 0 in the middle, 1 at the middle of an edge,
            // about 1.41 in a corner.
            const double d = std::hypot((x - cx) / cx, (y - cy) / cy);
            Uint8* p = row + x * 4;
            // The grain of 0 to 7 is mixed in after the remainder and touches only the low three
            // bits, so the value still fits a byte.
            p[0] = static_cast<Uint8>((seed * 37 + x * 200 / std::max(1, w)) % 256 ^ grain);
            p[1] = static_cast<Uint8>((seed * 91 + y * 180 / std::max(1, h)) % 256 ^ grain);
            p[2] = static_cast<Uint8>(120 + 100 * std::max(0.0, 1 - d));
            // Opaque up to 0.95, about half at 1.0 and clear from 1.05 on, which gives a soft oval
            // with transparent corners.
            p[3] = d < 0.95 ? 255 : static_cast<Uint8>(std::max(0.0, (1.05 - d) * 2550));
        }
    }
    const int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace bench
