// Display helpers.
#include "engine/DisplayHelper.h"

namespace engine {

void SetObjectShown(const Obj& obj, bool shown) {
    if (!obj) return;
    obj->isVisible = shown;
    // Undoes a fade that left the object at alpha 0; hiding leaves alpha as it is.
    if (shown) obj->alpha = 1;
}

bool OverlapsWithMargin(const Obj& a, const Obj& b, double marginX, double marginY) {
    if (!a || !b) return false;
    const auto ba = a->contentBounds(), bb = b->contentBounds();
    if (!ba || !bb) return false;
    // Touching edges count: a box ending at 100 and one starting at 105 pass with a margin of 5,
    // since 105 >= 105.
    return ba->xMax + marginX >= bb->xMin && ba->xMin - marginX <= bb->xMax &&
           ba->yMax + marginY >= bb->yMin && ba->yMin - marginY <= bb->yMax;
}

void CancelTweens(Tweens& tweens, const std::vector<TweenId>& list) {
    for (TweenId id : list) tweens.cancel(id);
}

void CancelTimers(Timers& timers, const std::vector<TimerId>& list) {
    for (TimerId id : list) timers.cancel(id);
}

Vec2 ContentPosition(const DisplayObject& obj) {
    return obj.worldTransform().apply({0, 0});
}

void MoveToContent(DisplayObject& obj, Vec2 p) {
    Group* parent = obj.parent();
    if (parent == nullptr) {
        obj.x = p.x;
        obj.y = p.y;
        return;
    }
    Affine inv;
    if (!parent->worldTransform().invert(inv)) return;
    const Vec2 local = inv.apply(p);
    const Vec2 off = parent->anchorOffset();
    // Children are placed behind the parent's anchor offset, so it is taken off here: local 10
    // with offset -50 gives x = 60, and 60 - 50 is 10 again.
    obj.x = local.x - off.x;
    obj.y = local.y - off.y;
}

}  // namespace engine
