// Time-driven work: tweens of display properties and one-shot or repeating timers, on one
// clock. Completions fire at their exact due times, so a tween started from another's
// completion begins at that end time rather than at the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
double OutQuad(double t);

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
        std::uint64_t id;
        std::weak_ptr<DisplayObject> target;
        bool hasTarget;
        TweenParams p;
        Owner owner;
        double start;    // when the delay is over
        double due = 0;  // start + time: the key in due_ while it runs
        bool started = false;
        bool paused = false;
        double pausedAt = 0;
        double from[6] = {};
    };
    using Entries = std::map<std::uint64_t, Tween>;
    void apply(Tween& t, DisplayObject& target, double now);
    bool targetGone(const Tween& t) const;
    Entries::iterator erase(Entries::iterator it);
    template <class Pred>
    void eraseIf(Pred pred);
    Clock& clock_;
    Entries tweens_;  // ordered by creation
    // (end time, id) of every tween that is not paused: completions in due order without a
    // scan of every tween.
    std::set<std::pair<double, std::uint64_t>> due_;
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
        double delay;
        double due;
        int left;  // -1: without end
        int fired = 0;
        bool paused = false;
        double remaining = 0;
        std::function<void(int)> fn;
        Owner owner;
    };
    Clock& clock_;
    std::map<std::uint64_t, Timer> timers_;
    // (due time, id) of every timer that is not paused; ties fire in the order they were made.
    std::set<std::pair<double, std::uint64_t>> due_;
    std::uint64_t next_ = 1;
};

}  // namespace engine
