// The large guiding arrow of the gesture steps: one picture looping in the direction it
// points, in the form each family of scenes uses.
#pragma once

#include <string>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"

namespace medplay {

// How an arrow looks and loops. One pass: move by (dx, dy) in moveMs, fade to alpha 0 in
// fadeMs, back to the start at alpha 1, then wait waitMs (0: the next pass starts at once).
// Every tween of the loop carries `tag`.
struct PointingArrowForm {
    double scale = 0.4;
    double rotation = 0;  // 0 points down, 90 left, 180 up, 270 right
    double dx = 0;
    double dy = 250;  // negative: up
    double moveMs = 400;
    double fadeMs = 400;
    double waitMs = 400;
    std::string tag = "point";

    // The line, vial-draw and IV medication scenes: "point", 400 ms steps and a wait.
    static PointingArrowForm Line(double dy = 250, double dx = 0, double rotation = 0);
    // The vial-draw pushes: the line form, unrotated, 250 down.
    static PointingArrowForm VialDraw();
    // The IV medication gestures: the line form with a vertical offset only.
    static PointingArrowForm IvMedication(double dy = 250, double rotation = 0);
    // The injection scenes: turned up, 200 up in 300 ms, 500 ms fade, no wait, "uparrow".
    static PointingArrowForm Injection();
    // The surgery scenes: down by `distance` (0.4H) in 600 ms, 300 ms fade, no wait,
    // "pointer".
    static PointingArrowForm Surgery(double distance);
};

// At most one looping arrow of a scene. The arrow and its loop belong to the scene that
// showed it and go with it; RemovePointingArrow ends them earlier.
class PointingArrow {
  public:
    PointingArrow() = default;
    // The loop's closures refer to this helper: it stays where it was made.
    PointingArrow(const PointingArrow&) = delete;
    PointingArrow& operator=(const PointingArrow&) = delete;

    static constexpr const char* kPicture = "Images/tools/Kestrin_ArrowDown1.png";
    static constexpr double kWidth = 230;
    static constexpr double kHeight = 754;

    // Replaces any arrow this helper shows: the picture on top of `into` with its reference
    // point at content point `at`, which is recorded as its start, and the loop started.
    void Show(const engine::Scene& scene, engine::Group& into, engine::Vec2 at,
              const PointingArrowForm& form);
    // Starts the loop again from the recorded start, moving by (dx, dy) on every pass.
    void LoopPointingArrow(double dy = 250, double dx = 0);
    // Cancels the form's tag for the scene's own tweens and removes the picture.
    void RemovePointingArrow();

    const engine::Obj& picture() const { return picture_; }
    bool shown() const { return picture_ && picture_->exists(); }
    // The recorded start (originalX, originalY) in the picture's parent space.
    engine::Vec2 start() const { return start_; }

  private:
    void Pass();

    const engine::Scene* scene_ = nullptr;
    engine::Obj picture_;
    PointingArrowForm form_;
    engine::Vec2 start_;
};

}  // namespace medplay
