// Scene entry: for every scene the game registers, entered with the menus' 200 ms fade and none
// of its pictures in the store, the longest frame from the change until the scene has been
// shown for a second, against the median frame of the same scene once it has settled, measured
// right after. The game runs as it ships: the build tree's pictures and sounds, the audio
// device open, a window on the game's renderer, pictures that are still decoding left for a
// later frame. A frame's cost is the render thread's CPU time plus any time it waited for a
// picture's decode; the wall time stands beside it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/GameAssets.h"
#include "config.h"
#include "engine/sdl/AppSession.h"
#include "engine/sdl/Canvas.h"
#include "game.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kShownFrames = 60;
constexpr int kSteadyFrames = 60;
constexpr double kEntryLimit = 1.25;

}  // namespace

int main() {
    using namespace engine;
    using namespace engine::sdl;
    SdlLibraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_AUDIO);
    if (!libs.ok()) {
        std::fprintf(stderr, "scene_entry_bench: %s\n", libs.error().c_str());
        return 1;
    }
    std::string what, why;
    const auto assets = bench::ShippedAssets(what, why);
    if (assets.empty()) {
        std::fprintf(stderr, "scene_entry_bench: %s\n", why.c_str());
        return 1;
    }
    if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "scene_entry_bench: no display (SDL's \"%s\" driver draws nowhere)\n",
                     SDL_GetCurrentVideoDriver());
        return 1;
    }
    bench::Window win;
    if (!win.ok()) {
        std::fprintf(stderr, "scene_entry_bench: no window: %s\n", SDL_GetError());
        return 1;
    }
    AppOptions opt;
    opt.assetsDir = assets;
    AppSession s(win.renderer, opt, medplay::GameConfig(), true);
    auto game = std::make_shared<medplay::Game>(*s.engine);
    s.game = game;
    game->Start();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
    // The render thread's own time, waits for decodes counted in.
    bench::Stopwatch clock(bench::Cpu::Thread);
    double waited = s.renderer->pictureWaitMs();
    auto lap = [&] {
        bench::Span t = clock.lap();
        const double w = s.renderer->pictureWaitMs();
        t.cpuMs += w - waited;
        waited = w;
        return t;
    };
    auto frame = [&] {
        lap();
        s.engine->advanceFrame();
        s.afterFrames();
        s.drawFrame(ow, oh);
        SDL_RenderPresent(win.renderer);
        s.presented();
        return lap();
    };
    auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) frame();
    };
    settle(60);
    SceneManager& scenes = s.engine->scenes();
    std::vector<bench::Goal> goals;
    bench::Span worst;
    std::string worstScene;
    for (const std::string& name : scenes.registeredNames()) {
        if (name == scenes.currentName()) {
            scenes.gotoScene(name == "mainmenu" ? "modeSelect" : "mainmenu");
            settle(90);
        }
        // Cold: nothing of the new scene in the store, only what the last frame drew is kept.
        const std::size_t budget = s.renderer->budget();
        s.renderer->setBudget(0);
        s.renderer->setBudget(budget);
        // The change runs in the frame of the tap that asks for it.
        // The entry's frames keep the display's pace, as the game's loop does, so the decoding
        // workers have the real time a fade gives them; the wait between frames is not counted.
        auto due = std::chrono::steady_clock::now();
        auto paced = [&] {
            const bench::Span f = frame();
            due += std::chrono::microseconds(static_cast<long>(kFrameMs * 1000));
            std::this_thread::sleep_until(due);
            return f;
        };
        lap();
        scenes.gotoScene(name, Transition::fade(200));
        const bench::Span change = lap();
        const bool became = scenes.currentName() == name;
        const bench::Span first = paced();
        bench::Span longest{change.wallMs + first.wallMs, change.cpuMs + first.cpuMs};
        // Frames of the new scene that left a picture out for a later one, and the last.
        int frames = 1, shown = 0, late = 0, lastLate = 0;
        while (shown < kShownFrames && frames < 600) {
            const bench::Span f = paced();
            longest.cpuMs = std::max(longest.cpuMs, f.cpuMs);
            longest.wallMs = std::max(longest.wallMs, f.wallMs);
            ++frames;
            // Only once the new scene shows: the old one's may miss what the cold start took.
            const Scene* now = scenes.current();
            if (now != nullptr && now->view().alpha > 0 && s.renderer->leftOut() != 0) {
                ++late;
                lastLate = frames;
            }
            if (!scenes.inTransition()) ++shown;
        }
        const std::string ended = scenes.currentName();
        bench::Spans steadyFrames;
        for (int i = 0; i < kSteadyFrames; ++i) steadyFrames.add(frame());
        const bench::Span steady = steadyFrames.median();
        char detail[240];
        std::snprintf(detail, sizeof detail,
                      "entry %.2f ms CPU (%.1f wall), steady %.2f ms CPU (%.1f wall); %d frames "
                      "left a picture out, the last %d%s%s",
                      longest.cpuMs, longest.wallMs, steady.cpuMs, steady.wallMs, late, lastLate,
                      ended != name ? "; went on to " : "", ended != name ? ended.c_str() : "");
        if (!became) {
            goals.push_back(bench::Unmeasured(name + ": never became current", kEntryLimit));
            continue;
        }
        bench::Goal g{name, longest.cpuMs / std::max(steady.cpuMs, 1e-3), kEntryLimit, detail};
        g.wallRatio = longest.wallMs / std::max(steady.wallMs, 1e-3);
        goals.push_back(g);
        if (longest.cpuMs > worst.cpuMs) {
            worst.cpuMs = longest.cpuMs;
            worstScene = name;
        }
        worst.wallMs = std::max(worst.wallMs, longest.wallMs);
    }
    if (!goals.empty()) {
        char detail[160];
        std::snprintf(detail, sizeof detail, "%.2f ms CPU (%s); longest wall %.1f ms", worst.cpuMs,
                      worstScene.c_str(), worst.wallMs);
        bench::Goal g{"longest entry frame of any scene / 16.7 ms", worst.cpuMs / kFrameMs, 1.0,
                      detail};
        g.wallRatio = worst.wallMs / kFrameMs;
        goals.push_back(g);
    }
    std::printf("renderer: %s, %dx%d; %s\n", win.rendererName().c_str(), ow, oh, what.c_str());
    const int missed =
        bench::Report("Scene entry: longest entry frame / median steady frame", goals,
                      "CPU time of the render thread, with its waits for decodes");
    return missed == 0 ? 0 : 3;
}
