// One display frame (update and draw list) of a procedure scene on its closing page, with the
// sticker picker open over its 80 stickers and 30 stickers placed.
#include <benchmark/benchmark.h>

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "procedures/ProcedureScene.h"

namespace {

class ClosingPage : public medplay::ProcedureScene {
  public:
    using ProcedureScene::ProcedureScene;
    void create() override {
        ProcedureScene::create();
        SetGameplayPage(3);
    }
};

void BM_ProcedureFrameWithPickerAndStickers(benchmark::State& state) {
    engine::TestRig rig;
    medplay::Shell shell(rig.engine());
    shell.InitSoundGame();
    const medplay::ContentTable& table = medplay::data();
    rig.registerScene(
        "bench",
        medplay::ProcedureSceneFactory<ClosingPage>(
            shell,
            {.StepList = {{"alcohol", "needle", "cottonball"}},
             .BannerList = {{"text_wipesite.png", "text_drawmeds.png", "text_bandaid.png"}},
             .toolTable = &medplay::ContentTable::ARMINJECT_TOOLS,
             .decorationTable = &medplay::ContentTable::ARMINJECT_OBJ,
             .firstTargets = {{.name = "swabTarget",
                               .w = 120,
                               .h = 600,
                               .at = medplay::Placement{269, 682},
                               .tools = {"alcohol"}}},
             .listeners = {{"alcohol", medplay::ToolListener::SwabCopy},
                           {"needle", medplay::ToolListener::Drag},
                           {"cottonball", medplay::ToolListener::CottonCopy}}},
            {.sceneName = "bench",
             .content = &table,
             .sounds = &medplay::audiodata(),
             .nextScene = "lab"}));
    rig.gotoScene("bench");
    auto* scene = static_cast<medplay::ProcedureScene*>(rig.currentScene());
    for (int i = 1; i <= 30; ++i) scene->endPage().PlaceSticker(i);
    engine::SetObjectShown(scene->StickerPicker(), true);
    scene->ShowHintArrow(scene->tools().at(4));  // the swab, blinking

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
