// The gesture kinds, their counts and their completion.
#include "procedures/GestureSubStep.h"

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"

namespace medplay {

namespace {

// The carry kinds lift the object: they share the pop sound, the hint arrow and the turn between
// held and resting rotation.
bool IsCarry(GestureKind k) {
    return k == GestureKind::Carry || k == GestureKind::CarryAndRub;
}

}  // namespace

// True on the move that reaches the goal, and the count then starts over. With goal 3 the calls
// give false, false, true, then false again. A goal of 1 or less is reached by every call.
bool MoveCount::Add() {
    if (++count < goal) return false;
    count = 0;
    return true;
}

GestureSubStep::GestureSubStep(ProcedureScene& scene, PointingArrow& arrow)
    : scene_(scene), arrow_(arrow) {}

void GestureSubStep::Start(const engine::Obj& object, GestureSetUp gesture, Done done) {
    // Comes before the object check, so even a start without a usable object ends the running
    // gesture.
    Stop();
    if (!object || !object->exists()) {
        scene_.engine().log().warning("scene \"" + scene_.name() + "\": a gesture without object");
        return;
    }
    ++setUpCount_;
    object_ = object;
    setUp_ = std::move(gesture);
    done_ = std::move(done);
    // A staged rub counts moves within one stage, and its goal counts the stages instead.
    count_ = {.goal = setUp_.kind == GestureKind::StagedRub ? setUp_.movesPerStage : setUp_.goal};
    stage_ = 0;
    // Remembered for Push, which can send the object back here on release.
    parked_ = ContentPosition(*object);
    // The drop's own touch may still be down: only a new touch counts.
    scene_.LetGo(object);
    if (setUp_.arrow) {
        const GestureArrow& a = *setUp_.arrow;
        arrow_.Show(scene_, scene_.view(), a.at, PointingArrowForm::Line(a.dy, a.dx, a.rotation));
    }
    // Captured by value, so each listener keeps the number of its own set-up and falls silent once
    // a later Start raises the counter.
    const std::uint64_t setUp = setUpCount_;
    listener_ = object->addTouchListener([this, setUp](engine::TouchEvent& e) {
        // A listener of an earlier set-up that outlived it lets the touch pass.
        return setUp == setUpCount_ && OnTouch(e);
    });
}

// Ends the gesture without calling done, and may be called when none is running. The pointing
// arrow stays as it is.
void GestureSubStep::Stop() {
    if (listener_ != 0 && object_) {
        scene_.LetGo(object_);
        object_->removeListener(listener_);
    }
    listener_ = 0;
    done_ = nullptr;
}

bool GestureSubStep::OnTouch(engine::TouchEvent& e) {
    // A local reference keeps the object alive even if done starts another gesture and replaces
    // object_ during this touch.
    const engine::Obj obj = object_;
    if (!obj || !obj->exists()) return false;
    return Dragged(e, obj->fields<ToolFields>());
}

bool GestureSubStep::Dragged(engine::TouchEvent& e, ToolFields& f) {
    const engine::Obj obj = object_;
    engine::Engine& engine = scene_.engine();
    // Copied for the same reason: a new Start overwrites setUp_ while the drag callbacks still
    // need the kind they began with.
    const GestureKind kind = setUp_.kind;
    // Swipe, StagedRub and Push leave the object in place as far as the drag goes; Push moves it
    // itself in Moved.
    const bool follows = kind == GestureKind::RubOnTarget || IsCarry(kind);
    return engine::ui::Drag(
        engine, obj, f, e,
        {.follow = follows ? engine::ui::Follow::Centre : engine::ui::Follow::None,
         .began =
             [&] {
                 fingerY_ = e.y;
                 if (!IsCarry(kind)) return;
                 scene_.PlaySound(POP_SOUND);
                 scene_.ShowHintArrow(obj);
                 Turn(setUp_.heldRotation, false);
             },
         .moved = [&] { Moved(e, f); },
         .ended =
             [&] {
                 if (kind == GestureKind::RubOnTarget && f.hasTrayPlace) {
                     obj->x = f.originalX;
                     obj->y = f.originalY;
                 } else if (IsCarry(kind)) {
                     scene_.ShowHintArrow(nullptr);
                     Turn(setUp_.restRotation, true);
                     if (setUp_.resumeHintOnRelease) scene_.ResumeTag("next");
                 } else if (kind == GestureKind::Push && setUp_.returnBelowY > 0) {
                     // Applies only with a positive returnBelowY. If the object's top edge is
                     // still lower on the screen than that line, the push fell short and the
                     // object returns to where it was parked.
                     const auto b = obj->contentBounds();
                     if (b && b->yMin > setUp_.returnBelowY) MoveToContent(*obj, parked_);
                 }
             },
         // Another finger lifted over the object ends nothing.
         .endOnlyWhenHeld = true});
}

void GestureSubStep::Moved(const engine::TouchEvent& e, ToolFields& f) {
    const engine::Obj obj = object_;
    switch (setUp_.kind) {
        case GestureKind::Swipe:
            Complete();
            return;
        case GestureKind::RubOnTarget:
        case GestureKind::CarryAndRub:
            // Moves off the target do not count, but they do not reset the count either.
            if (IsOverlapping(obj, f.targetArea) && count_.Add()) Complete();
            return;
        case GestureKind::Carry:
            if (IsOverlapping(obj, f.targetArea)) Complete();
            return;
        case GestureKind::StagedRub:
            if (!count_.Add()) return;
            // With movesPerStage 20 and goal 3, onStage gets 1 and 2 at moves 20 and 40, and move
            // 60 completes without calling it.
            if (++stage_ >= setUp_.goal) {
                Complete();
            } else if (setUp_.onStage) {
                setUp_.onStage(stage_);
            }
            return;
        case GestureKind::Push: {
            engine::Vec2 at = ContentPosition(*obj);
            // Adds the finger's travel since the last move, so the object does not jump to the
            // finger. From y 400 with limitY 300, a finger going from 500 to 450 gives 350; going
            // on to 380 would give 280, which is held at 300 and completes.
            at.y += e.y - fingerY_;
            fingerY_ = e.y;
            const bool reached = at.y <= setUp_.limitY;
            if (reached) at.y = setUp_.limitY;
            MoveToContent(*obj, at);
            if (reached) Complete();
            return;
        }
    }
}

// Everything is let go and unhooked before done runs, so the next step finds no held object or
// active listener.
void GestureSubStep::Complete() {
    const engine::Obj obj = object_;
    scene_.LetGo(obj);
    if (listener_ != 0) obj->removeListener(listener_);
    listener_ = 0;
    if (IsCarry(setUp_.kind)) scene_.ShowHintArrow(nullptr);
    if (!setUp_.keepArrow) arrow_.RemovePointingArrow();
    // Moved to a local first, because done may call Start, which clears and replaces done_ while
    // the function is still running.
    const Done done = std::move(done_);
    done_ = nullptr;
    if (done) done();
}

void GestureSubStep::Turn(double rotation, bool home) {
    const engine::Obj obj = object_;
    // Ends a turn still in progress, so a quick grab and release do not leave two tweens pulling
    // at the rotation.
    scene_.CancelTag("dipswab");
    engine::TweenParams p{.rotation = rotation, .timeMs = setUp_.turnMs, .tag = "dipswab"};
    const ToolFields& f = obj->fields<ToolFields>();
    // On release the object also travels back to its tray place, if it has one; otherwise it only
    // turns where it is.
    if (home && f.hasTrayPlace) {
        p.x = f.originalX;
        p.y = f.originalY;
    }
    scene_.tween(obj, std::move(p));
}

}  // namespace medplay
