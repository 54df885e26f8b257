// The hand, "hand": swab, shot, cut, the nail pulled and an X-ray on the close-up; the pus
// sac drained on the second picture; the cut sewn and bandaged.
#include "bodypart/bodypart.h"

namespace medplay {

namespace {

using engine::Obj;

// Plays the hand treatment in three phases on two pictures, with the cut made in the first phase
// kept as one object to the end. It is hidden while the pus sac is drained on the second picture
// and shown again for sewing. The values given here are also the starting point for other scenes'
// forms.
class Hand : public BodyPartScene {
  public:
    Hand(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, HandForm(), table) {
        SetBodyPartPhase(2, [this](const Obj& device) {
            ShowSecondView();
            // The cut belongs to the first close-up; hiding instead of removing it lets phase 3
            // show the same object again.
            if (cutPicture()) cutPicture()->isVisible = false;
            if (device) device->isVisible = false;
            RaiseNailAndSac();
        });
        SetBodyPartPhase(3, [this](const Obj&) {
            MakePhaseView();
            // The cut is made visible before the stitching starts, because the points are set up
            // around it.
            if (cutPicture()) cutPicture()->isVisible = true;
            stitching().Start();
        });
    }
};

}  // namespace

namespace bodypart {

// Returned by value, so the foot, heart and knee forms can alter their copies; a change here still
// reaches each of their fields that they do not replace.
TreatmentValues HandValues() {
    return {.siteSpot = {0.55, 0.48},
            .shotSpot = {0.4, 0.55},
            .xraySpot = {0.4, 0.6},
            .bandageSpot = {0.45, 0.6},
            .swabStart = {0.5, 0.5},
            .swabLegs = {{.y = 0.82}, {0.6, 0.5}, {.y = 0.82}, {0.75, 0.5}, {.y = 0.82}},
            .scalpelStart = {0.44, 0.6},
            .cutAt = {0.48, 0.6},
            .xrayEnd = {0.6, 0.6},
            .nailAt = {0.5, 0.425},
            .pusSacAt = {0.475, 0.55},
            .bandageAt = {0.5, 0.585}};
}

}  // namespace bodypart

BodyPartForm HandForm() {
    // The position of a step list is its phase number: "puss" is phase 2 and uses tray page 2.
    // Moving a list means moving its handler in the constructor too.
    return {
        .scene = "hand",
        .steps = {{"betadine", "shot", "scalpel", "tweezer", "xray"}, {"puss"}, {"sew", "bandage"}},
        .tools = &ContentTable::HAND_TOOLS,
        .decorations = &ContentTable::HAND_OBJ,
        .phasePages = {1, 2, 2},
        .closeUp = "Images/background/Trallis_Hand_BG1.png",
        .closeUpName = "hand",
        .secondView = "Images/background/Trallis_Hand_BG2.png",
        .values = bodypart::HandValues()};
}

engine::SceneFactory HandFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Hand>(shell, table);
}

}  // namespace medplay
