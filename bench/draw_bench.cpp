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

// Raw SDL: textures of its own and the engine's quads as plain vertex lists.
struct Raw {
    struct Batch {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> v;
        std::optional<SDL_Rect> clip;
    };
    std::vector<Batch> batches;
    std::vector<SDL_Texture*> owned;
    ~Raw() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }
    SDL_Texture* own(SDL_Renderer* r, SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_FreeSurface(s);
        owned.push_back(t);
        return t;
    }
};

Raw MakeRaw(SDL_Renderer* r, const std::vector<DrawItem>& items, const Affine& view,
            const std::filesystem::path& res, Fonts& fonts) {
    Raw raw;
    std::map<std::string, SDL_Texture*> pictures;
    for (const DrawItem& it : items) {
        const DisplayObject& o = *it.obj;
        const Affine m = view * it.world;
        Bounds box = o.localBox();
        SDL_Texture* tex = nullptr;
        Color tint{255, 255, 255, 255};
        if (o.kind() == DisplayObject::Kind::Image) {
            const std::filesystem::path file = res / o.file;
            if (std::filesystem::exists(file)) {
                auto& t = pictures[o.file];
                if (t == nullptr) t = raw.own(r, IMG_Load(file.string().c_str()));
                tex = t;
            } else {
                const int pw = static_cast<int>(std::lround(box.width() * view.a));
                const int ph = static_cast<int>(std::lround(box.height() * view.d));
                SDL_Surface* s =
                    SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
                SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 220, 180, 255));
                tex = raw.own(r, s);
            }
        } else if (o.kind() == DisplayObject::Kind::Text) {
            const auto& t = static_cast<const Text&>(o);
            SDL_Surface* s = fonts.render(t.text(), t.font(), t.fontSize(), t.wrapWidth());
            const double x0 = box.xMin + (box.width() - s->w) / 2;
            box = {x0, box.yMin, x0 + s->w, box.yMin + s->h};
            tint = t.color;
            tex = raw.own(r, s);
        }
        const SDL_Color c{tint.r, tint.g, tint.b, static_cast<Uint8>(std::lround(it.alpha * 255))};
        const Vec2 corners[4] = {
            {box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Raw::Batch b{tex, {}, std::nullopt};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            const Vec2 p = m.apply(corners[k]);
            b.v.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, uv[k]});
        }
        if (it.clip) {
            const Bounds cb = view.mapBox(*it.clip);
            b.clip = SDL_Rect{static_cast<int>(std::lround(cb.xMin)),
                              static_cast<int>(std::lround(cb.yMin)),
                              static_cast<int>(std::lround(cb.width())),
                              static_cast<int>(std::lround(cb.height()))};
        }
        raw.batches.push_back(std::move(b));
    }
    return raw;
}

// One side's frames: before the present on this thread's CPU, the whole frame on the process's
// (the GL driver's own threads fill the pixels at the present), both beside wall time.
struct Times {
    bench::Spans before, whole;
    std::vector<double> list, prepare;  // the engine's own steps, CPU
};

struct FrameClock {
    double wall0 = bench::NowMs(), thread0 = bench::CpuMs(bench::Cpu::Thread),
           process0 = bench::CpuMs(bench::Cpu::Process);
    void beforePresent(Times& t) const {
        t.before.add({bench::NowMs() - wall0, bench::CpuMs(bench::Cpu::Thread) - thread0});
    }
    void afterPresent(Times& t) const {
        t.whole.add({bench::NowMs() - wall0, bench::CpuMs(bench::Cpu::Process) - process0});
    }
};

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
    std::vector<DrawItem> items;
    rig.engine().buildDrawList(items);
    Raw raw = MakeRaw(win.renderer, items, view, rig.resourceDir(), fonts);
    SDL_Renderer* r = win.renderer;

    auto engineFrame = [&](Times& t) {
        const FrameClock clock;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const double a = bench::CpuMs(bench::Cpu::Thread);
        rig.engine().buildDrawList(items);
        const double b = bench::CpuMs(bench::Cpu::Thread);
        renderer.prepare(items, view);
        const double c = bench::CpuMs(bench::Cpu::Thread);
        renderer.draw(items, view);
        clock.beforePresent(t);
        t.list.push_back(b - a);
        t.prepare.push_back(c - b);
        SDL_RenderPresent(r);
        clock.afterPresent(t);
    };
    auto rawFrame = [&](Times& t) {
        const FrameClock clock;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        const SDL_Rect* current = nullptr;
        SDL_RenderSetClipRect(r, nullptr);
        for (const Raw::Batch& b : raw.batches) {
            const SDL_Rect* want = b.clip ? &*b.clip : nullptr;
            if (want != current) {
                SDL_RenderSetClipRect(r, want);
                current = want;
            }
            SDL_RenderGeometry(r, b.texture, b.v.data(), static_cast<int>(b.v.size()), nullptr, 0);
        }
        if (current != nullptr) SDL_RenderSetClipRect(r, nullptr);
        clock.beforePresent(t);
        SDL_RenderPresent(r);
        clock.afterPresent(t);
    };

    Times warm, eng, rawT;
    for (int i = 0; i < 20; ++i) {
        engineFrame(warm);
        rawFrame(warm);
    }
    for (int round = 0; round < kRounds; ++round) {
        const bool engineFirst = round % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool doEngine = (pass == 0) == engineFirst;
            for (int f = 0; f < kFramesPerRound; ++f) doEngine ? engineFrame(eng) : rawFrame(rawT);
        }
    }
    std::printf("renderer: %s, %dx%d, %zu items (%zu cards made), %d rounds of %d frames\n",
                win.rendererName().c_str(), ow, oh, items.size(), renderer.cachedCards(), kRounds,
                kFramesPerRound);
    std::printf("engine steps (CPU medians): draw list %.3f ms, prepare %.3f ms\n",
                bench::Median(eng.list), bench::Median(eng.prepare));
    const bench::Span eb = eng.before.median(), rb = rawT.before.median();
    const bench::Span ew = eng.whole.median(), rw = rawT.whole.median();
    auto row = [](const char* what, bench::Span e, bench::Span raw, double limit) {
        char detail[160];
        std::snprintf(detail, sizeof detail,
                      "CPU engine %.3f ms, raw %.3f ms; wall %.3f ms, %.3f ms (medians)", e.cpuMs,
                      raw.cpuMs, e.wallMs, raw.wallMs);
        bench::Goal g{what, e.cpuMs / raw.cpuMs, limit, detail};
        g.wallRatio = e.wallMs / raw.wallMs;
        return g;
    };
    const int missed = bench::Report(
        "Drawing: engine / raw SDL",
        {row("CPU before present", eb, rb, 1.3), row("whole frame", ew, rw, 1.1)},
        "the drawing thread's CPU before the present, the process's for the whole frame (the GL "
        "driver fills the pixels on threads of its own)");
    return missed == 0 ? 0 : 3;
}
