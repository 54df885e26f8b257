// The gestures a step asks for after its tool is dropped: swipes, rubs, carries, staged rubs
// and pushes, each set up with the pointing arrow and one listener on one object.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "procedures/PointingArrow.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// In every kind a touch counts only when it began on the object.
enum class GestureKind {
    Swipe,        // the first move completes it; the object stays put
    RubOnTarget,  // dragged; moves while it overlaps its targetArea count toward the goal
    Carry,        // carried onto its targetArea, turned while held; let go, it glides home
    CarryAndRub,  // carried, and rubbed on its targetArea until the goal
    // Moves count in stages of movesPerStage, as CountedRub (Gestures.h) counts one goal,
    // goal after goal under one arrow; the object stays put.
    StagedRub,
    Push,  // follows the finger up and down until its y reaches limitY
};

// Moves counted toward a goal; the count survives a lifted finger and clears at the goal.
struct MoveCount {
    int goal = 0;
    int count = 0;
    // One more move; true, with the count cleared, when it reaches the goal.
    bool Add();
};

// Where the set-up puts the pointing arrow (line form) and how it loops.
struct GestureArrow {
    engine::Vec2 at;
    double rotation = 0;  // 0 points down, 90 left, 180 up, 270 right
    double dy = 250;
    double dx = 0;
};

struct GestureSetUp {
    GestureKind kind = GestureKind::Swipe;
    // None: the set-up shows no arrow (the carries show the hint arrow instead).
    std::optional<GestureArrow> arrow;
    // Completion leaves the arrow; the scene removes it later.
    bool keepArrow = false;
    // Rubs: counted moves. Staged rub: stages; reaching the last one completes it.
    int goal = 0;
    int movesPerStage = 10;
    // Staged rub: each stage before the last, numbered from 1.
    std::function<void(int stage)> onStage;
    // Push: the content y to reach from below.
    double limitY = 0;
    // Push: let go with its top edge below this content y, the object can no longer be
    // reached, and it goes back to where the set-up found it. 0: no such line.
    double returnBelowY = 0;
    // Carries: the turn while held, the turn at rest, and how long each takes.
    double heldRotation = 360;
    double restRotation = 180;
    double turnMs = 300;
    // Carries: a release also resumes the hint loop (tag "next").
    bool resumeHintOnRelease = false;
};

// One sub-step at a time for one scene; a new set-up replaces the one before. The object's
// rest place is its ToolFields originalX, originalY, its target the targetArea.
class GestureSubStep {
  public:
    using Done = std::function<void()>;

    GestureSubStep(ProcedureScene& scene, PointingArrow& arrow);
    GestureSubStep(const GestureSubStep&) = delete;
    GestureSubStep& operator=(const GestureSubStep&) = delete;

    // The set-up: the arrow (when the set-up has one), then the object's one listener. On
    // success the hold goes, the listener goes, the arrow goes (unless kept), then `done`.
    void Start(const engine::Obj& object, GestureSetUp gesture, Done done);
    // Ends the sub-step without success: its listener goes; the arrow stays.
    void Stop();

    bool active() const { return listener_ != 0; }
    const engine::Obj& object() const { return object_; }
    const GestureSetUp& setUp() const { return setUp_; }
    // Counted moves of a rub, or of the current stage of a staged rub.
    int count() const { return count_.count; }
    int stage() const { return stage_; }
    // How many set-ups have been made; changes with every Start.
    std::uint64_t setUpCount() const { return setUpCount_; }

  private:
    bool OnTouch(engine::TouchEvent& e);
    bool Dragged(engine::TouchEvent& e, ToolFields& f);
    void Moved(const engine::TouchEvent& e, ToolFields& f);
    void Complete();
    void Turn(double rotation, bool home);

    ProcedureScene& scene_;
    PointingArrow& arrow_;
    engine::Obj object_;
    GestureSetUp setUp_;
    Done done_;
    engine::ListenerId listener_ = 0;
    MoveCount count_;
    int stage_ = 0;
    double fingerY_ = 0;
    engine::Vec2 parked_;
    std::uint64_t setUpCount_ = 0;
};

}  // namespace medplay
