// Small display helpers the scenes share.
#pragma once

#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {

// Shows or hides an object and its touches; showing also makes it opaque. A missing object is
// ignored.
void SetObjectShown(const Obj& obj, bool shown);
// Content-space boxes overlap with a tolerance: positive margins widen the test. Visibility
// plays no part; a removed object overlaps nothing.
bool OverlapsWithMargin(const Obj& a, const Obj& b, double marginX, double marginY);
// Cancels every tween (timer) in the list; finished ones are ignored.
void CancelTweens(Tweens& tweens, const std::vector<TweenId>& list);
void CancelTimers(Timers& timers, const std::vector<TimerId>& list);

// The object's reference point in content coordinates.
Vec2 ContentPosition(const DisplayObject& obj);
// Places the object's reference point on a content point.
void MoveToContent(DisplayObject& obj, Vec2 p);

}  // namespace engine
