// The three-face patient and its blink.
#include "line/FacesPatient.h"

#include "content/manifest.h"
#include "engine/Engine.h"
#include "shell/BlinkLoop.h"

namespace medplay {

// The patient number goes into the path unchecked: with the default prefix, patient 2 and face 'b'
// give "Images/patient/Trallis_Patient2b.png".
std::string FacePicture(const FacesPatient& form, int patient, char face) {
    return form.prefix + std::to_string(patient) + face + ".png";
}

PatientFaces BuildFaces(const engine::Scene& scene, engine::Group& patientGroup,
                        const FacesPatient& form, int patient, double w, double h) {
    auto face = [&](char c, const char* name) {
        auto pic = scene.engine().newImage(FacePicture(form, patient, c), w, h);
        pic->name = name;
        patientGroup.insert(pic);
        return pic;
    };
    PatientFaces faces{.body = face('a', "body"),
                       .normal_blink = face('b', "normal_blink"),
                       .happy_blink = face('c', "happy_blink")};
    // The three pictures lie on top of each other and the happy one was inserted last, so it would
    // cover the other two if it showed while the patient blinks.
    faces.happy_blink->isVisible = false;
    BlinkLoop(scene, faces.body, faces.normal_blink, "animations");
    return faces;
}

void ShowHappyFace(const PatientFaces& faces) {
    // Each face is tested for null, so a PatientFaces that was never filled by BuildFaces can be
    // passed.
    if (faces.body) faces.body->isVisible = false;
    if (faces.normal_blink) faces.normal_blink->isVisible = false;
    if (faces.happy_blink) faces.happy_blink->isVisible = true;
}

// The manifest keys a picture by path and size, so w and h need to be the ones given to
// BuildFaces.
void AddFacesAssets(const FacesPatient& form, double w, double h, std::vector<AssetEntry>& out) {
    for (int n = 1; n <= kFacePatients; ++n) {
        for (char c : {'a', 'b', 'c'}) AddPicture(out, FacePicture(form, n, c), w, h);
    }
}

}  // namespace medplay
