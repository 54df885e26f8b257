// Pieces the two line scenes share: glides to a place, a picture that stands in for a tool
// and fades, the X-ray, the lidocaine syringe filled at its vial, carried and injected, and
// the scene class that holds the chlorhexidine scrub and the lidocaine.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "line/PhasedProcedureScene.h"
#include "procedures/CommonSteps.h"

namespace medplay::line {

inline constexpr double kGlideMs = 300;

// The content point (fx W, fy H) of the table's content area, or of the scene's.
engine::Vec2 At(const ContentTable& table, double fx, double fy);
engine::Vec2 At(const ProcedureScene& scene, double fx, double fy);
// The object's size as it shows (its size times its own and its groups' scales).
engine::Vec2 ShownSize(const engine::DisplayObject& obj);

// Tweens the object onto the content point, and to the rotation when one is given, in
// kGlideMs; then `then`. An empty tag: the glide survives the scene's tag cancels.
void Glide(ProcedureScene& scene, const engine::Obj& obj, engine::Vec2 to,
           std::optional<double> rotation, const std::string& tag, std::function<void()> then);

// A picture that takes a tool's place and turn; no size: the size the tool shows at.
struct StandIn {
    std::string img;
    double w = 0;
    double h = 0;
    double scale = 1;
};
inline constexpr double kStandInWaitMs = 300;
inline constexpr double kStandInFadeMs = 300;
// The tool hides and the picture shows in its place, in the tool's group just above it;
// after kStandInWaitMs it fades out in kStandInFadeMs and goes; then `then`.
void SwapAndFade(ProcedureScene& scene, const engine::Obj& tool, const StandIn& picture,
                 std::function<void()> then);

// Four hidden frames at the content point and scale, on top of the scene: the first slides in
// from 2W in kXRaySlideMs, each later one replaces the one before for kXRayFrameMs, the last
// fades out in kXRayFadeMs, and all four go; then `then`. Tag "animations".
inline constexpr const char* kXRayFrames[] = {"Images/tools/Xray1.png", "Images/tools/Xray2.png",
                                              "Images/tools/Xray3.png", "Images/tools/Xray1.png"};
inline constexpr double kXRayWidth = 808;
inline constexpr double kXRayHeight = 712;
inline constexpr double kXRaySlideMs = 500;
inline constexpr double kXRayFrameMs = 500;
inline constexpr double kXRayFadeMs = 300;
void XRay(ProcedureScene& scene, engine::Vec2 at, double scale, std::function<void()> then);

// The lidocaine step: the dropped syringe turns at the vial, is filled by a swipe, the filled
// syringe is carried to the site, and a swipe there injects.
struct LidocainePlaces {
    engine::Vec2 fillArrow;    // the arrow of the fill
    engine::Vec2 site;         // the filled syringe's target
    engine::Vec2 landing;      // where the carried syringe lands, from the site
    engine::Vec2 injectArrow;  // the arrow of the injection
};
class Lidocaine {
  public:
    static constexpr const char* kFilledPicture = "Images/tools/LidocaineNeedle1A.png";
    static constexpr double kFilledWidth = 26.7;
    static constexpr double kFilledHeight = 190.8;
    static constexpr engine::Vec2 kAtVial{8, -120};  // from the syringe's target
    static constexpr double kArrowRise = -200;
    static constexpr double kInjectWaitMs = 400;
    static constexpr double kFadeMs = 300;

    // injected(filled) runs once the syringe has faded after the injection.
    Lidocaine(PhasedProcedureScene& scene, LidocainePlaces places,
              std::function<void(const engine::Obj& filled)> injected);

    // The drop branch's work after the drag has ended.
    void Dropped(const engine::Obj& syringe);

    engine::Obj filled;

  private:
    void Fill(const engine::Obj& syringe);
    void Inject(const engine::Obj& syringe);

    PhasedProcedureScene& scene_;
    LidocainePlaces places_;
    std::function<void(const engine::Obj&)> injected_;
};

// The frame in the line scenes' form, with the steps both scenes have: the chlorhexidine
// rubbed 60 times on its target, and the lidocaine.
class LineScene : public PhasedProcedureScene {
  public:
    static constexpr int kChloroGoal = 60;

  protected:
    // afterChloro: the NAME whose target the scrub makes at (fx W, fy H) of `afterChloroAt`.
    LineScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
              ModeProfile profile, PhasedSettings settings, std::string afterChloro,
              engine::Vec2 afterChloroAt, LidocainePlaces lidocaine);

    // Once the lidocaine syringe has faded after its injection.
    virtual void LidocaineInjected(const engine::Obj& filled) = 0;

    // The content point (fx W, fy H).
    engine::Vec2 P(double fx, double fy) const { return At(*this, fx, fy); }
    // The hidden target of the tool NAME at (fx W, fy H).
    engine::Obj Target(const std::string& tool, double fx, double fy);
    // A swipe with the arrow at `at`, turned, moving by (dx, dy) on each pass.
    static GestureSetUp Swipe(engine::Vec2 at, double rotation, double dy, double dx = 0);

  private:
    SwabWipe chloro_;
    Lidocaine lidocaine_;
};

}  // namespace medplay::line
