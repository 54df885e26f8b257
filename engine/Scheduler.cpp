// Tween and timer bookkeeping on exact due times.
#include "engine/Scheduler.h"

#include <algorithm>
#include <set>

namespace engine {

double Linear(double t) {
    return t;
}
double InOutQuad(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
double OutQuad(double t) {
    return 1 - (1 - t) * (1 - t);
}

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

double* Field(DisplayObject& o, int i) {
    switch (i) {
        case 0:
            return &o.x;
        case 1:
            return &o.y;
        case 2:
            return &o.xScale;
        case 3:
            return &o.yScale;
        case 4:
            return &o.rotation;
        default:
            return &o.alpha;
    }
}

const std::optional<double>& Goal(const TweenParams& p, int i) {
    switch (i) {
        case 0:
            return p.x;
        case 1:
            return p.y;
        case 2:
            return p.xScale;
        case 3:
            return p.yScale;
        case 4:
            return p.rotation;
        default:
            return p.alpha;
    }
}
}  // namespace

TweenId Tweens::to(const Obj& target, TweenParams p, Owner owner) {
    if (target && !target->exists()) return {};
    const std::uint64_t id = next_++;
    Tween t{id, target, target != nullptr, std::move(p), owner, 0};
    t.p.timeMs = std::max(0.0, t.p.timeMs);
    t.start = clock_.now() + std::max(0.0, t.p.delayMs);
    tweens_.emplace(id, std::move(t));
    return TweenId{id};
}

bool Tweens::targetGone(const Tween& t) const {
    if (!t.hasTarget) return false;
    auto o = t.target.lock();
    return !o || !o->exists();
}

void Tweens::pause(TweenId id) {
    auto it = tweens_.find(id.value);
    if (it == tweens_.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAt = clock_.now();
}

void Tweens::resume(TweenId id) {
    auto it = tweens_.find(id.value);
    if (it == tweens_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.start += clock_.now() - it->second.pausedAt;  // keeps its progress
}

void Tweens::cancel(TweenId id) {
    tweens_.erase(id.value);
}

void Tweens::pause(const std::string& tag) {
    for (auto& [id, t] : tweens_) {
        if (t.p.tag == tag) pause(TweenId{id});
    }
}

void Tweens::resume(const std::string& tag) {
    for (auto& [id, t] : tweens_) {
        if (t.p.tag == tag) resume(TweenId{id});
    }
}

void Tweens::cancel(const std::string& tag) {
    std::erase_if(tweens_, [&](const auto& kv) { return kv.second.p.tag == tag; });
}

void Tweens::pause(const std::string& tag, Owner owner) {
    for (auto& [id, t] : tweens_) {
        if (t.p.tag == tag && t.owner == owner) pause(TweenId{id});
    }
}

void Tweens::resume(const std::string& tag, Owner owner) {
    for (auto& [id, t] : tweens_) {
        if (t.p.tag == tag && t.owner == owner) resume(TweenId{id});
    }
}

void Tweens::cancel(const std::string& tag, Owner owner) {
    std::erase_if(tweens_, [&](const auto& kv) {
        return kv.second.p.tag == tag && kv.second.owner == owner;
    });
}

void Tweens::pauseAll() {
    for (auto& [id, t] : tweens_) pause(TweenId{id});
}

void Tweens::resumeAll() {
    for (auto& [id, t] : tweens_) resume(TweenId{id});
}

void Tweens::cancelOwner(Owner owner) {
    std::erase_if(tweens_, [&](const auto& kv) { return kv.second.owner == owner; });
}

bool Tweens::isActive(TweenId id) const {
    auto it = tweens_.find(id.value);
    return it != tweens_.end() && !targetGone(it->second);
}

std::size_t Tweens::countOwned(Owner owner) const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [&](const auto& kv) { return kv.second.owner == owner; }));
}

std::vector<std::string> Tweens::liveTags() const {
    std::set<std::string> tags;
    for (const auto& [id, t] : tweens_) {
        if (!targetGone(t) && !t.p.tag.empty()) tags.insert(t.p.tag);
    }
    return {tags.begin(), tags.end()};
}

double Tweens::nextDue() const {
    double due = kInf;
    for (const auto& [id, t] : tweens_) {
        if (!t.paused) due = std::min(due, t.start + t.p.timeMs);
    }
    return due;
}

void Tweens::apply(Tween& t, double now) {
    if (now < t.start) return;
    auto obj = t.target.lock();
    if (!obj) return;
    if (!t.started) {
        t.started = true;
        for (int i = 0; i < 6; ++i) t.from[i] = *Field(*obj, i);
    }
    // At the end time the goal is written exactly: the quotient may round to just under 1.
    double k = t.p.timeMs <= 0 || now >= t.start + t.p.timeMs
                   ? 1
                   : std::clamp((now - t.start) / t.p.timeMs, 0.0, 1.0);
    if (k < 1 && t.p.easing) k = t.p.easing(k);
    for (int i = 0; i < 6; ++i) {
        const auto& goal = Goal(t.p, i);
        if (goal) *Field(*obj, i) = t.from[i] + (*goal - t.from[i]) * k;
    }
}

void Tweens::completeDue() {
    const double now = clock_.now();
    // Gather first: completions may add, cancel or pause tweens.
    std::vector<std::uint64_t> due;
    for (auto& [id, t] : tweens_) {
        if (targetGone(t)) continue;
        if (!t.paused && t.start + t.p.timeMs <= now) due.push_back(id);
    }
    std::erase_if(tweens_, [&](const auto& kv) { return targetGone(kv.second); });
    for (std::uint64_t id : due) {
        auto it = tweens_.find(id);
        if (it == tweens_.end() || it->second.paused) continue;
        Tween t = std::move(it->second);
        tweens_.erase(it);
        apply(t, t.start + t.p.timeMs);
        if (targetGone(t)) continue;
        if (t.p.onComplete) t.p.onComplete();
    }
}

void Tweens::applyAll() {
    const double now = clock_.now();
    std::erase_if(tweens_, [&](const auto& kv) { return targetGone(kv.second); });
    for (auto& [id, t] : tweens_) {
        if (!t.paused) apply(t, now);
    }
}

TimerId Timers::after(double delayMs, std::function<void()> fn, Owner owner) {
    return every(
        delayMs, 1, [f = std::move(fn)](int) { f(); }, owner);
}

TimerId Timers::every(double delayMs, int count, std::function<void(int)> fn, Owner owner) {
    if (count == 0) count = -1;
    const std::uint64_t id = next_++;
    // A repeating timer needs a period, or it would fire without end within one instant.
    delayMs = std::max(count == 1 ? 0.0 : 1.0, delayMs);
    timers_.emplace(
        id, Timer{delayMs, clock_.now() + delayMs, count, 0, false, 0, std::move(fn), owner});
    return TimerId{id};
}

void Timers::cancel(TimerId id) {
    timers_.erase(id.value);
}

void Timers::pause(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.remaining = it->second.due - clock_.now();
}

void Timers::resume(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.due = clock_.now() + it->second.remaining;
}

void Timers::cancelOwner(Owner owner) {
    std::erase_if(timers_, [&](const auto& kv) { return kv.second.owner == owner; });
}

bool Timers::isActive(TimerId id) const {
    return timers_.count(id.value) != 0;
}

std::size_t Timers::countOwned(Owner owner) const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [&](const auto& kv) { return kv.second.owner == owner; }));
}

double Timers::nextDue() const {
    double due = kInf;
    for (const auto& [id, t] : timers_) {
        if (!t.paused) due = std::min(due, t.due);
    }
    return due;
}

void Timers::fireDue() {
    const double now = clock_.now();
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.paused || it->second.due > now) continue;
            if (best == timers_.end() || it->second.due < best->second.due) best = it;
        }
        if (best == timers_.end()) return;
        Timer& t = best->second;
        const int n = ++t.fired;
        auto fn = t.fn;  // the callback may cancel its own timer
        if (t.left > 0 && --t.left == 0) {
            timers_.erase(best);
        } else {
            t.due += t.delay;
        }
        fn(n);
    }
}

}  // namespace engine
