// The arm and buttock injections of both modes: one scene whose places per body part, mode
// and patient come from its profile.
#pragma once

#include <string>

#include "content/manifest.h"
#include "procedures/CommonSteps.h"
#include "procedures/PointingArrow.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// The places an injection reads from its profile, for the visit's patient. Each is a
// Placement of that name; the two offsets are relative to the syringe at the site.
namespace injection_place {
inline constexpr const char* kSwabTarget = "swabTarget";
inline constexpr const char* kInjectionSite = "injectionSite";
inline constexpr const char* kSyringe = "syringe";  // at the site, with its angle
inline constexpr const char* kPushMark = "pushMark";
inline constexpr const char* kNeedleAfterPush = "needleAfterPush";
inline constexpr const char* kCottonTarget = "cottonTarget";
inline constexpr const char* kCottonBall = "cottonBall";  // the copy and its patch
}  // namespace injection_place

// One patient's places, in content units, as the registrations write them.
struct InjectionPlaces {
    engine::Vec2 swabTarget;
    engine::Vec2 injectionSite;
    Placement syringe;
    engine::Vec2 pushMark;         // offset from the syringe
    engine::Vec2 needleAfterPush;  // offset from the syringe
    engine::Vec2 cottonTarget;
    engine::Vec2 cottonBall;
};
PatientArt InjectionPatient(std::string picture, const InjectionPlaces& places);

// The steps, banners, tool tables, first target and listeners of every injection scene.
ProcedureDefinition InjectionDefinition();
// The pictures an injection scene of the profile builds in code beyond its patients.
void AddInjectionSceneAssets(const ModeProfile& profile, std::vector<AssetEntry>& out);

class InjectionScene : public ProcedureScene {
  public:
    static constexpr const char* kSyringePicture = "Images/tools/Injection_Needle1.png";
    static constexpr double kSyringeRise = 30;  // the syringe rests this far above the needle
    static constexpr double kToSiteMs = 300;
    static constexpr double kNeedlePauseMs = 300;
    static constexpr double kNeedleFadeMs = 300;
    static constexpr double kCottonWaitMs = 400;
    static constexpr double kPatchScale = 0.5;
    static constexpr const char* kDrawBanner = "text_injectmeds.png";
    static constexpr const char* kPushBanner = "text_pushmeds.png";

    InjectionScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile);

    // The fixed places, in content units.
    engine::Vec2 NeedleTargetPlace() const;  // (0.15W, 0.85H)
    engine::Vec2 ParkedNeedlePlace() const;  // (0.15W, 0.775H)
    engine::Vec2 ArrowPlace() const;         // (0.24W, 0.7H)

    // InjectSequence, in order.
    void ParkNeedle(const engine::Obj& needle);
    void DrawMedicine(const engine::Obj& needle);
    bool OnSyringeTouch(engine::TouchEvent& e, const engine::Obj& needle);
    void PushMedicine(const engine::Obj& syringe, const engine::Obj& needle);

    SwabWipe wipe;
    PointingArrow arrow;
    engine::Obj syringe;
    engine::Obj injectionSite;
    engine::Obj pushMark;

  private:
    engine::Vec2 Place(const char* name) const;
    Placement PlaceWithAngle(const char* name) const;
    bool OnParkedNeedleTouch(engine::TouchEvent& e, const engine::Obj& needle);
    bool OnPushTouch(engine::TouchEvent& e, const engine::Obj& needle);
    void Cotton(const engine::Obj& copy);

    engine::ListenerId drawListener_ = 0;
    bool pushed_ = false;
};

}  // namespace medplay
