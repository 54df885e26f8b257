// The patient with three faces (awake, eyes closed, happy) that blinks while the player works
// and smiles on the end page; shared by the surgery and body-part scenes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "content/manifest.h"
#include "engine/DisplayObject.h"
#include "engine/Scene.h"

namespace medplay {

// Which pictures the faces are: prefix + n + "a.png" (awake), "b.png" (eyes closed) and
// "c.png" (happy), for patient n of 1 to 3.
struct FacesPatient {
    std::string prefix = "Images/patient/Trallis_Patient";
    // The scene's background record, at the bottom of baseGroup beneath the patient; null:
    // none.
    const std::optional<LayoutRecord> ContentTable::*background = nullptr;
};

struct PatientFaces {
    engine::Obj body;
    engine::Obj normal_blink;
    engine::Obj happy_blink;
};

inline constexpr int kFacePatients = 3;

// The face picture of patient n (clamped to 1-3 by the caller) for face 'a', 'b' or 'c'.
std::string FacePicture(const FacesPatient& form, int patient, char face);

// The three faces, each w x h at the group's origin, into `patientGroup`, which the caller
// puts at the content centre; the blink starts at once (tag "animations").
PatientFaces BuildFaces(const engine::Scene& scene, engine::Group& patientGroup,
                        const FacesPatient& form, int patient, double w, double h);

// The end-page face: the happy one alone. The blink goes on over the two hidden pictures.
void ShowHappyFace(const PatientFaces& faces);

// The nine face pictures at w x h.
void AddFacesAssets(const FacesPatient& form, double w, double h, std::vector<AssetEntry>& out);

}  // namespace medplay
