// SDL set-up without a window: the libraries a backend needs, and a software renderer drawing
// into a memory surface (tests, snapshots, benchmarks).
#pragma once

#include <cstdint>
#include <string>

#include "engine/DisplayObject.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

// SDL with the given subsystems (0: none, enough for offscreen work), SDL_image for PNG and
// JPEG, and SDL_ttf, for the object's lifetime.
class SdlLibraries {
  public:
    explicit SdlLibraries(std::uint32_t sdlFlags);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    bool sdl_ = false, img_ = false, ttf_ = false;
};

class SoftwareCanvas {
  public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void clear(Color c);
    // Finishes the drawing queued so far, so the surface holds it.
    void flush() const;
    // RGBA at a pixel (after a flush); transparent black outside the surface.
    Color pixel(int x, int y) const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::sdl
