// Registration of the puppy-care scenes, each opened only by its name.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// Registers "bath", "care", "feeding", "mombaby", "nursery", "pamper" and "ultrasound" on the
// shell's scene manager. The factories keep the shell by reference: it must outlive the scene
// manager's use of them.
void RegisterPuppyScenes(Shell& shell);

// Every picture the puppy-care scenes build in code, for the asset manifest.
void AddPuppyAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
