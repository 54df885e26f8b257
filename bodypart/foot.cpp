// The foot, "foot": an X-ray first; then swab, the nail pulled, the pus sac drained and the
// shot on the second picture; last the small slanted cut sewn. One tray page throughout.
#include "bodypart/bodypart.h"

namespace medplay {

namespace {

using engine::Obj;

// Plays the foot treatment as three phases: an X-ray, the work on the second picture, and the
// sewing of a small cut. The base scene runs the steps from the form, while the handlers set here
// prepare phases 2 and 3. The form starts from the hand's values and replaces those that differ.
constexpr double kCutScale = 0.5;
constexpr double kCutRotation = 30;

class Foot : public BodyPartScene {
  public:
    Foot(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, FootForm(), table) {
        SetBodyPartPhase(2, [this](const Obj& device) {
            ShowSecondView();
            // The device is the tool handed over by the phase change and can be null.
            if (device) device->isVisible = false;
            RaiseNailAndSac();
        });
        SetBodyPartPhase(3, [this](const Obj&) {
            engine::Group& view = MakePhaseView();
            // No scalpel step makes a cut here, so the phase draws its own at half size, turned 30
            // degrees.
            const Obj cut =
                Picture(view, kCutPicture, kCutSize, P(0.6, 0.65), kCutScale, kCutRotation);
            cut->name = "cutPicture";
            // The stitching is set up around the scene's cut picture, so this must come before
            // Start.
            SetCutPicture(cut);
            stitching().Start();
        });
    }
};

}  // namespace

BodyPartForm FootForm() {
    // Values not replaced below stay the hand's: xraySpot, for example, remains {0.4, 0.6}.
    TreatmentValues v = bodypart::HandValues();
    v.siteSpot = {0.45, 0.6};
    v.swabStart = {0.4, 0.75};
    v.swabLegs = {{.x = 0.9}, {0.5, 0.85}, {.x = 0.9}};
    v.shotSpot = {0.3, 0.55};
    v.shot = {.firstOffset = {0, 100}, .secondOffset = {0, 90}};
    v.nailAt = {0.65, 0.5};
    v.pusSacAt = {0.65, 0.625};
    return {.scene = "foot",
            .steps = {{"xray"}, {"betadine", "tweezer", "puss", "shot"}, {"sew"}},
            .tools = &ContentTable::FOOT_TOOLS,
            .decorations = &ContentTable::FOOT_OBJ,
            .phasePages = {1, 1, 1},
            .fadeClearsOverlay = true,
            .closeUp = "Images/background/Trallis_Foot_BG1.png",
            .closeUpName = "foot",
            .secondView = "Images/background/Trallis_Foot_BG2.png",
            .stitches = &kFootStitchOffsets,
            .values = v};
}

engine::SceneFactory FootFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Foot>(shell, table);
}

}  // namespace medplay
