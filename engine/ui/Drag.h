// The one drag helper: a picture held by one finger, following it, and let go again.
#pragma once

#include <functional>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace engine::ui {

// How a held picture follows the finger.
enum class Follow {
    None,        // it stays put: the touch only counts presses and moves
    Centre,      // its reference point jumps to the finger
    GrabOffset,  // it keeps the offset from the finger it was grabbed at
};

// The state of one dragged picture. Keep it in the picture's fields.
struct DragHold {
    bool isFocus = false;  // held by touch touchId
    int touchId = 0;
    Vec2 grab;  // reference point minus finger, in the parent's units (GrabOffset)
};

// What a listener does beyond holding and following. Every step is optional.
struct DragSteps {
    Follow follow = Follow::Centre;
    // After the hold is taken (focus set) and the picture has followed.
    std::function<void()> began;
    // After the picture has followed, only while it is held and only for the holding touch.
    std::function<void()> moved;
    // "ended" or "cancelled", after the hold is let go: a cancelled touch (the app went to
    // the background, a scene change) must never leave a picture held.
    std::function<void()> ended;
    // When set, "ended" of a touch that does not hold the picture (another finger lifted
    // over it) is ignored.
    bool endOnlyWhenHeld = false;
};

// Runs one touch event of a dragged picture; the touch is consumed (true).
bool Drag(Engine& engine, const Obj& obj, DragHold& hold, const TouchEvent& e,
          const DragSteps& steps);

// The parts of Drag, for listeners whose phases do more.
// Marks the picture held by the event's touch, gives it the focus and follows once.
void Hold(Engine& engine, const Obj& obj, DragHold& hold, const TouchEvent& e, Follow follow);
// Moves the picture after the finger (nothing for Follow::None).
void FollowFinger(const Obj& obj, const DragHold& hold, const TouchEvent& e, Follow follow);
// Clears the mark and releases the focus when the picture still has it.
void LetGo(Engine& engine, const Obj& obj, DragHold& hold);

}  // namespace engine::ui
