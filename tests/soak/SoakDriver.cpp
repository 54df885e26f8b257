// The soak: gestures a child makes (taps, drags, rubs, mashing, letting go anywhere), aimed
// mostly at what listens, at random moments of a virtual clock; then the checks.
#include "tests/soak/SoakDriver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "baby/BabyCareScene.h"
#include "engine/Alerts.h"
#include "line/PhasedProcedureScene.h"
#include "procedures/ProcedureScene.h"
#include "tests/soak/Players.h"
#include "tests/support/GameRig.h"

namespace medplay::soak {

namespace {

using engine::Bounds;
using engine::Obj;
using engine::Phase;
using engine::Vec2;

// Own draws rather than <random>'s distributions, whose results differ between libraries:
// a seed must replay the same visit everywhere.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : gen_(seed) {}
    double real() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(gen_() % n); }
    int between(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo + 1)));
    }
    bool chance(double p) { return real() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

  private:
    std::mt19937_64 gen_;
};

template <class F>
void Walk(const Obj& o, const F& fn) {
    if (!o || !o->exists()) return;
    fn(o);
    if (engine::Group* g = o->asGroup()) {
        // A copy: the callback only reads, but keep the walk safe against edits all the same.
        const std::vector<Obj> kids = g->children();
        for (const Obj& c : kids) Walk(c, fn);
    }
}

std::string Fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

std::string NameOf(const Obj& o) {
    if (!o) return "?";
    if (!o->name.empty()) return o->name;
    if (!o->file.empty()) return o->file;
    return "(unnamed)";
}

double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

constexpr int kFingers = 2;
constexpr std::size_t kMaxObjects = 20000;
constexpr std::size_t kMaxWork = 2000;

class Visit {
  public:
    Visit(const std::string& scene, std::uint64_t seed, const SoakOptions& options,
          SoakFigures& figures)
        : opened_(scene),
          seed_(seed),
          options_(options),
          figures_(figures),
          rng_(seed),
          game_(engine::RigOptions{.seed = seed}) {}

    void run(std::size_t events) {
        begin();
        const double endMs = engine().now() + options_.maxVisitMs;
        bool ok = check();
        while (ok && fed_ < events && engine().now() < endMs) ok = burst(events);
        finish();
        if (ok && options_.playThrough) playThrough();
    }

    // The one game of the single-game mode: touches for a while, then the scripted way out of
    // whatever scene they left current, and again, until the events are spent or the time is
    // up. The scenes are reached only through each other's exits.
    void walk(std::size_t events, double wallSeconds) {
        const auto started = std::chrono::steady_clock::now();
        begin();
        figures_.residentStartKiB = ResidentKiB();
        const int longest = static_cast<int>(std::max<std::size_t>(100, options_.eventsPerVisit));
        bool ok = check();
        while (ok && fed_ < events) {
            const std::size_t stay = fed_ + static_cast<std::size_t>(rng_.between(50, longest));
            while (ok && fed_ < stay && fed_ < events) ok = burst(events);
            if (ok) ok = playThrough();
            countScenes();
            if (ok) openByName();
            if (figures_.residentWarmKiB == 0 && fed_ >= events / 10) {
                figures_.residentWarmKiB = ResidentKiB();
            }
            // The rig's records of every line and sound would otherwise grow with the game.
            rig().clearRecords();
            if (wallSeconds > 0 && SecondsSince(started) > wallSeconds) {
                figures_.stoppedByClock = true;
                break;
            }
        }
        finish();
        figures_.residentEndKiB = ResidentKiB();
    }

  private:
    // A fresh game after start-up, in the scene opened.
    void begin() {
        // Some visits find saved pictures in the documents folder (the gallery shows them).
        if (rng_.chance(0.5)) {
            const int n = rng_.between(1, 16);
            for (int i = 1; i <= n; ++i)
                engine().files().writeText(std::to_string(i) + ".png", "soak",
                                           engine::BaseDir::Documents);
        }
        // Now and then every advertisement fails, so the waterfall falls through under touches.
        game_.game.setFailAdLoads(rng_.chance(0.25));
        if (options_.beforeStart) options_.beforeStart(game_);
        game_.start(opened_);
        game_.rig.settle();
        historyAtStart_ = historySeen_ = rig().history().size();
    }

    void countScenes() {
        const auto& h = rig().history();
        for (; historySeen_ < h.size(); ++historySeen_) ++timesCurrent_[h[historySeen_]];
    }

    // No menu leads to some scenes (surgery, body-part, baby-care, puppy-care, the gallery,
    // the layout check): back at the main menu the walk opens the scene it has been in least
    // so far by its name, as --scene does, and leaves it by its own exits; always while one
    // has never been current, so that the game has met every scene when it is warmed up.
    void openByName() {
        if (rig().current() != "mainmenu") return;
        std::string least;
        for (const std::string& name : engine().scenes().registeredNames()) {
            if (name != rig().current() &&
                (least.empty() || timesCurrent_[name] < timesCurrent_[least]))
                least = name;
        }
        if (timesCurrent_[least] > 0 && !rng_.chance(0.4)) return;
        remember("opening \"" + least + "\" by its name");
        engine().scenes().gotoScene(least);
        rig().settle();
    }

    // Some gestures, then the checks; false once they failed.
    bool burst(std::size_t events) {
        const std::size_t end = fed_ + static_cast<std::size_t>(rng_.between(8, 64));
        while (fed_ < end && fed_ < events) gesture();
        quiesce();
        ++figures_.bursts;
        return check();
    }

    void finish() {
        const auto& h = rig().history();
        // Start-up's scene and a pass-through opened by name count as visited too.
        figures_.scenesVisited.insert(h.begin(), h.end());
        figures_.sceneChanges += h.size() - historyAtStart_;
        figures_.events += fed_;
        ++figures_.visits;
    }

    engine::Engine& engine() { return game_.rig.engine(); }
    engine::TestRig& rig() { return game_.rig; }

    // --- What there is to touch. ---

    struct Spot {
        Obj obj;
        Bounds box;
    };

    std::vector<Spot> touchables() {
        std::vector<Spot> out;
        auto add = [&](const Obj& o) {
            if (!o->hasTouchListener() && !o->hasTapListener()) return;
            if (!o->isShownInTree()) return;
            auto b = o->contentBounds();
            if (!b || b->width() <= 0 || b->height() <= 0) return;
            out.push_back({o, *b});
        };
        if (engine().alerts().isActive()) {
            Walk(engine().systemLayer().shared_from_this(), add);
            return out;
        }
        if (engine::Scene* s = engine().scenes().current()) {
            Walk(s->viewRef(), add);
            Walk(s->topLayerRef(), add);
        }
        // Advertisements: the banner, an interstitial and its close button.
        Walk(engine().systemLayer().shared_from_this(), add);
        return out;
    }

    // Tools of the current scene, and where each must go.
    std::vector<Spot> tools() {
        std::vector<Spot> out;
        engine::Scene* s = engine().scenes().current();
        if (!s) return out;
        auto add = [&](const Obj& o) {
            if (!o->findFields<ToolFields>() || !o->isShownInTree()) return;
            if (auto b = o->contentBounds()) out.push_back({o, *b});
        };
        Walk(s->viewRef(), add);
        Walk(s->topLayerRef(), add);
        return out;
    }

    static std::optional<Bounds> TargetOf(const Obj& tool) {
        const ToolFields* f = tool->findFields<ToolFields>();
        if (!f || !f->targetArea) return std::nullopt;
        return f->targetArea->contentBounds();
    }

    Vec2 inside(const Bounds& b) {
        Vec2 p{rng_.real(b.xMin, b.xMax), rng_.real(b.yMin, b.yMax)};
        return clampToScreen(p);
    }
    Vec2 near(const Bounds& b) {
        // Around the centre: most presses land well inside what they aim at.
        const Vec2 c = b.centre();
        const double w = b.width() / 2, h = b.height() / 2;
        return clampToScreen({c.x + rng_.real(-w, w) * 0.6, c.y + rng_.real(-h, h) * 0.6});
    }
    Vec2 anywhere() {
        return {rng_.real(0, engine().contentWidth()), rng_.real(0, engine().contentHeight())};
    }
    Vec2 clampToScreen(Vec2 p) {
        return {std::clamp(p.x, 0.0, engine().contentWidth()),
                std::clamp(p.y, 0.0, engine().contentHeight())};
    }

    // A press point: mostly on something that listens.
    Vec2 pressPoint(std::string& what) {
        auto spots = touchables();
        if (spots.empty() || rng_.chance(0.12)) {
            what = "anywhere";
            return anywhere();
        }
        const Spot& s = rng_.pick(spots);
        what = NameOf(s.obj);
        return near(s.box);
    }

    // Where a drag ends: the tool's own target most often, else something shown, else
    // anywhere.
    Vec2 dropPoint(const Obj& from, std::string& what) {
        if (from && rng_.chance(0.55)) {
            if (auto t = TargetOf(from)) {
                what = "target of " + NameOf(from);
                return inside(*t);
            }
        }
        if (rng_.chance(0.5)) {
            auto ts = tools();
            std::vector<Bounds> targets;
            for (const Spot& t : ts) {
                if (auto b = TargetOf(t.obj)) targets.push_back(*b);
            }
            if (!targets.empty()) {
                what = "a target";
                return inside(rng_.pick(targets));
            }
        }
        auto spots = touchables();
        if (!spots.empty() && rng_.chance(0.5)) {
            const Spot& s = rng_.pick(spots);
            what = NameOf(s.obj);
            return near(s.box);
        }
        what = "anywhere";
        return anywhere();
    }

    // --- Feeding. ---

    void post(Phase phase, Vec2 p, int id, const std::string& what = {}) {
        Finger& f = fingers_[id];
        if (phase == Phase::Began) {
            f.down = true;
        } else if (phase == Phase::Ended || phase == Phase::Cancelled) {
            f.down = false;
        }
        f.at = p;
        engine().touch().post(phase, p.x, p.y, id);
        ++fed_;
        std::string line = Fmt("t=%.0f %.0f,", engine().now(), p.x) + Fmt("%.0f", p.y, 0) + " " +
                           engine::PhaseName(phase) + " #" + std::to_string(id);
        if (!what.empty()) line += " (" + what + ")";
        if (rig().inTransition()) line += " [in transition]";
        remember(line);
        // Half the time at once (scripted input), else at the next frame as a device delivers.
        if (rng_.chance(0.5)) engine().processInput();
    }

    void remember(const std::string& line) {
        if (options_.trace) options_.trace(line);
        tail_.push_back(line);
        if (tail_.size() > 48) tail_.pop_front();
    }

    // Time between two events; short while a scene change fades, so touches meet it.
    void pause() {
        double ms;
        const double r = rng_.real();
        if (rig().inTransition() && rng_.chance(0.7)) {
            ms = rng_.real(0, 40);
        } else if (r < 0.45) {
            ms = rng_.chance(0.3) ? 0 : rng_.real(0, 20);
        } else if (r < 0.80) {
            ms = rng_.real(20, 120);
        } else if (r < 0.95) {
            ms = rng_.real(120, 600);
        } else if (r < 0.99) {
            ms = rng_.real(600, 2000);
        } else {
            ms = rng_.real(2000, 6000);
        }
        engine().advance(ms);
    }
    // Between the moves of one drag: about one display frame.
    void step() { engine().advance(rng_.chance(0.2) ? 0 : rng_.real(5, 40)); }

    void end(int id, Vec2 p, const std::string& what = {}) {
        // Now and then a finger slides off the glass or the system takes it.
        post(rng_.chance(0.1) ? Phase::Cancelled : Phase::Ended, p, id, what);
    }

    // A finger left down earlier lifts first, wherever it is.
    void liftStray(int id) {
        if (!fingers_[id].down) return;
        end(id, rng_.chance(0.5) ? fingers_[id].at : anywhere(), "lifted");
        pause();
    }

    // Which step the procedure is at, for the depth figures.
    void noteDepth() {
        auto* proc = dynamic_cast<ProcedureScene*>(engine().scenes().current());
        if (!proc) return;
        SoakFigures::Depth& d = figures_.depth[proc->name()];
        if (d.total == 0) {
            for (const auto& phase : proc->steps().StepList()) d.total += phase.size();
        }
        if (!proc->CurrentStepName().empty())
            d.steps.insert({proc->phaseIndex(), proc->stepIndex()});
        if (proc->gameplayPage() >= 3) d.endPage = true;
    }

    void gesture() {
        noteDepth();
        liftStray(0);
        if (engine().alerts().isActive() && rng_.chance(0.4)) {
            tap(0);
            return;
        }
        auto* proc = dynamic_cast<ProcedureScene*>(engine().scenes().current());
        auto* phased = dynamic_cast<PhasedProcedureScene*>(proc);
        const double r = rng_.real();
        if (phased != nullptr && phased->gesture().active() && r < 0.15) {
            directedGesture(phased->gesture());
        } else if (proc != nullptr && r < 0.22) {
            directedDrop(*proc);
        } else if (r < 0.40) {
            tap(0);
        } else if (r < 0.62) {
            drag(0);
        } else if (r < 0.72) {
            rub(0);
        } else if (r < 0.76) {
            longPress(0);
        } else if (r < 0.83) {
            mash();
        } else if (r < 0.89) {
            stray();
        } else if (r < 0.95) {
            twoFingers();
        } else if (r < 0.96) {
            remember(Fmt("t=%.0f suspend", engine().now(), 0));
            engine().suspend();
            fingers_[0].down = fingers_[1].down = false;
            ++fed_;
            engine().advance(rng_.real(0, 3000));
            engine().resume();
        } else {
            engine().advance(rng_.real(500, 5000));
        }
        pause();
    }

    void tap(int id) {
        std::string what;
        const Vec2 p = pressPoint(what);
        post(Phase::Began, p, id, what);
        if (rng_.chance(0.8)) {
            engine().advance(rng_.real(0, 150));
        } else {
            pause();
        }
        Vec2 q = p;
        if (rng_.chance(0.3)) q = {p.x + rng_.real(-8, 8), p.y + rng_.real(-8, 8)};
        end(id, clampToScreen(q));
    }

    // Where a drag begins: on a tool with the given chance (from and what name it), else at a
    // press point.
    Vec2 startPoint(double toolChance, Obj& from, std::string& what) {
        auto ts = tools();
        if (!ts.empty() && rng_.chance(toolChance)) {
            const Spot& s = rng_.pick(ts);
            from = s.obj;
            what = NameOf(from);
            return near(s.box);
        }
        return pressPoint(what);
    }

    // From something touchable (a tool most often) to a drop point, in some moves; the finger
    // sometimes stays down.
    void drag(int id) {
        Obj from;
        std::string what;
        const Vec2 a = startPoint(0.6, from, what);
        std::string to;
        const Vec2 b = dropPoint(from, to);
        post(Phase::Began, a, id, what);
        const int moves = rng_.chance(0.15) ? 1 : rng_.between(2, 24);
        for (int i = 1; i <= moves; ++i) {
            step();
            const double k = static_cast<double>(i) / moves;
            Vec2 p{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
            if (rng_.chance(0.2)) p = {p.x + rng_.real(-15, 15), p.y + rng_.real(-15, 15)};
            post(Phase::Moved, clampToScreen(p), id, i == moves ? to : std::string());
        }
        if (rng_.chance(0.05)) return;  // still down: lifted by a later gesture or the checks
        if (rng_.chance(0.3)) pause();
        end(id, b, to);
    }

    // Back and forth over one place, as a swab is rubbed.
    void rub(int id) {
        std::string what;
        Vec2 c;
        auto ts = tools();
        std::vector<Bounds> targets;
        for (const Spot& t : ts) {
            if (auto b = TargetOf(t.obj)) targets.push_back(*b);
        }
        if (!targets.empty() && rng_.chance(0.5)) {
            c = inside(rng_.pick(targets));
            what = "rub on a target";
        } else {
            c = pressPoint(what);
        }
        const double dx = rng_.real(10, 120) * (rng_.chance(0.5) ? 1 : -1);
        const double dy = rng_.real(-40, 40);
        post(Phase::Began, c, id, what);
        const int strokes = rng_.between(2, 16);
        for (int i = 0; i < strokes; ++i) {
            step();
            const double s = i % 2 == 0 ? 1 : -1;
            post(Phase::Moved, clampToScreen({c.x + s * dx, c.y + s * dy}), id);
        }
        end(id, c);
    }

    void longPress(int id) {
        std::string what;
        const Vec2 p = pressPoint(what);
        post(Phase::Began, p, id, what + ", held");
        engine().advance(rng_.real(500, 4000));
        end(id, p);
    }

    // Quick presses all over, no time between some of them.
    void mash() {
        const int n = rng_.between(3, 12);
        for (int i = 0; i < n; ++i) {
            std::string what;
            const Vec2 p = rng_.chance(0.5) ? pressPoint(what) : anywhere();
            post(Phase::Began, p, 0, what);
            if (rng_.chance(0.5)) engine().advance(rng_.real(0, 30));
            end(0, p);
            if (rng_.chance(0.5)) engine().advance(rng_.real(0, 50));
        }
    }

    // Phases no well-behaved device sends: moves and ends of a finger that is not down, a
    // second "began" on a finger already down.
    void stray() {
        const Vec2 p = anywhere();
        switch (rng_.below(4)) {
            case 0:
                post(Phase::Moved, p, 0, "stray");
                break;
            case 1:
                post(Phase::Ended, p, 0, "stray");
                break;
            case 2:
                post(Phase::Cancelled, p, 0, "stray");
                break;
            default: {
                std::string what;
                post(Phase::Began, pressPoint(what), 0, what);
                step();
                post(Phase::Began, pressPoint(what), 0, what + ", again");
                step();
                end(0, fingers_[0].at);
            }
        }
    }

    // A second finger comes down while the first drags; they end in either order.
    void twoFingers() {
        std::string what;
        Obj from;
        const Vec2 a = startPoint(0.5, from, what);
        std::string to;
        const Vec2 b = dropPoint(from, to);
        post(Phase::Began, a, 0, what);
        std::string second;
        const Vec2 c = pressPoint(second);
        const int moves = rng_.between(2, 12);
        const int secondAt = rng_.between(0, moves - 1);
        const int secondUp = rng_.between(secondAt + 1, moves + 1);
        for (int i = 1; i <= moves; ++i) {
            if (i - 1 == secondAt) post(Phase::Began, c, 1, second);
            if (i == secondUp) end(1, c);
            step();
            const double k = static_cast<double>(i) / moves;
            post(Phase::Moved, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}, 0);
            if (fingers_[1].down && rng_.chance(0.3)) {
                post(Phase::Moved,
                     clampToScreen({c.x + rng_.real(-30, 30), c.y + rng_.real(-30, 30)}), 1);
            }
        }
        if (rng_.chance(0.5)) {
            end(0, b, to);
            if (fingers_[1].down) end(1, c);
        } else {
            if (fingers_[1].down) end(1, c);
            end(0, b, to);
        }
    }

    // The current step's tool onto its target, sometimes followed by what the step asks
    // after the drop (taps and rubs there), so the soak gets past the first steps.
    void directedDrop(ProcedureScene& proc) {
        const std::string name = proc.CurrentStepName();
        Obj tool;
        for (const Obj& t : proc.tools()) {
            if (t && t->exists() && t->name == name && t->isShownInTree()) {
                tool = t;
                break;
            }
        }
        std::optional<Bounds> target = tool ? TargetOf(tool) : std::nullopt;
        if (!tool || !target || !tool->contentBounds()) {
            drag(0);
            return;
        }
        const Vec2 a = near(*tool->contentBounds());
        const Vec2 b = inside(*target);
        post(Phase::Began, a, 0, name + ", the current step");
        const int moves = rng_.between(2, 10);
        for (int i = 1; i <= moves; ++i) {
            step();
            const double k = static_cast<double>(i) / moves;
            post(Phase::Moved, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}, 0,
                 i == moves ? "target of " + name : std::string());
        }
        // Gestures after the drop: keep the finger there and rub, or let go.
        if (rng_.chance(0.4)) {
            const int strokes = rng_.between(2, 14);
            const double dx = rng_.real(20, 80);
            for (int i = 0; i < strokes; ++i) {
                step();
                post(Phase::Moved, clampToScreen({b.x + (i % 2 == 0 ? dx : -dx), b.y}), 0);
            }
        }
        if (rng_.chance(0.3)) pause();
        end(0, fingers_[0].at);
    }

    // The gesture a sub-step waits for, roughly: on its object, as many moves as its kind
    // may ask, toward its target or up; the finger may leave early.
    void directedGesture(const GestureSubStep& g) {
        const Obj o = g.object();
        const auto box = o ? o->contentBounds() : std::nullopt;
        if (!box) return;
        const Vec2 a = near(*box);
        const ToolFields* f = o->findFields<ToolFields>();
        const auto target = f && f->targetArea ? f->targetArea->contentBounds() : std::nullopt;
        const GestureSetUp& gesture = g.setUp();
        const bool toTarget = target && (gesture.kind == GestureKind::Carry ||
                                         gesture.kind == GestureKind::RubOnTarget ||
                                         gesture.kind == GestureKind::CarryAndRub);
        const int most = gesture.kind == GestureKind::StagedRub
                             ? gesture.goal * gesture.movesPerStage
                         : toTarget                          ? gesture.goal + 2
                         : gesture.kind == GestureKind::Push ? 30
                                                             : 3;
        const int moves = rng_.between(1, std::max(1, most));
        post(Phase::Began, a, 0, NameOf(o) + ", the gesture");
        Vec2 p = a;
        for (int i = 1; i <= moves; ++i) {
            step();
            if (toTarget) {
                p = inside(*target);
            } else if (gesture.kind == GestureKind::Push) {
                p = clampToScreen({a.x, a.y - rng_.real(-10, 40) * i});
            } else {
                p = clampToScreen({a.x + rng_.real(-20, 20), a.y + rng_.real(-20, 20)});
            }
            post(Phase::Moved, p, 0);
        }
        end(0, p);
    }

    // --- Checks. ---

    // Every finger up, the queue dispatched, one frame run.
    void quiesce() {
        for (int id = 0; id < kFingers; ++id) {
            if (fingers_[id].down)
                end(id, rng_.chance(0.5) ? fingers_[id].at : anywhere(), "lifted");
        }
        engine().processInput();
        engine().advanceFrame();
    }

    // Work owned by neither the app nor a scene still live: a removed scene's. Counted from the
    // live side, so that the check costs the same after ten thousand scene changes.
    std::size_t strayWork() {
        engine::Engine& e = engine();
        std::vector<engine::Owner> owners = e.scenes().liveOwners();
        owners.push_back(engine::kAppOwner);
        std::size_t owned = 0;
        for (engine::Owner o : owners) {
            owned += e.tweens().countOwned(o) + e.timers().countOwned(o) + e.events().countOwned(o);
        }
        const std::size_t all = e.tweens().count() + e.timers().count() + e.events().count();
        return all > owned ? all - owned : 0;
    }

    bool check() {
        engine::Engine& e = engine();
        engine::SceneManager& scenes = e.scenes();
        if (std::size_t n = strayWork()) {
            return fail(std::to_string(n) + " tweens, timers or listeners of removed scenes alive");
        }
        std::vector<const engine::DisplayObject*> views, tops;
        for (const std::string& name : scenes.registeredNames()) {
            if (engine::Scene* s = scenes.find(name)) {
                views.push_back(s->viewRef().get());
                tops.push_back(s->topLayerRef().get());
            }
        }
        auto listed = [](const std::vector<const engine::DisplayObject*>& v, const Obj& o) {
            return std::find(v.begin(), v.end(), o.get()) != v.end();
        };
        for (const Obj& o : e.topLayers().children()) {
            if (!listed(tops, o))
                return fail("top layer \"" + o->name + "\" of a removed scene on the stage");
        }
        for (const Obj& o : e.scenesLayer().children()) {
            if (!listed(views, o))
                return fail("view \"" + o->name + "\" of a removed scene on the stage");
        }
        for (int id = 0; id < kFingers; ++id) {
            if (e.touch().touchDown(id))
                return fail("touch #" + std::to_string(id) + " still down after it ended");
            if (Obj f = e.touch().focus(id))
                return fail("touch focus on \"" + NameOf(f) + "\" with every finger up");
        }
        // Work and objects that pile up with every touch (copies never freed, timers that
        // restart themselves twice) show as counts no scene comes near.
        std::size_t objects = 0;
        Walk(e.stage().shared_from_this(), [&](const Obj&) { ++objects; });
        if (objects > kMaxObjects || e.tweens().count() > kMaxWork || e.timers().count() > kMaxWork)
            return fail("runaway growth: " + std::to_string(objects) + " objects, " +
                        std::to_string(e.tweens().count()) + " tweens, " +
                        std::to_string(e.timers().count()) + " timers");
        engine::Scene* cur = scenes.current();
        if (!cur) return fail("no current scene");
        std::string held;
        auto look = [&](const Obj& o) {
            if (!held.empty()) return;
            if (const ToolFields* t = o->findFields<ToolFields>(); t && t->isFocus) {
                held = "tool \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
            } else if (const BabyToolFields* b = o->findFields<BabyToolFields>(); b && b->isFocus) {
                held = "tool \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
            } else if (const StickerFields* s = o->findFields<StickerFields>(); s && s->isFocus) {
                held = "sticker \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
            }
        };
        Walk(cur->viewRef(), look);
        Walk(cur->topLayerRef(), look);
        if (!held.empty()) return fail(held);
        // One scene change (the history does not grow while it fades) must not last.
        const std::size_t change = rig().history().size();
        if (rig().inTransition()) {
            if (!transitionSeen_ || transitionSeen_->second != change)
                transitionSeen_ = {e.now(), change};
            if (e.now() - transitionSeen_->first > 10000)
                return fail("a scene change fades for over 10 s");
        } else {
            transitionSeen_.reset();
            // Once no change fades, the current scene shows in full: nothing left it dark.
            if (!cur->view().isVisible || cur->view().alpha != 1 || !cur->topLayer().isVisible ||
                cur->topLayer().alpha != 1)
                return fail("the current scene is hidden or faded with no scene change running");
        }
        return true;
    }

    // The scripted way on from where the random touches left the scene; false once it or the
    // checks after it failed.
    bool playThrough() {
        quiesce();
        rig().settle();
        const std::string name = rig().current();
        engine::Scene* cur = rig().currentScene();
        const Player player = cur ? FindPlayer(*cur) : Player();
        if (!player) {
            figures_.withoutPlayThrough.insert(name);
            return true;
        }
        ++figures_.playThroughs;
        remember("play-through of \"" + name + "\"");
        const std::string why = player(game_);
        if (!why.empty()) {
            return fail("play-through of \"" + name + "\" from the soak's state: " + why);
        }
        quiesce();
        return check();
    }

    bool fail(const std::string& what) {
        Failure f{.opened = opened_,
                  .visitSeed = seed_,
                  .event = fed_,
                  .current = rig().current(),
                  .what = what};
        for (const std::string& l : tail_) f.tail += "    " + l + "\n";
        if (options_.trace) options_.trace("FAILURE: " + what);
        figures_.failures.push_back(std::move(f));
        return false;
    }

    struct Finger {
        bool down = false;
        Vec2 at;
    };

    const std::string opened_;
    const std::uint64_t seed_;
    const SoakOptions& options_;
    SoakFigures& figures_;
    Rng rng_;
    testing::GameRig game_;
    Finger fingers_[kFingers];
    std::size_t fed_ = 0;
    std::size_t historyAtStart_ = 0;  // the scene history's length after start-up
    std::size_t historySeen_ = 0;     // its length when the scenes were last counted
    std::map<std::string, std::size_t> timesCurrent_;  // by scene, since start-up
    std::deque<std::string> tail_;
    std::optional<std::pair<double, std::size_t>> transitionSeen_;  // since when, which change
};

}  // namespace

std::string SoakFigures::report() const {
    std::ostringstream out;
    out << "events fed:      " << events << "\n"
        << "visits:          " << visits << " (" << bursts << " bursts checked)\n"
        << "scenes visited:  " << scenesVisited.size() << " (";
    const char* sep = "";
    for (const auto& s : scenesVisited) {
        out << sep << s;
        sep = " ";
    }
    out << ")\n"
        << "scene changes:   " << sceneChanges << "\n"
        << "play-throughs:   " << playThroughs << " from random states";
    if (!withoutPlayThrough.empty()) {
        out << "; none scripted for:";
        for (const auto& s : withoutPlayThrough) out << ' ' << s;
    }
    out << "\n";
    for (const auto& [scene, d] : depth) {
        if (d.total == 0 && !d.endPage) continue;
        out << "  depth " << scene << ": " << d.steps.size() << "/" << d.total << " steps"
            << (d.endPage ? ", end page" : "") << "\n";
    }
    out << "failures:        " << failures.size() << "\n";
    if (stoppedByClock) out << "(cut short by the wall-clock limit)\n";
    if (residentStartKiB > 0 && residentWarmKiB > 0) {
        const double growth = 100.0 * (static_cast<double>(residentEndKiB) - residentWarmKiB) /
                              static_cast<double>(residentWarmKiB);
        char line[160];
        std::snprintf(line, sizeof line,
                      "resident memory: %zu KiB after start-up, %zu KiB warmed up (a tenth of "
                      "the events), %zu KiB at the end (%+.1f%%)\n",
                      residentStartKiB, residentWarmKiB, residentEndKiB, growth);
        out << line;
    }
    // The same fault is usually met many times: each kind once, with its first seed.
    std::map<std::string, std::size_t> seen;
    for (const Failure& f : failures) {
        if (seen[f.what]++ != 0) continue;
        out << "  - " << f.what << "\n    in \"" << f.current << "\", visit of \""
            << (f.opened.empty() ? "(start-up)" : f.opened) << "\" seed " << f.visitSeed
            << " after " << f.event << " events; last events:\n"
            << f.tail;
    }
    for (const auto& [what, n] : seen) {
        if (n > 1) out << "  (" << n << "x) " << what << "\n";
    }
    return out.str();
}

std::vector<std::string> RegisteredScenes() {
    testing::GameRig g;
    g.start();
    return g.rig.engine().scenes().registeredNames();
}

std::uint64_t VisitSeed(std::uint64_t seed, std::size_t run, std::size_t visit) {
    // splitmix64 of the three: neighbouring seeds give unrelated visits.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + run * 0xBF58476D1CE4E5B9ull +
                      visit * 0x94D049BB133111EBull + 0x2545F4914F6CDD1Dull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void RunVisit(const std::string& scene, std::uint64_t visitSeed, std::size_t events,
              const SoakOptions& options, SoakFigures& figures) {
    Visit(scene, visitSeed, options, figures).run(events);
}

std::size_t ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

SoakFigures RunSoak(const SoakOptions& options) {
    SoakFigures figures;
    if (options.singleGame) {
        Visit({}, VisitSeed(options.seed, 0, 0), options, figures)
            .walk(options.events, options.wallSeconds);
        return figures;
    }
    std::vector<std::string> runs = options.scenes.empty() ? RegisteredScenes() : options.scenes;
    if (options.fromStartUp) runs.push_back({});
    if (runs.empty()) return figures;
    const auto started = std::chrono::steady_clock::now();
    const std::size_t perRun = options.events / runs.size();
    const std::size_t perVisit = std::max<std::size_t>(1, options.eventsPerVisit);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // The remainder goes to the last run, so the total is what was asked.
        std::size_t left = perRun + (r + 1 == runs.size() ? options.events % runs.size() : 0);
        // Each run may use the time up to its share's end, so no scene goes without.
        const double until = options.wallSeconds * static_cast<double>(r + 1) / runs.size();
        for (std::size_t v = 0; left > 0; ++v) {
            // Every run gets its first visit, however short the time.
            if (v > 0 && options.wallSeconds > 0 && SecondsSince(started) > until) {
                figures.stoppedByClock = true;
                break;
            }
            const std::size_t n = std::min(left, perVisit);
            const std::size_t before = figures.events;
            RunVisit(runs[r], VisitSeed(options.seed, r, v), n, options, figures);
            // A visit cut short by a failure or its time bound still spends its share.
            left -= std::min(left, std::max(n, figures.events - before));
        }
    }
    return figures;
}

}  // namespace medplay::soak
