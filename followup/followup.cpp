// Registration of the IV medication, lab and feeding scenes: one scene class each, with a
// profile per name.
#include "followup/followup.h"

#include "followup/IvMedicationScene.h"
#include "followup/eat.h"
#include "followup/lab.h"
#include "procedures/BothModes.h"

namespace medplay {

void AddFollowupAssets(std::vector<AssetEntry>& out) {
    AddLabAssets(out);
    AddEatAssets(out);
    AddIvMedicationAssets(out);
}

void RegisterFollowupScenes(Shell& shell) {
    RegisterBothModes<LabScene>(shell, LabDefinition(), LabProfile);
    RegisterBothModes<EatScene>(shell, EatDefinition(), EatProfile);
    RegisterIvMedicationScenes(shell);
}

}  // namespace medplay
