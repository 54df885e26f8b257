// Step branches that the blood draws and the injections share: the alcohol wipe and the
// cotton ball with its patch.
#pragma once

#include <functional>

#include "engine/DisplayObject.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// The alcohol wipe (and the line scenes' chlorhexidine scrub): moves of swabs over their
// target are counted across any number of drags and copies; the goal's move ends the drag,
// fades the swab out, makes the next step's target, and completes the step with the swab
// (which then hides).
class SwabWipe {
  public:
    static constexpr int kGoal = 125;
    static constexpr double kFadeMs = 300;

    // makeNextTarget runs after the fade, right before CompleteStep.
    SwabWipe(ProcedureScene& scene, std::function<void()> makeNextTarget, int goal = kGoal);
    SwabWipe(const SwabWipe&) = delete;
    SwabWipe& operator=(const SwabWipe&) = delete;

    // The step branch of the swab: one counted move of the swab (or its copy) on its target.
    void Count(const engine::Obj& copy);

    int scrubCount = 0;

  private:
    ProcedureScene& scene_;
    std::function<void()> makeNextTarget_;
    int goal_;
    bool finishing_ = false;  // the goal was reached: the step completes after the fade
};

inline constexpr const char* kPatchPicture = "Images/tools/Vornel_IVAdhesivePatch.png";
inline constexpr double kPatchWidth = 180;
inline constexpr double kPatchHeight = 153;

// The cotton step's drop: the copy's drag ends and it stays at content point `at`, its
// tray cotton ball hides, and the patch goes into the copy's tray page just above it, at
// `patchScale`. Returns the patch.
engine::Obj PlaceCottonPatch(ProcedureScene& scene, const engine::Obj& copy, engine::Vec2 at,
                             double patchScale);

}  // namespace medplay
