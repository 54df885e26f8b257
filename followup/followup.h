// Registration of the scenes that follow the procedures: the lab and the feeding scenes.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// Registers "lab", "lab_vaccine", "eat" and "eat_vaccine" on the shell's scene manager. The
// factories keep the shell by reference: it must outlive the scene manager's use of them.
void RegisterFollowupScenes(Shell& shell);

// Every picture the lab and feeding scenes build in code, for the asset manifest.
void AddFollowupAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
