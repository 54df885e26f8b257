// The gesture kinds over one table: how many moves complete each, that a touch begun
// elsewhere never counts, that a lifted finger keeps the count; and the edges of the carry,
// the staged rub and the push.
#include <gtest/gtest.h>

#include "procedures/GestureSubStep.h"
#include "tests/procedures/TestProcedure.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

constexpr Vec2 kRest{384, 800};
constexpr Vec2 kTarget{384, 300};

class Gesture : public ::testing::Test {
  protected:
    Harness h;
    TestProcedure* scene = &h.Enter();
    PointingArrow arrow;
    GestureSubStep g{*scene, arrow};
    Obj object = MakeObject();
    int done = 0;

    Obj MakeObject() {
        auto o = h.rig.engine().newImage("Images/tools/thing.png", 40, 40);
        o->name = "thing";
        o->x = kRest.x;
        o->y = kRest.y;
        o->rotation = 180;
        scene->view().insert(o);
        ToolFields& f = o->fields<ToolFields>();
        f.originalX = kRest.x;
        f.originalY = kRest.y;
        f.hasTrayPlace = true;
        f.targetArea = scene->MakeTarget("thing", kTarget.x, kTarget.y);
        return o;
    }
    void Start(GestureSetUp gesture) {
        gesture.arrow = GestureArrow{.at = {100, 100}, .rotation = 180, .dy = -200};
        g.Start(object, std::move(gesture), [this] { ++done; });
    }
    Vec2 At() const { return ContentPosition(*object); }
    // One move of the gesture: onto the target for the kinds that are dragged there, else
    // a little sideways (the push goes up by `step`).
    void Stroke(const GestureSetUp& gesture, int i, double step = 0) {
        switch (gesture.kind) {
            case GestureKind::RubOnTarget:
            case GestureKind::CarryAndRub:
            case GestureKind::Carry:
                h.rig.move(kTarget.x + (i % 2) * 4, kTarget.y);
                break;
            case GestureKind::Push:
                h.rig.move(finger_.x, finger_.y - step * (i + 1));
                break;
            default:
                h.rig.move(finger_.x + (i % 2 == 0 ? 6 : -6), finger_.y);
        }
    }
    void Press() {
        finger_ = At();
        h.rig.press(finger_.x, finger_.y);
    }
    void Lift() { h.rig.release(finger_.x, finger_.y); }

  private:
    Vec2 finger_;
};

struct KindCase {
    const char* name;
    GestureSetUp gesture;
    int moves;        // moves of touches begun on the object that complete it
    double pushStep;  // the push: how far up each move goes
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class Kinds : public Gesture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, CompleteAfterTheirMovesOfTouchesBegunOnTheObjectAcrossLifts) {
    const KindCase& c = GetParam();
    Start(c.gesture);
    EXPECT_TRUE(arrow.shown());

    // A touch begun beside the object slides over it: nothing counts.
    h.rig.press(kRest.x + 100, kRest.y);
    for (int i = 0; i < c.moves + 3; ++i) h.rig.move(kRest.x + (i % 2) * 3, kRest.y);
    h.rig.release(kRest.x, kRest.y);
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(done, 0);
    EXPECT_DOUBLE_EQ(At().y, kRest.y);

    // All but the last move, in two touches.
    const int first = (c.moves - 1) / 2;
    Press();
    for (int i = 0; i < first; ++i) Stroke(c.gesture, i, c.pushStep);
    Lift();
    Press();
    for (int i = first; i < c.moves - 1; ++i) Stroke(c.gesture, i - first, c.pushStep);
    EXPECT_EQ(done, 0) << "one move short";
    EXPECT_TRUE(g.active());
    Stroke(c.gesture, c.moves - 1 - first, c.pushStep);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(g.active());
    EXPECT_FALSE(arrow.shown()) << "the arrow goes with success";
    EXPECT_FALSE(object->hasTouchListener());
    EXPECT_FALSE(object->fields<ToolFields>().isFocus);
    Lift();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(h.rig.engine().touch().focus(), nullptr);
}

GestureSetUp Make(GestureKind kind, int goal = 0, double limitY = 0) {
    return {.kind = kind, .goal = goal, .limitY = limitY};
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(KindCase{"swipe", Make(GestureKind::Swipe), 1, 0},
                      KindCase{"rubOnTarget", Make(GestureKind::RubOnTarget, 60), 60, 0},
                      KindCase{"carry", Make(GestureKind::Carry), 1, 0},
                      KindCase{"carryAndRub", Make(GestureKind::CarryAndRub, 75), 75, 0},
                      KindCase{"stagedRub", Make(GestureKind::StagedRub, 4), 40, 0},
                      // 180 up in 20s: the 9th move reaches 620.
                      KindCase{"push620", Make(GestureKind::Push, 0, 620), 9, 20},
                      // 200 up in 40s: the 5th move reaches 600.
                      KindCase{"push600", Make(GestureKind::Push, 0, 600), 5, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gesture, StagedRubChangesStageAt10_20_30AndCompletesAt40) {
    std::vector<std::pair<int, int>> stages;  // (stage, moves so far)
    int moves = 0;
    GestureSetUp gesture = Make(GestureKind::StagedRub, 4);
    gesture.onStage = [&](int stage) { stages.emplace_back(stage, moves); };
    Start(gesture);
    Press();
    for (moves = 1; moves <= 40 && done == 0; ++moves) Stroke(gesture, moves);
    Lift();
    EXPECT_EQ(stages, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(moves - 1, 40);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(At().x, kRest.x) << "the object stays put";
}

TEST_F(Gesture, PushGoesDownWithoutBoundStopsExactlyAtItsLimitAndKeepsItsX) {
    GestureSetUp gesture = Make(GestureKind::Push, 0, 620);
    Start(gesture);
    Press();
    h.rig.move(kRest.x + 50, kRest.y + 100);
    EXPECT_DOUBLE_EQ(At().y, kRest.y + 100) << "down as well";
    EXPECT_DOUBLE_EQ(At().x, kRest.x);
    Lift();
    EXPECT_DOUBLE_EQ(At().y, kRest.y + 100) << "lifting leaves it where it is";
    Press();
    h.rig.move(At().x, At().y - 500);  // far past the limit in one move
    EXPECT_DOUBLE_EQ(At().y, 620);
    EXPECT_EQ(done, 1);
    Lift();
}

// A child can push the object under the banner strip at the bottom, where no finger reaches
// it again; let go there, it comes back to where the set-up found it.
TEST_F(Gesture, APushLetGoOutOfReachComesBack) {
    GestureSetUp gesture = Make(GestureKind::Push, 0, 620);
    gesture.returnBelowY = 1032;
    Start(gesture);
    Press();
    h.rig.move(kRest.x, kRest.y + 200);  // top edge at 980: still in reach
    Lift();
    EXPECT_DOUBLE_EQ(At().y, kRest.y + 200);
    Press();
    h.rig.move(kRest.x, 1136);  // top edge at 1116
    Lift();
    EXPECT_DOUBLE_EQ(At().y, kRest.y);
    EXPECT_TRUE(g.active());
}

TEST_F(Gesture, ACarryLetGoOrCancelledTurnsBackTo180AndGlidesHomeIn300Ms) {
    Start(Make(GestureKind::Carry));
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "let go");
        Press();
        ASSERT_TRUE(scene->HintArrow()) << "the carry shows the hint arrow at its target";
        h.rig.advance(300);
        EXPECT_DOUBLE_EQ(object->rotation, 360) << "turned while held";
        h.rig.move(600, 600);
        cancel ? h.rig.cancel(600, 600) : h.rig.release(600, 600);
        EXPECT_FALSE(scene->HintArrow());
        EXPECT_FALSE(object->fields<ToolFields>().isFocus);
        h.rig.advance(150);
        EXPECT_NEAR(object->rotation, 270, 1e-6);
        EXPECT_NEAR(At().x, (600 + kRest.x) / 2, 1e-6);
        h.rig.advance(150);
        EXPECT_DOUBLE_EQ(object->rotation, 180);
        EXPECT_DOUBLE_EQ(At().x, kRest.x);
        EXPECT_DOUBLE_EQ(At().y, kRest.y);
    }
    EXPECT_EQ(h.Count("pop.mp3"), 2) << "each pick-up pops";
    EXPECT_TRUE(g.active()) << "it can be carried again";
    Press();
    h.rig.move(kTarget.x, kTarget.y);
    EXPECT_EQ(done, 1);
    Lift();
}

TEST_F(Gesture, RubsFollowTheFingerCountOnlyOnTheTargetAndGoHomeWhenLetGo) {
    Start(Make(GestureKind::RubOnTarget, 60));
    Press();
    for (int i = 0; i < 5; ++i) h.rig.move(600, 600 + i);
    EXPECT_EQ(g.count(), 0) << "off the target";
    EXPECT_DOUBLE_EQ(At().x, 600);
    h.rig.move(kTarget.x, kTarget.y);
    EXPECT_EQ(g.count(), 1);
    Lift();
    EXPECT_DOUBLE_EQ(At().y, kRest.y);
    EXPECT_EQ(g.count(), 1);
}

TEST_F(Gesture, ANewSetUpReplacesTheOldOneAndItsListener) {
    Start(Make(GestureKind::Swipe));
    const Obj other = h.rig.engine().newImage("Images/tools/other.png", 40, 40);
    other->x = 100;
    other->y = 900;
    scene->view().insert(other);
    g.Start(other, {}, [this] { done += 10; });
    EXPECT_FALSE(object->hasTouchListener());
    Press();
    h.rig.move(At().x, At().y - 20);
    Lift();
    EXPECT_EQ(done, 0);
    h.rig.press(100, 900);
    h.rig.move(100, 880);
    h.rig.release(100, 880);
    EXPECT_EQ(done, 10);
    EXPECT_FALSE(arrow.shown()) << "the earlier set-up's arrow went with the new one";
}

}  // namespace
}  // namespace medplay::testing
