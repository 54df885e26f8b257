// Registration of the baby-care scenes, reached only by name.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// Registers "babyBath", "babyCare", "babyDress" and "babyNurse" on the shell's scene manager.
// The factories keep the shell by reference: it must outlive the scene manager's use of them.
void RegisterBabyScenes(Shell& shell);

// Every picture the baby-care scenes show, from their tables, for the asset manifest.
void AddBabyAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
