// SDL library lifetimes and the memory-surface renderer.
#include "engine/sdl/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine::sdl {

// Two scope-bound owners for drawing without a window. The first starts SDL, SDL_image and SDL_ttf
// in turn, stops at the first failure with its error text, and on destruction shuts down what its
// flags say had started. The second pairs a pixel surface with a software renderer drawing into
// it; its drawing calls do nothing when that renderer could not be made.
SdlLibraries::SdlLibraries(std::uint32_t sdlFlags) {
    if (SDL_Init(sdlFlags) != 0) {
        error_ = SDL_GetError();
        return;
    }
    sdl_ = true;
    const int want = IMG_INIT_PNG | IMG_INIT_JPG;
    // Only PNG decides success: a missing JPEG decoder is tolerated.
    img_ = (IMG_Init(want) & IMG_INIT_PNG) != 0;
    if (!img_) {
        error_ = std::string("SDL_image: ") + IMG_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (ttf_) TTF_Quit();
    if (img_) IMG_Quit();
    if (sdl_) SDL_Quit();
}

SoftwareCanvas::SoftwareCanvas(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ != nullptr) clear({0, 0, 0, 255});
}

SoftwareCanvas::~SoftwareCanvas() {
    // The renderer goes first because it draws into the surface's memory.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::clear(Color c) {
    if (renderer_ == nullptr) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SoftwareCanvas::flush() const {
    if (renderer_ != nullptr) SDL_RenderFlush(renderer_);
}

Color SoftwareCanvas::pixel(int x, int y) const {
    flush();
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed width * 4; RGBA32 stores the bytes as R, G, B,
    // A on every platform.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine::sdl
