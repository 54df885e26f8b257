// Mode profiles: what standard and vaccine mode give a procedure scene.
#include "procedures/ModeProfile.h"

#include "content/data.h"

namespace medplay {

// Switches tables, sounds and art folder on one boolean and suffixes both scene names, so "lab"
// becomes "lab_vaccine" in vaccine mode. An empty standardNext stays empty instead of turning into
// a bare "_vaccine", so "no next scene" remains recognisable.
ModeProfile MakeModeProfile(PlayMode mode, std::string_view standardScene,
                            std::string_view standardNext) {
    const bool vaccine = mode == PlayMode::Vaccine;
    const std::string suffix = vaccine ? "_vaccine" : "";
    return {
        .sceneName = std::string(standardScene) + suffix,
        .content = vaccine ? &dataVaccine() : &data(),
        .sounds = vaccine ? &audiodataVaccine() : &audiodata(),
        .artFolder = vaccine ? "Images/background_vaccine/" : "Images/background/",
        .mode = mode,
        .nextScene = standardNext.empty() ? std::string() : std::string(standardNext) + suffix,
    };
}

}  // namespace medplay
