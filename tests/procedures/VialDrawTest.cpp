// The vial-draw steps at their edges: the wipe over several copies, the counted pushes, the
// vial of a later draw, the tools after the last draw, the hint on a placed tool, the release,
// and leaving the scene at any moment.
#include <gtest/gtest.h>

#include "procedures/VialDrawScene.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

constexpr double W = 768, H = 1136;

class VialDraw : public ::testing::Test {
  protected:
    ProcedureWorld w;
    ProcedurePlayer& player = w.player;
    VialDrawScene* p = dynamic_cast<VialDrawScene*>(w.Reach(false, 2, 2));

    void Pump() {
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(player.Drop("band"));
        player.Tap(w.rig().find("handArea"));
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 2000));
    }
    void Wipe() {
        ASSERT_NO_FATAL_FAILURE(Pump());
        player.Rub("alcohol", SwabWipe::kGoal);
        player.Lift();
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
    }
    // The needle in, ready for its push.
    void Insert() {
        ASSERT_TRUE(player.Drop("needle"));
        ASSERT_TRUE(w.Until([&] { return p->rub.running(); }, 2000));
    }
    // One whole draw, from the needle's drop to the vial's CompleteStep.
    void Draw() {
        const int step = p->stepIndex();
        ASSERT_NO_FATAL_FAILURE(Insert());
        player.RubOn(p->insertedNeedle, CountedRub::kGoal);
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == step + 1; }, 3000));
        ASSERT_TRUE(player.Drop("vial"));
        player.RubOn(p->swungNeedle, CountedRub::kGoal);
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == step + 2; }, 3000));
    }
};

TEST_F(VialDraw, ATouchCancelledOverTheHandPumpsAsALiftedOneDoes) {
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player.Drop("band"));
    const Vec2 hand = ProcedurePlayer::Centre(w.rig().find("handArea"));
    w.rig().press(hand.x, hand.y);
    w.rig().cancel(hand.x, hand.y);
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 2000));
    EXPECT_TRUE(p->patientFrames().back()->isVisible);
}

TEST_F(VialDraw, TheWipeCountsOverCopiesAndOnlyOnTheTarget) {
    ASSERT_NO_FATAL_FAILURE(Pump());
    player.Rub("alcohol", 100);
    player.Lift();
    EXPECT_EQ(p->wipe.scrubCount, 100);
    player.Press(player.Tool("alcohol"));
    for (int i = 0; i < 30; ++i) player.Move({700, 800.0 + i});
    player.Lift();
    EXPECT_EQ(p->wipe.scrubCount, 100) << "off the target";
    player.Rub("alcohol", 25);
    EXPECT_EQ(p->wipe.scrubCount, 0);
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
    EXPECT_TRUE(ProcedurePlayer::TargetOf(player.Tool("needle")));
}

TEST_F(VialDraw, ThePushCountsMovesOfATouchBegunOnTheNeedleOverSeveralStrokes) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    // The finger that dropped the needle stays down through the fade-in: it counts nothing.
    ASSERT_TRUE(player.DragToTarget("needle"));
    ASSERT_TRUE(w.Until([&] { return p->rub.running(); }, 2000));
    const Obj in = p->insertedNeedle;
    for (int i = 0; i < 5; ++i) player.Move(ProcedurePlayer::Centre(in));
    player.Lift();
    EXPECT_EQ(p->rub.rubCount, 0);
    // Begun elsewhere and slid over it: nothing.
    player.Press({100, 700});
    for (int i = 0; i < 5; ++i) player.Move(ProcedurePlayer::Centre(in));
    player.Lift();
    EXPECT_EQ(p->rub.rubCount, 0);
    player.RubOn(in, 5);
    EXPECT_EQ(p->rub.rubCount, 5);
    player.Tap(in);
    EXPECT_EQ(p->rub.rubCount, 5) << "a tap adds nothing";
    EXPECT_TRUE(p->rub.arrow.shown());
    player.RubOn(in, 5);
    EXPECT_EQ(p->rub.rubCount, 0);
    EXPECT_FALSE(in->exists());
    EXPECT_TRUE(p->swungNeedle);
    EXPECT_FALSE(p->rub.arrow.shown());
    const auto tags = w.rig().liveTweenTags();
    EXPECT_EQ(std::find(tags.begin(), tags.end(), "point"), tags.end());
}

TEST_F(VialDraw, ALaterDrawsVialPointsAtTheOldTargetAndCannotBePlacedThere) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_EQ(p->CurrentStepName(), "needle");
    const Obj vial = player.Tool("vial");
    const Obj old = ProcedurePlayer::TargetOf(vial);
    ASSERT_TRUE(old && old->exists());
    player.DragOnto(vial, old);
    ASSERT_TRUE(p->HintArrow());
    const Vec2 at = ContentPosition(*old);
    ExpectAt(p->HintArrow(), {at.x - 50, at.y + 25});
    player.Lift();
    EXPECT_EQ(p->stepIndex(), 5);
    const ToolFields& f = vial->fields<ToolFields>();
    EXPECT_DOUBLE_EQ(vial->x, f.originalX);
    EXPECT_DOUBLE_EQ(vial->y, f.originalY);
    EXPECT_FALSE(p->rub.running());
    // The next swing makes a new target at the same place.
    ASSERT_NO_FATAL_FAILURE(Insert());
    player.RubOn(p->insertedNeedle, CountedRub::kGoal);
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 6; }, 3000));
    const Obj renewed = ProcedurePlayer::TargetOf(vial);
    EXPECT_NE(renewed, old);
    EXPECT_FALSE(old->exists());
    ExpectAt(renewed, at);
}

TEST_F(VialDraw, AfterTheThirdVialTheNeedleAndVialLieInTheTrayEnabledAndInert) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_EQ(p->CurrentStepName(), "cottonball");
    for (const char* name : {"needle", "vial"}) {
        const Obj tool = player.Tool(name);
        const ToolFields& f = tool->fields<ToolFields>();
        EXPECT_TRUE(tool->isVisible) << name;
        EXPECT_FALSE(f.disabled) << name;
        ASSERT_TRUE(player.Drop(name)) << name;
        EXPECT_DOUBLE_EQ(tool->x, f.originalX) << name;
        EXPECT_DOUBLE_EQ(tool->y, f.originalY) << name;
        EXPECT_TRUE(tool->isVisible) << name;
    }
    w.Run(2000);
    EXPECT_EQ(p->stepIndex(), 9);
    EXPECT_FALSE(p->rub.running());
    EXPECT_FALSE(w.rig().find("needle1b"));
}

TEST_F(VialDraw, TheHintSkipsTheHiddenNeedleAndMarksTheParkedVial) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    ASSERT_NO_FATAL_FAILURE(Insert());
    // Another tool picked up and let go resumes the hint: the needle lies hidden, no sparkle.
    player.Tap(player.Tool("vial"));
    w.Run(200);
    EXPECT_EQ(ShownHint(*p), 0);
    player.RubOn(p->insertedNeedle, CountedRub::kGoal);
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 4; }, 3000));
    ASSERT_TRUE(player.Drop("vial"));
    w.Run(200);
    EXPECT_EQ(ShownHint(*p), 0) << "paused since the vial's pick-up";
    player.Tap(player.Tool("needle"));  // disabled: it passes the touch on
    player.Tap(player.Tool("cottonball"));
    w.Run(50);
    const int shown = ShownHint(*p);
    ASSERT_NE(shown, 0);
    ExpectAt(p->HintSparkle()[static_cast<std::size_t>(shown - 1)], {0.894 * W, 0.57 * H});
}

TEST_F(VialDraw, TheTourniquetGoesAtTheFirstMoveNotAtATap) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_TRUE(player.Drop("cottonball"));
    const Obj tourniquet = w.rig().find("tourniquet");
    const std::size_t chimes = w.Played("chime.mp3").size();
    player.Tap(tourniquet);
    w.Run(1000);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes);
    EXPECT_DOUBLE_EQ(tourniquet->alpha, 1);
    player.Press(tourniquet);
    player.Move({ProcedurePlayer::Centre(tourniquet).x + 3, ProcedurePlayer::Centre(tourniquet).y});
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes + 1) << "before the finger is up";
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 1000));
    const auto times = w.Played("chime.mp3");
    ASSERT_EQ(times.size(), chimes + 2);
    EXPECT_NEAR(times.back() - times[times.size() - 2], 800, 1e-6);
    EXPECT_TRUE(w.Requested("lab"));
}

// The release arrow is the only cue left after the cotton: a tray tool touched and let go
// takes it for as long as it is held, and gives it back where it stood.
TEST_F(VialDraw, TheReleaseArrowComesBackAfterATrayToolIsLetGo) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_TRUE(player.Drop("cottonball"));
    ASSERT_TRUE(p->HintArrow());
    const Vec2 at = ProcedurePlayer::Centre(p->HintArrow());
    for (const char* tool : {"needle", "alcohol"}) {
        SCOPED_TRACE(tool);
        player.Press(player.Tool(tool));
        player.Move({300, 900});
        player.Lift();
        ASSERT_TRUE(p->HintArrow());
        ExpectAt(p->HintArrow(), at, "release arrow");
    }
    const Obj tourniquet = w.rig().find("tourniquet");
    player.Swipe(tourniquet);
    EXPECT_EQ(p->HintArrow(), nullptr);
    player.Tap(player.Tool("needle"));
    EXPECT_EQ(p->HintArrow(), nullptr) << "the release is done: nothing more to point at";
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 1000));
}

// Leaving at any moment (only a test or --scene can) leaves nothing of the scene behind.
TEST_F(VialDraw, LeavingMidTweenLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(Wipe());
    ASSERT_NO_FATAL_FAILURE(Insert());
    player.RubOn(p->insertedNeedle, CountedRub::kGoal);
    w.Run(900);                            // the needle swings
    player.Press(player.Tool("alcohol"));  // a swab copy above the view, held
    player.Move({300, 300});
    Obj copy;
    for (const Obj& o : w.rig().findAll("alcohol"))
        if (o != player.Tool("alcohol")) copy = o;
    ASSERT_TRUE(copy);
    w.rig().gotoScene("mainmenu");
    w.rig().settle();
    w.rig().advance(5000);
    EXPECT_FALSE(copy->exists());
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
    EXPECT_EQ(w.rig().current(), "mainmenu");
}

}  // namespace
}  // namespace medplay::testing
