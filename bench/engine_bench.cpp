// One display frame's update and draw-list build with 500 images in nested groups.
#include <benchmark/benchmark.h>

#include "engine/headless/TestRig.h"

namespace {

void BuildNestedImages(engine::Engine& e, engine::Group& root, int count) {
    // 10 groups of 5 groups of 10 images, every level rotated and scaled.
    int made = 0;
    for (int i = 0; i < 10 && made < count; ++i) {
        auto outer = e.newGroup();
        outer->x = 40.0 * i;
        outer->rotation = 3.0 * i;
        root.insert(outer);
        for (int j = 0; j < 5 && made < count; ++j) {
            auto inner = e.newGroup();
            inner->y = 100.0 * j;
            inner->xScale = j % 2 ? -1 : 1;
            outer->insert(inner);
            for (int k = 0; k < 10 && made < count; ++k, ++made) {
                auto img = e.newImage("Images/bench/" + std::to_string(made % 20) + ".png", 64, 64);
                img->x = 20.0 * k;
                img->rotation = 7.0 * k;
                img->alpha = 0.8;
                inner->insert(img);
            }
        }
    }
}

void BM_FrameUpdateAndDrawList(benchmark::State& state) {
    engine::TestRig rig;
    auto root = rig.engine().newGroup();
    rig.engine().scenesLayer().insert(root);
    BuildNestedImages(rig.engine(), *root, 500);
    // A few live tweens, as a scene in play has.
    for (int i = 0; i < 10; ++i) {
        engine::TweenParams p;
        p.rotation = 360;
        p.timeMs = 1e9;
        rig.engine().tweens().to(root->child(static_cast<std::size_t>(i)), p);
    }
    std::vector<engine::DrawItem> list;
    list.reserve(600);
    for (auto _ : state) {
        rig.engine().advanceFrame();
        rig.engine().buildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_FrameUpdateAndDrawList);

}  // namespace
