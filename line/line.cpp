// Registration of the line scenes and the settings they share.
#include "line/line.h"

#include "content/data.h"
#include "shell/audiodata.h"

namespace medplay {

void RegisterLineScenes(Shell& shell) {
    RegisterCentral(shell);
    RegisterPicc(shell);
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

PhasedSettings LineSettings(CreateRequest banner, PhasedPatient patient) {
    return {
        .onCreate = banner,
        .heldScale = 1.5,
        .patient = std::move(patient),
        .needleGroup = true,
    };
}

ProcedureDefinition LineDefinition(Steps steps, const RecordList ContentTable::*tools,
                                   FirstTarget first) {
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

}  // namespace line

}  // namespace medplay
