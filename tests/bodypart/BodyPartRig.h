// The whole game on the headless rig with a scripted player for the body-part scenes: it drops
// each step's tool on its target, sews along the stitch points and drains the knee's sacs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bodypart/BodyPartScene.h"
#include "tests/procedures/ProcedurePlayer.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

constexpr double kFrame = 1000.0 / 60;
constexpr double W = 768, H = 1136;

class BodyPartRig {
  public:
    explicit BodyPartRig(engine::RigOptions o = {}) : g(std::move(o)), player(g.rig) {
        g.game.setFailAdLoads(true);
        g.start();
        g.rig.settle();
    }

    // Opens the scene by its name for the patient (unset when nullopt).
    BodyPartScene* Open(const std::string& scene, std::optional<int> patient = 1) {
        g.shell().selectedChar = patient;
        g.rig.clearEvents();
        g.rig.gotoScene(scene);
        g.rig.settle();
        s = dynamic_cast<BodyPartScene*>(g.rig.currentScene());
        return s;
    }

    engine::TestRig& rig() { return g.rig; }
    engine::Obj Tool(const std::string& name) const { return player.Tool(name); }
    static engine::Obj TargetOf(const engine::Obj& o) { return ProcedurePlayer::TargetOf(o); }
    static engine::Vec2 Centre(const engine::Obj& o) { return ProcedurePlayer::Centre(o); }

    // The current step's tool shows, listens and has a target (or is the knee's syringe).
    bool Ready() const {
        const engine::Obj tool = Tool(s->CurrentStepName());
        return tool && tool->isShownInTree() && tool->hasTouchListener() &&
               (TargetOf(tool) || tool->name == "puss");
    }
    bool WaitReady(double ms = 5000) {
        return rig().advanceUntil([&] { return Ready(); }, ms);
    }

    // Picks the needle up and carries it over every stitch point in turn, waiting out the
    // scene's gap before each; the finger stays down until `upTo` points are reached (all ten
    // by default).
    void Sew(int upTo = 10) {
        const engine::Obj sew = Tool("sew");
        player.Press(sew);
        const int start = s->stitching().point();
        while (s->stitching().point() - start < upTo && s->stitching().point() <= 10) {
            rig().advanceUntil([&] { return TargetOf(sew) != nullptr; }, 1000);
            const engine::Obj point = TargetOf(sew);
            if (!point || !point->exists()) break;
            player.Move(Centre(point));
        }
        player.Lift();
    }
    // Drags the knee's syringe onto the sac and lets go.
    void DrainSac(const engine::Obj& sac) {
        player.Press(Tool("puss"));
        player.Move(Centre(sac));
        player.Lift();
    }

    // Plays the current step to its end. False on a time-out.
    bool PlayStep() {
        if (!WaitReady()) {
            ADD_FAILURE() << "\"" << s->CurrentStepName() << "\" never becomes droppable";
            return false;
        }
        const std::string name = s->CurrentStepName();
        const int phase = s->phaseIndex(), step = s->stepIndex();
        auto done = [&] { return s->phaseIndex() != phase || s->stepIndex() != step; };
        if (name == "sew") {
            Sew();
        } else if (name == "puss" && !TargetOf(Tool("puss"))) {
            for (int i = 0; i < 3 && !done(); ++i) {
                engine::Obj sac;
                auto shown = [&] {
                    const auto all = rig().findAll("pusSac");
                    auto it = std::find_if(all.begin(), all.end(),
                                           [](const engine::Obj& o) { return o->isShownInTree(); });
                    sac = it != all.end() ? *it : nullptr;
                    return sac != nullptr;
                };
                if (!rig().advanceUntil(shown, 3000) && !shown()) break;
                if (!WaitReady()) break;
                DrainSac(sac);
                rig().advanceUntil(done, 2000);
            }
        } else {
            player.Drop(name);
        }
        return rig().advanceUntil(done, 6000);
    }
    // Plays every step before (phase, step), and waits until that step's tool is ready.
    void PlayTo(int phase, int step) {
        while (s->phaseIndex() < phase || (s->phaseIndex() == phase && s->stepIndex() < step)) {
            ASSERT_TRUE(PlayStep()) << s->CurrentStepName();
        }
        ASSERT_TRUE(WaitReady()) << s->CurrentStepName();
    }
    // A held effect channel is stopped by the action.
    bool Silences(const std::function<void()>& action) {
        constexpr int kChannel = 20;
        g.rig.mixer().holdChannel(kChannel);
        action();
        return !g.rig.mixer().isPlaying(kChannel);
    }

    GameRig g;
    ProcedurePlayer player;
    BodyPartScene* s = nullptr;
};

// One scene of the frame on a fresh rig.
class BodyPartSceneTest : public ::testing::Test {
  protected:
    void Open(const std::string& scene, std::optional<int> patient) {
        s = r.Open(scene, patient);
        ASSERT_NE(s, nullptr);
    }
    BodyPartRig r;
    BodyPartScene* s = nullptr;
};

}  // namespace medplay::testing
