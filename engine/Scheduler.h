// Time-driven work: tweens of display properties and one-shot or repeating timers, on one
// clock. Completions fire at their exact due times, so a tween started from another's
// completion begins at that end time rather than at the next frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// Who a tween, timer or listener belongs to; a scene's work goes with the scene. 0 is the
// application itself.
using Owner = std::uint32_t;
constexpr Owner kAppOwner = 0;

// Normalised easing: progress 0..1 in, eased progress out.
using Easing = std::function<double(double)>;
double Linear(double t);
double InOutQuad(double t);

struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};
struct TimerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TimerId&) const = default;
};

struct TweenParams {
    std::optional<double> x, y, xScale, yScale, rotation, alpha;
    double timeMs = 500;
    double delayMs = 0;
    Easing easing;  // linear when empty
    std::function<void()> onComplete;
    std::string tag;
};

class Clock {
  public:
    double now() const { return nowMs_; }
    void set(double ms) { nowMs_ = ms; }

  private:
    double nowMs_ = 0;
};

namespace detail {

// Entries by id in the order they were made, and their due times in a heap: the next due is
// at hand without a scan. A cancelled, paused or rescheduled entry leaves its old place in the
// heap stale; stale places are dropped as they come up. An entry has `id`, `due`, `paused` and
// `alive`; a dead one keeps its slot (emptied) until compact().
template <class E>
class DueStore {
  public:
    E* find(std::uint64_t id) {
        return const_cast<E*>(static_cast<const DueStore&>(*this).find(id));
    }
    const E* find(std::uint64_t id) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const E& e, std::uint64_t i) { return e.id < i; });
        return it != entries_.end() && it->id == id && it->alive ? &*it : nullptr;
    }
    // Ids grow: each new entry goes last.
    void add(E e) {
        entries_.push_back(std::move(e));
        ++live_;
        schedule(entries_.back());
    }
    // Its due time is new, or it runs again after a pause.
    void schedule(const E& e) {
        heap_.push_back({e.due, e.id, static_cast<std::size_t>(&e - entries_.data())});
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    void kill(E& e) {
        E dead;  // its closures go now, not at the next compact()
        dead.id = e.id;
        dead.alive = false;
        e = std::move(dead);
        --live_;
    }
    // The live, running entry due first (ties: the first made), or null. Stale places met
    // on the way are dropped (which changes nothing that can be seen).
    E* next() { return const_cast<E*>(static_cast<const DueStore&>(*this).next()); }
    const E* next() const {
        while (!heap_.empty()) {
            const Place& p = heap_.front();
            const E& e = entries_[p.slot];
            if (e.id == p.id && e.alive && !e.paused && e.due == p.at) return &e;
            dropNext();
        }
        return nullptr;
    }
    double nextDue() const {
        const E* e = next();
        return e != nullptr ? e->due : std::numeric_limits<double>::infinity();
    }
    // Drops the heap place of next().
    void dropNext() const {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }
    // next() is due again later (a repeating timer): its place moves down the heap.
    void rescheduleNext(const E& e) {
        heap_.front().at = e.due;
        const std::size_t n = heap_.size();
        for (std::size_t i = 0;;) {
            std::size_t least = i;
            for (std::size_t c = 2 * i + 1; c <= 2 * i + 2 && c < n; ++c) {
                if (Later{}(heap_[least], heap_[c])) least = c;
            }
            if (least == i) return;
            std::swap(heap_[i], heap_[least]);
            i = least;
        }
    }
    template <class F>
    void forEach(F f) {
        for (E& e : entries_) {
            if (e.alive) f(e);
        }
    }
    template <class F>
    void forEach(F f) const {
        for (const E& e : entries_) {
            if (e.alive) f(e);
        }
    }
    std::size_t size() const { return live_; }
    // Frees dead slots and stale places once they outnumber the live ones; never while an
    // entry is held.
    void compact() {
        const bool entries = entries_.size() > 2 * live_ + 64;
        if (entries) std::erase_if(entries_, [](const E& e) { return !e.alive; });
        // Slots move with the entries: the heap is made anew then.
        if (entries || heap_.size() > 2 * live_ + 64) {
            heap_.clear();
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                const E& e = entries_[i];
                if (e.alive && !e.paused) heap_.push_back({e.due, e.id, i});
            }
            std::make_heap(heap_.begin(), heap_.end(), Later{});
        }
    }

  private:
    struct Place {
        double at;
        std::uint64_t id;
        std::size_t slot;  // index in entries_: no search to find it
    };
    struct Later {
        bool operator()(const Place& a, const Place& b) const {
            return a.at != b.at ? a.at > b.at : a.id > b.id;
        }
    };
    std::vector<E> entries_;
    mutable std::vector<Place> heap_;
    std::size_t live_ = 0;
};

}  // namespace detail

class Tweens {
  public:
    explicit Tweens(Clock& clock) : clock_(clock) {}

    // A null target makes a pure wait. Start values are read when the delay is over.
    TweenId to(const Obj& target, TweenParams p, Owner owner = kAppOwner);

    void pause(TweenId id);
    void resume(TweenId id);
    void cancel(TweenId id);  // no completion fires
    // By tag: tags are application-wide.
    void pause(const std::string& tag);
    void resume(const std::string& tag);
    void cancel(const std::string& tag);
    // The same, for one owner's tweens only: a scene being left runs its exit after the
    // next scene's create, so app-wide tags would also reach the newcomer's tweens.
    void pause(const std::string& tag, Owner owner);
    void resume(const std::string& tag, Owner owner);
    void cancel(const std::string& tag, Owner owner);
    void pauseAll();
    void resumeAll();
    void cancelOwner(Owner owner);

    bool isActive(TweenId id) const;
    std::size_t count() const { return tweens_.size(); }
    std::size_t countOwned(Owner owner) const;
    // Tags of the tweens still running (untagged ones left out), sorted, each once.
    std::vector<std::string> liveTags() const;

    // Earliest end of a running tween, or infinity.
    double nextDue() const;
    // Completes every tween due at the clock's time (exactly), in the order they were made.
    void completeDue();
    // Applies progress to every running tween and drops those whose target is gone.
    void applyAll();

  private:
    struct Tween {
        std::uint64_t id = 0;
        std::weak_ptr<DisplayObject> target;
        bool hasTarget = false;
        TweenParams p;
        Owner owner = kAppOwner;
        double start = 0;  // when the delay is over
        double due = 0;    // start + time
        bool started = false;
        bool paused = false;
        bool alive = true;
        double pausedAt = 0;
        double from[6] = {};
    };
    void apply(Tween& t, DisplayObject& target, double now);
    bool targetGone(const Tween& t) const;
    template <class Pred>
    void cancelIf(Pred pred);
    Clock& clock_;
    detail::DueStore<Tween> tweens_;
    std::uint64_t next_ = 1;
};

class Timers {
  public:
    explicit Timers(Clock& clock) : clock_(clock) {}

    TimerId after(double delayMs, std::function<void()> fn, Owner owner = kAppOwner);
    // Fires every delayMs, `count` times (-1: until cancelled); the argument counts from 1.
    TimerId every(double delayMs, int count, std::function<void(int)> fn, Owner owner = kAppOwner);
    void cancel(TimerId id);
    void pause(TimerId id);
    void resume(TimerId id);
    void cancelOwner(Owner owner);
    bool isActive(TimerId id) const;
    std::size_t count() const { return timers_.size(); }
    std::size_t countOwned(Owner owner) const;

    double nextDue() const;
    // Fires every timer due at the clock's time, in due order.
    void fireDue();

  private:
    struct Timer {
        std::uint64_t id = 0;
        double delay = 0;
        double due = 0;
        int left = 1;  // -1: without end
        int fired = 0;
        bool paused = false;
        bool alive = true;
        double remaining = 0;
        std::function<void(int)> fn;
        Owner owner = kAppOwner;
    };
    Clock& clock_;
    detail::DueStore<Timer> timers_;  // ties fire in the order the timers were made
    std::uint64_t next_ = 1;
};

}  // namespace engine
