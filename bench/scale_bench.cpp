// Scale: per-frame cost at 100, 1,000 and 10,000 display objects, running tweens, chained
// tweens, repeating timers, listeners under one tap and scroll view items, on the headless
// engine. Each 10x step may cost at most 12x; the table after Google Benchmark's own says
// how each step went.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "engine/headless/TestRig.h"
#include "engine/ui/ScrollView.h"

namespace {

using namespace engine;

constexpr double kStepLimit = 12;

// N images in groups of ten, in groups of ten groups, each level turned a little.
void BuildImages(Engine& e, int n) {
    GroupRef outer;
    GroupRef inner;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            outer = e.newGroup();
            outer->x = (i / 100) % 7 * 100;
            outer->rotation = i % 11;
            e.scenesLayer().insert(outer);
        }
        if (i % 10 == 0) {
            inner = e.newGroup();
            inner->y = i / 10 % 10 * 100;
            inner->xScale = i % 20 == 0 ? 1 : -1;
            outer->insert(inner);
        }
        auto img = e.newImage("Images/pic" + std::to_string(i % 30) + ".png", 40, 40);
        img->x = i % 10 * 30;
        img->rotation = i % 7 * 5;
        img->alpha = 0.8;
        inner->insert(img);
    }
}

void BM_DisplayObjects(benchmark::State& state) {
    TestRig rig;
    BuildImages(rig.engine(), static_cast<int>(state.range(0)));
    std::vector<DrawItem> list;
    for (auto _ : state) {
        rig.engine().advanceFrame();
        rig.engine().buildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_RunningTweens(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    for (int i = 0; i < state.range(0); ++i) {
        auto r = e.newRect(10, 10);
        e.scenesLayer().insert(r);
        e.tweens().to(r, {.x = 700, .rotation = 360, .timeMs = 1e9, .easing = InOutQuad});
    }
    for (auto _ : state) e.advanceFrame();
}

// Each chain is a tween of 100 ms whose completion starts the next: a sixth of the chains
// complete in every frame.
void BM_ChainedTweens(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    std::vector<std::shared_ptr<RectShape>> rects;
    std::function<void(std::size_t)> next = [&](std::size_t i) {
        e.tweens().to(rects[i], {.x = rects[i]->x > 0 ? 0.0 : 100.0,
                                 .timeMs = 100,
                                 .delayMs = static_cast<double>(i % 7),
                                 .onComplete = [&next, i] { next(i); },
                                 .tag = "animations"});
    };
    for (int i = 0; i < state.range(0); ++i) {
        rects.push_back(e.newRect(10, 10));
        e.scenesLayer().insert(rects.back());
        next(rects.size() - 1);
    }
    for (auto _ : state) e.advanceFrame();
    e.tweens().cancel("animations");
}

// Timers every 25 ms, their phases spread: about two thirds fire in every frame.
void BM_RepeatingTimers(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) {
        e.timers().after(i % 25,
                         [&e, &fired] { e.timers().every(25, -1, [&fired](int) { ++fired; }); });
    }
    e.advance(30);
    for (auto _ : state) e.advanceFrame();
    benchmark::DoNotOptimize(fired);
}

// N objects with tap listeners under one point, inside an anchored group: one tap reaches
// them all.
void BM_ListenersUnderTap(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    auto g = e.newGroup();
    g->anchorContent = true;
    g->x = 384;
    g->y = 568;
    e.scenesLayer().insert(g);
    int taps = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto r = e.newRect(100 + i % 50, 100);
        r->x = i % 40;
        r->y = i % 30;
        r->addTapListener([&taps](TapEvent&) {
            ++taps;
            return false;
        });
        g->insert(r);
    }
    for (auto _ : state) rig.tap(384, 568);
    benchmark::DoNotOptimize(taps);
}

ui::ScrollViewOptions ColumnView() {
    return {.top = 100, .left = 50, .width = 600, .height = 900, .horizontalScrollDisabled = true};
}

std::shared_ptr<RectShape> Item(Engine& e, int i) {
    auto r = e.newRect(500, 90);
    r->x = 300;
    r->y = 50 + i * 100;
    return r;
}

// Filling a view with N items, as a scene's create does.
void BM_ScrollViewFill(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    for (auto _ : state) {
        auto view = make<ui::ScrollView>(e, ColumnView());
        for (int i = 0; i < state.range(0); ++i) view->insert(Item(e, i));
        benchmark::DoNotOptimize(view.get());
    }
}

// One frame of a view of N items being scrolled.
void BM_ScrollViewFrame(benchmark::State& state) {
    TestRig rig;
    Engine& e = rig.engine();
    auto view = make<ui::ScrollView>(e, ColumnView());
    e.scenesLayer().insert(view);
    for (int i = 0; i < state.range(0); ++i) view->insert(Item(e, i));
    std::vector<DrawItem> list;
    double y = 0;
    for (auto _ : state) {
        y = y > 2000 ? 0 : y + 37;
        view->scrollTo({0, y});
        e.advanceFrame();
        e.buildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
}

#define SCALE(fn) BENCHMARK(fn)->Arg(100)->Arg(1000)->Arg(10000)->MinTime(0.2)
SCALE(BM_DisplayObjects);
SCALE(BM_RunningTweens);
SCALE(BM_ChainedTweens);
SCALE(BM_RepeatingTimers);
SCALE(BM_ListenersUnderTap);
SCALE(BM_ScrollViewFill);
SCALE(BM_ScrollViewFrame);

// Keeps the time per iteration of every run for the table.
class Collect : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::map<long, double>> perIteration;  // name -> N -> seconds
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const std::string name = r.run_name.function_name;
            const long n = std::stol(r.run_name.args);
            perIteration[name][n] = r.real_accumulated_time / static_cast<double>(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collect collect;
    benchmark::RunSpecifiedBenchmarks(&collect);
    std::vector<bench::Goal> goals;
    for (const auto& [name, byN] : collect.perIteration) {
        for (long n : {1000L, 10000L}) {
            auto hi = byN.find(n), lo = byN.find(n / 10);
            if (hi == byN.end() || lo == byN.end()) continue;
            char detail[96];
            std::snprintf(detail, sizeof detail, "%.1f us at %ld, %.1f us at %ld", lo->second * 1e6,
                          n / 10, hi->second * 1e6, n);
            goals.push_back(
                {name.substr(3) + " " + std::to_string(n / 10) + " -> " + std::to_string(n),
                 hi->second / lo->second, kStepLimit, detail});
        }
    }
    const int missed = bench::Report("Scale: cost of each 10x step", goals);
    benchmark::Shutdown();
    return missed == 0 ? 0 : 3;
}
