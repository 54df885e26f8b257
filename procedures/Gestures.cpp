// The counted rub.
#include "procedures/Gestures.h"

#include "engine/Engine.h"
#include "engine/ui/Drag.h"
#include "procedures/ToolTray.h"

namespace medplay {

// Counts the moves made on one object and runs a callback once the goal is reached. Start ends the
// rub in progress before it sets up the next, OnTouch does the counting, and reaching the goal
// undoes the set-up before the callback runs. A nonzero listener_ marks a rub in progress, and
// both Stop and the counting rely on it.
CountedRub::CountedRub(engine::Scene& scene) : scene_(scene) {}

void CountedRub::Start(const engine::Obj& object, engine::Vec2 arrowAt,
                       const PointingArrowForm& form, std::function<void()> done, int goal) {
    Stop();
    // With no object the helper stays idle: the previous rub has already ended, and the new
    // callback is not stored.
    if (!object || !object->exists()) return;
    object_ = object;
    done_ = std::move(done);
    goal_ = goal;
    arrow.Show(scene_, scene_.view(), arrowAt, form);
    listener_ = object->addTouchListener([this](engine::TouchEvent& e) { return OnTouch(e); });
}

void CountedRub::Stop() {
    if (object_ && listener_ != 0) {
        engine::ui::LetGo(scene_.engine(), object_, object_->fields<ToolFields>());
        object_->removeListener(listener_);
    }
    listener_ = 0;
    arrow.RemovePointingArrow();
}

bool CountedRub::OnTouch(engine::TouchEvent& e) {
    // A copy, because done may call Start and give object_ another value while this handler is
    // still running.
    const engine::Obj object = object_;
    ToolFields& f = object->fields<ToolFields>();
    return engine::ui::Drag(scene_.engine(), object, f, e,
                            {.follow = engine::ui::Follow::None, .moved = [this, object, &f] {
                                 // With a goal of 10, moves one to nine return here and the tenth
                                 // goes on.
                                 if (listener_ == 0 || ++rubCount < goal_) return;
                                 rubCount = 0;
                                 engine::ui::LetGo(scene_.engine(), object, f);
                                 object->removeListener(listener_);
                                 listener_ = 0;
                                 arrow.RemovePointingArrow();
                                 // done may start the next rub on this helper.
                                 const std::function<void()> done = std::move(done_);
                                 done_ = nullptr;
                                 if (done) done();
                             }});
}

}  // namespace medplay
