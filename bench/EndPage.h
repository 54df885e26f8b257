// A procedure scene on its end page with the sticker picker open over its 80 stickers, 30
// stickers placed and the swab's hint arrow blinking: the busiest page the procedures show.
#pragma once

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "procedures/ProcedureScene.h"

namespace bench {

class ClosingPage : public medplay::ProcedureScene {
  public:
    using ProcedureScene::ProcedureScene;
    void create() override {
        ProcedureScene::create();
        SetGameplayPage(3);
    }
};

// Registers the scene as "bench" and goes to it.
inline void OpenEndPage(engine::TestRig& rig, medplay::Shell& shell) {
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
    scene->ShowHintArrow(scene->tools().at(4));
}

}  // namespace bench
