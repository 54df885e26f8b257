// The picture store's decoding workers.
#include "engine/sdl/PictureDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/sdl/PictureCheck.h"

namespace engine::sdl {

// Decodes picture files on worker threads into surfaces whose pixel format the renderer takes
// directly. The renderer's limits and formats are read once at construction; each job then decodes
// a file, converts the surface if needed, and returns it with a reason on failure. The worker
// count is half the cores, held between 1 and 4: 6 cores give 3, and an unknown count, reported as
// 0, gives 1.
int DecodeWorkers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

namespace {

bool HasAlpha(const SDL_Surface* s) {
    if (s->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return true;
    const SDL_Palette* p = s->format->palette;
    return p != nullptr && std::any_of(p->colors, p->colors + p->ncolors,
                                       [](const SDL_Color& c) { return c.a != 255; });
}

}  // namespace

SurfacePtr ForTexture(SurfacePtr s, const std::vector<std::uint32_t>& formats) {
    if (!s || formats.empty()) return s;
    const auto takes = [&](Uint32 f) {
        return std::find(formats.begin(), formats.end(), f) != formats.end();
    };
    // A colour key forces the conversion even when the format matches, because it has to become
    // alpha.
    if (takes(s->format->format) && !SDL_HasColorKey(s.get())) return s;
    Uint32 to = SDL_PIXELFORMAT_RGBA32;
    if (!takes(to)) {
        const bool alpha = HasAlpha(s.get());
        to = formats.front();
        for (Uint32 f : formats) {
            // FourCC formats, such as the YUV ones, are passed over; if nothing matches the
            // picture's alpha, the first listed format stays.
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == alpha) {
                to = f;
                break;
            }
        }
    }
    SurfacePtr out(SDL_ConvertSurfaceFormat(s.get(), to, 0));
    // The colour key has become alpha; kept, it would make the texture convert again.
    if (out) SDL_SetColorKey(out.get(), SDL_FALSE, 0);
    return out;
}

namespace {

struct Limits {
    int maxW = 0, maxH = 0;
    std::vector<std::uint32_t> formats;
};

// A null renderer leaves no limits and no formats, and with no formats surfaces go through
// unconverted.
Limits Read(SDL_Renderer* r) {
    Limits l;
    MaxTextureSize(r, l.maxW, l.maxH);
    if (SDL_RendererInfo info; r != nullptr && SDL_GetRendererInfo(r, &info) == 0) {
        l.formats.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
    }
    return l;
}

}  // namespace

// The capture is evaluated on the constructing thread, so the decode function holds plain values
// and needs no renderer on a worker.
PictureDecoder::PictureDecoder(SDL_Renderer* renderer, int workers)
    : DecodeQueue<Decoded>(workers, Order::Newest, [l = Read(renderer)](const std::string& file) {
          Decoded d;
          d.surface = ForTexture(DecodePicture(l.maxW, l.maxH, file, d.why), l.formats);
          // SDL keeps errors per thread, so a failed conversion's message must be fetched here, on
          // the thread that ran it.
          if (!d.surface && d.why.empty()) d.why = SDL_GetError();
          return d;
      }) {}

}  // namespace engine::sdl
