// The chest-opening measures: the rub's band and jump, the down-only cut, the arms' snap.
#include <gtest/gtest.h>

#include <algorithm>

#include "surgery/ChestGestures.h"

namespace medplay::testing {
namespace {

constexpr double H = 1136;

TEST(ChestGestures, RubCountsTheJumpAndOnlyMovesInsideTheBand) {
    RubMeasure rub(0.33 * H, 0.8 * H);
    // A touch-down outside the band is taken, and its jump counts.
    double y = rub.Began(568, 950);
    EXPECT_EQ(y, 950);
    EXPECT_DOUBLE_EQ(rub.distance(), 382);
    struct Case {
        double finger;
        double expectY;
        double expectDistance;
    };
    const Case cases[] = {
        {960, 950, 382},                        // below the band: ignored, the bottle stays
        {0.8 * H, 950, 382},                    // the band's lower end is outside
        {0.33 * H, 950, 382},                   // and so is its upper end
        {800, 800, 532},                        // inside: follows, either direction counts
        {850, 850, 582},      {100, 850, 582},  // above the band
    };
    for (const Case& c : cases) {
        y = rub.Moved(y, c.finger);
        EXPECT_EQ(y, c.expectY) << c.finger;
        EXPECT_DOUBLE_EQ(rub.distance(), c.expectDistance) << c.finger;
    }
    EXPECT_FALSE(rub.done());
}

TEST(ChestGestures, RubReachesTheGoalOverSeveralTouchesAndCapsTheCoat) {
    RubMeasure rub(0.33 * H, 0.8 * H);
    double y = 500;
    for (int touch = 1; touch <= 3; ++touch) {
        EXPECT_FALSE(rub.done()) << touch;
        y = rub.Began(y, 500);  // lifting the finger keeps the sum
        for (int i = 0; i < 2; ++i) {
            y = rub.Moved(y, 750);
            y = rub.Moved(y, 500);
        }
        EXPECT_DOUBLE_EQ(rub.ratio(), std::min(1.0, rub.distance() / 3000));
    }
    EXPECT_TRUE(rub.done());
    EXPECT_DOUBLE_EQ(rub.distance(), 3000);
    EXPECT_DOUBLE_EQ(rub.ratio(), 1);
}

TEST(ChestGestures, CutAdvancesOnlyByTheDownwardPartsAndEndsBelow960) {
    DownwardCut cut;
    cut.Began(400);
    double y = 400;
    const double fingers[] = {450, 420, 470, 300, 350};
    const double expected[] = {450, 450, 500, 500, 550};
    for (int i = 0; i < 5; ++i) {
        y = cut.Moved(y, fingers[i]);
        EXPECT_EQ(y, expected[i]) << i;
    }
    EXPECT_FALSE(DownwardCut::Done(960));
    EXPECT_TRUE(DownwardCut::Done(960.5));
}

TEST(ChestGestures, ArmsMoveOnlyOutwardAndSnapToTheirEndPlace) {
    const double W = 768;
    const SpreadArm left{0.2 * W, -1}, right{0.8 * W, +1};
    EXPECT_EQ(left.Step(300, 280), -20);
    EXPECT_EQ(left.Step(280, 300), 0);
    EXPECT_EQ(right.Step(300, 320), 20);
    EXPECT_EQ(right.Step(320, 300), 0);
    // An overshoot snaps back exactly, giving the shift for the rib half too.
    EXPECT_TRUE(left.Arrived(140));
    EXPECT_DOUBLE_EQ(140 + left.Snap(140), 0.2 * W);
    EXPECT_FALSE(right.Arrived(0.8 * W - 1));
    EXPECT_TRUE(right.Arrived(700));
    EXPECT_DOUBLE_EQ(700 + right.Snap(700), 0.8 * W);
}

}  // namespace
}  // namespace medplay::testing
