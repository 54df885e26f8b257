// Decodes picture files on a few worker threads, newest requests first, into surfaces in a
// format the renderer takes as it is, so that the render thread only turns finished surfaces
// into textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/DecodeQueue.h"
#include "engine/sdl/Renderer.h"

struct SDL_Renderer;

namespace engine::sdl {

struct Decoded {
    SurfacePtr surface;  // null: the reason is in `why`
    std::string why;
};

class PictureDecoder : public DecodeQueue<Decoded> {
  public:
    // Pictures larger than the renderer's largest texture are refused, as it would. What the
    // renderer needs is read here, on the render thread; the workers never touch it.
    PictureDecoder(SDL_Renderer* renderer, int workers);
};

// The decoded picture in the pixel format a texture of the renderer is made from without a
// conversion: its own when the renderer takes it, else the renderer's own byte order of
// red, green, blue and alpha (the one GL uploads as it is) when it has one, else the first
// the renderer takes with alpha (or without, for an opaque picture). Null when it cannot be
// converted.
SurfacePtr ForTexture(SurfacePtr s, const std::vector<std::uint32_t>& formats);

}  // namespace engine::sdl
