// The procedure scenes of standard and vaccine mode, each registered under its standard
// name and its "_vaccine" twin.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// "arm_inject", "butt_inject", "butterfly", "syringe", "iv_drip", "iv_donation" and their
// vaccine twins.
void RegisterProcedureScenes(Shell& shell);

void RegisterArmInject(Shell& shell);
void RegisterButtInject(Shell& shell);
void RegisterButterfly(Shell& shell);
void RegisterVialDraws(Shell& shell);

// The pictures each scene builds in code (see ProcedureAssets.h).
void AddArmInjectAssets(std::vector<AssetEntry>& out);
void AddButtInjectAssets(std::vector<AssetEntry>& out);
void AddButterflyAssets(std::vector<AssetEntry>& out);
void AddVialDrawAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
