// The buttock injection, "butt_inject" and "butt_inject_vaccine": the injection scene with
// the buttock's places for each patient.
#include "procedures/BothModes.h"
#include "procedures/InjectionScene.h"
#include "procedures/procedures.h"

namespace medplay {

namespace {

// The buttock's offsets: the push mark up and to the right, the needle re-shown below.
constexpr engine::Vec2 kPushMark{100, -40};
// Content units, unlike the fractions below, and shared by the patients of both modes.
constexpr engine::Vec2 kNeedleAfterPush{0, 50};

// Builds the buttock's patients for one mode. Swab, injection and cotton target share one point
// per patient, so moving upper or lower moves them together, while the syringe has its own place.
ModeProfile ButtProfile(PlayMode mode) {
    ModeProfile p = MakeModeProfile(mode, "butt_inject", "lab");
    const double W = p.content->W_, H = p.content->H_;
    const engine::Vec2 upper{0.8 * W, 0.43 * H};
    // Serves the standard girl and second boy directly and is the base for the vaccine patients,
    // so a change here can affect both modes.
    const InjectionPlaces later{.swabTarget = upper,
                                .injectionSite = upper,
                                .syringe = {0.8 * W, 0.33 * H, 0},
                                .pushMark = kPushMark,
                                .needleAfterPush = kNeedleAfterPush,
                                .cottonTarget = upper,
                                .cottonBall = upper};
    if (mode == PlayMode::Standard) {
        const engine::Vec2 lower{0.65 * W, 0.65 * H};
        // The same arrangement around the lower point: the syringe is again 0.1 of the height
        // above the site, 0.55 against 0.65, and is not turned.
        const InjectionPlaces first{.swabTarget = lower,
                                    .injectionSite = lower,
                                    .syringe = {0.65 * W, 0.55 * H, 0},
                                    .pushMark = kPushMark,
                                    .needleAfterPush = kNeedleAfterPush,
                                    .cottonTarget = lower,
                                    .cottonBall = lower};
        p.patients = {InjectionPatient("BG_buttockboy.png", first),
                      InjectionPatient("BG_buttockgirl.png", later),
                      InjectionPatient("BG_buttockboy2.png", later)};
    } else {
        InjectionPlaces both = later;
        // Brings the syringe closer to the site at 0.43 of the height: 0.03 above it instead of
        // 0.1.
        both.syringe = {0.8 * W, 0.4 * H, 0};
        // The ball comes to rest 0.035 of the height below the point where it is dropped.
        both.cottonBall = {0.8 * W, 0.465 * H};
        p.patients = {InjectionPatient("BG_buttockboy.png", both),
                      InjectionPatient("BG_buttockgirl.png", both)};
    }
    return p;
}

}  // namespace

void RegisterButtInject(Shell& shell) {
    RegisterBothModes<InjectionScene>(shell, InjectionDefinition(), ButtProfile);
}

void AddButtInjectAssets(std::vector<AssetEntry>& out) {
    // The extra callback adds the injection scene's own assets for a profile; the mode is not
    // needed, as the profile already reflects it.
    AddBothModesAssets(ButtProfile, out, [](const ModeProfile& profile, PlayMode, auto& into) {
        AddInjectionSceneAssets(profile, into);
    });
}

}  // namespace medplay
