// Start-up: from the start of the run to the first presented frame of the main menu, the game
// as it ships (the build tree's pictures and sounds, the audio device open), against raw SDL's
// own start (init, a window on the same renderer, one presented frame), in rounds that
// alternate, in one process. Judged on the render thread's CPU time, which a busy machine
// barely changes; the wall time stands beside it.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/GameAssets.h"
#include "config.h"
#include "engine/sdl/AppSession.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/Viewport.h"
#include "game.h"

namespace {

using namespace engine::sdl;

constexpr int kRounds = 12;

struct Start {
    bench::Span span;
    std::string failure;  // empty when a main-menu frame was presented
};

// The application's own opening, drawn once; with `picture`, one small picture drawn in it,
// for what a renderer's first textured draw costs (no game frame can do without it).
Start RawStart(bool picture = false) {
    Start out;
    const bench::Stopwatch clock(bench::Cpu::Thread);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    WindowSize size{480, 710};
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = InitialWindowSize(usable.w, usable.h, 768, 1136);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w =
        SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w != nullptr ? MakeWindowRenderer(w) : nullptr;
    if (r != nullptr) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (picture) {
            SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(px, nullptr, SDL_MapRGBA(px->format, 200, 120, 60, 200));
            SDL_Texture* t = MakeTexture(r, px);
            const SDL_Rect to{10, 10, 100, 100};
            SDL_RenderCopy(r, t, nullptr, &to);
            SDL_RenderPresent(r);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(px);
        } else {
            SDL_RenderPresent(r);
        }
        out.span = clock.elapsed();
    } else {
        out.failure = std::string("raw SDL opened no window: ") + SDL_GetError();
    }
    if (r != nullptr) SDL_DestroyRenderer(r);
    if (w != nullptr) SDL_DestroyWindow(w);
    SDL_Quit();
    return out;
}

Start GameStart(const std::string& assets) {
    std::vector<std::string> args{"medplay", "--assets", assets};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Start out;
    out.failure = "the game presented no frame";
    engine::Engine* engine = nullptr;
    const bench::Stopwatch clock(bench::Cpu::Thread);
    const int rc = RunSdlApp(
        static_cast<int>(argv.size()), argv.data(), medplay::GameConfig(),
        [&](engine::Engine& e, const AppOptions&) {
            engine = &e;
            auto game = std::make_shared<medplay::Game>(e);
            game->Start();
            return std::shared_ptr<void>(game);
        },
        {.presented = [&](int) {
            out.span = clock.elapsed();
            const std::string scene = engine != nullptr ? engine->scenes().currentName() : "";
            out.failure = scene == "mainmenu" ? "" : "the first frame showed \"" + scene + "\"";
            return false;
        }});
    if (rc != 0 && out.failure.empty()) out.failure = "the game ended with " + std::to_string(rc);
    return out;
}

}  // namespace

int main() {
    // Both sides present without waiting for the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    std::string what, why;
    const std::string assets = bench::ShippedAssets(what, why).string();
    if (assets.empty()) {
        std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
        return 1;
    }
    bench::Spans raw, game, rawPicture;
    // A start that presented nothing, or not the main menu, ends the benchmark as failed.
    auto add = [&](const Start& s, bench::Spans* to) {
        if (!s.failure.empty()) {
            std::fprintf(stderr, "startup_bench: %s\n", s.failure.c_str());
            return false;
        }
        if (to != nullptr) to->add(s.span);
        return true;
    };
    // The first opening of a run pays for loading the drivers, the game's first for its own.
    if (!add(RawStart(), nullptr) || !add(GameStart(assets), nullptr)) return 1;
    // Each round in another order of the three.
    for (int i = 0; i < kRounds; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int side = (i + k) % 3;
            const bool ok = side == 0   ? add(RawStart(), &raw)
                            : side == 1 ? add(GameStart(assets), &game)
                                        : add(RawStart(true), &rawPicture);
            if (!ok) return 1;
        }
    }
    const bench::Span r = raw.median(), g = game.median(), p = rawPicture.median();
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "game %.1f ms CPU (%.1f wall), raw SDL %.1f ms CPU (%.1f wall); medians", g.cpuMs,
                  g.wallMs, r.cpuMs, r.wallMs);
    bench::Goal goal{"first main-menu frame, as shipped", g.cpuMs / r.cpuMs, 1.2, detail};
    goal.wallRatio = g.wallMs / r.wallMs;
    std::printf("%d rounds; %s\n", kRounds, what.c_str());
    std::printf(
        "raw SDL drawing one small picture in its frame: %.1f ms CPU (%.1f wall), "
        "%.2fx the floor\n",
        p.cpuMs, p.wallMs, p.cpuMs / r.cpuMs);
    const int missed =
        bench::Report("Start-up: game / raw SDL", {goal}, bench::Describe(bench::Cpu::Thread));
    return missed == 0 ? 0 : 3;
}
