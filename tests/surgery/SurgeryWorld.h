// The game on the headless rig opened on a surgery scene by its name, with a scripted player
// that drops each step's tool on its target and taps what a step waits for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "surgery/angio.h"
#include "tests/procedures/ProcedurePlayer.h"
#include "tests/support/ChestHand.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

// An object's place in content coordinates.
inline engine::Vec2 At(const engine::Obj& o) {
    return ContentPosition(*o);
}

inline ::testing::AssertionResult Same(engine::Vec2 a, engine::Vec2 b) {
    if (std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

class SurgeryWorld {
  public:
    explicit SurgeryWorld(std::optional<int> patient = std::nullopt,
                          const std::string& scene = "angio") {
        g.start();
        g.rig.settle();
        g.shell().selectedChar = patient;
        g.rig.gotoScene(scene);
        g.rig.settle();
    }

    engine::TestRig& rig() { return g.rig; }
    Angio* angio() const { return dynamic_cast<Angio*>(g.rig.currentScene()); }
    SurgeryScene* scene() const { return dynamic_cast<SurgeryScene*>(g.rig.currentScene()); }
    engine::Obj Tool(const std::string& name) const { return hand.Tool(name); }

    // The current step's tool can be dropped: shown, listening, with its target.
    bool ReadyToDrop() {
        SurgeryScene* s = scene();
        if (s == nullptr) return false;
        const std::string name = s->CurrentStepName();
        auto ready = [&] {
            const engine::Obj t = hand.Tool(name);
            return t && t->isShownInTree() && t->hasTouchListener() &&
                   !t->fields<ToolFields>().disabled && ProcedurePlayer::TargetOf(t) &&
                   !s->fadeRect();
        };
        return g.rig.advanceUntil(ready, 10000);
    }
    // One move of the play: a waiting gesture or tap, else the current tool dropped.
    bool PlayOne() {
        SurgeryScene* s = scene();
        if (s == nullptr || s->gameplayPage() == 3) return false;
        if (s->chest() && PerformChestGesture(g.rig, *s->chest())) return true;
        if (const engine::Obj tap = s->PendingTap()) {
            hand.Tap(tap);
            return true;
        }
        const std::string step = s->CurrentStepName();
        if (!ReadyToDrop()) return false;
        // A step that ended while its tool was awaited is not dropped on again.
        if (s->CurrentStepName() != step) return true;
        return hand.Drop(step);
    }
    // Plays until `step` is current and droppable (or until the end page when empty).
    bool PlayUntil(const std::string& step) {
        for (int i = 0; i < 80; ++i) {
            SurgeryScene* s = scene();
            if (s == nullptr) return false;
            if (step.empty() ? s->gameplayPage() == 3 && !s->fadeRect()
                             : s->CurrentStepName() == step && ReadyToDrop() && !s->PendingTap() &&
                                   !(s->chest() && s->chest()->waiting() != ChestGesture::None))
                return true;
            if (!PlayOne()) {
                g.rig.advance(500);
                continue;
            }
            g.rig.advance(50);
        }
        ADD_FAILURE() << "never reached \"" << step << "\"";
        return false;
    }
    // How often the sound file was played since the mixer was last cleared.
    int Played(const std::string& file) const {
        const auto files = g.rig.playedSounds();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }

    GameRig g;
    ProcedurePlayer hand{g.rig};
};

}  // namespace medplay::testing
