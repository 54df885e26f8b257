// "pacemaker" on the virtual clock: the chest opening's gestures on the scene (the rub, the
// cuts, the spreader), the still heart, the monitor and the device, whole plays and leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "line/HeartEffects.h"
#include "surgery/pacemaker.h"
#include "tests/surgery/SurgeryWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

constexpr double W = 768, H = 1136;

class PacemakerSteps : public ::testing::Test {
  protected:
    SurgeryWorld w{1, "pacemaker"};
    Pacemaker& s = *dynamic_cast<Pacemaker*>(w.scene());
    ChestOpening& chest = *s.chest();

    // The file's last play still sounds.
    bool Sounding(const std::string& file) {
        const auto plays = w.rig().mixer().plays();
        for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
            if (it->path.ends_with("/" + file)) return w.rig().mixer().isPlaying(it->channel);
        }
        return false;
    }
    double Y(const Obj& o) { return ContentPosition(*o).y; }
    double X(const Obj& o) { return ContentPosition(*o).x; }
    // The current step's tool dropped, then its gesture waits.
    Obj DropCurrent(const std::string& step) {
        EXPECT_TRUE(w.PlayUntil(step));
        EXPECT_TRUE(w.hand.Drop(step));
        return w.Tool(step);
    }
};

TEST_F(PacemakerSteps, TheRubCountsTheJumpAndTheBandAndFinishes300MsAfter3000) {
    // The drop's own finger goes on moving: nothing counts before a fresh touch.
    ASSERT_TRUE(w.PlayUntil("betadine"));
    ASSERT_TRUE(w.hand.DragToTarget("betadine"));
    const Obj bottle = w.Tool("betadine");
    ASSERT_EQ(chest.waiting(), ChestGesture::Rub);
    EXPECT_EQ(bottle->xScale, 2.5);
    w.hand.Move({X(bottle), 0.7 * H});
    w.hand.Lift();
    EXPECT_EQ(chest.rubDistance(), 0);
    ASSERT_TRUE(chest.coat());
    EXPECT_EQ(chest.coat()->alpha, 0);

    // A touch-down: the bottle jumps to the finger and the jump counts.
    const double x = X(bottle);
    w.hand.Press({x, 0.5 * H + 100});
    EXPECT_DOUBLE_EQ(chest.rubDistance(), 100);
    EXPECT_DOUBLE_EQ(Y(bottle), 0.5 * H + 100);
    struct Move {
        double y;
        double expectY;     // where the bottle then is
        double expectDist;  // the sum then
    };
    const Move moves[] = {
        {0.85 * H, 0.5 * H + 100, 100},                // below the band: ignored
        {0.3 * H, 0.5 * H + 100, 100},                 // above it: ignored
        {0.79 * H, 0.79 * H, 100 + (0.29 * H - 100)},  // inside: follows, and counts
    };
    for (const Move& m : moves) {
        w.hand.Move({x, m.y});
        EXPECT_NEAR(Y(bottle), m.expectY, 1e-9) << m.y;
        EXPECT_NEAR(chest.rubDistance(), m.expectDist, 1e-9) << m.y;
        EXPECT_NEAR(chest.coat()->alpha, chest.rubDistance() / 3000, 1e-9) << m.y;
    }
    w.hand.Lift();
    // A touch-down on the part of the bottle below the band is taken too.
    const double before = chest.rubDistance();
    w.hand.Press({x, 0.79 * H + 100});
    EXPECT_NEAR(chest.rubDistance(), before + 100, 1e-9);
    EXPECT_NEAR(Y(bottle), 0.79 * H + 100, 1e-9);
    w.hand.Lift();

    // The rest over several touches; lifting keeps the sum.
    w.rig().mixer().clear();
    int touches = 0;
    for (; touches < 10 && chest.waiting() == ChestGesture::Rub; ++touches) {
        w.hand.Press(bottle);
        for (int i = 0; i < 3 && chest.waiting() == ChestGesture::Rub; ++i) {
            w.hand.Move({x, 0.4 * H});
            w.hand.Move({x, 0.6 * H});
        }
        w.hand.Lift();
    }
    EXPECT_GT(touches, 1);
    EXPECT_GE(chest.rubDistance(), 3000);
    EXPECT_EQ(chest.coat()->alpha, 1);
    EXPECT_EQ(chest.waiting(), ChestGesture::None);
    EXPECT_EQ(s.CurrentStepName(), "betadine");
    w.rig().advance(290);
    EXPECT_EQ(w.Played("chime.mp3"), 0);
    w.rig().advance(20);
    EXPECT_EQ(s.CurrentStepName(), "scalpel");
    EXPECT_EQ(w.Played("chime.mp3"), 1);
    const ToolFields& f = bottle->fields<ToolFields>();
    EXPECT_EQ(bottle->xScale, 1);
    EXPECT_EQ(bottle->alpha, 1);
    EXPECT_DOUBLE_EQ(bottle->x, f.originalX);
    EXPECT_EQ(chest.coat()->alpha, 1) << "the coat stays";
}

// Both cuts: only the downward parts move the tool, and it is done once below 960.
class PacemakerCuts : public PacemakerSteps, public ::testing::WithParamInterface<const char*> {};

TEST_P(PacemakerCuts, MoveOnlyDownAndFinishOnceBelow960) {
    const std::string name = GetParam();
    const Obj tool = DropCurrent(name);
    ASSERT_EQ(chest.waiting(), ChestGesture::Cut);
    EXPECT_TRUE(s.pointingArrow().shown());
    const bool saw = name == "bonecutter";
    if (saw) {
        const auto& calls = w.rig().mixer().calls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const engine::SoundCall& c) {
            return c.op == engine::SoundCall::Op::Play && c.path.ends_with("tool_saw.mp3") &&
                   c.loops == -1;
        })) << "the saw loops";
    }
    const double x = X(tool);
    double y = Y(tool);
    w.hand.Press({x, y});
    w.hand.Move({x, y - 80});  // up: nothing
    EXPECT_DOUBLE_EQ(Y(tool), y);
    w.hand.Move({x, y - 20});  // down by 60 from the last finger
    EXPECT_DOUBLE_EQ(Y(tool), y + 60);
    EXPECT_DOUBLE_EQ(X(tool), x);
    y += 60;
    w.rig().mixer().clear();
    double finger = y - 20;
    while (chest.waiting() == ChestGesture::Cut && finger < 2000) {
        finger += 50;
        w.hand.Move({x + 30, finger});
    }
    EXPECT_GT(Y(tool), 960);
    EXPECT_LE(Y(tool), 1010);
    EXPECT_FALSE(s.pointingArrow().shown());
    w.hand.Move({x, finger + 50});  // the cut is over
    w.hand.Lift();
    w.rig().advance(310);
    EXPECT_EQ(w.Played("chime.mp3"), 1) << "done once";
    EXPECT_FALSE(tool->isVisible);
    if (saw) {
        EXPECT_EQ(w.Played("ribs_open.mp3"), 1);
        ASSERT_TRUE(chest.ribHalf(0) && chest.ribHalf(1));
        EXPECT_EQ(s.phaseView()->children().back()->name, "body") << "the skin over the ribs";
        EXPECT_TRUE(ProcedurePlayer::TargetOf(w.Tool("prong1")));
        EXPECT_EQ(s.CurrentStepName(), "prong1");
    } else {
        // The deep slice shows 300 ms, then the open chest.
        EXPECT_EQ(chest.slice()->file, ChestOpening::kSlice2);
        EXPECT_EQ(s.CurrentStepName(), "bonecutter");
        w.rig().advance(300);
        EXPECT_FALSE(chest.slice());
        EXPECT_EQ(s.phaseView()->children().back()->name, "body");
    }
}

INSTANTIATE_TEST_SUITE_P(Surgery, PacemakerCuts, ::testing::Values("scalpel", "bonecutter"));

// The bone cutter may come while the deep slice still shows: its rib halves still end up in
// the open chest, and the whole rib cage goes.
TEST_F(PacemakerSteps, ASawCutBeforeTheChestOpensStillOpensTheRibs) {
    ASSERT_TRUE(w.PlayUntil("scalpel"));
    ASSERT_TRUE(w.hand.Drop("scalpel"));
    ASSERT_TRUE(PerformChestGesture(w.rig(), chest));
    w.rig().advance(310);
    ASSERT_EQ(s.CurrentStepName(), "bonecutter");
    ASSERT_TRUE(chest.slice()) << "the deep slice still shows";
    ASSERT_TRUE(w.hand.Drop("bonecutter"));
    ASSERT_TRUE(PerformChestGesture(w.rig(), chest));
    w.rig().advance(400);
    EXPECT_EQ(s.CurrentStepName(), "prong1");
    const engine::Group& view = *s.phaseView();
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(chest.ribHalf(side));
        EXPECT_EQ(chest.ribHalf(side)->parent(), &view) << side;
    }
    for (const Obj& o : view.children()) EXPECT_NE(o->name, "ribCage");
    EXPECT_EQ(view.children().back()->name, "body");
}

TEST_F(PacemakerSteps, TheLeftArmPlacedAloneDoesNotAnswer) {
    const Obj left = DropCurrent("prong1");
    EXPECT_EQ(s.CurrentStepName(), "prong2");
    const double x = X(left);
    w.hand.Press(left);
    w.hand.Move({w.hand.finger.x - 100, w.hand.finger.y});
    w.hand.Lift();
    EXPECT_DOUBLE_EQ(X(left), x);
    EXPECT_EQ(chest.spreadCount(), 0);
}

// Spreading in either order: an overshoot snaps to the end place with its rib half; the second
// arrival chimes twice and ends the phase.
class PacemakerSpread : public PacemakerSteps, public ::testing::WithParamInterface<int> {};

TEST_P(PacemakerSpread, EitherOrderSnapsAndTheSecondArrivalChimesTwice) {
    DropCurrent("prong1");
    ASSERT_TRUE(w.ReadyToDrop());
    ASSERT_TRUE(w.hand.Drop("prong2"));
    ASSERT_EQ(chest.waiting(), ChestGesture::Spread);
    const int first = GetParam(), second = 1 - first;
    const Obj arms[] = {w.Tool("prong1"), w.Tool("prong2")};
    const double ends[] = {0.2 * W, 0.8 * W};
    const int outward[] = {-1, +1};
    auto spread = [&](int side) {
        const Obj arm = arms[side];
        const double ribGap = X(chest.ribHalf(side)) - X(arm);
        w.hand.Press(arm);
        w.hand.Move({w.hand.finger.x - outward[side] * 30, w.hand.finger.y});  // inward: nothing
        w.hand.Move({w.hand.finger.x + outward[side] * 100, w.hand.finger.y});
        w.hand.Move({w.hand.finger.x + outward[side] * 100, w.hand.finger.y});  // past the end
        w.hand.Lift();
        EXPECT_DOUBLE_EQ(X(arm), ends[side]) << side;
        EXPECT_DOUBLE_EQ(X(chest.ribHalf(side)) - X(arm), ribGap) << side;
        // Arrived: no longer answers.
        w.hand.Press(arm);
        w.hand.Move({w.hand.finger.x - outward[side] * 50, w.hand.finger.y});
        w.hand.Lift();
        EXPECT_DOUBLE_EQ(X(arm), ends[side]) << side;
    };
    w.rig().mixer().clear();
    spread(first);
    EXPECT_EQ(chest.spreadCount(), 1);
    EXPECT_EQ(w.Played("chime.mp3"), 1);
    EXPECT_EQ(s.phaseIndex(), 2);
    spread(second);
    EXPECT_EQ(chest.spreadCount(), 2);
    EXPECT_EQ(w.Played("chime.mp3"), 3);
    EXPECT_EQ(s.phaseIndex(), 3);
    const char* spots[] = {"leftProngSpot", "rightProngSpot"};
    ExpectAt(s.CompletionSparkle()[0], ContentPosition(*s.Target(spots[second])),
             "the second arm's spot sparkles");
}

INSTANTIATE_TEST_SUITE_P(Surgery, PacemakerSpread, ::testing::Values(0, 1));

// The lead freezes whichever heart picture shows, for the rest of the phase.
class PacemakerLead : public PacemakerSteps, public ::testing::WithParamInterface<double> {};

TEST_P(PacemakerLead, FreezesTheHeartPictureItFinds) {
    ASSERT_TRUE(w.PlayUntil("lead"));
    ASSERT_TRUE(w.rig().advanceUntil([&] { return s.heart1()->isVisible; }, 2000));
    ASSERT_TRUE(w.rig().advanceUntil([&] { return !s.heart1()->isVisible; }, 2000));
    w.rig().advance(GetParam());  // into the squeezed half, or into the next shown half
    const bool shown = s.heart1()->isVisible;
    // Out of turn, the monitor and the device do nothing and go home.
    for (const char* early : {"xray3", "pacemaker"}) {
        ASSERT_TRUE(w.hand.Drop(early));
        const Obj t = w.Tool(early);
        EXPECT_DOUBLE_EQ(t->x, t->fields<ToolFields>().originalX) << early;
        EXPECT_EQ(s.CurrentStepName(), "lead");
    }
    ASSERT_TRUE(Sounding("heart_normal.mp3"));
    ASSERT_TRUE(w.hand.Drop("lead"));
    const Obj lead = w.Tool("lead");
    EXPECT_EQ(lead->parent(), s.phaseView().get());
    EXPECT_EQ(lead->xScale, Pacemaker::kLeadScale);
    w.rig().advance(410);
    EXPECT_NEAR(X(lead), 0.2 * W + 150, 1e-9);
    EXPECT_NEAR(Y(lead), 0.8 * H - 150, 1e-9);
    EXPECT_EQ(s.CurrentStepName(), "xray3");
    w.rig().advance(5000);
    EXPECT_EQ(s.heart1()->isVisible, shown);
    EXPECT_EQ(s.heart2()->isVisible, !shown);
    EXPECT_FALSE(Sounding("heart_normal.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Surgery, PacemakerLead, ::testing::Values(200.0, 600.0));

TEST_F(PacemakerSteps, TheMonitorBeatsFromScale2UntilTheDeviceSlidesIn) {
    ASSERT_TRUE(w.PlayUntil("xray3"));
    ASSERT_TRUE(w.hand.Drop("xray3"));
    const Obj monitor = w.Tool("xray3");
    w.rig().advance(490);
    EXPECT_FALSE(s.heartIcon());
    w.rig().advance(20);
    ASSERT_TRUE(s.heartIcon());
    EXPECT_NEAR(X(monitor), 0.2 * W, 1e-9);
    EXPECT_NEAR(Y(monitor), 0.2 * H, 1e-9);
    EXPECT_NEAR(s.heartIcon()->xScale, Pacemaker::kIconScale, 0.2);
    EXPECT_EQ(s.CurrentStepName(), "pacemaker");
    w.rig().advance(300);
    EXPECT_NEAR(s.heartIcon()->xScale, kHeartIconSmall, 0.05);

    ASSERT_TRUE(w.ReadyToDrop());
    ASSERT_TRUE(w.hand.Drop("pacemaker"));
    const Obj device = w.Tool("pacemaker");
    EXPECT_EQ(device->parent(), s.phaseView().get());
    EXPECT_NEAR(X(device), 0.9 * W, 1e-9);
    w.rig().advance(990);
    EXPECT_EQ(s.phaseIndex(), 3);
    EXPECT_TRUE(Sounding("Heartbeat 2.mp3")) << "the heartbeat loops on";
    w.rig().advance(20);
    EXPECT_EQ(s.phaseIndex(), 4);
    EXPECT_NEAR(X(device), 0.75 * W, 1e-9);
    const double frozen = s.heartIcon()->xScale;
    w.rig().advance(500);
    EXPECT_EQ(s.heartIcon()->xScale, frozen);
    EXPECT_FALSE(Sounding("Heartbeat 2.mp3"));
}

// From the entry to the end page and home, by touches alone.
class PacemakerPlay : public ::testing::TestWithParam<int> {};

TEST_P(PacemakerPlay, ToTheEndPageAndHome) {
    SurgeryWorld w(GetParam(), "pacemaker");
    SurgeryScene* s = w.scene();
    ASSERT_TRUE(w.PlayUntil(""));
    EXPECT_EQ(s->gameplayPage(), 3);
    EXPECT_TRUE(s->faces().happy_blink->isShownInTree());
    // Page 3 shows again, with no step tool on it.
    for (const char* name : {"lead", "xray3", "pacemaker"}) EXPECT_FALSE(w.Tool(name)->exists());
    const auto tags = w.rig().liveTweenTags();
    for (const char* tag : {"heart_pulse", "heart", "pointer"}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
    }
    w.hand.Tap(s->GameplayButton(s->content().INDEX_HOME));
    w.rig().settle();
    EXPECT_EQ(w.rig().current(), "mainmenu");
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Surgery, PacemakerPlay, ::testing::Values(1, 3));

// Leaving in the middle of a gesture or a running step leaves nothing behind.
class PacemakerLeaving : public ::testing::TestWithParam<const char*> {};

TEST_P(PacemakerLeaving, MidPhase) {
    SurgeryWorld w(3, "pacemaker");
    ASSERT_TRUE(w.PlayUntil(GetParam()));
    ASSERT_TRUE(w.hand.Drop(GetParam()));
    const Obj tool = w.Tool(GetParam());
    w.hand.Press(tool);  // a gesture under way, the finger down
    w.hand.Move({w.hand.finger.x, w.hand.finger.y + 30});
    w.rig().advance(300);
    w.rig().gotoScene("mainmenu");
    w.rig().settle();
    w.hand.Lift();
    w.rig().advance(6000);
    EXPECT_EQ(w.rig().current(), "mainmenu");
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Surgery, PacemakerLeaving,
                         ::testing::Values("betadine", "scalpel", "bonecutter", "prong2", "lead",
                                           "xray3", "pacemaker"));

}  // namespace
}  // namespace medplay::testing
