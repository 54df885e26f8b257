// The ear scene: its table, the mask and camera branches and the ear view.
#include "bodypart/ear.h"

#include "bodypart/bodypart.h"
#include "content/data.h"
#include "content/manifest.h"

namespace medplay {

using engine::Obj;

// Runs the ear treatment in two phases, the mask on the patient and then the camera on a close-up,
// and hands over to the cleaning phase. The constructor hooks the camera drop and the second phase
// into the base scene, which calls them as steps finish. When the last step is done, the fade
// leads into the cleaning instead of another scene, and leaving the scene stops the cleaning
// first.
Ear::Ear(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
    : BodyPartScene(ctx, shell, EarForm(), table), cleaning_(*this) {
    SetDropBranch("camera", [this](const Obj& camera) {
        camera->isVisible = false;
        CompleteStep(camera);
    });
    SetBodyPartPhase(2, [this](const Obj&) { ShowEarView(); });
}

std::string Ear::EarView(int n) {
    return "Images/background/Trallis_Ear_BG" + std::to_string(n) + "a.png";
}

void Ear::AttachToolListeners() {
    BodyPartScene::AttachToolListeners();
    cleaning_.MakeBeam();
}

void Ear::ShowEarView() {
    ShowView(EarView(patient()), "earView");
    const engine::Vec2 spot = P(kCameraSpot);
    // The camera's target is made together with the ear view, 30 by 30 at 0.3 W and 0.5 H, because
    // the form lists a spot for the mask only.
    MakeTarget("camera", spot.x, spot.y, 30, 30, baseGroup().get())->name = "cameraSpot";
}

void Ear::OnProcedureFinished(const Obj& obj) {
    // The swap happens inside the fade's callback: the scene's own full-black work comes first,
    // then the cleaning starts.
    FadeToPhase(obj, [this](const Obj&) {
        AtFullBlack();
        cleaning_.Start();
    });
}

void Ear::exit() {
    cleaning_.Stop();
    BodyPartScene::exit();
}

BodyPartForm EarForm() {
    // Two step lists make two phases, so the phase 2 handler in the constructor belongs to the
    // camera.
    return {.scene = "ear",
            .steps = {{"mask"}, {"camera"}},
            .tools = &ContentTable::EAR_TOOLS,
            .decorations = &ContentTable::EAR_OBJ,
            .backdrop = &ContentTable::EAR_BG,
            .phasePages = {1, 1},
            .fadeClearsOverlay = true,
            .blinkingPatient = true,
            .spots = {ToolTarget{.name = "maskSpot",
                                 .at = Placement{0.5 * data().W_, 0.26 * data().H_},
                                 .tools = {"mask"}}}};
}

engine::SceneFactory EarFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Ear>(shell, table);
}

void AddEarAssets(std::vector<AssetEntry>& out) {
    const ContentTable& t = data();
    AddFacesAssets(FacesPatient{}, t.W_, t.H_, out);
    for (int n = 1; n <= kFacePatients; ++n) AddPicture(out, Ear::EarView(n), t.W_, t.H_);
    AddPicture(out, CleaningPhase::kBackdrop, t.W_, t.H_);
}

}  // namespace medplay
