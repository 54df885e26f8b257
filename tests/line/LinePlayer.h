// A scripted player for the multi-phase scenes: it drops each step's tool on its target and
// then performs whatever gesture the scene waits for, by touches alone.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "line/PhasedProcedureScene.h"
#include "tests/procedures/ProcedurePlayer.h"
#include "tests/support/GestureHand.h"

namespace medplay::testing {

class LinePlayer {
  public:
    explicit LinePlayer(engine::TestRig& rig) : rig_(rig), hand(rig) {}

    PhasedProcedureScene* scene() const {
        return dynamic_cast<PhasedProcedureScene*>(rig_.currentScene());
    }

    // The gesture the scene waits for. False when none waits.
    bool PerformGesture() {
        PhasedProcedureScene* s = scene();
        return s != nullptr && testing::PerformGesture(rig_, s->gesture());
    }

    // Waits until the current step's tool can be dropped: across a phase change its page
    // shows, and its target comes, at full black; a phase may first ask for gestures of its
    // own, which are performed.
    bool ReadyToDrop() {
        PhasedProcedureScene* s = scene();
        if (s == nullptr) return false;
        const engine::Obj tool = hand.Tool(s->CurrentStepName());
        auto ready = [&] {
            return tool && tool->isShownInTree() && tool->hasTouchListener() &&
                   ProcedurePlayer::TargetOf(tool);
        };
        for (int i = 0; i < 10 && !ready(); ++i) {
            rig_.advanceUntil([&] { return ready() || s->gesture().active(); }, 10000);
            if (!ready()) PerformGesture();
        }
        return ready();
    }

    // Plays the current step to its end: the tool onto its target (the chlorhexidine rubbed
    // there), then each gesture as it comes. False on a time-out.
    bool PlayStep(int rubGoal = 60) {
        PhasedProcedureScene* s = scene();
        if (s == nullptr) return false;
        const std::string name = s->CurrentStepName();
        const int phase = s->phaseIndex(), step = s->stepIndex();
        auto done = [&] {
            return scene() != s || s->phaseIndex() != phase || s->stepIndex() != step;
        };
        ReadyToDrop();
        if (name == "chloro") {
            hand.Rub(name, rubGoal);
            hand.Lift();
        } else if (!hand.Drop(name)) {
            ADD_FAILURE() << "\"" << name << "\" has no target";
            return false;
        }
        for (int i = 0; i < 40 && !done(); ++i) {
            if (!rig_.advanceUntil([&] { return done() || s->gesture().active(); }, 10000)) {
                ADD_FAILURE() << "step \"" << name << "\" waits for nothing";
                return false;
            }
            if (!done()) PerformGesture();
        }
        return done();
    }

  private:
    engine::TestRig& rig_;

  public:
    ProcedurePlayer hand;
};

}  // namespace medplay::testing
