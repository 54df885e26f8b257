// Registration of the IV medication, lab and feeding scenes: one scene class each, with a
// profile per name.
#include "followup/followup.h"

#include "followup/IvMedicationScene.h"
#include "followup/eat.h"
#include "followup/lab.h"

namespace medplay {

void AddFollowupAssets(std::vector<AssetEntry>& out) {
    AddLabAssets(out);
    AddEatAssets(out);
    AddIvMedicationAssets(out);
}

void RegisterFollowupScenes(Shell& shell) {
    engine::SceneManager& scenes = shell.engine().scenes();
    for (const bool vaccine : {false, true}) {
        ModeProfile lab = LabProfile(vaccine);
        const std::string labName = lab.sceneName;
        scenes.registerScene(
            labName, ProcedureSceneFactory<LabScene>(shell, LabDefinition(), std::move(lab)));
        ModeProfile eat = EatProfile(vaccine);
        const std::string eatName = eat.sceneName;
        scenes.registerScene(
            eatName, ProcedureSceneFactory<EatScene>(shell, EatDefinition(), std::move(eat)));
    }
    RegisterIvMedicationScenes(shell);
}

}  // namespace medplay
