// Display helpers.
#include "engine/DisplayHelper.h"

namespace engine {

void SetObjectShown(const Obj& obj, bool shown) {
    if (!obj) return;
    obj->isVisible = shown;
    if (shown) obj->alpha = 1;
}

bool OverlapsWithMargin(const Obj& a, const Obj& b, double marginX, double marginY) {
    if (!a || !b) return false;
    const auto ba = a->contentBounds(), bb = b->contentBounds();
    if (!ba || !bb) return false;
    return ba->xMax + marginX >= bb->xMin && ba->xMin - marginX <= bb->xMax &&
           ba->yMax + marginY >= bb->yMin && ba->yMin - marginY <= bb->yMax;
}

void CancelTweens(Tweens& tweens, const std::vector<TweenId>& list) {
    for (TweenId id : list) tweens.cancel(id);
}

void CancelTimers(Timers& timers, const std::vector<TimerId>& list) {
    for (TimerId id : list) timers.cancel(id);
}

}  // namespace engine
