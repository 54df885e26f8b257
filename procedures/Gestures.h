// Gestures that a step asks for after its drop, guided by the pointing arrow: the counted
// rub of the vial-draw and IV medication scenes.
#pragma once

#include <functional>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "procedures/PointingArrow.h"

namespace medplay {

// A rub counted in "moved" events of a touch that began on the object, in any direction; the
// object stays put. Lifting the finger keeps the count, so the goal may come in several
// strokes; a tap adds nothing. One helper serves every rub of a scene in turn, so they share
// rubCount; each starts after the one before has returned it to 0.
class CountedRub {
  public:
    static constexpr int kGoal = 10;

    explicit CountedRub(engine::Scene& scene);
    // The closures refer to this helper: it stays where it was made.
    CountedRub(const CountedRub&) = delete;
    CountedRub& operator=(const CountedRub&) = delete;

    // The set-up: the arrow in `form` at content point `arrowAt` on top of the scene view,
    // and the object (a picture or a group: a touch on any shown picture of it counts) takes
    // the rub. At the goal the count returns to 0, the hold goes, the object stops taking the
    // rub, the arrow goes, and then `done` runs.
    void Start(const engine::Obj& object, engine::Vec2 arrowAt, const PointingArrowForm& form,
               std::function<void()> done, int goal = kGoal);
    // The rub ends unfinished: the listener and the arrow go; the count stays.
    void Stop();

    bool running() const { return listener_ != 0; }
    const engine::Obj& object() const { return object_; }

    int rubCount = 0;
    PointingArrow arrow;

  private:
    bool OnTouch(engine::TouchEvent& e);

    engine::Scene& scene_;
    engine::Obj object_;
    engine::ListenerId listener_ = 0;
    std::function<void()> done_;
    int goal_ = kGoal;
};

}  // namespace medplay
