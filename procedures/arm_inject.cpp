// The arm injection, "arm_inject" and "arm_inject_vaccine": the injection scene with the
// arm's places for each patient.
#include "procedures/BothModes.h"
#include "procedures/InjectionScene.h"
#include "procedures/procedures.h"

namespace medplay {

namespace {

// The arm's offsets: the push mark to the syringe's right, the needle re-shown to its left.
constexpr engine::Vec2 kPushMark{200, -30};
// Both offsets are in content units while the places below are fractions of W and H. Another
// content size would move the places but leave these distances as they are.
constexpr engine::Vec2 kNeedleAfterPush{-50, 0};

// Builds the arm's patients for one mode. MakeModeProfile must come first, because W and H are
// read from its content table.
ModeProfile ArmProfile(PlayMode mode) {
    ModeProfile p = MakeModeProfile(mode, "arm_inject", "lab");
    const double W = p.content->W_, H = p.content->H_;
    if (mode == PlayMode::Standard) {
        // The swab target lies 0.05 of the height below the injection site here; for the other
        // patients the two share one height. The syringe stands 0.2 of the width to the right of
        // the site, turned by 90.
        const InjectionPlaces first{.swabTarget = {0.35 * W, 0.6 * H},
                                    .injectionSite = {0.35 * W, 0.55 * H},
                                    .syringe = {0.55 * W, 0.55 * H, 90},
                                    .pushMark = kPushMark,
                                    .needleAfterPush = kNeedleAfterPush,
                                    .cottonTarget = {0.35 * W, 0.55 * H},
                                    .cottonBall = {0.35 * W, 0.55 * H}};
        // Used by the girl and the second boy. The ball rests 20 left of and 30 below its target,
        // so the drop point and the resting place differ.
        const InjectionPlaces later{.swabTarget = {0.35 * W, 0.45 * H},
                                    .injectionSite = {0.35 * W, 0.45 * H},
                                    .syringe = {0.55 * W, 0.45 * H, 90},
                                    .pushMark = kPushMark,
                                    .needleAfterPush = kNeedleAfterPush,
                                    .cottonTarget = {0.35 * W, 0.45 * H},
                                    .cottonBall = {0.35 * W - 20, 0.45 * H + 30}};
        // A patient's position in the list decides which art goes with which places, so reordering
        // must keep the pairs together.
        p.patients = {InjectionPatient("BG_armboy.png", first),
                      InjectionPatient("BG_armgirl.png", later),
                      InjectionPatient("BG_armboy2.png", later)};
    } else {
        // One set of places for both arts, but the cotton ball shifts for the girl.
        InjectionPlaces boy{.swabTarget = {0.35 * W, 0.2 * H},
                            .injectionSite = {0.44 * W, 0.2 * H},
                            .syringe = {0.6 * W, 0.215 * H, 90},
                            .pushMark = kPushMark,
                            .needleAfterPush = kNeedleAfterPush,
                            .cottonTarget = {0.43 * W, 0.2 * H},
                            .cottonBall = {0.435 * W, 0.2 * H}};
        // A full copy, so a later change to the boy's places reaches the girl too, except for the
        // ball.
        InjectionPlaces girl = boy;
        girl.cottonBall = {0.435 * W - 20, 0.2 * H + 30};
        p.patients = {InjectionPatient("BG_armboy.png", boy),
                      InjectionPatient("BG_armgirl.png", girl)};
    }
    return p;
}

}  // namespace

void RegisterArmInject(Shell& shell) {
    // ArmProfile is passed as a function, so that a profile can be made for each mode.
    RegisterBothModes<InjectionScene>(shell, InjectionDefinition(), ArmProfile);
}

void AddArmInjectAssets(std::vector<AssetEntry>& out) {
    AddBothModesAssets(ArmProfile, out, [](const ModeProfile& profile, PlayMode, auto& into) {
        AddInjectionSceneAssets(profile, into);
    });
}

}  // namespace medplay
