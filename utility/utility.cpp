// What the kit ships: three ear patient files and their problem pictures.
#include "utility/utility.h"

#include <iterator>
#include <string>

#include "utility/Kit.h"

namespace medplay::utility {

std::string EarPatientDescription(int patient) {
    return "ear_patient" + std::to_string(patient);
}

std::string EarPatientFile(int patient) {
    return std::string(kDataFolder) + EarPatientDescription(patient) + ".json";
}

void AddUtilityAssets(std::vector<AssetEntry>& out) {
    for (int patient = 1; patient <= 3; ++patient) {
        out.push_back({.path = EarPatientFile(patient), .kind = AssetKind::Data});
    }
    // The problems the patient files draw; a test holds the files to this list.
    const AssetEntry problems[] = {
        {.path = "Images/problems/Trallis_Ear_Bump.png", .W = 80, .H = 80},
        {.path = "Images/problems/Trallis_Ear_Fluid.png", .W = 130, .H = 110},
        {.path = "Images/problems/Trallis_Ear_Growth.png", .W = 90, .H = 90},
        {.path = "Images/problems/Trallis_Ear_Wax1.png", .W = 110, .H = 90},
        {.path = "Images/problems/Trallis_Ear_Wax2.png", .W = 110, .H = 90},
    };
    out.insert(out.end(), std::begin(problems), std::end(problems));
}

}  // namespace medplay::utility
