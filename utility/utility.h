// The kit's shipped data: the ear patients' description files and the pictures they name, for
// the asset manifest.
#pragma once

#include <string>
#include <vector>

#include "content/manifest.h"

namespace medplay::utility {

// The description name of ear patient n (1..3), as getAssets takes it.
std::string EarPatientDescription(int patient);
// Its file in the resource folder: "Data/ear_patient" n ".json".
std::string EarPatientFile(int patient);

// The data files under the kit's data folder and every picture they name, at its size.
void AddUtilityAssets(std::vector<AssetEntry>& out);

}  // namespace medplay::utility
