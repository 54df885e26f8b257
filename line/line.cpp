// Registration of the line scenes and the settings they share.
#include "line/line.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"
#include "line/LineSteps.h"

namespace medplay {

// A new line scene needs its call here and its counterpart in AddLineAssets; otherwise it is
// playable without its pictures being in the manifest.
void RegisterLineScenes(Shell& shell) {
    RegisterCentral(shell);
    RegisterPicc(shell);
}

void AddLineAssets(std::vector<AssetEntry>& out) {
    line::AddSharedAssets(out);
    AddCentralAssets(out);
    AddPiccAssets(out);
}

namespace line {

ModeProfile LineProfile(const char* scene) {
    return {
        .sceneName = scene,
        .content = &dataLine(),
        .sounds = &audiodata(),
        .artFolder = "Images/background/",
        .nextScene = "lab_vaccine",
    };
}

// The caller's patient is moved in, and the tool lists stay empty: each scene fills in its own
// stethoscope tools and quiet drops afterwards.
PhasedSettings LineSettings(CreateRequest banner, PhasedPatient patient) {
    return {
        .onCreate = banner,
        .heldScale = kHeldScale,
        .patient = std::move(patient),
        .needleGroup = true,
    };
}

// The tool table comes as a pointer to member, so the definition says which list to use without
// being bound to one ContentTable object.
ProcedureDefinition LineDefinition(Steps steps, const RecordList ContentTable::*tools,
                                   ToolTarget first) {
    return {
        .StepList = std::move(steps),
        .toolTable = tools,
        .firstTargets = {std::move(first)},
        .listeners = {{"betabottle", ToolListener::None},
                      {"licobottle", ToolListener::None},
                      {"tray1", ToolListener::None}},
        .unlistedTools = ToolListener::Drag,
        .toolPageCount = 5,
        .hintArrowLayer = HintArrowLayer::SceneView,
        .finish = FinishAction::NextScene,
    };
}

engine::Vec2 RecordSize(const RecordList& tools, const std::string& name) {
    // The first record with the name wins, and a missing width or height counts as 0. HeldSize
    // multiplies the result, so 100 x 200 becomes 150 x 300 and an unknown name stays 0 x 0.
    for (const LayoutRecord& r : tools) {
        if (r.NAME == name) return {r.W.value_or(0), r.H.value_or(0)};
    }
    return {0, 0};
}

engine::Vec2 HeldSize(const RecordList& tools, const std::string& name) {
    const engine::Vec2 size = RecordSize(tools, name);
    return {size.x * kHeldScale, size.y * kHeldScale};
}

void AddSharedAssets(std::vector<AssetEntry>& out) {
    for (const char* frame : kXRayFrames) AddPicture(out, frame, kXRayWidth, kXRayHeight);
    AddPicture(out, Lidocaine::kFilledPicture, Lidocaine::kFilledWidth, Lidocaine::kFilledHeight);
    // This is the needle at its plain size; the central line adds the held size itself.
    AddPicture(out, PhasedProcedureScene::kNeedlePicture, PhasedProcedureScene::kNeedleWidth,
               PhasedProcedureScene::kNeedleHeight);
}

}  // namespace line

}  // namespace medplay
