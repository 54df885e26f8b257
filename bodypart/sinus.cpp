// The nose, "sinus": the shot and the IV on the blinking patient; the nose cut open and an
// X-ray on a close-up of the head; the nose bone set and the pus sac lasered on a second
// close-up; the cut sewn and a nose bandage that the happy patient still wears at the end.
#include "bodypart/bodypart.h"
#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Plays the nose treatment in four phases: shot and IV on the patient, the cut and X-ray on one
// close-up of the head, the bone and pus sac on another, then sewing and bandaging on the first
// again. Each phase handler changes the head picture and gives targets to the tools whose pictures
// or spots belong to it. The drop branches animate their tool and complete the step when the work
// is done. The bandage is kept outside the views so that it can move to the end page.
constexpr const char* kBonePicture = "Images/problems/Trallis_NoseBone4.png";
constexpr const char* kSetBonePicture = "Images/problems/Trallis_NoseBone2.png";
constexpr Vec2 kBoneSize{142, 169};
constexpr Vec2 kBoneAt{0.475, 0.55};
constexpr double kBoneDrop = 0.02;  // the set bone sits this much of H lower
constexpr Vec2 kPusSacAt{0.44, 0.62};
constexpr Vec2 kTweezerAt{0.5, 0.62};
constexpr double kTweezerScale = 1.75;
constexpr double kTweezerFadeMs = 300;
// The laser stands 40 right of and 70 below the sac.
constexpr Vec2 kLaserFromSac{40, 70};
constexpr double kSacFadeMs = 400;
constexpr const char* kNoseBandagePicture = "Images/tools/Trallis_Tool_NoseBandage.png";
constexpr Vec2 kNoseBandageSize{256, 263};
constexpr Vec2 kNoseBandageAt{0.475, 0.585};
constexpr Vec2 kEndBandageAt{0.525, 0.22};
constexpr double kEndBandageScale = 0.3;
constexpr double kEndBandageLeft = 12;  // for patients 2 and 3

// Adding a char appends the letter itself: patient 2 with form 'b' gives a name ending in
// "PatientHead2b.png".
std::string HeadPicture(int n, char form) {
    return "Images/background/Trallis_PatientHead" + std::to_string(n) + form + ".png";
}

const std::vector<SwabLeg>& TweezerLegs() {
    // A static list outlives the call, so the reference stays valid while the tweezer is still
    // walking its legs.
    static const std::vector<SwabLeg> legs{{0.5, 0.7}, {0.48, 0.66}, {0.53, 0.63}, {0.48, 0.66}};
    return legs;
}

class Sinus : public BodyPartScene {
  public:
    Sinus(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, SinusForm(), table) {
        SetDropBranch("xray", [this](const Obj& device) {
            // In this scene the cut is put on the tool page (cutOnToolPage), so the device is
            // raised to the front of its group before it slides.
            device->toFront();
            SlideXray(device);
        });
        SetDropBranch("tweezer", [this](const Obj& tweezer) { SetNoseBone(tweezer); });
        SetDropBranch("laser", [this](const Obj& laser) { LaserPusSac(laser); });
        SetDropBranch("bandage", [this](const Obj& bandage) { BandageNose(bandage); });
        SetBodyPartPhase(2, [this](const Obj& finisher) {
            ShowHead('b');
            if (finisher) finisher->isVisible = false;
            // The form lists scalpelSpot without tools; the scalpel can hit it only from this
            // phase on.
            toolTray().SetTarget("scalpel", Target("scalpelSpot"));
        });
        SetBodyPartPhase(3, [this](const Obj&) {
            engine::Group& view = ShowHead('c');
            // The X-ray is looked up by name in the tray, and the lookup can come back null.
            if (const Obj xray = tray().Find("xray")) xray->isVisible = false;
            if (cutPicture()) cutPicture()->isVisible = false;
            sac_ = Picture(view, kPusSacPicture, kPusSacSize, P(kPusSacAt));
            sac_->name = "pusSac";
            bone_ = Picture(view, kBonePicture, kBoneSize, P(kBoneAt));
            bone_->name = "noseBone";
            // The bone and the sac exist only from here on, so their tools cannot be given targets
            // any earlier.
            toolTray().SetTarget("tweezer", bone_);
            toolTray().SetTarget("laser", sac_);
        });
        SetBodyPartPhase(4, [this](const Obj&) {
            // The cut hidden in phase 3 is carried into the fresh close-up before the stitching is
            // set up around it.
            MoveInto(ShowHead('b'), cutPicture());
            stitching().Start();
            toolTray().SetTarget("bandage", Target("bandageSpot"));
        });
    }

    // The bandage moves from the close-up onto the happy patient's nose.
    void FinishProcedure(const Obj& obj) override {
        BodyPartScene::FinishProcedure(obj);
        // Nothing is moved if the bandage was never put on.
        if (!bandage_) return;
        // The bandage changes its group before it is placed, because its local position depends on
        // the group it is in.
        toolPages()[2]->insert(bandage_);
        bandage_->xScale = bandage_->yScale = kEndBandageScale;
        const Vec2 at = P(kEndBandageAt);
        // Patient 1 wears it at 0.525 W; for patients 2 and 3 it sits 12 further left.
        MoveToContent(*bandage_, {at.x - (patient() == 1 ? 0 : kEndBandageLeft), at.y});
    }

  protected:
    // The bone and the sac come with the phase-3 close-up.
    void MakeProblemPictures() override {}

  private:
    engine::Group& ShowHead(char form) {
        // The std::string is needed: adding a char to a plain literal would move the pointer
        // instead of appending the letter. Form 'b' names the view "headb".
        return ShowView(HeadPicture(patient(), form), std::string("head") + form);
    }

    // Enlarges the tweezer, walks it along its four legs from the nose, and swaps the bone picture
    // at the end of the walk.
    void SetNoseBone(const Obj& tweezer) {
        tweezer->xScale = tweezer->yScale = kTweezerScale;
        MoveToContent(*tweezer, P(kTweezerAt));
        WalkLegs(tweezer, TweezerLegs(), [this, tweezer] {
            // The fade runs on by itself for 300 ms; the swap and the completed step do not wait
            // for it.
            tween(tweezer, {.alpha = 0, .timeMs = kTweezerFadeMs, .tag = "animations"});
            // The new picture goes into the old one's group, so the swap needs a bone that is
            // still in a group.
            if (bone_ && bone_->parent() != nullptr) {
                const Vec2 at = ContentPosition(*bone_);
                // Taking over place and scale makes the swap look like a small push: the centre
                // goes from 0.55 H to 0.57 H.
                const Obj set = Picture(*bone_->parent(), kSetBonePicture, kBoneSize,
                                        {at.x, at.y + kBoneDrop * content().H_}, bone_->xScale);
                set->name = "setNoseBone";
                bone_->removeSelf();
                bone_ = set;
                // The old bone has been removed, so the tweezer's target is changed to the new
                // picture before the step completes.
                tweezer->fields<ToolFields>().targetArea = set;
            }
            CompleteStep(tweezer);
        });
    }

    void LaserPusSac(const Obj& laser) {
        const Obj sac = sac_;
        const Vec2 c = ContentPosition(*sac);
        MoveToContent(*laser, {c.x + kLaserFromSac.x, c.y + kLaserFromSac.y});
        // The sac is only faded, not removed, so it remains as the laser's target. The laser is
        // hidden and the step completed after the 400 ms.
        tween(sac, {.alpha = 0,
                    .timeMs = kSacFadeMs,
                    .onComplete =
                        [this, laser] {
                            laser->isVisible = false;
                            CompleteStep(laser);
                        },
                    .tag = "animations"});
    }

    // Above the close-up but outside its view: the last fade leaves it for the end page.
    void BandageNose(const Obj& bandage) {
        PlaySound(BANDAGE_SOUND);
        bandage->isVisible = false;
        // The bandage tool is hidden, and this separate picture takes its place on the nose.
        bandage_ = Picture(*phaseLayer(), kNoseBandagePicture, kNoseBandageSize, P(kNoseBandageAt),
                           form().values.bandageScale);
        bandage_->name = "noseBandage";
        CompleteStep(bandage);
    }

    // Holds the broken bone first and the set one after the tweezer's walk.
    Obj bone_;
    Obj sac_;
    // Null until the bandage step; FinishProcedure uses this to tell whether there is one to move.
    Obj bandage_;
};

}  // namespace

BodyPartForm SinusForm() {
    // Built from the type's defaults and not from the hand's values, so a change to the hand does
    // not reach this scene.
    const TreatmentValues v{.shotSpot = {0.3, 0.55},
                            .shot = {},
                            .scalpelStart = {0.475, 0.55},
                            .cutAt = {0.505, 0.56},
                            .slideDx = -20,
                            .slideEndY = 0.8,
                            .cutOnToolPage = true,
                            .xrayEnd = {0.7, 0.5}};
    using bodypart::Spot;
    // The shot and IV spots get their positions from patientPlaces. The X-ray has its tool named
    // here, while the scalpel and bandage spots wait for their phases.
    return {
        .scene = "sinus",
        .steps = {{"shot", "iv"}, {"scalpel", "xray"}, {"tweezer", "laser"}, {"sew", "bandage"}},
        .tools = &ContentTable::SINUS_TOOLS,
        .decorations = &ContentTable::SINUS_OBJ,
        .phasePages = {1, 1, 1, 2},
        .blinkingPatient = true,
        .spots = {{.name = "shotSpot", .tools = {"shot"}},
                  {.name = "ivSpot", .tools = {"iv"}},
                  Spot("xraySpot", {0.45, 0.5}, {"xray"}),
                  Spot("scalpelSpot", {0.5, 0.5}),
                  Spot("bandageSpot", {0.485, 0.475})},
        .patientPlaces = bodypart::ShotAndIvPlaces(v.shotSpot),
        .values = v};
}

engine::SceneFactory SinusFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Sinus>(shell, table);
}

void AddSinusAssets(std::vector<AssetEntry>& out) {
    for (int n = 1; n <= 3; ++n) {
        // Two close-ups for each of three patients make six pictures; phases 2 and 4 share form
        // 'b'.
        for (char form : {'b', 'c'}) AddPicture(out, HeadPicture(n, form), data().W_, data().H_);
    }
    AddPicture(out, kBonePicture, kBoneSize.x, kBoneSize.y);
    // Both bone pictures have the same size, which the swap in SetNoseBone relies on.
    AddPicture(out, kSetBonePicture, kBoneSize.x, kBoneSize.y);
    AddPicture(out, kNoseBandagePicture, kNoseBandageSize.x, kNoseBandageSize.y);
}

}  // namespace medplay
