// Drawing: the engine against raw SDL on the renderer the game uses, in interleaved rounds
// whose order swaps each round. The scene has textured quads, turned half-clear pictures in
// nested groups, cards of missing pictures, texts and a clipping group. Raw SDL draws the same
// quads with vertices worked out once, one call per item: what is left is SDL's own work.
// Reported and judged on CPU time: the drawing thread's before the present, and the process's
// for the whole frame with the present.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/DrawCompare.h"
#include "engine/headless/TestRig.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Viewport.h"

namespace {

using namespace engine;
using namespace engine::sdl;

constexpr int kRounds = 16;
constexpr int kFramesPerRound = 40;

void BuildScene(Engine& e) {
    Group& root = e.scenesLayer();
    // 240 plain textured quads: a tiled floor.
    for (int i = 0; i < 240; ++i) {
        auto img = e.newImage("Images/q" + std::to_string(i % 4) + ".png", 48, 48);
        img->x = 24 + (i % 16) * 48;
        img->y = 24 + (i / 16) * 48;
        root.insert(img);
    }
    // 240 turned, half-clear pictures in nested groups.
    for (int o = 0; o < 6; ++o) {
        auto outer = e.newGroup();
        outer->x = 130 + (o % 3) * 250;
        outer->y = 500 + (o / 3) * 220;
        outer->rotation = o * 9;
        outer->alpha = 0.9;
        root.insert(outer);
        for (int i = 0; i < 5; ++i) {
            auto inner = e.newGroup();
            inner->x = i * 20 - 40;
            inner->rotation = -i * 13;
            inner->xScale = i % 2 == 0 ? 1 : -1;
            outer->insert(inner);
            for (int k = 0; k < 8; ++k) {
                auto img = e.newImage("Images/q" + std::to_string(k % 4) + ".png", 56, 56);
                img->x = k * 11 - 40;
                img->y = k * 9 - 30;
                img->rotation = k * 17;
                img->alpha = 0.55 + 0.05 * k;
                inner->insert(img);
            }
        }
    }
    // 40 cards of missing pictures, of a few sizes.
    for (int i = 0; i < 40; ++i) {
        auto card = e.newImage("Images/missing/card" + std::to_string(i) + ".png",
                               90 + (i % 3) * 30, 60 + (i % 2) * 40);
        card->x = 70 + (i % 8) * 90;
        card->y = 860 + (i / 8) * 50;
        card->rotation = (i % 5) * 4 - 8;
        root.insert(card);
    }
    // 20 texts.
    for (int i = 0; i < 20; ++i) {
        auto t = e.newText("Label number " + std::to_string(i), "", 22 + i % 3 * 6);
        t->x = 150 + (i % 4) * 160;
        t->y = 1110 - (i / 4) * 40;
        t->color = {20, 30, 60, 255};
        root.insert(t);
    }
    // A clipping group over 80 pictures, half of them outside its box.
    auto clip = e.newGroup();
    clip->x = 420;
    clip->y = 380;
    clip->clip = Bounds{0, 0, 320, 200};
    root.insert(clip);
    for (int i = 0; i < 80; ++i) {
        auto img = e.newImage("Images/q" + std::to_string(i % 4) + ".png", 40, 40);
        img->x = 20 + (i % 8) * 45;
        img->y = 20 + (i / 8) * 45;
        clip->insert(img);
    }
}

}  // namespace

int main() {
    SdlLibraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!libs.ok()) {
        std::fprintf(stderr, "draw_bench: %s\n", libs.error().c_str());
        return 1;
    }
    bench::Window win;
    if (!win.ok()) {
        std::fprintf(stderr, "draw_bench: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    TestRig rig;
    for (int i = 0; i < 4; ++i) {
        bench::WriteArt(rig.resourceDir() / ("Images/q" + std::to_string(i) + ".png"), 64, 64,
                        static_cast<unsigned>(i + 1));
    }
    Fonts fonts(rig.resourceDir());
    Renderer renderer(win.renderer, rig.engine().files(), rig.engine().log(), &fonts);
    BuildScene(rig.engine());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
    const Affine view =
        Viewport{static_cast<double>(ow), static_cast<double>(oh), 768, 1136}.contentToWindow();
    const bench::DrawComparison c =
        bench::CompareDrawing(win.renderer, rig.engine(), renderer, fonts, view, rig.resourceDir());
    std::printf("renderer: %s, %dx%d, %zu items (%zu cards made), %d rounds of %d frames\n",
                win.rendererName().c_str(), ow, oh, c.items, renderer.cachedCards(), c.rounds,
                c.framesPerRound);
    std::printf("engine steps (CPU medians): draw list %.3f ms, prepare %.3f ms\n", c.listMs,
                c.prepareMs);
    const int missed =
        bench::Report("Drawing: engine / raw SDL", bench::DrawingGoals("", c), bench::kDrawingCpu);
    return missed == 0 ? 0 : 3;
}
