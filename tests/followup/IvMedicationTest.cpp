// The IV medication steps at their edges: tools before their targets, the medicine rub's
// touches, the wait before the lift, each step's time, a cotton copy taken too early, the hint
// on the parked medicine, and leaving the scene at any moment.
#include <gtest/gtest.h>

#include "followup/IvMedicationScene.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

class IvMedication : public ::testing::TestWithParam<const char*> {
  protected:
    IvMedication() {
        w.shell().selectedChar = 3;
        w.rig().gotoScene(GetParam());
        p = dynamic_cast<IvMedicationScene*>(w.FollowOn());
    }

    // Needle, bag and adapter placed: the medicine's turn.
    void ToTheMedicine() {
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(player.Drop("needle"));
        ASSERT_TRUE(player.Drop(p->variant().bagTool));
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 2000));
        ASSERT_TRUE(player.Drop("adapter"));
        ASSERT_EQ(p->CurrentStepName(), "medicine");
    }

    ProcedureWorld w;
    ProcedurePlayer& player = w.player;
    IvMedicationScene* p = nullptr;
};

TEST_P(IvMedication, ATrayToolWithoutItsTargetGoesBackToTheTray) {
    ASSERT_NE(p, nullptr);
    for (const char* name : {"adapter", "medicine"}) {
        const Obj tool = player.Tool(name);
        const ToolFields& f = tool->fields<ToolFields>();
        EXPECT_FALSE(f.targetArea) << name;
        player.Press(tool);
        player.Move({0.45 * 768, 0.6 * 1136});
        EXPECT_FALSE(p->HintArrow()) << name;
        player.Lift();
        EXPECT_DOUBLE_EQ(tool->x, f.originalX) << name;
        EXPECT_DOUBLE_EQ(tool->y, f.originalY) << name;
    }
    EXPECT_EQ(p->stepIndex(), 1);
}

TEST_P(IvMedication, TheRubCountsOnlyMovesOfATouchBegunOnTheMedicine) {
    ASSERT_NO_FATAL_FAILURE(ToTheMedicine());
    const Obj medicine = player.Tool("medicine");
    // The finger that parked it moves on over it.
    ASSERT_TRUE(player.DragToTarget("medicine"));
    for (int i = 0; i < 12; ++i) player.Move(ProcedurePlayer::Centre(medicine));
    player.Lift();
    EXPECT_EQ(p->rub.rubCount, 0);
    player.Press({700, 700});
    for (int i = 0; i < 12; ++i) player.Move(ProcedurePlayer::Centre(medicine));
    player.Lift();
    EXPECT_EQ(p->rub.rubCount, 0) << "begun elsewhere";
    // Six moves, a new touch, and the fourth move of it makes the tenth.
    player.RubOn(medicine, 6);
    EXPECT_EQ(p->rub.rubCount, 6);
    player.RubOn(medicine, 3);
    EXPECT_TRUE(medicine->isVisible);
    EXPECT_FALSE(w.rig().find("medNeedle"));
    player.RubOn(medicine, 1);
    EXPECT_FALSE(medicine->isVisible);
    EXPECT_TRUE(w.rig().find("medNeedle"));
    EXPECT_EQ(p->rub.rubCount, 0);
}

TEST_P(IvMedication, TouchesOnTheSetDuringTheWaitAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(ToTheMedicine());
    ASSERT_TRUE(player.Drop("medicine"));
    player.RubOn(player.Tool("medicine"), CountedRub::kGoal);
    w.Run(600 - 100);
    player.RubOn(p->IVSet, CountedRub::kGoal);
    EXPECT_EQ(p->rub.rubCount, 0);
    EXPECT_FALSE(p->rub.running());
    w.Run(100);
    ASSERT_TRUE(p->rub.running());
    EXPECT_EQ(p->rub.object(), p->IVSet);
    // Ten moves in any direction, downwards too, over several touches.
    const Vec2 c = ProcedurePlayer::Centre(p->IVSet);
    player.Press(c);
    for (int i = 1; i <= 7; ++i) player.Move({c.x, c.y + i * 3});
    player.Lift();
    EXPECT_EQ(p->rub.rubCount, 7);
    player.RubOn(p->IVSet, 3);
    EXPECT_EQ(p->rub.rubCount, 0);
    EXPECT_FALSE(p->rub.running());
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 5; }, 1000));
}

// From each drop, or the gesture's last move, to the end of its step: the needle and the
// adapter at once, the bag 1000 ms, the medicine's rub 600 ms before the set can be swiped and
// the set's lift 600 ms, the cotton ball 400 ms.
TEST_P(IvMedication, EachStepEndsAtItsTimeAfterItsDrop) {
    ASSERT_NE(p, nullptr);
    auto done = [&] { return p->phaseIndex() > 1 ? 5 : p->stepIndex() - 1; };
    auto endsAfter = [&](int step, double ms) {
        if (ms > 0) {
            w.rig().advance(ms - 1);
            EXPECT_EQ(done(), step - 1) << "step " << step << " ends no sooner";
            w.rig().advance(1);
        }
        EXPECT_EQ(done(), step) << "step " << step << " ends at " << ms << " ms";
    };
    ASSERT_TRUE(player.Drop("needle"));
    endsAfter(1, 0);
    ASSERT_TRUE(player.Drop(p->variant().bagTool));
    endsAfter(2, 1000);
    ASSERT_TRUE(player.Drop("adapter"));
    endsAfter(3, 0);
    ASSERT_TRUE(player.Drop("medicine"));
    player.RubOn(player.Tool("medicine"), 10);
    w.rig().advance(600);
    player.RubOn(p->IVSet, 10);
    endsAfter(4, 600);
    ASSERT_TRUE(player.Drop("cottonball"));
    endsAfter(5, 400);
}

TEST_P(IvMedication, ACottonCopyBeforeTheLiftHasNoTargetAndVanishes) {
    ASSERT_NO_FATAL_FAILURE(ToTheMedicine());
    ASSERT_TRUE(player.Drop("medicine"));
    const Obj ball = player.Tool("cottonball");
    player.Press(ball);
    player.Move({0.45 * 768, 0.6 * 1136});
    const auto copies = w.rig().findAll("cottonball");
    ASSERT_EQ(copies.size(), 2u);
    const Obj copy = copies.front() == ball ? copies.back() : copies.front();
    EXPECT_FALSE(ProcedurePlayer::TargetOf(copy));
    player.Lift();
    EXPECT_FALSE(copy->exists());
    EXPECT_TRUE(ball->isVisible);
    // Its release resumed the hint: it marks the parked medicine.
    w.Run(50);
    const int shown = ShownHint(*p);
    ASSERT_NE(shown, 0);
    ExpectAt(p->HintSparkle()[static_cast<std::size_t>(shown - 1)], {0.282 * 768, 0.21 * 1136});
    // Once the medicine has gone into the set the loop ends at once.
    player.RubOn(player.Tool("medicine"), CountedRub::kGoal);
    player.Tap(ball);
    w.Run(200);
    EXPECT_EQ(ShownHint(*p), 0);
}

TEST_P(IvMedication, LeavingMidTweenLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(ToTheMedicine());
    ASSERT_TRUE(player.Drop("medicine"));
    player.RubOn(player.Tool("medicine"), CountedRub::kGoal);
    w.Run(600);
    player.RubOn(p->IVSet, CountedRub::kGoal);
    w.Run(300);  // the set lifts; the cotton copy is held
    player.Press(player.Tool("cottonball"));
    w.rig().gotoScene("mainmenu");
    w.rig().settle();
    w.rig().advance(5000);
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
    EXPECT_EQ(w.rig().current(), "mainmenu");
}

INSTANTIATE_TEST_SUITE_P(SalineAndBlood, IvMedication,
                         ::testing::Values("iv_drip_procedure", "iv_donation_procedure_vaccine"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace medplay::testing
