// A scripted player for the procedure scenes on a test rig: it drags tray tools onto their
// current targets, rubs swab copies, taps and swipes objects, with the finger where a
// person's would be.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/headless/TestRig.h"
#include "procedures/ProcedureScene.h"

namespace medplay::testing {

class ProcedurePlayer {
  public:
    explicit ProcedurePlayer(engine::TestRig& rig) : rig_(rig) {}

    // The current scene, or null when it is no procedure scene.
    ProcedureScene* scene() const { return dynamic_cast<ProcedureScene*>(rig_.currentScene()); }

    // The tray tool of that NAME that the hint would mark (the last in tray order).
    engine::Obj Tool(const std::string& name) const {
        ProcedureScene* s = scene();
        if (s == nullptr) return nullptr;
        for (auto it = s->tools().rbegin(); it != s->tools().rend(); ++it) {
            if ((*it)->name == name) return *it;
        }
        return nullptr;
    }
    static engine::Vec2 Centre(const engine::Obj& o) {
        if (!o) return {-1000, -1000};
        auto b = o->contentBounds();
        return b ? b->centre() : ContentPosition(*o);
    }
    static engine::Obj TargetOf(const engine::Obj& o) {
        const ToolFields* f = o ? o->findFields<ToolFields>() : nullptr;
        return f != nullptr ? f->targetArea : nullptr;
    }

    // The finger goes down on the point / the object's centre, moves, and comes up.
    void Press(engine::Vec2 p) {
        finger = p;
        rig_.press(p.x, p.y);
    }
    void Press(const engine::Obj& o) { Press(Centre(o)); }
    void Move(engine::Vec2 p) {
        finger = p;
        rig_.move(p.x, p.y);
    }
    void Lift() { rig_.release(finger.x, finger.y); }

    // Presses the tray tool and moves onto its current target (halfway first, then on its
    // centre); the finger stays down. False when the tool has no target.
    bool DragToTarget(const std::string& name) {
        const engine::Obj tool = Tool(name);
        const engine::Obj target = TargetOf(tool);
        EXPECT_TRUE(tool) << "no tool \"" << name << "\"";
        if (!tool || !target) return false;
        DragOnto(tool, target);
        return true;
    }
    // DragToTarget, then the finger comes up.
    bool Drop(const std::string& name) {
        const bool ok = DragToTarget(name);
        if (ok) Lift();
        return ok;
    }
    // Presses the object and moves onto the target (halfway first); the finger stays down.
    void DragOnto(const engine::Obj& obj, const engine::Obj& target) {
        const engine::Vec2 from = Centre(obj), to = Centre(target);
        Press(from);
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Move(to);
    }
    // Pulls a copy from the tray tool and makes `moves` moves over the tool's target, the
    // first one onto it; the finger stays down.
    void Rub(const std::string& name, int moves) {
        const engine::Obj tool = Tool(name);
        const engine::Obj target = TargetOf(tool);
        ASSERT_TRUE(tool && target) << "no target for \"" << name << "\"";
        Press(tool);
        const engine::Vec2 c = Centre(target);
        for (int i = 0; i < moves; ++i) Move({c.x + (i % 2 == 0 ? 0 : 6), c.y + (i % 4) * 3});
    }
    // Press on the object's centre, `moves` small moves about it, lift: a counted rub.
    void RubOn(const engine::Obj& o, int moves) {
        const engine::Vec2 c = Centre(o);
        Press(c);
        for (int i = 0; i < moves; ++i) Move({c.x + (i % 2 == 0 ? 4 : -4), c.y + (i % 3) * 2});
        Lift();
    }
    // Press and lift on the object's centre, without a move.
    void Tap(const engine::Obj& o) {
        Press(o);
        Lift();
    }
    // Press on the object's centre, one move by (dx, dy), lift.
    void Swipe(const engine::Obj& o, double dx = 0, double dy = -20) {
        const engine::Vec2 c = Centre(o);
        Press(c);
        Move({c.x + dx, c.y + dy});
        Lift();
    }

    engine::Vec2 finger;

  private:
    engine::TestRig& rig_;
};

// The hint sparkle's picture that shows (1-based), 0 for none.
inline int ShownHint(const ProcedureScene& p) {
    for (std::size_t i = 0; i < p.HintSparkle().size(); ++i) {
        if (p.HintSparkle()[i]->isVisible) return static_cast<int>(i) + 1;
    }
    return 0;
}

// The object's reference point lies at the content point.
inline void ExpectAt(const engine::Obj& o, engine::Vec2 at, const char* what = "") {
    ASSERT_TRUE(o) << what;
    const engine::Vec2 p = ContentPosition(*o);
    EXPECT_NEAR(p.x, at.x, 1e-6) << what;
    EXPECT_NEAR(p.y, at.y, 1e-6) << what;
}

}  // namespace medplay::testing
