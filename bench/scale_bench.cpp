// Scale: the cost of one step of work at 100, 1,000 and 10,000 display objects, running tweens,
// chained tweens, repeating timers, listeners under one tap, scroll view items, removals and
// positions in an anchored group, on the headless engine. The three sizes of a case are measured
// in interleaved rounds whose order turns each round, and each size's median over the rounds is
// taken, so a change in the machine's load touches every size alike. Each 10x step may cost at
// most 12x in CPU time (14x where each item costs a step of a heap). Options: --filter=TEXT
// measures only the cases whose name holds TEXT (the others fail as missing rows), --rounds=N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "engine/ui/ScrollView.h"

namespace {

using namespace engine;

constexpr double kStepLimit = 12;
constexpr double kHeapStepLimit = 14;
constexpr int kSizes[] = {100, 1000, 10000};
// A sample runs enough steps to take about this much CPU time.
constexpr double kSampleMs = 3;

// One case at one size: `prepare(k)` readies k steps untimed, `step` is the timed work.
struct Work {
    std::shared_ptr<void> keep;  // what the steps use beside the rig; it outlives the rig
    std::shared_ptr<TestRig> rig = std::make_shared<TestRig>();
    std::function<void(int)> prepare;
    std::function<void()> step;
    Engine& engine() { return rig->engine(); }
};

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

// One frame and its draw list, a tenth of the objects moving.
Work DisplayObjects(int n) {
    Work w;
    Engine& e = w.engine();
    BuildImages(e, n);
    auto list = std::make_shared<std::vector<DrawItem>>();
    auto moving = std::make_shared<std::vector<Obj>>();
    for (const Obj& outer : e.scenesLayer().children()) {
        for (const Obj& inner : outer->asGroup()->children()) {
            moving->push_back(inner->asGroup()->child(0));
        }
    }
    w.step = [&e, list, moving] {
        for (const Obj& o : *moving) o->rotation = o->rotation + 1;
        e.advanceFrame();
        e.buildDrawList(*list);
        benchmark::DoNotOptimize(list->data());
    };
    return w;
}

Work RunningTweens(int n) {
    Work w;
    Engine& e = w.engine();
    for (int i = 0; i < n; ++i) {
        auto r = e.newRect(10, 10);
        e.scenesLayer().insert(r);
        e.tweens().to(r, {.x = 700, .rotation = 360, .timeMs = 1e9, .easing = InOutQuad});
    }
    w.step = [&e] { e.advanceFrame(); };
    return w;
}

// Each chain is a tween of 100 ms whose completion starts the next: a sixth of the chains
// complete in every frame.
Work ChainedTweens(int n) {
    Work w;
    Engine& e = w.engine();
    struct Chains {
        std::vector<std::shared_ptr<RectShape>> rects;
        std::function<void(std::size_t)> next;
    };
    auto c = std::make_shared<Chains>();
    Chains* raw = c.get();
    c->next = [&e, raw](std::size_t i) {
        e.tweens().to(raw->rects[i], {.x = raw->rects[i]->x > 0 ? 0.0 : 100.0,
                                      .timeMs = 100,
                                      .delayMs = static_cast<double>(i % 7),
                                      .onComplete = [raw, i] { raw->next(i); },
                                      .tag = "animations"});
    };
    for (int i = 0; i < n; ++i) {
        c->rects.push_back(e.newRect(10, 10));
        e.scenesLayer().insert(c->rects.back());
        c->next(c->rects.size() - 1);
    }
    w.keep = c;
    w.step = [&e] { e.advanceFrame(); };
    return w;
}

// Timers every 25 ms, their phases spread: about two thirds fire in every frame.
Work RepeatingTimers(int n) {
    Work w;
    Engine& e = w.engine();
    auto fired = std::make_shared<int>(0);
    for (int i = 0; i < n; ++i) {
        e.timers().after(i % 25,
                         [&e, fired] { e.timers().every(25, -1, [fired](int) { ++*fired; }); });
    }
    e.advance(30);
    w.step = [&e, fired] {
        e.advanceFrame();
        benchmark::DoNotOptimize(*fired);
    };
    return w;
}

// A group anchored on the middle of the content area.
GroupRef AnchoredGroup(Engine& e) {
    auto g = e.newGroup();
    g->anchorContent = true;
    g->x = 384;
    g->y = 568;
    e.scenesLayer().insert(g);
    return g;
}

// N objects with tap listeners under one point, inside an anchored group: one tap reaches
// them all.
Work ListenersUnderTap(int n) {
    Work w;
    Engine& e = w.engine();
    GroupRef g = AnchoredGroup(e);
    auto taps = std::make_shared<int>(0);
    for (int i = 0; i < n; ++i) {
        auto r = e.newRect(100 + i % 50, 100);
        r->x = i % 40;
        r->y = i % 30;
        r->addTapListener([taps](TapEvent&) {
            ++*taps;
            return false;
        });
        g->insert(r);
    }
    TestRig* rig = w.rig.get();
    w.step = [rig, taps] {
        rig->tap(384, 568);
        benchmark::DoNotOptimize(*taps);
    };
    return w;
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
Work ScrollViewFill(int n) {
    Work w;
    Engine& e = w.engine();
    w.step = [&e, n] {
        auto view = make<ui::ScrollView>(e, ColumnView());
        for (int i = 0; i < n; ++i) view->insert(Item(e, i));
        benchmark::DoNotOptimize(view.get());
    };
    return w;
}

// One frame of a view of N items being scrolled.
Work ScrollViewFrame(int n) {
    Work w;
    Engine& e = w.engine();
    auto view = make<ui::ScrollView>(e, ColumnView());
    e.scenesLayer().insert(view);
    for (int i = 0; i < n; ++i) view->insert(Item(e, i));
    auto list = std::make_shared<std::vector<DrawItem>>();
    auto y = std::make_shared<double>(0);
    w.step = [&e, view, list, y] {
        *y = *y > 2000 ? 0 : *y + 37;
        view->scrollTo({0, *y});
        e.advanceFrame();
        e.buildDrawList(*list);
        benchmark::DoNotOptimize(list->data());
    };
    return w;
}

// Each of N items of a view removed in turn and a new one put in its place at the end, as a
// list that is edited item by item.
Work ScrollViewReplace(int n) {
    Work w;
    Engine& e = w.engine();
    auto view = make<ui::ScrollView>(e, ColumnView());
    e.scenesLayer().insert(view);
    auto items = std::make_shared<std::vector<Obj>>();
    for (int i = 0; i < n; ++i) {
        items->push_back(Item(e, i));
        view->insert(items->back());
    }
    auto next = std::make_shared<int>(n);
    w.step = [&e, view, items, next] {
        for (Obj& item : *items) {
            item->removeSelf();
            item = Item(e, (*next)++ % (2 * static_cast<int>(items->size())));
            view->insert(item);
        }
        benchmark::DoNotOptimize(view->maxScroll());
    };
    return w;
}

// N children of a group removed one by one, first to last.
Work Removals(int n) {
    Work w;
    Engine& e = w.engine();
    auto groups = std::make_shared<std::vector<GroupRef>>();
    w.prepare = [&e, groups, n](int k) {
        groups->clear();
        for (int j = 0; j < k; ++j) {
            auto g = e.newGroup();
            e.scenesLayer().insert(g);
            for (int i = 0; i < n; ++i) g->insert(Item(e, i));
            groups->push_back(g);
        }
    };
    w.step = [groups] {
        GroupRef g = groups->back();
        groups->pop_back();
        const std::vector<Obj> kids = g->children();
        for (const Obj& c : kids) c->removeSelf();
        g->removeSelf();
    };
    return w;
}

// One child of an anchored group moved, then the content position of every child read, as a
// scene that lays out or tests a row of pieces does.
Work AnchoredPositions(int n) {
    Work w;
    Engine& e = w.engine();
    GroupRef g = AnchoredGroup(e);
    for (int i = 0; i < n; ++i) {
        auto r = e.newRect(20, 20);
        r->x = i % 100 * 7;
        r->y = i / 100 * 3;
        g->insert(r);
    }
    auto turn = std::make_shared<int>(0);
    w.step = [g, turn] {
        g->child(0)->x = (*turn)++ % 3;
        double sum = 0;
        for (const Obj& c : g->children()) sum += ContentPosition(*c).x;
        benchmark::DoNotOptimize(sum);
    };
    return w;
}

struct Case {
    const char* name;
    Work (*make)(int);
    double limit;
};

const Case kCases[] = {
    {"DisplayObjects", DisplayObjects, kStepLimit},
    {"RunningTweens", RunningTweens, kStepLimit},
    {"ChainedTweens", ChainedTweens, kHeapStepLimit},
    {"RepeatingTimers", RepeatingTimers, kHeapStepLimit},
    {"ListenersUnderTap", ListenersUnderTap, kStepLimit},
    {"ScrollViewFill", ScrollViewFill, kStepLimit},
    {"ScrollViewFrame", ScrollViewFrame, kStepLimit},
    {"ScrollViewReplace", ScrollViewReplace, kStepLimit},
    {"Removals", Removals, kStepLimit},
    {"AnchoredPositions", AnchoredPositions, kStepLimit},
};

// Per-step medians of one size of a case.
struct Measured {
    bench::Spans perStep;
    int steps = 1;
};

bench::Span Sample(Work& w, int steps) {
    // The other sizes ran in between: one step untimed brings this one's objects back in.
    if (w.prepare) {
        w.prepare(steps);
    } else {
        w.step();
    }
    bench::Stopwatch clock(bench::Cpu::Thread);
    for (int i = 0; i < steps; ++i) w.step();
    const bench::Span s = clock.elapsed();
    return {s.wallMs / steps, s.cpuMs / steps};
}

// How many steps make a sample of about kSampleMs.
int Calibrate(Work& w) {
    int steps = 1;
    for (;;) {
        const bench::Span s = Sample(w, steps);
        if (s.cpuMs * steps >= kSampleMs || steps >= (1 << 20)) return steps;
        const double want = kSampleMs / std::max(s.cpuMs, 1e-6);
        steps = static_cast<int>(std::clamp(want * 1.2, steps * 2.0, steps * 100.0));
    }
}

std::string Figure(double ms) {
    char b[32];
    if (ms < 1) {
        std::snprintf(b, sizeof b, "%.1f us", ms * 1e3);
    } else {
        std::snprintf(b, sizeof b, "%.2f ms", ms);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    std::string filter;
    int rounds = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--filter=", 9) == 0) filter = argv[i] + 9;
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    std::vector<bench::Goal> goals;
    for (const Case& c : kCases) {
        auto rowName = [&](int n) {
            return std::string(c.name) + " " + std::to_string(n / 10) + " -> " + std::to_string(n);
        };
        if (!filter.empty() && std::string(c.name).find(filter) == std::string::npos) {
            for (int n : {1000, 10000}) goals.push_back(bench::Unmeasured(rowName(n), c.limit));
            continue;
        }
        std::vector<Work> works;
        std::vector<Measured> m(std::size(kSizes));
        for (std::size_t s = 0; s < std::size(kSizes); ++s) {
            works.push_back(c.make(kSizes[s]));
            m[s].steps = Calibrate(works[s]);
        }
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t k = 0; k < std::size(kSizes); ++k) {
                const std::size_t s = (k + static_cast<std::size_t>(r)) % std::size(kSizes);
                m[s].perStep.add(Sample(works[s], m[s].steps));
            }
        }
        for (std::size_t s = 1; s < std::size(kSizes); ++s) {
            const bench::Span lo = m[s - 1].perStep.median(), hi = m[s].perStep.median();
            bench::Goal g{rowName(kSizes[s]), hi.cpuMs / lo.cpuMs, c.limit, {}};
            g.wallRatio = hi.wallMs / lo.wallMs;
            g.detail = Figure(lo.cpuMs) + " at " + std::to_string(kSizes[s - 1]) + ", " +
                       Figure(hi.cpuMs) + " at " + std::to_string(kSizes[s]) + " (CPU)";
            goals.push_back(std::move(g));
        }
        std::fprintf(stderr, "scale_bench: %s done\n", c.name);
    }
    char title[96];
    std::snprintf(title, sizeof title, "Scale: cost of each 10x step (medians of %d rounds)",
                  rounds);
    const int missed =
        bench::Report(title, goals,
                      std::string(bench::Describe(bench::Cpu::Thread)) +
                          " (the engine runs on the one thread; nothing else is timed)");
    return missed == 0 ? 0 : 3;
}
