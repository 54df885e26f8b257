// The surgery scenes, opened only by their scene names and left by the end page's home button.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// "angio", "pacemaker", "bypass" and "transplant". The factories keep the shell by reference.
void RegisterSurgeryScenes(Shell& shell);

// Every picture the surgery scenes build in code, for the asset manifest.
void AddSurgeryAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
