// Drawing cost of the engine against the floor of raw SDL: 500 textured, turned, half-clear
// pictures in nested groups, on SDL's software renderer into memory. The ratio of the two
// times is the engine's overhead (goal: at most 1.3). The argument is the pictures' size:
// at 48 units filling pixels dominates, at 8 the per-picture work does.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "engine/headless/TestRig.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Renderer.h"

namespace engine::sdl {
namespace {

constexpr int kOuter = 10, kInner = 5, kPerGroup = 10;  // 500 pictures

SDL_Surface* MakePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < 64; ++x) {
            Uint8* p = row + x * 4;
            p[0] = static_cast<Uint8>(x * 4);
            p[1] = static_cast<Uint8>(y * 4);
            p[2] = 160;
            p[3] = static_cast<Uint8>(128 + (x + y));
        }
    }
    return s;
}

// The rig's stage holding the 500 pictures, and a canvas to draw them on.
struct Scene500 {
    explicit Scene500(double size) : libs(0), canvas(768, 1136) {
        SDL_Surface* s = MakePicture();
        std::filesystem::create_directories(rig.resourceDir() / "Images");
        IMG_SavePNG(s, (rig.resourceDir() / "Images" / "quad.png").string().c_str());
        SDL_FreeSurface(s);
        renderer = std::make_unique<Renderer>(canvas.renderer(), rig.engine().files(),
                                              rig.engine().log(), nullptr);
        Engine& e = rig.engine();
        for (int o = 0; o < kOuter; ++o) {
            auto outer = e.newGroup();
            outer->x = 120 + (o % 2) * 520;
            outer->y = 110 + (o / 2) * 220;
            outer->rotation = o * 7;
            outer->alpha = 0.9;
            e.scenesLayer().insert(outer);
            for (int i = 0; i < kInner; ++i) {
                auto inner = e.newGroup();
                inner->x = i * 25 - 50;
                inner->rotation = -i * 11;
                inner->xScale = i % 2 == 0 ? 1 : -1;
                outer->insert(inner);
                for (int k = 0; k < kPerGroup; ++k) {
                    auto img = e.newImage("Images/quad.png", size, size);
                    img->x = k * 9 - 40;
                    img->y = k * 7 - 30;
                    img->rotation = k * 13;
                    img->alpha = 0.6 + 0.03 * k;
                    inner->insert(img);
                }
            }
        }
    }
    SdlLibraries libs;
    TestRig rig;
    SoftwareCanvas canvas;
    std::unique_ptr<Renderer> renderer;
};

void BM_EngineDraws500(benchmark::State& state) {
    Scene500 s(static_cast<double>(state.range(0)));
    std::vector<DrawItem> items;
    for (auto _ : state) {
        s.canvas.clear({0, 0, 0, 255});
        s.rig.engine().buildDrawList(items);
        s.renderer->draw(items, Affine{});
        s.canvas.flush();
    }
    // A placeholder costs far more than a picture: the comparison only holds with the file.
    if (s.rig.logged("cannot be loaded")) state.SkipWithError("the test picture did not load");
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_EngineDraws500)->Arg(48)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_RawSdlDraws500(benchmark::State& state) {
    Scene500 s(static_cast<double>(state.range(0)));
    SDL_Renderer* r = s.canvas.renderer();
    SDL_Surface* pic = MakePicture();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
    SDL_FreeSurface(pic);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // The same quads, worked out once: what is left is SDL's own drawing.
    std::vector<DrawItem> items;
    s.rig.engine().buildDrawList(items);
    std::vector<SDL_Vertex> quads;
    for (const DrawItem& it : items) {
        const Bounds b = it.obj->localBox();
        const SDL_Color c{255, 255, 255, static_cast<Uint8>(it.alpha * 255)};
        const Vec2 corners[4] = {
            {b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = it.world.apply(corners[k]);
            quads.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, uv[k]});
        }
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        s.canvas.clear({0, 0, 0, 255});
        for (std::size_t q = 0; q < quads.size(); q += 4) {
            SDL_RenderGeometry(r, tex, &quads[q], 4, kIndices, 6);
        }
        s.canvas.flush();
    }
    SDL_DestroyTexture(tex);
    state.counters["items"] = static_cast<double>(quads.size() / 4);
}
BENCHMARK(BM_RawSdlDraws500)->Arg(48)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::sdl

BENCHMARK_MAIN();
