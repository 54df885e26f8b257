// Raw SDL's side of the drawing comparison and the interleaved rounds.
#include "bench/DrawCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"

namespace bench {

namespace {

using namespace engine;
using namespace engine::sdl;

// Raw SDL: textures of its own and the engine's quads as plain vertex lists.
struct Raw {
    // One batch is one draw call. The texture pointer is borrowed from owned, so several batches
    // may share it, and a null texture draws plain vertex colour.
    struct Batch {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> v;
        std::optional<SDL_Rect> clip;
    };
    std::vector<Batch> batches;
    std::vector<SDL_Texture*> owned;
    // Textures belong to the SDL renderer that made them, so this has to run while that renderer
    // still exists.
    ~Raw() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }
    // Takes over the surface: it is freed here once its pixels are in the texture, and callers
    // must not use it afterwards.
    SDL_Texture* own(SDL_Renderer* r, SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_FreeSurface(s);
        owned.push_back(t);
        return t;
    }
};

// Does all the work that can be done ahead: loading pictures, rendering text and moving corners
// into window pixels. The timed raw frames then only submit finished vertices, which makes them a
// floor to measure the engine against.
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
                // Keyed by file name, so a picture used by many items is loaded once. The
                // reference writes the new texture back into the map.
                auto& t = pictures[o.file];
                if (t == nullptr) t = raw.own(r, IMG_Load(file.string().c_str()));
                tex = t;
            } else {
                // A picture without a file gets a plain block sized by the view's scale: a box 100
                // wide at scale 1.5 becomes 150 pixels.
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
            // Text is drawn at the size of its rendered surface, not stretched to the box. It is
            // centred across and kept at the top: a surface 120 wide in a box from 0 to 200 spans
            // 40 to 160.
            const double x0 = box.xMin + (box.width() - s->w) / 2;
            box = {x0, box.yMin, x0 + s->w, box.yMin + s->h};
            tint = t.color;
            tex = raw.own(r, s);
        }
        // The item's opacity goes into the vertex colour, so one shared texture can be drawn at
        // different strengths; 0.5 becomes 128.
        const SDL_Color c{tint.r, tint.g, tint.b, static_cast<Uint8>(std::lround(it.alpha * 255))};
        const Vec2 corners[4] = {
            {box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Raw::Batch b{tex, {}, std::nullopt};
        // Two triangles along the diagonal from corner 0 to corner 2. The draw call gets no index
        // list, so the shared corners are repeated and each quad has six vertices.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            const Vec2 p = m.apply(corners[k]);
            b.v.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, uv[k]});
        }
        if (it.clip) {
            // The clip is mapped by the view alone, not by the item's own transform, then rounded
            // to the whole pixels SDL's clip rectangle needs.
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
    Spans before, whole;
    std::vector<double> list, prepare;  // the engine's own steps, CPU
};

// The clock starts when the object is made, so it must be the first thing in a frame. Both
// readings count from that start, so the whole frame includes the part before the present.
struct FrameClock {
    double wall0 = NowMs(), thread0 = CpuMs(Cpu::Thread), process0 = CpuMs(Cpu::Process);
    void beforePresent(Times& t) const {
        t.before.add({NowMs() - wall0, CpuMs(Cpu::Thread) - thread0});
    }
    void afterPresent(Times& t) const {
        t.whole.add({NowMs() - wall0, CpuMs(Cpu::Process) - process0});
    }
};

}  // namespace

const char* const kDrawingCpu =
    "the drawing thread's CPU before the present, the process's for the whole frame (the GL "
    "driver fills the pixels on threads of its own)";

// Both sides draw the same scene with the same SDL renderer. The raw side is captured once from
// the first draw list, while the engine builds its list anew each frame, so that cost counts
// against the engine.
DrawComparison CompareDrawing(SDL_Renderer* r, engine::Engine& e, engine::sdl::Renderer& renderer,
                              engine::sdl::Fonts& fonts, const engine::Affine& view,
                              const std::filesystem::path& resources, int rounds,
                              int framesPerRound) {
    std::vector<DrawItem> items;
    e.buildDrawList(items);
    Raw raw = MakeRaw(r, items, view, resources, fonts);
    auto engineFrame = [&](Times& t) {
        const FrameClock clock;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // Splits the engine's time at three points: b - a is the list and c - b the preparation.
        // The drawing itself is not stored apart; it is the rest of the time before the present.
        const double a = CpuMs(Cpu::Thread);
        e.buildDrawList(items);
        const double b = CpuMs(Cpu::Thread);
        renderer.prepare(items, view);
        const double c = CpuMs(Cpu::Thread);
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
        // The clip is compared by address, so a run of unclipped batches sets it once at most. Two
        // clipped batches in a row each set their own, even when the rectangles are equal.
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
        // The renderer is shared, so a clip left by the last batch would otherwise carry over into
        // the next frame.
        if (current != nullptr) SDL_RenderSetClipRect(r, nullptr);
        clock.beforePresent(t);
        SDL_RenderPresent(r);
        clock.afterPresent(t);
    };

    Times warm, eng, rawT;
    // Twenty frames of each side go into a result that is thrown away, so first-use costs such as
    // texture uploads stay out of the medians.
    for (int i = 0; i < 20; ++i) {
        engineFrame(warm);
        rawFrame(warm);
    }
    for (int round = 0; round < rounds; ++round) {
        // The sides swap places each round: engine then raw in round 0, raw then engine in round
        // 1. A slow drift of the machine, such as a changing clock speed, then weighs on both
        // alike.
        const bool engineFirst = round % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool doEngine = (pass == 0) == engineFirst;
            for (int f = 0; f < framesPerRound; ++f) doEngine ? engineFrame(eng) : rawFrame(rawT);
        }
    }
    DrawComparison c;
    // Medians keep a few frames disturbed by other work from shifting the result.
    c.engineBefore = eng.before.median();
    c.rawBefore = rawT.before.median();
    c.engineWhole = eng.whole.median();
    c.rawWhole = rawT.whole.median();
    c.listMs = Median(eng.list);
    c.prepareMs = Median(eng.prepare);
    c.items = items.size();
    c.rounds = rounds;
    c.framesPerRound = framesPerRound;
    return c;
}

// Each goal is the engine's CPU time divided by raw SDL's: 1.2 ms against 1.0 ms gives 1.2, within
// the limit of 1.3 before the present but above the 1.1 for a whole frame. The wall ratio is
// carried beside it. The page text is joined directly to the row's name, so it must bring its own
// separator.
std::vector<Goal> DrawingGoals(const std::string& page, const DrawComparison& c) {
    auto row = [&](const char* what, Span e, Span raw, double limit) {
        char detail[160];
        std::snprintf(detail, sizeof detail,
                      "CPU engine %.3f ms, raw %.3f ms; wall %.3f ms, %.3f ms (medians)", e.cpuMs,
                      raw.cpuMs, e.wallMs, raw.wallMs);
        Goal g{page + what, e.cpuMs / raw.cpuMs, limit, detail};
        g.wallRatio = e.wallMs / raw.wallMs;
        return g;
    };
    return {row("CPU before present", c.engineBefore, c.rawBefore, 1.3),
            row("whole frame", c.engineWhole, c.rawWhole, 1.1)};
}

}  // namespace bench
