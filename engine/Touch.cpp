// Touch routing: queued input, hit-testing top-most first, focus and taps.
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Began:
            return "began";
        case Phase::Moved:
            return "moved";
        case Phase::Ended:
            return "ended";
        case Phase::Cancelled:
            return "cancelled";
    }
    return "?";
}

void TouchRouter::post(Phase phase, double x, double y, int id) {
    if (phase == Phase::Moved) {
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->id != id) continue;
            if (it->phase == Phase::Moved) {
                it->x = x;
                it->y = y;
                return;
            }
            break;
        }
    }
    queue_.push_back({phase, x, y, id});
}

void TouchRouter::process(double nowMs) {
    while (!queue_.empty()) {
        const Raw r = queue_.front();
        queue_.pop_front();
        dispatch(r, nowMs);
    }
}

void TouchRouter::setFocus(const Obj& obj, int touchId) {
    if (obj && obj->exists()) {
        focus_[touchId] = obj;
    } else {
        focus_.erase(touchId);
    }
}

Obj TouchRouter::focus(int touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    Obj o = it->second.lock();
    return o && o->exists() ? o : nullptr;
}

void TouchRouter::cancelAll(double nowMs) {
    queue_.clear();
    std::vector<int> ids;
    for (const auto& [id, a] : active_) ids.push_back(id);
    for (int id : ids) {
        auto it = active_.find(id);
        if (it == active_.end()) continue;
        dispatch({Phase::Cancelled, it->second.xLast, it->second.yLast, id}, nowMs);
    }
}

namespace {

// One walk of a subtree. Each object's transform is worked out once, from its parent's, as
// the walk goes down, so neither the ancestor chain nor an anchored group's content box is
// worked out again for every object under it.
struct HitWalk {
    Vec2 point;
    bool tap;
    std::vector<Obj>& out;

    // Whether the point lies in the box, given in the space that `toContent` maps to content.
    bool inside(const Affine& toContent, const Bounds& box) const {
        Affine inv;
        if (!toContent.invert(inv)) return false;  // a zero scale: nothing can be hit
        return box.contains(inv.apply(point));
    }

    // True when the point lies on the object or on any descendant that takes touches.
    // `forced`: an ancestor is hit-testable, so hiding and alpha 0 do not stop the subtree.
    bool collect(const Obj& obj, const Affine& parent, double alphaAbove, bool forced) {
        if (!obj->exists()) return false;
        const bool testable = forced || obj->isHitTestable;
        if (!obj->isVisible && !testable) return false;
        const double a = alphaAbove * obj->alpha;
        const Affine world = parent * obj->localTransform();
        bool hit = false;
        if (Group* g = obj->asGroup()) {
            if (g->clip && !inside(world, *g->clip)) return false;
            const Vec2 off = g->anchorOffset();
            const Affine inner =
                off.x == 0 && off.y == 0 ? world : world * Affine::translate(off.x, off.y);
            const auto& kids = g->children();  // nothing runs during the walk
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (collect(*it, inner, a, testable)) hit = true;
            }
        } else {
            if (a <= 0 && !testable) return false;
            if (!inside(world, obj->localBox())) return false;
            hit = true;
        }
        if (hit && (tap ? obj->hasTapListener() : obj->hasTouchListener())) out.push_back(obj);
        return hit;
    }
};

void Collect(const Obj& root, Vec2 p, bool tap, std::vector<Obj>& out) {
    HitWalk{p, tap, out}.collect(root, root->parentTransform(), 1, false);
}

}  // namespace

std::vector<Obj> HitListIn(const Obj& root, Vec2 point, bool tap) {
    std::vector<Obj> out;
    if (root) Collect(root, point, tap, out);
    return out;
}

std::vector<Obj> TouchRouter::hitList(double x, double y, bool tap) const {
    std::vector<Obj> out;
    if (modalActive()) {
        Collect(modal_->shared_from_this(), {x, y}, tap, out);
        return out;
    }
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Collect((*it)->shared_from_this(), {x, y}, tap, out);
    }
    return out;
}

void TouchRouter::cancelBelowModal(TouchEvent& c) {
    if (Obj f = focus(c.id)) {
        f->dispatchTouch(c);
        return;
    }
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if (*it == modal_) continue;
        for (const Obj& o : HitListIn((*it)->shared_from_this(), {c.x, c.y}, false)) {
            if (o->exists() && o->dispatchTouch(c)) return;
        }
    }
}

void TouchRouter::dispatch(const Raw& r, double nowMs) {
    const bool ending = r.phase == Phase::Ended || r.phase == Phase::Cancelled;
    if (r.phase == Phase::Began) {
        // A new press on a finger still down: its end went missing (lost by the device or
        // the window). That touch is cancelled where it last was, so whatever it holds lets go.
        if (auto lost = active_.find(r.id); lost != active_.end()) {
            dispatch({Phase::Cancelled, lost->second.xLast, lost->second.yLast, r.id}, nowMs);
        }
        focus_.erase(r.id);
        active_.insert_or_assign(r.id,
                                 Active{r.x, r.y, nowMs, 0, r.x, r.y, epoch(), modalActive()});
    }
    TouchEvent e;
    e.phase = r.phase;
    e.x = r.x;
    e.y = r.y;
    e.id = r.id;
    e.timeMs = nowMs;
    e.xStart = r.x;
    e.yStart = r.y;
    if (auto act = active_.find(r.id); act != active_.end()) {
        Active& a = act->second;
        // A touch that met a transition, outlived its scene or the alert it began on is
        // nobody's any more: its remaining phases (and its tap) are dropped.
        if (blocked() || a.epoch != epoch() || (a.modal && !modalActive())) a.swallowed = true;
        if (!a.swallowed && !a.modal && modalActive()) {
            // The alert came up over a finger already down: whoever has the touch hears it
            // cancelled where it last was, so a held tool lets go; the rest is dropped.
            a.swallowed = true;
            TouchEvent c = e;
            c.phase = Phase::Cancelled;
            c.x = a.xLast;
            c.y = a.yLast;
            c.xStart = a.xStart;
            c.yStart = a.yStart;
            cancelBelowModal(c);
            if (ending) {
                active_.erase(r.id);
                focus_.erase(r.id);
            }
            return;
        }
        if (a.swallowed) {
            if (ending) {
                active_.erase(act);
                focus_.erase(r.id);
            }
            return;
        }
        e.xStart = a.xStart;
        e.yStart = a.yStart;
        a.maxDist = std::max(a.maxDist, std::hypot(r.x - a.xStart, r.y - a.yStart));
        a.xLast = r.x;
        a.yLast = r.y;
    } else if (blocked()) {
        return;
    }

    const std::uint64_t startEpoch = epoch();
    // A listener that changes the scene ends the event's journey through the old one.
    auto interrupted = [&] { return blocked() || epoch() != startEpoch; };
    const bool modal = modalActive();
    if (Obj f = modal ? nullptr : focus(r.id)) {
        f->dispatchTouch(e);
    } else {
        focus_.erase(r.id);
        bool handled = false;
        for (const Obj& o : hitList(r.x, r.y, false)) {
            if (!o->exists()) continue;
            if (o->dispatchTouch(e)) {
                handled = true;
                break;
            }
            if (interrupted()) break;
        }
        if (!handled && !modal && !interrupted() && stage_ != nullptr) stage_->dispatchTouch(e);
    }
    if (!ending) return;

    // Listeners may have ended touches themselves (cancelAll): look the touch up again.
    bool isTap = false;
    if (auto act = active_.find(r.id); act != active_.end()) {
        const Active& a = act->second;
        isTap = r.phase == Phase::Ended && a.maxDist <= kTapDistance &&
                nowMs - a.tStart <= kTapTimeMs && !interrupted() && !(a.modal && !modalActive());
        active_.erase(act);
    }
    focus_.erase(r.id);
    if (!isTap) return;
    TapEvent t;
    t.x = r.x;
    t.y = r.y;
    t.timeMs = nowMs;
    for (const Obj& o : hitList(r.x, r.y, true)) {
        if (!o->exists()) continue;
        if (o->dispatchTap(t)) return;
        if (interrupted()) return;
    }
}

}  // namespace engine
