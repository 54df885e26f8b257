// The touches that perform the gesture a scene's sub-step waits for, shared by the scripted
// players of the tests and of the soak.
#pragma once

#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "procedures/GestureSubStep.h"

namespace medplay::testing {

// Presses the sub-step's object and moves as its kind asks, then lifts the finger; stops
// moving once the sub-step is done. False when no sub-step waits.
inline bool PerformGesture(engine::TestRig& rig, const GestureSubStep& g) {
    if (!g.active() || !g.object() || !g.object()->exists()) return false;
    const engine::Obj o = g.object();
    const std::uint64_t setUp = g.setUpCount();
    const GestureSetUp& gesture = g.setUp();
    auto centre = [](const engine::Obj& x) {
        const auto b = x ? x->contentBounds() : std::nullopt;
        return b ? b->centre() : engine::Vec2{-1000, -1000};
    };
    auto waiting = [&] { return g.active() && g.setUpCount() == setUp; };
    const engine::Vec2 c = centre(o);
    engine::Vec2 at = c;
    rig.press(c.x, c.y);
    auto move = [&](engine::Vec2 p) {
        at = p;
        rig.move(p.x, p.y);
    };
    switch (gesture.kind) {
        case GestureKind::Swipe:
            move({c.x, c.y - 20});
            break;
        case GestureKind::Carry:
        case GestureKind::RubOnTarget:
        case GestureKind::CarryAndRub: {
            const ToolFields* f = o->findFields<ToolFields>();
            const engine::Vec2 t = centre(f != nullptr ? f->targetArea : nullptr);
            move({(c.x + t.x) / 2, (c.y + t.y) / 2});
            for (int i = 0; i <= 2 * gesture.goal && waiting(); ++i) {
                move({t.x + (i % 2 == 0 ? 0 : 6), t.y + (i % 4) * 3});
            }
            break;
        }
        case GestureKind::StagedRub:
            for (int i = 0; i < 2 * gesture.goal * gesture.movesPerStage && waiting(); ++i) {
                move({c.x + (i % 2 == 0 ? 8 : -8), c.y});
            }
            break;
        case GestureKind::Push:
            // Straight up from wherever it stands, until it reaches its limit.
            for (int i = 1; i < 400 && waiting(); ++i) move({c.x, c.y - 10.0 * i});
            break;
    }
    rig.release(at.x, at.y);
    return true;
}

}  // namespace medplay::testing
