// Start-up: from the start of the run to the first presented frame of the main menu, against
// raw SDL's own start (init, a window on the same renderer, one presented frame), in rounds
// that alternate, in one process. Measured as shipped (every picture a card) and with every
// picture present.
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

constexpr int kRounds = 8;

// The application's own opening, drawn once.
double RawStart() {
    const double t0 = bench::NowMs();
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    WindowSize size{480, 710};
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = InitialWindowSize(usable.w, usable.h, 768, 1136);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w =
        SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = MakeWindowRenderer(w);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const double t1 = bench::NowMs();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return t1 - t0;
}

double GameStart(const std::string& assets) {
    std::vector<std::string> args{"medplay", "--assets", assets};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    double t1 = 0;
    const double t0 = bench::NowMs();
    RunSdlApp(static_cast<int>(argv.size()), argv.data(), medplay::GameConfig(),
              [](engine::Engine& e, const AppOptions&) {
                  auto game = std::make_shared<medplay::Game>(e);
                  game->Start();
                  return std::shared_ptr<void>(game);
              },
              {.presented = [&](int) {
                  t1 = bench::NowMs();
                  return false;
              }});
    return t1 - t0;
}

}  // namespace

int main() {
    // Both sides present without waiting for the display.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    const std::string shipped = MEDPLAY_SOURCE_DIR;
    SDL_Init(0);
    const std::string pictures = bench::GameAssets().string();
    SDL_Quit();
    std::vector<bench::Goal> goals;
    for (const auto& [what, dir] :
         {std::pair{"as shipped (cards)", shipped}, std::pair{"every picture present", pictures}}) {
        std::vector<double> raw, game;
        RawStart();  // the first opening of a run pays for loading the drivers
        for (int i = 0; i < kRounds; ++i) {
            if (i % 2 == 0) {
                raw.push_back(RawStart());
                game.push_back(GameStart(dir));
            } else {
                game.push_back(GameStart(dir));
                raw.push_back(RawStart());
            }
        }
        const double r = bench::Median(raw), g = bench::Median(game);
        char detail[96];
        std::snprintf(detail, sizeof detail, "game %.1f ms, raw SDL %.1f ms (medians)", g, r);
        goals.push_back({std::string("first main-menu frame, ") + what, g / r, 1.2, detail});
    }
    const int missed = bench::Report("Start-up: game / raw SDL", goals);
    return missed == 0 ? 0 : 3;
}
