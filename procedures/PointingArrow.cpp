// The pointing arrow's picture and loop.
#include "procedures/PointingArrow.h"

#include "engine/Engine.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// Builds the named arrow forms and runs the loop that moves one arrow, fades it and jumps it back.
// Show places the picture and records its start; Pass then chains tweens through completion
// closures until the last one calls Pass again. The closures hold the picture weakly and all
// tweens share the form's tag, so removal cancels by tag and a late callback finds nothing to act
// on.
PointingArrowForm PointingArrowForm::Line(double dy, double dx, double rotation) {
    return {.scale = 0.4, .rotation = rotation, .dx = dx, .dy = dy};
}

PointingArrowForm PointingArrowForm::VialDraw() {
    return Line();
}

PointingArrowForm PointingArrowForm::IvMedication(double dy, double rotation) {
    return Line(dy, 0, rotation);
}

PointingArrowForm PointingArrowForm::Injection() {
    return {.scale = 0.5,
            .rotation = 180,
            .dx = 0,
            .dy = -200,
            .moveMs = 300,
            .fadeMs = 500,
            .waitMs = 0,
            .tag = "uparrow"};
}

PointingArrowForm PointingArrowForm::Surgery(double distance) {
    return {.scale = 0.5,
            .rotation = 0,
            .dx = 0,
            .dy = distance,
            .moveMs = 600,
            .fadeMs = 300,
            .waitMs = 0,
            .tag = "pointer"};
}

void PointingArrow::Show(const engine::Scene& scene, engine::Group& into, engine::Vec2 at,
                         const PointingArrowForm& form) {
    // Must come before scene_ and form_ are overwritten: the cancel needs the old scene and the
    // old tag, or a loop under another tag would run on.
    RemovePointingArrow();
    scene_ = &scene;
    form_ = form;
    auto pic = scene.engine().newImage(kPicture, kWidth, kHeight);
    pic->name = "PointingArrow";
    pic->xScale = pic->yScale = form.scale;
    pic->rotation = form.rotation;
    into.insert(pic);
    MoveToContent(*pic, at);
    // Read back after the move because the tweens work in the parent's space, while `at` is a
    // content point.
    start_ = {pic->x, pic->y};
    picture_ = pic;
    Pass();
}

void PointingArrow::LoopPointingArrow(double dy, double dx) {
    if (!shown()) return;
    // The pass under way ends where it is: the new one starts from the recorded start.
    scene_->engine().tweens().cancel(form_.tag, scene_->owner());
    form_.dy = dy;
    form_.dx = dx;
    picture_->alpha = 1;
    picture_->x = start_.x;
    picture_->y = start_.y;
    Pass();
}

void PointingArrow::RemovePointingArrow() {
    if (scene_ != nullptr) {
        scene_->engine().tweens().cancel(form_.tag, scene_->owner());
    }
    if (picture_) picture_->removeSelf();
    picture_.reset();
}

void PointingArrow::Pass() {
    if (!shown()) return;
    const engine::Scene& scene = *scene_;
    const std::weak_ptr<engine::DisplayObject> weak = picture_;
    // The loop ends with the picture: a removed arrow's tweens end quietly.
    auto again = [this, weak] {
        // A callback of a replaced arrow fails this comparison, so it cannot start a second loop
        // on the new picture.
        if (weak.lock() == picture_) Pass();
    };
    auto reset = [this, weak, again, &scene] {
        auto pic = weak.lock();
        if (!pic || !pic->exists()) return;
        pic->alpha = 1;
        pic->x = start_.x;
        pic->y = start_.y;
        if (form_.waitMs > 0) {
            // This tween changes no property; it only serves as a timer.
            scene.tween(pic, {.timeMs = form_.waitMs, .onComplete = again, .tag = form_.tag});
        } else {
            again();
        }
    };
    auto fade = [this, weak, reset, &scene] {
        auto pic = weak.lock();
        if (!pic || !pic->exists()) return;
        scene.tween(pic,
                    {.alpha = 0, .timeMs = form_.fadeMs, .onComplete = reset, .tag = form_.tag});
    };
    // The goal is counted from start_, not from the current position, so passes do not drift: with
    // dy -200 and a start at y 700, each one ends at 500.
    scene.tween(picture_, {.x = start_.x + form_.dx,
                           .y = start_.y + form_.dy,
                           .timeMs = form_.moveMs,
                           .onComplete = fade,
                           .tag = form_.tag});
}

}  // namespace medplay
