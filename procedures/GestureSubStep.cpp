// The gesture kinds, their counts and their completion.
#include "procedures/GestureSubStep.h"

#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "shell/audiodata.h"

namespace medplay {

namespace {

bool IsCarry(GestureKind k) {
    return k == GestureKind::Carry || k == GestureKind::CarryAndRub;
}

}  // namespace

bool MoveCount::Add() {
    if (++count < goal) return false;
    count = 0;
    return true;
}

GestureSubStep::GestureSubStep(ProcedureScene& scene, PointingArrow& arrow)
    : scene_(scene), arrow_(arrow) {}

void GestureSubStep::Start(const engine::Obj& object, GestureSpec spec, Done done) {
    Stop();
    if (!object || !object->exists()) {
        scene_.engine().log().warning("scene \"" + scene_.name() + "\": a gesture without object");
        return;
    }
    ++setUps_;
    object_ = object;
    spec_ = std::move(spec);
    done_ = std::move(done);
    count_ = {.goal = spec_.kind == GestureKind::StagedRub ? spec_.movesPerStage : spec_.goal};
    stage_ = 0;
    parked_ = ContentPosition(*object);
    // The drop's own touch may still be down: only a new touch counts.
    scene_.LetGo(object);
    if (spec_.arrow) {
        const GestureArrow& a = *spec_.arrow;
        arrow_.Show(scene_, scene_.view(), a.at, PointingArrowForm::Line(a.dy, a.dx, a.rotation));
    }
    const std::uint64_t setUp = setUps_;
    listener_ = object->addTouchListener([this, setUp](engine::TouchEvent& e) {
        // A listener of an earlier set-up that outlived it lets the touch pass.
        return setUp == setUps_ && OnTouch(e);
    });
}

void GestureSubStep::Stop() {
    if (listener_ != 0 && object_) {
        scene_.LetGo(object_);
        object_->removeListener(listener_);
    }
    listener_ = 0;
    done_ = nullptr;
}

bool GestureSubStep::OnTouch(engine::TouchEvent& e) {
    const engine::Obj obj = object_;
    if (!obj || !obj->exists()) return false;
    return Dragged(e, obj->fields<ToolFields>());
}

bool GestureSubStep::Dragged(engine::TouchEvent& e, ToolFields& f) {
    const engine::Obj obj = object_;
    engine::Engine& engine = scene_.engine();
    const GestureKind kind = spec_.kind;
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
                 Turn(spec_.heldRotation, false);
             },
         .moved = [&] { Moved(e, f); },
         .ended =
             [&] {
                 if (kind == GestureKind::RubOnTarget && f.hasTrayPlace) {
                     obj->x = f.originalX;
                     obj->y = f.originalY;
                 } else if (IsCarry(kind)) {
                     scene_.ShowHintArrow(nullptr);
                     Turn(spec_.restRotation, true);
                     if (spec_.resumeHintOnRelease) scene_.ResumeTag("next");
                 } else if (kind == GestureKind::Push && spec_.returnBelowY > 0) {
                     const auto b = obj->contentBounds();
                     if (b && b->yMin > spec_.returnBelowY) MoveToContent(*obj, parked_);
                 }
             },
         // Another finger lifted over the object ends nothing.
         .endOnlyWhenHeld = true});
}

void GestureSubStep::Moved(const engine::TouchEvent& e, ToolFields& f) {
    const engine::Obj obj = object_;
    switch (spec_.kind) {
        case GestureKind::Swipe:
            Complete();
            return;
        case GestureKind::RubOnTarget:
        case GestureKind::CarryAndRub:
            if (IsOverlapping(obj, f.targetArea) && count_.Add()) Complete();
            return;
        case GestureKind::Carry:
            if (IsOverlapping(obj, f.targetArea)) Complete();
            return;
        case GestureKind::StagedRub:
            if (!count_.Add()) return;
            if (++stage_ >= spec_.goal) {
                Complete();
            } else if (spec_.onStage) {
                spec_.onStage(stage_);
            }
            return;
        case GestureKind::Push: {
            engine::Vec2 at = ContentPosition(*obj);
            at.y += e.y - fingerY_;
            fingerY_ = e.y;
            const bool reached = at.y <= spec_.limitY;
            if (reached) at.y = spec_.limitY;
            MoveToContent(*obj, at);
            if (reached) Complete();
            return;
        }
    }
}

void GestureSubStep::Complete() {
    const engine::Obj obj = object_;
    scene_.LetGo(obj);
    if (listener_ != 0) obj->removeListener(listener_);
    listener_ = 0;
    if (IsCarry(spec_.kind)) scene_.ShowHintArrow(nullptr);
    if (!spec_.keepArrow) arrow_.RemovePointingArrow();
    const Done done = std::move(done_);
    done_ = nullptr;
    if (done) done();
}

void GestureSubStep::Turn(double rotation, bool home) {
    const engine::Obj obj = object_;
    scene_.CancelTag("dipswab");
    engine::TweenParams p{.rotation = rotation, .timeMs = spec_.turnMs, .tag = "dipswab"};
    const ToolFields& f = obj->fields<ToolFields>();
    if (home && f.hasTrayPlace) {
        p.x = f.originalX;
        p.y = f.originalY;
    }
    scene_.tween(obj, std::move(p));
}

}  // namespace medplay
