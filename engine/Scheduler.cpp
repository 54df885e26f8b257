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
    t.due = t.start + t.p.timeMs;
    due_.emplace(t.due, id);
    tweens_.emplace(id, std::move(t));
    return TweenId{id};
}

bool Tweens::targetGone(const Tween& t) const {
    if (!t.hasTarget) return false;
    auto o = t.target.lock();
    return !o || !o->exists();
}

Tweens::Entries::iterator Tweens::erase(Entries::iterator it) {
    if (!it->second.paused) due_.erase({it->second.due, it->first});
    return tweens_.erase(it);
}

template <class Pred>
void Tweens::eraseIf(Pred pred) {
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        it = pred(it->second) ? erase(it) : std::next(it);
    }
}

void Tweens::pause(TweenId id) {
    auto it = tweens_.find(id.value);
    if (it == tweens_.end() || it->second.paused) return;
    due_.erase({it->second.due, it->first});
    it->second.paused = true;
    it->second.pausedAt = clock_.now();
}

void Tweens::resume(TweenId id) {
    auto it = tweens_.find(id.value);
    if (it == tweens_.end() || !it->second.paused) return;
    Tween& t = it->second;
    t.paused = false;
    t.start += clock_.now() - t.pausedAt;  // keeps its progress
    t.due = t.start + t.p.timeMs;
    due_.emplace(t.due, it->first);
}

void Tweens::cancel(TweenId id) {
    if (auto it = tweens_.find(id.value); it != tweens_.end()) erase(it);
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
    eraseIf([&](const Tween& t) { return t.p.tag == tag; });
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
    eraseIf([&](const Tween& t) { return t.p.tag == tag && t.owner == owner; });
}

void Tweens::pauseAll() {
    for (auto& [id, t] : tweens_) pause(TweenId{id});
}

void Tweens::resumeAll() {
    for (auto& [id, t] : tweens_) resume(TweenId{id});
}

void Tweens::cancelOwner(Owner owner) {
    eraseIf([&](const Tween& t) { return t.owner == owner; });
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
    return due_.empty() ? kInf : due_.begin()->first;
}

void Tweens::apply(Tween& t, DisplayObject& obj, double now) {
    if (now < t.start) return;
    if (!t.started) {
        t.started = true;
        for (int i = 0; i < 6; ++i) t.from[i] = *Field(obj, i);
    }
    // At the end time the goal is written exactly: the quotient may round to just under 1.
    double k =
        t.p.timeMs <= 0 || now >= t.due ? 1 : std::clamp((now - t.start) / t.p.timeMs, 0.0, 1.0);
    if (k < 1 && t.p.easing) k = t.p.easing(k);
    for (int i = 0; i < 6; ++i) {
        const auto& goal = Goal(t.p, i);
        if (goal) *Field(obj, i) = t.from[i] + (*goal - t.from[i]) * k;
    }
}

void Tweens::completeDue() {
    const double now = clock_.now();
    // Gather first: completions may add, cancel or pause tweens. Those made now wait for the
    // next round, and the batch completes in the order the tweens were made.
    std::vector<std::uint64_t> due;
    for (auto it = due_.begin(); it != due_.end() && it->first <= now; ++it) {
        due.push_back(it->second);
    }
    std::sort(due.begin(), due.end());
    // A target already gone ends its tween quietly; one that goes during the batch still
    // takes its goal, but no completion fires.
    std::erase_if(due, [&](std::uint64_t id) {
        auto it = tweens_.find(id);
        if (!targetGone(it->second)) return false;
        erase(it);
        return true;
    });
    for (std::uint64_t id : due) {
        auto it = tweens_.find(id);
        if (it == tweens_.end() || it->second.paused) continue;
        Tween t = std::move(it->second);
        erase(it);
        if (auto obj = t.target.lock()) apply(t, *obj, t.due);
        if (targetGone(t)) continue;
        if (t.p.onComplete) t.p.onComplete();
    }
}

void Tweens::applyAll() {
    const double now = clock_.now();
    // One pass: the tweens of removed targets go here, once a frame, not at each completion.
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        Tween& t = it->second;
        if (!t.hasTarget) {
            ++it;
            continue;
        }
        auto obj = t.target.lock();
        if (!obj || !obj->exists()) {
            it = erase(it);
            continue;
        }
        if (!t.paused) apply(t, *obj, now);
        ++it;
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
    const double due = clock_.now() + delayMs;
    timers_.emplace(id, Timer{delayMs, due, count, 0, false, 0, std::move(fn), owner});
    due_.emplace(due, id);
    return TimerId{id};
}

void Timers::cancel(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end()) return;
    if (!it->second.paused) due_.erase({it->second.due, it->first});
    timers_.erase(it);
}

void Timers::pause(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || it->second.paused) return;
    due_.erase({it->second.due, it->first});
    it->second.paused = true;
    it->second.remaining = it->second.due - clock_.now();
}

void Timers::resume(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.due = clock_.now() + it->second.remaining;
    due_.emplace(it->second.due, it->first);
}

void Timers::cancelOwner(Owner owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner != owner) {
            ++it;
            continue;
        }
        if (!it->second.paused) due_.erase({it->second.due, it->first});
        it = timers_.erase(it);
    }
}

bool Timers::isActive(TimerId id) const {
    return timers_.count(id.value) != 0;
}

std::size_t Timers::countOwned(Owner owner) const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [&](const auto& kv) { return kv.second.owner == owner; }));
}

double Timers::nextDue() const {
    return due_.empty() ? kInf : due_.begin()->first;
}

void Timers::fireDue() {
    const double now = clock_.now();
    for (;;) {
        const auto first = due_.begin();
        if (first == due_.end() || first->first > now) return;
        const std::uint64_t id = first->second;
        due_.erase(first);
        auto it = timers_.find(id);
        Timer& t = it->second;
        const int n = ++t.fired;
        auto fn = t.fn;  // the callback may cancel its own timer
        if (t.left > 0 && --t.left == 0) {
            timers_.erase(it);
        } else {
            t.due += t.delay;
            due_.emplace(t.due, id);
        }
        fn(n);
    }
}

}  // namespace engine
