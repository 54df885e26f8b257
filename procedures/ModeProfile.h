// The parameter set that binds one procedure scene to standard or vaccine mode.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentTable.h"
#include "content/audiodata.h"
#include "shell/Shell.h"

namespace medplay {

// The two modes whose procedure scenes come in pairs.
enum class PlayMode { Standard, Vaccine };

// A place in content units, with the rotation a picture takes there (degrees). Offsets
// (places relative to another object) use the same type.
struct Placement {
    double x = 0;
    double y = 0;
    double rotation = 0;
};

// What one patient number shows: its pictures (bottom first, file names inside the
// profile's art folder) and the places that differ by patient, by name ("swabTarget",
// "bandTarget", "tourniquet", ...).
struct PatientArt {
    std::vector<std::string> pictures;
    std::map<std::string, Placement, std::less<>> places;
};

// One value per mode and scene name. A scene reads its tables, sounds, art and next scene
// only through its profile, so the standard scene and its vaccine twin share one body.
struct ModeProfile {
    std::string sceneName;                   // "arm_inject", "arm_inject_vaccine"
    const ContentTable* content = nullptr;   // data() or dataVaccine()
    const AudioCatalogue* sounds = nullptr;  // audiodata() or audiodataVaccine()
    std::string artFolder;                   // "Images/background/"
    PlayMode mode = PlayMode::Standard;
    // Entry p - 1 serves patient p; the last entry serves every higher number.
    std::vector<PatientArt> patients;
    std::string nextScene;  // "lab", "lab_vaccine"
    // The tray's tool table when the scene names differ in it (one definition, several
    // trays); null: the definition's.
    const RecordList ContentTable::*toolTable = nullptr;

    // The patient number the art and places follow for this visit: selectedChar (1 when
    // unset); in vaccine mode every number above 1 counts as 2; never above the number of
    // arts the profile has.
    int PatientFor(const Shell& shell) const {
        int p = PatientNumber(shell);
        if (mode == PlayMode::Vaccine) p = std::min(p, 2);
        const int n = static_cast<int>(patients.size());
        return n == 0 ? p : std::min(p, n);
    }
    // The art of patient p (see PatientFor), or null when the profile has none.
    const PatientArt* ArtFor(int p) const {
        if (patients.empty() || p < 1) return nullptr;
        const int n = std::min(p, static_cast<int>(patients.size()));
        return &patients[static_cast<std::size_t>(n - 1)];
    }
    std::optional<Placement> PlaceFor(int p, std::string_view name) const {
        const PatientArt* art = ArtFor(p);
        if (art == nullptr) return std::nullopt;
        auto it = art->places.find(name);
        if (it == art->places.end()) return std::nullopt;
        return it->second;
    }
};

// A profile of the mode with its table, catalogue and art folder, named after the standard
// scene (the vaccine twin adds "_vaccine" to the scene and to the next scene); the caller
// adds the patients.
ModeProfile MakeModeProfile(PlayMode mode, std::string_view standardScene,
                            std::string_view standardNext);

}  // namespace medplay
