// The pictures the puppy-care scenes build in code, for the asset manifest: the frame's and
// the effects' here, each scene's beside its code.
#pragma once

#include <string>
#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

// What the frame shows for the scene's definition: its figures for every breed, the end
// page's buttons, the copies, the accessory choices of the scene's categories, the picker's
// close button, the spray drops, the comb's stroke and every towel picture at the size of the
// scene's towel record.
void AddCareSceneAssets(const std::string& scene, const CareDefinition& def,
                        std::vector<AssetEntry>& out);

}  // namespace medplay
