// Tween and timer bookkeeping on exact due times.
#include "engine/Scheduler.h"

#include <algorithm>
#include <set>

namespace engine {

// Runs tweens and timers against a clock, each kind in a DueStore that gives the earliest due
// entry. to() and every() turn delays into absolute due times; completeDue() and fireDue() handle
// what has come due, while applyAll() writes the values in between. Callbacks may add or cancel
// entries, so the loops let go of entry pointers before calling one. Cancelling only empties a
// slot, and compact() frees it later, when no entry is held.
double Linear(double t) {
    return t;
}
// Two parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
double InOutQuad(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Get, Set and Goal share one numbering, 0 to 5, which also indexes Tween::from. A change to one
// must be made in all three, or a tween would read one property and write another.
double Get(const DisplayObject& o, int i) {
    switch (i) {
        case 0:
            return o.x;
        case 1:
            return o.y;
        case 2:
            return o.xScale;
        case 3:
            return o.yScale;
        case 4:
            return o.rotation;
        default:
            return o.alpha;
    }
}

void Set(DisplayObject& o, int i, double v) {
    switch (i) {
        case 0:
            o.x = v;
            break;
        case 1:
            o.y = v;
            break;
        case 2:
            o.xScale = v;
            break;
        case 3:
            o.yScale = v;
            break;
        case 4:
            o.rotation = v;
            break;
        default:
            o.alpha = v;
            break;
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
    // A target already gone gives the zero id, which matches no tween because ids start at 1.
    if (target && !target->exists()) return {};
    Tween t;
    t.id = next_++;
    t.target = target;
    // An expired weak_ptr looks like one that was never set, so this flag tells a lost target from
    // a pure wait.
    t.hasTarget = target != nullptr;
    t.p = std::move(p);
    t.owner = owner;
    // Negative times count as 0. At clock 1000, a delay of 200 and a time of 500 give start 1200
    // and due 1700.
    t.p.timeMs = std::max(0.0, t.p.timeMs);
    t.start = clock_.now() + std::max(0.0, t.p.delayMs);
    t.due = t.start + t.p.timeMs;
    const TweenId id{t.id};
    tweens_.add(std::move(t));
    return id;
}

bool Tweens::targetGone(const Tween& t) const {
    if (!t.hasTarget) return false;
    auto o = t.target.lock();
    return !o || !o->exists();
}

// Entries are only emptied during the walk; compacting inside forEach would move them under the
// loop.
template <class Pred>
void Tweens::cancelIf(Pred pred) {
    tweens_.forEach([&](Tween& t) {
        if (pred(t)) tweens_.kill(t);
    });
    tweens_.compact();
}

void Tweens::pause(TweenId id) {
    Tween* t = tweens_.find(id.value);
    if (t == nullptr || t->paused) return;
    t->paused = true;
    t->pausedAt = clock_.now();
}

void Tweens::resume(TweenId id) {
    Tween* t = tweens_.find(id.value);
    if (t == nullptr || !t->paused) return;
    t->paused = false;
    // Start 1000 and due 1500, paused at 1300 and resumed at 1500, become 1200 and 1700: 300 ms
    // are done both before and after.
    t->start += clock_.now() - t->pausedAt;  // keeps its progress
    t->due = t->start + t->p.timeMs;
    tweens_.schedule(*t);
}

void Tweens::cancel(TweenId id) {
    if (Tween* t = tweens_.find(id.value)) tweens_.kill(*t);
}

void Tweens::pause(const std::string& tag) {
    tweens_.forEach([&](Tween& t) {
        if (t.p.tag == tag) pause(TweenId{t.id});
    });
}

void Tweens::resume(const std::string& tag) {
    // resume() adds to the heap but not to the entries, so the walk is not disturbed.
    tweens_.forEach([&](Tween& t) {
        if (t.p.tag == tag) resume(TweenId{t.id});
    });
}

void Tweens::cancel(const std::string& tag) {
    cancelIf([&](const Tween& t) { return t.p.tag == tag; });
}

void Tweens::pause(const std::string& tag, Owner owner) {
    tweens_.forEach([&](Tween& t) {
        if (t.p.tag == tag && t.owner == owner) pause(TweenId{t.id});
    });
}

void Tweens::resume(const std::string& tag, Owner owner) {
    tweens_.forEach([&](Tween& t) {
        if (t.p.tag == tag && t.owner == owner) resume(TweenId{t.id});
    });
}

void Tweens::cancel(const std::string& tag, Owner owner) {
    cancelIf([&](const Tween& t) { return t.p.tag == tag && t.owner == owner; });
}

void Tweens::pauseAll() {
    tweens_.forEach([&](Tween& t) { pause(TweenId{t.id}); });
}

void Tweens::resumeAll() {
    tweens_.forEach([&](Tween& t) { resume(TweenId{t.id}); });
}

void Tweens::cancelOwner(Owner owner) {
    cancelIf([&](const Tween& t) { return t.owner == owner; });
}

// A paused tween still counts as active; one whose target is gone does not, even before applyAll()
// drops it.
bool Tweens::isActive(TweenId id) const {
    const Tween* t = tweens_.find(id.value);
    return t != nullptr && !targetGone(*t);
}

std::size_t Tweens::countOwned(Owner owner) const {
    std::size_t n = 0;
    tweens_.forEach([&](const Tween& t) { n += t.owner == owner ? 1 : 0; });
    return n;
}

std::vector<std::string> Tweens::liveTags() const {
    std::set<std::string> tags;
    tweens_.forEach([&](const Tween& t) {
        if (!targetGone(t) && !t.p.tag.empty()) tags.insert(t.p.tag);
    });
    return {tags.begin(), tags.end()};
}

double Tweens::nextDue() const {
    return tweens_.nextDue();
}

void Tweens::apply(Tween& t, DisplayObject& obj, double now) {
    if (now < t.start) return;
    if (!t.started) {
        // Read once only: a later reading would take the tween's own partial result as its start.
        t.started = true;
        for (int i = 0; i < 6; ++i) t.from[i] = Get(obj, i);
    }
    // At the end time the goal is written exactly: the quotient may round to just under 1.
    double k =
        t.p.timeMs <= 0 || now >= t.due ? 1 : std::clamp((now - t.start) / t.p.timeMs, 0.0, 1.0);
    // Skipped at 1, so an easing that ends slightly off still lands on the goal.
    if (k < 1 && t.p.easing) k = t.p.easing(k);
    for (int i = 0; i < 6; ++i) {
        const auto& goal = Goal(t.p, i);
        // From 100 to 300 at k 0.25 gives 150. Properties without a goal stay untouched, so
        // another tween can drive them.
        if (goal) Set(obj, i, t.from[i] + (*goal - t.from[i]) * k);
    }
}

void Tweens::completeDue() {
    const double now = clock_.now();
    // Gather first: completions may add, cancel or pause tweens. Those made now wait for the
    // next round, and the batch completes in the order the tweens were made.
    std::vector<std::uint64_t> due;
    while (const Tween* t = tweens_.next()) {
        if (t->due > now) break;
        due.push_back(t->id);
        tweens_.dropNext();
    }
    std::sort(due.begin(), due.end());
    // A tween paused and resumed at the same instant keeps its due time, so its old heap place is
    // valid again beside the new one and the id comes up twice.
    due.erase(std::unique(due.begin(), due.end()), due.end());
    // A target already gone ends its tween quietly; one that goes during the batch still
    // takes its goal, but no completion fires.
    std::erase_if(due, [&](std::uint64_t id) {
        // Not null here: the ids are distinct and no completion has run since they were gathered.
        Tween* t = tweens_.find(id);
        if (!targetGone(*t)) return false;
        tweens_.kill(*t);
        return true;
    });
    for (std::uint64_t id : due) {
        Tween* found = tweens_.find(id);
        // An earlier completion in the batch may have cancelled or paused this one; resume()
        // schedules a paused one again.
        if (found == nullptr || found->paused) continue;
        // Moved out and killed before the callback, which may add tweens and so move the storage,
        // and which sees this tween as ended.
        Tween t = std::move(*found);
        tweens_.kill(*found);
        // Passing the due time writes the exact goal. A tween that was never applied reads its
        // start values here first.
        if (auto obj = t.target.lock()) apply(t, *obj, t.due);
        if (targetGone(t)) continue;
        if (t.p.onComplete) t.p.onComplete();
    }
    tweens_.compact();
}

void Tweens::applyAll() {
    const double now = clock_.now();
    // One pass: the tweens of removed targets go here, once a frame, not at each completion.
    tweens_.forEach([&](Tween& t) {
        if (!t.hasTarget) return;
        auto obj = t.target.lock();
        if (!obj || !obj->exists()) {
            tweens_.kill(t);
        } else if (!t.paused) {
            apply(t, *obj, now);
        }
    });
    tweens_.compact();
}

TimerId Timers::after(double delayMs, std::function<void()> fn, Owner owner) {
    return every(
        delayMs, 1, [f = std::move(fn)](int) { f(); }, owner);
}

TimerId Timers::every(double delayMs, int count, std::function<void(int)> fn, Owner owner) {
    // Zero means endless too: fireDue() counts down only positive values, so left stays at -1.
    if (count == 0) count = -1;
    Timer t;
    t.id = next_++;
    // A repeating timer needs a period, or it would fire without end within one instant.
    t.delay = std::max(count == 1 ? 0.0 : 1.0, delayMs);
    t.due = clock_.now() + t.delay;
    t.left = count;
    t.fn = std::move(fn);
    t.owner = owner;
    const TimerId id{t.id};
    timers_.add(std::move(t));
    return id;
}

void Timers::cancel(TimerId id) {
    if (Timer* t = timers_.find(id.value)) timers_.kill(*t);
}

void Timers::pause(TimerId id) {
    Timer* t = timers_.find(id.value);
    if (t == nullptr || t->paused) return;
    t->paused = true;
    // Keeps the time left, not the moment: due 900 paused at 700 leaves 200, and resuming at 1000
    // makes it due at 1200.
    t->remaining = t->due - clock_.now();
}

void Timers::resume(TimerId id) {
    Timer* t = timers_.find(id.value);
    if (t == nullptr || !t->paused) return;
    t->paused = false;
    t->due = clock_.now() + t->remaining;
    timers_.schedule(*t);
}

void Timers::cancelOwner(Owner owner) {
    timers_.forEach([&](Timer& t) {
        if (t.owner == owner) timers_.kill(t);
    });
    timers_.compact();
}

bool Timers::isActive(TimerId id) const {
    return timers_.find(id.value) != nullptr;
}

std::size_t Timers::countOwned(Owner owner) const {
    std::size_t n = 0;
    timers_.forEach([&](const Timer& t) { n += t.owner == owner ? 1 : 0; });
    return n;
}

double Timers::nextDue() const {
    return timers_.nextDue();
}

void Timers::fireDue() {
    const double now = clock_.now();
    // A late repeating timer catches up one period at a time: due at 100 with period 100 and the
    // clock at 350, it fires three times and is next due at 400. Timers made by a callback also
    // fire in this call if already due.
    for (;;) {
        Timer* t = timers_.next();
        if (t == nullptr || t->due > now) break;
        const int n = ++t->fired;
        auto fn = t->fn;  // the callback may cancel its own timer, or make others
        if (t->left > 0 && --t->left == 0) {
            timers_.dropNext();
            timers_.kill(*t);
        } else {
            // Counted from the old due time, not from now, so late calls add no drift.
            t->due += t->delay;
            timers_.rescheduleNext(*t);
        }
        // The timer is already ended or rescheduled, so the callback may cancel it. t must not be
        // used afterwards, as a new timer can move the storage.
        fn(n);
    }
    timers_.compact();
}

}  // namespace engine
