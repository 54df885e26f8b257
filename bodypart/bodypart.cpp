// Registration of the body-part scenes and the pictures they build in code.
#include "bodypart/bodypart.h"

#include "content/data.h"
#include "content/manifest.h"
#include "line/Premedication.h"

namespace medplay {

namespace bodypart {

// Joins the body-part scenes to the engine: a scene name is matched to its factory, and each of
// the seven names is registered with the scene registry on the standard table. Alongside this, it
// gathers the pictures the scenes draw in code, the shared ones here and the rest through the
// per-scene functions. The small helpers turn fractions of the table's width and height into
// positions, which the scene forms use as target spots and per-patient places.
std::string FullBody(int n) {
    return "Images/patient/Trallis_Patient" + std::to_string(n) + "c.png";
}

ToolTarget Spot(const char* name, engine::Vec2 f, std::vector<std::string> tools) {
    const ContentTable& t = data();
    return {.name = name, .at = Placement{f.x * t.W_, f.y * t.H_}, .tools = std::move(tools)};
}

std::vector<PatientArt> ShotAndIvPlaces(engine::Vec2 shot, engine::Vec2 iv) {
    const ContentTable& t = data();
    // The offsets are content units added after scaling, and a negative y goes up: an IV at 0.72
    // lands at 0.72 H for patient 1 and at 0.72 H - 50 for patients 2 and 3.
    auto places = [&](double shotDx, double ivDy) {
        return PatientArt{.places = {{"shotSpot", {shot.x * t.W_ + shotDx, shot.y * t.H_}},
                                     {"ivSpot", {iv.x * t.W_, iv.y * t.H_ + ivDy}}}};
    };
    // The order is the patient number, starting with patient 1.
    return {places(0, 0), places(30, -50), places(30, -50)};
}

}  // namespace bodypart

engine::SceneFactory BodyPartSceneFactory(Shell& shell, const std::string& scene,
                                          const ContentTable* table) {
    if (scene == "hand") return HandFactory(shell, table);
    if (scene == "foot") return FootFactory(shell, table);
    if (scene == "knee") return KneeFactory(shell, table);
    if (scene == "heart") return HeartFactory(shell, table);
    if (scene == "ear") return EarFactory(shell, table);
    if (scene == "sinus") return SinusFactory(shell, table);
    if (scene == "stomach") return StomachFactory(shell, table);
    // An unknown name gives an empty factory, so the caller must test it before calling it.
    return {};
}

void RegisterBodyPartScenes(Shell& shell) {
    for (const char* scene : {"hand", "foot", "knee", "heart", "ear", "sinus", "stomach"}) {
        // A name added to this list also needs its branch in BodyPartSceneFactory, or an empty
        // factory is registered.
        shell.engine().scenes().registerScene(scene, BodyPartSceneFactory(shell, scene, &data()));
    }
}

void AddBodyPartAssets(std::vector<AssetEntry>& out) {
    using S = BodyPartScene;
    const ContentTable& t = data();
    for (int n = 1; n <= 3; ++n) AddPicture(out, bodypart::FullBody(n), t.W_, t.H_);
    for (const BodyPartForm& form : {HandForm(), FootForm(), KneeForm()}) {
        AddPicture(out, form.closeUp, t.W_, t.H_);
        AddPicture(out, form.secondView, t.W_, t.H_);
    }
    AddPicture(out, S::kNailPicture, S::kNailSize.x, S::kNailSize.y);
    AddPicture(out, S::kPusSacPicture, S::kPusSacSize.x, S::kPusSacSize.y);
    AddPicture(out, S::kCutPicture, S::kCutSize.x, S::kCutSize.y);
    // Every second point changes the picture, so 10 points need stitch pictures 1 to 5, at the
    // size of the cut they replace.
    for (int n = 1; n <= Stitching::kPoints / 2; ++n) {
        AddPicture(out, Stitching::StitchPicture(n), S::kCutSize.x, S::kCutSize.y);
    }
    Premedication::AddAssets(out);
    AddPicture(out, S::kDrainedPicture, S::kDrainedSize.x, S::kDrainedSize.y);
    AddPicture(out, S::kBandagePicture, S::kBandageSize.x, S::kBandageSize.y);
    AddPicture(out, S::kBeamPicture, S::kBeamSize.x, S::kBeamSize.y);
    AddKneeAssets(out);
    AddHeartAssets(out);
    AddEarAssets(out);
    AddSinusAssets(out);
    AddStomachAssets(out);
}

}  // namespace medplay
