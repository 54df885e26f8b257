// The whole game on the headless rig with the lab and feeding scenes registered, and the
// small helpers their tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "followup/eat.h"
#include "followup/followup.h"
#include "followup/lab.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

class FollowupRig {
  public:
    // Failing ad loads keep the interstitial overlay off the screen, so touches reach the
    // scenes; the road test plays with the ads on.
    explicit FollowupRig(bool adsFail = true) {
        g.game.setFailAdLoads(adsFail);
        if (!g.rig.engine().scenes().isRegistered("lab")) RegisterFollowupScenes(g.shell());
        g.start();
    }

    engine::TestRig& rig() { return g.rig; }
    Shell& shell() { return g.shell(); }

    template <class T>
    T& Enter(const std::string& scene) {
        rig().gotoScene(scene);
        auto* s = dynamic_cast<T*>(rig().currentScene());
        EXPECT_NE(s, nullptr) << scene;
        rig().mixer().clear();
        return *s;
    }
    int Count(const std::string& sound) const {
        const auto played = g.rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    void Press(engine::Vec2 p) { rig().press(p.x, p.y); }
    void Move(engine::Vec2 p) { rig().move(p.x, p.y); }
    void Release(engine::Vec2 p) { rig().release(p.x, p.y); }

    GameRig g;
};

inline engine::Vec2 Centre(const engine::Obj& o) {
    const auto b = o->contentBounds();
    if (!b) return {0, 0};
    return {(b->xMin + b->xMax) / 2, (b->yMin + b->yMax) / 2};
}

inline engine::Obj ToolNamed(const ProcedureScene& s, const std::string& name) {
    for (const engine::Obj& t : s.tools()) {
        if (t->name == name) return t;
    }
    return nullptr;
}

}  // namespace medplay::testing
