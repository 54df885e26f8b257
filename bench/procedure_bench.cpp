// One display frame (update and draw list) of a procedure scene on its closing page, with the
// sticker picker open over its 80 stickers and 30 stickers placed.
#include <benchmark/benchmark.h>

#include "bench/EndPage.h"

namespace {

void BM_ProcedureFrameWithPickerAndStickers(benchmark::State& state) {
    engine::TestRig rig;
    medplay::Shell shell(rig.engine());
    shell.InitSoundGame();
    bench::OpenEndPage(rig, shell);
    std::vector<engine::DrawItem> list;
    for (auto _ : state) {
        rig.engine().advanceFrame();
        rig.engine().buildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ProcedureFrameWithPickerAndStickers);

}  // namespace
