// The pictures the procedure frames build in code, for the asset manifest: each scene file
// lists what it shows beside the code that shows it.
#pragma once

#include <string>
#include <vector>

#include "content/manifest.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// The frame's own pictures: sparkle frames, the hint and pointing arrows, the swab and cotton
// copies, the end page's buttons of every mode table, the tourniquet, vein and patch.
void AddFrameAssets(std::vector<AssetEntry>& out);
// A definition's banners and copy pictures.
void AddDefinitionAssets(const ProcedureDefinition& def, std::vector<AssetEntry>& out);
// The patient pictures of every patient of the profile, at the content area's size.
void AddProfileAssets(const ModeProfile& profile, std::vector<AssetEntry>& out);

// Every picture the procedure scenes build in code.
void AddProcedureAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
