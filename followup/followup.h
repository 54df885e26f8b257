// Registration of the scenes that follow the procedures: the IV medication, lab and feeding
// scenes.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// Registers "iv_drip_procedure", "iv_donation_procedure", "lab", "eat" and their "_vaccine"
// twins on the shell's scene manager. The factories keep the shell by reference: it must
// outlive the scene manager's use of them.
void RegisterFollowupScenes(Shell& shell);

// Every picture the lab and feeding scenes build in code, for the asset manifest.
void AddFollowupAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
