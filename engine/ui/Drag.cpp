// Holding, following and letting go of a dragged picture.
#include "engine/ui/Drag.h"

#include "engine/DisplayHelper.h"

namespace engine::ui {

namespace {

// The finger in the parent's units (the frame of obj.x, obj.y).
Vec2 FingerInParent(const DisplayObject& obj, Vec2 finger) {
    // With no parent, or with a parent whose transform cannot be inverted, the point is used
    // unchanged.
    Group* parent = obj.parent();
    if (parent == nullptr) return finger;
    Affine inv;
    if (!parent->worldTransform().invert(inv)) return finger;
    const Vec2 local = inv.apply(finger);
    // The inverse leads into the parent's own space; child x and y are counted from the anchor
    // offset, so it has to come off.
    const Vec2 off = parent->anchorOffset();
    return {local.x - off.x, local.y - off.y};
}

}  // namespace

void Hold(Engine& engine, const Obj& obj, DragHold& hold, const TouchEvent& e, Follow follow) {
    hold.isFocus = true;
    hold.touchId = e.id;
    engine.touch().setFocus(obj, e.id);
    const Vec2 finger = FingerInParent(*obj, {e.x, e.y});
    // Must be set before the first follow, which reads it. A picture at x 100 grabbed at 130
    // stores -30, and the follow puts it back at 100, so it does not jump.
    hold.grab = {obj->x - finger.x, obj->y - finger.y};
    FollowFinger(obj, hold, e, follow);
}

void FollowFinger(const Obj& obj, const DragHold& hold, const TouchEvent& e, Follow follow) {
    switch (follow) {
        case Follow::None:
            break;
        case Follow::Centre:
            MoveToContent(*obj, {e.x, e.y});
            break;
        case Follow::GrabOffset: {
            const Vec2 finger = FingerInParent(*obj, {e.x, e.y});
            obj->x = finger.x + hold.grab.x;
            obj->y = finger.y + hold.grab.y;
            break;
        }
    }
}

void LetGo(Engine& engine, const Obj& obj, DragHold& hold) {
    // Looks up the stored touch, not the ending one, and leaves the focus alone if another object
    // has taken it since.
    if (engine.touch().focus(hold.touchId) == obj) engine.touch().setFocus(nullptr, hold.touchId);
    hold.isFocus = false;
}

bool Drag(Engine& engine, const Obj& obj, DragHold& hold, const TouchEvent& e,
          const DragSteps& steps) {
    switch (e.phase) {
        case Phase::Began:
            Hold(engine, obj, hold, e, steps.follow);
            if (steps.began) steps.began();
            break;
        case Phase::Moved:
            // Only the holding finger steers: another one sliding over the picture does not.
            if (!hold.isFocus || e.id != hold.touchId) break;
            FollowFinger(obj, hold, e, steps.follow);
            if (steps.moved) steps.moved();
            break;
        case Phase::Ended:
        case Phase::Cancelled:
            // Without endOnlyWhenHeld the end of any touch reported here lets go and runs ended,
            // even when nothing was held.
            if (steps.endOnlyWhenHeld && (!hold.isFocus || e.id != hold.touchId)) break;
            LetGo(engine, obj, hold);
            if (steps.ended) steps.ended();
            break;
    }
    return true;
}

}  // namespace engine::ui
