// Registration of the menu screens and of the scenes reached only by name.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// Registers "mainmenu", "modeSelect", the three procedure screens, the two patient screens,
// "galleryScreen", "restart" and "scene_test" on the shell's scene manager. The factories keep
// the shell by reference: it must outlive the scene manager's use of them.
void RegisterMenuScenes(Shell& shell);

// Every picture the menu screens build in code, for the asset manifest.
void AddMenuAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
