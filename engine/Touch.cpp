// Touch routing: queued input, hit-testing top-most first, focus and taps.
#include "engine/Touch.h"

#include <cmath>

namespace engine {

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Began: return "began";
        case Phase::Moved: return "moved";
        case Phase::Ended: return "ended";
        case Phase::Cancelled: return "cancelled";
    }
    return "?";
}

void TouchRouter::post(Phase phase, double x, double y, int id) {
    if (phase == Phase::Moved && !queue_.empty()) {
        Raw& last = queue_.back();
        if (last.phase == Phase::Moved && last.id == id) {
            last.x = x;
            last.y = y;
            return;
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
        dispatch({Phase::Cancelled, it->second.xStart, it->second.yStart, id}, nowMs);
    }
}

namespace {

// Returns true when the point lies on the object or on any shown descendant.
bool Collect(const Obj& obj, Vec2 p, bool tap, double alphaAbove, std::vector<Obj>& out) {
    if (!obj->isVisible || !obj->exists()) return false;
    const double a = alphaAbove * obj->alpha;
    bool hit = false;
    if (Group* g = obj->asGroup()) {
        const auto kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (Collect(*it, p, tap, a, out)) hit = true;
        }
    } else {
        if (a <= 0 && !obj->isHitTestable) return false;
        auto local = obj->contentToLocal(p);
        if (!local || !obj->localBox().contains(*local)) return false;
        hit = true;
    }
    if (hit && (tap ? obj->hasTapListener() : obj->hasTouchListener())) out.push_back(obj);
    return hit;
}

}  // namespace

std::vector<Obj> TouchRouter::hitList(double x, double y, bool tap) const {
    std::vector<Obj> out;
    const bool modal = modal_ != nullptr && modalActive_ && modalActive_();
    if (modal) {
        Collect(modal_->shared_from_this(), {x, y}, tap, 1, out);
        return out;
    }
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Collect((*it)->shared_from_this(), {x, y}, tap, 1, out);
    }
    return out;
}

void TouchRouter::dispatch(const Raw& r, double nowMs) {
    const bool ending = r.phase == Phase::Ended || r.phase == Phase::Cancelled;
    if (blocked_ && blocked_()) {
        if (ending) {
            active_.erase(r.id);
            focus_.erase(r.id);
        }
        return;
    }
    TouchEvent e;
    e.phase = r.phase;
    e.x = r.x;
    e.y = r.y;
    e.id = r.id;
    e.timeMs = nowMs;
    if (r.phase == Phase::Began) {
        active_[r.id] = {r.x, r.y, nowMs, 0};
        focus_.erase(r.id);
    }
    auto act = active_.find(r.id);
    if (act != active_.end()) {
        e.xStart = act->second.xStart;
        e.yStart = act->second.yStart;
        act->second.maxDist = std::max(act->second.maxDist, std::hypot(r.x - e.xStart, r.y - e.yStart));
    } else {
        e.xStart = r.x;
        e.yStart = r.y;
    }
    const bool modal = modal_ != nullptr && modalActive_ && modalActive_();
    bool handled = false;
    if (Obj f = modal ? nullptr : focus(r.id)) {
        f->dispatchTouch(e);
        handled = true;
    } else {
        focus_.erase(r.id);
        for (const Obj& o : hitList(r.x, r.y, false)) {
            if (!o->exists()) continue;
            if (o->dispatchTouch(e)) {
                handled = true;
                break;
            }
        }
        if (!handled && !modal && stage_ != nullptr) stage_->dispatchTouch(e);
    }
    if (!ending) return;

    bool isTap = false;
    if (act != active_.end()) {
        isTap = r.phase == Phase::Ended && act->second.maxDist <= kTapDistance &&
                nowMs - act->second.tStart <= kTapTimeMs;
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
    }
}

}  // namespace engine
