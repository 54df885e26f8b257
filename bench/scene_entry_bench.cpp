// Scene entry: for every scene the game registers, the longest frame from the change to it
// until it has been shown for a second, as a share of the 16.7 ms frame. Each scene is
// entered with the menus' 200 ms fade, every picture present and none of it decoded yet.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/GameAssets.h"
#include "config.h"
#include "engine/sdl/AppSession.h"
#include "engine/sdl/Canvas.h"
#include "game.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kShownFrames = 60;

}  // namespace

int main() {
    using namespace engine;
    using namespace engine::sdl;
    SdlLibraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (!libs.ok()) {
        std::fprintf(stderr, "scene_entry_bench: %s\n", libs.error().c_str());
        return 1;
    }
    const auto assets = bench::GameAssets();
    if (assets.empty()) return 1;
    bench::Window win;
    if (!win.ok()) return 1;
    AppOptions opt;
    opt.assetsDir = assets;
    AppSession s(win.renderer, opt, medplay::GameConfig(), false);
    auto game = std::make_shared<medplay::Game>(*s.engine);
    s.game = game;
    game->Start();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
    auto frame = [&] {
        const double t0 = bench::NowMs();
        s.engine->advanceFrame();
        s.afterFrames();
        s.drawFrame(ow, oh);
        SDL_RenderPresent(win.renderer);
        return bench::NowMs() - t0;
    };
    auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) frame();
    };
    settle(60);
    SceneManager& scenes = s.engine->scenes();
    std::vector<bench::Goal> goals;
    for (const std::string& name : scenes.registeredNames()) {
        if (name == scenes.currentName()) {
            scenes.gotoScene(name == "mainmenu" ? "modeSelect" : "mainmenu");
            settle(90);
        }
        // Cold: nothing of the new scene decoded, only what the last frame drew is kept.
        const std::size_t budget = s.renderer->budget();
        s.renderer->setBudget(0);
        s.renderer->setBudget(budget);
        const double t0 = bench::NowMs();
        scenes.gotoScene(name, Transition::fade(200));
        const double change = bench::NowMs() - t0;  // the create runs in the frame of the tap
        double longest = change + frame(), total = longest;
        int frames = 1, shown = 0;
        while (shown < kShownFrames && frames < 600) {
            const double f = frame();
            longest = std::max(longest, f);
            total += f;
            ++frames;
            if (!scenes.inTransition()) ++shown;
        }
        char detail[128];
        std::snprintf(detail, sizeof detail, "longest %.1f ms, mean %.1f ms over %d frames",
                      longest, total / frames, frames);
        goals.push_back({name, longest / kFrameMs, 1.0, detail});
    }
    std::printf("renderer: %s, %dx%d, pictures from %s\n", win.rendererName().c_str(), ow, oh,
                assets.string().c_str());
    const int missed = bench::Report("Scene entry: longest frame / 16.7 ms", goals);
    return missed == 0 ? 0 : 3;
}
