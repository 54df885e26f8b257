// The touches that open a chest: the rub, the downward cut and the spreading of the arms,
// shared by the scripted players of the tests and of the soak.
#pragma once

#include <algorithm>

#include "engine/headless/TestRig.h"
#include "surgery/ChestOpening.h"

namespace medplay::testing {

// Performs the gesture the chest opening waits for with fresh touches, lifting the finger
// after each; stops once it is done. False when none waits.
inline bool PerformChestGesture(engine::TestRig& rig, const ChestOpening& chest) {
    const ChestGesture kind = chest.waiting();
    const std::vector<engine::Obj> tools = chest.gestureTools();
    if (kind == ChestGesture::None || tools.empty()) return false;
    const double H = rig.engine().contentHeight();
    auto centre = [](const engine::Obj& o) {
        const auto b = o->contentBounds();
        return b ? b->centre() : engine::Vec2{-1000, -1000};
    };
    for (const engine::Obj& tool : tools) {
        if (!tool || !tool->exists()) continue;
        auto waiting = [&] {
            const auto now = chest.gestureTools();
            return chest.waiting() == kind && std::find(now.begin(), now.end(), tool) != now.end();
        };
        engine::Vec2 at = centre(tool);
        rig.press(at.x, at.y);
        for (int i = 0; i < 120 && waiting(); ++i) {
            switch (kind) {
                case ChestGesture::Rub:
                    at.y = i % 2 == 0 ? 0.75 * H : 0.4 * H;
                    break;
                case ChestGesture::Cut:
                    at.y += 20;
                    break;
                case ChestGesture::Spread:
                    at.x += tool->name == "prong1" ? -20 : 20;
                    break;
                case ChestGesture::None:
                    break;
            }
            rig.move(at.x, at.y);
        }
        rig.release(at.x, at.y);
    }
    return true;
}

}  // namespace medplay::testing
