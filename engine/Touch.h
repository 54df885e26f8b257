// One-finger touch routing: hit-testing, focus, tap synthesis and "moved" coalescing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/DisplayObject.h"

namespace engine {

enum class Phase { Began, Moved, Ended, Cancelled };
const char* PhaseName(Phase p);

struct TouchEvent {
    Phase phase = Phase::Began;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    Obj target;                     // the object whose listener is being called
    int id = 0;                     // touch id
    double timeMs = 0;
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    Obj target;
    double timeMs = 0;
};

// Objects in root's subtree under the point with a touch (or tap) listener, ordered as the
// router orders them; root's own ancestors play no part. Controls that route touches to
// their content use it.
std::vector<Obj> HitListIn(const Obj& root, Vec2 point, bool tap);

class TouchRouter {
  public:
    // Press and release this close in place (content units) and time make a tap.
    static constexpr double kTapDistance = 12;
    static constexpr double kTapTimeMs = 500;

    // Roots are hit-tested top-most first: the last root is on top.
    void setRoots(std::vector<Group*> roots) { roots_ = std::move(roots); }
    // While it answers true, input is swallowed by a modal layer (roots_ modal only). A touch
    // already down when it comes up hears "cancelled" at its next phase, where it last was,
    // and nothing more.
    void setModalRoot(Group* modal) { modal_ = modal; }
    void setModalActive(std::function<bool()> f) { modalActive_ = std::move(f); }
    // While it answers true (a scene transition runs), input is dropped; a touch that meets
    // the block is swallowed up to its end.
    void setBlocked(std::function<bool()> f) { blocked_ = std::move(f); }
    // A number that changes whenever the current scene changes: the rest of a touch begun
    // before a change is swallowed, so no scene sees half a touch (or a tap) of another's.
    void setEpoch(std::function<std::uint64_t()> f) { epoch_ = std::move(f); }
    // Last resort for unhandled events (the stage's own listeners).
    void setStage(DisplayObject* stage) { stage_ = stage; }

    // Queue raw input; a "moved" queued behind another "moved" of the same touch replaces it,
    // so each process() delivers at most one "moved" per touch. A "began" on a touch id still
    // down first cancels the touch whose end went missing.
    void post(Phase phase, double x, double y, int id = 0);
    // Dispatch the queue at the frame's input point.
    void process(double nowMs);
    bool hasPending() const { return !queue_.empty(); }

    // Focus: later phases of the touch go to this object wherever the finger is. Null
    // releases it, so later phases are hit-tested again.
    void setFocus(const Obj& obj, int touchId = 0);
    Obj focus(int touchId = 0) const;
    // Ends every touch in progress as "cancelled" at its last point (the app went to the
    // background).
    void cancelAll(double nowMs);
    bool touchDown(int id = 0) const { return active_.count(id) != 0; }

    // Objects under the point with a touch (or tap) listener, top-most first, each hit
    // object before its ancestor groups. Hidden objects and objects at alpha 0 take nothing
    // unless they (or an ancestor group) are marked isHitTestable.
    std::vector<Obj> hitList(double x, double y, bool tap) const;

  private:
    struct Raw {
        Phase phase;
        double x, y;
        int id;
    };
    struct Active {
        double xStart, yStart, tStart;
        double maxDist = 0;
        double xLast = 0, yLast = 0;
        std::uint64_t epoch = 0;
        bool modal = false;      // began while the modal layer took input
        bool swallowed = false;  // the rest of this touch reaches nobody
    };
    void dispatch(const Raw& r, double nowMs);
    // The touch's "cancelled" for its focus, else for what lies under it beneath the modal
    // layer.
    void cancelBelowModal(TouchEvent& c);
    bool blocked() const { return blocked_ && blocked_(); }
    bool modalActive() const { return modal_ != nullptr && modalActive_ && modalActive_(); }
    std::uint64_t epoch() const { return epoch_ ? epoch_() : 0; }

    std::vector<Group*> roots_;
    Group* modal_ = nullptr;
    std::function<bool()> modalActive_;
    std::function<bool()> blocked_;
    std::function<std::uint64_t()> epoch_;
    DisplayObject* stage_ = nullptr;
    std::deque<Raw> queue_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, Active> active_;
};

}  // namespace engine
