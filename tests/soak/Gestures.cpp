// The soak's gestures: what there is to touch, where a press lands and a drag ends, and how
// the events of each gesture are fed.
#include "tests/soak/Gestures.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/Alerts.h"
#include "line/PhasedProcedureScene.h"
#include "procedures/ProcedureScene.h"

namespace medplay::soak {

namespace {

using engine::Bounds;
using engine::Obj;
using engine::Phase;
using engine::Vec2;

std::string Fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

class Hands::Fingers {
  public:
    Fingers(engine::TestRig& rig, Rng& rng, std::function<void(const std::string&)> note)
        : rig_(rig), rng_(rng), note_(std::move(note)) {}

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
        note_(line);
        // Half the time at once (scripted input), else at the next frame as a device delivers.
        if (rng_.chance(0.5)) engine().processInput();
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

    void gesture() {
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
            note_(Fmt("t=%.0f suspend", engine().now(), 0));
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

    // Every finger up, the queue dispatched, one frame run.
    void quiesce() {
        for (int id = 0; id < kFingers; ++id) {
            if (fingers_[id].down)
                end(id, rng_.chance(0.5) ? fingers_[id].at : anywhere(), "lifted");
        }
        engine().processInput();
        engine().advanceFrame();
    }

    std::size_t fed_ = 0;

  private:
    engine::Engine& engine() { return rig_.engine(); }
    engine::TestRig& rig() { return rig_; }

    struct Finger {
        bool down = false;
        Vec2 at;
    };

    engine::TestRig& rig_;
    Rng& rng_;
    std::function<void(const std::string&)> note_;
    Finger fingers_[kFingers];
};

Hands::Hands(engine::TestRig& rig, Rng& rng, std::function<void(const std::string&)> note)
    : fingers_(std::make_unique<Fingers>(rig, rng, std::move(note))) {}

Hands::~Hands() = default;

void Hands::gesture() {
    fingers_->gesture();
}

void Hands::quiesce() {
    fingers_->quiesce();
}

std::size_t Hands::fed() const {
    return fingers_->fed_;
}

}  // namespace medplay::soak
