// The heart effects on the virtual clock: which heart shows when, the hidden heart that still
// takes taps, the icon's absolute scales, and the trace's frame order.
#include <gtest/gtest.h>

#include <algorithm>

#include "line/HeartEffects.h"
#include "tests/surgery/SurgeryWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;

// Runs three effects on pictures placed in a live scene: HeartPulse swaps two pictures,
// PulseHeartIcon scales one, and ShowEkgTrace cycles frames beside a tool. Each runs under a tween
// tag until that tag is cancelled, and the pictures then keep the state they had. At() takes times
// from the test's start and elapsed_ remembers the last one, so the times in a test must not go
// down.
class HeartEffects : public ::testing::Test {
  protected:
    // Must be declared before s, which is bound to this world's scene.
    SurgeryWorld w;
    SurgeryScene& s = *w.scene();

    Obj Picture(double x, double y, double scale = 1) {
        auto pic = s.engine().newImage("Images/background/Kestrin_Heart1.png", 100, 100);
        pic->x = x;
        pic->y = y;
        pic->xScale = pic->yScale = scale;
        s.view().insert(pic);
        return pic;
    }
    // Runs the clock to `ms` after the start.
    void At(double ms) {
        // At(300) followed by At(600) advances by 300 ms.
        w.rig().advance(ms - elapsed_);
        elapsed_ = ms;
    }
    double elapsed_ = 0;
};

TEST_F(HeartEffects, HeartPulseShowsHeart1ForASecondThenHeart2For400Ms) {
    const Obj h1 = Picture(300, 500), h2 = Picture(300, 500);
    h2->isVisible = false;
    HeartPulse(s, h1, h2, false);
    struct Sample {
        double ms;
        bool heart1;
    };
    // The cycle is 1400 ms: heart1 up to 1000, heart2 up to 1400, heart1 again up to about 2400.
    // The samples lie on both sides of these switches.
    for (const Sample& c :
         {Sample{0, true}, Sample{990, true}, Sample{1010, false}, Sample{1390, false},
          Sample{1440, true}, Sample{2380, true}, Sample{2480, false}}) {
        At(c.ms);
        EXPECT_EQ(h1->isVisible, c.heart1) << c.ms;
        EXPECT_EQ(h2->isVisible, !c.heart1) << c.ms;
    }
    // Cancelled in the 400 ms half, heart2 stays.
    At(2550);
    s.CancelTag("heart_pulse");
    At(5000);
    EXPECT_FALSE(h1->isVisible);
    EXPECT_TRUE(h2->isVisible);
}

TEST_F(HeartEffects, TheHiddenHeartStillTakesTapsWhenAsked) {
    for (bool keep : {false, true}) {
        const Obj h1 = Picture(300, 500), h2 = Picture(300, 500);
        h2->isVisible = false;
        int taps = 0;
        h1->addTapListener([&](engine::TapEvent&) {
            ++taps;
            return true;
        });
        HeartPulse(s, h1, h2, keep);
        // 1100 ms falls in the half when heart1 is hidden.
        w.rig().advance(1100);
        ASSERT_FALSE(h1->isVisible);
        w.rig().tap(300, 500);
        EXPECT_EQ(taps, keep ? 1 : 0) << keep;
        s.CancelTag("heart_pulse");
        // Without removal, the first round's listener would stay in the scene with a reference to
        // a counter that is gone.
        h1->removeSelf();
        h2->removeSelf();
    }
}

TEST_F(HeartEffects, TheIconShrinksFromItsScaleToHalfThenBeatsBetweenHalfAndOne) {
    const Obj icon = Picture(200, 200, 2);
    PulseHeartIcon(s, icon);
    At(300);
    EXPECT_NEAR(icon->xScale, 0.5, 1e-6);
    At(600);
    EXPECT_NEAR(icon->xScale, 1, 1e-6);
    double highest = 0, lowest = 2;
    // Starts after the first shrink, so the initial scale of 2 is not taken as the highest.
    for (double t = 620; t < 4000; t += 20) {
        At(t);
        highest = std::max(highest, icon->xScale.get());
        lowest = std::min(lowest, icon->xScale.get());
        EXPECT_EQ(icon->xScale, icon->yScale);
    }
    EXPECT_LE(highest, 1 + 1e-6) << "never 2 again";
    // Samples 20 ms apart can miss the exact low of 0.5, hence the margin.
    EXPECT_LT(lowest, 0.55);
    // Cancelled mid-beat, it keeps its scale.
    s.CancelTag("heart");
    const double now = icon->xScale;
    At(5000);
    EXPECT_EQ(icon->xScale, now);
}

TEST_F(HeartEffects, TheTraceShowsFrameIAt80TimesIMinusOne) {
    const Obj tool = Picture(100, 200);
    const engine::GroupRef trace = ShowEkgTrace(s, tool);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->parent(), tool->parent());
    EXPECT_DOUBLE_EQ(trace->x, 178.5);
    EXPECT_DOUBLE_EQ(trace->y, 160);
    ASSERT_EQ(trace->numChildren(), static_cast<std::size_t>(kEkgFrames));
    auto shown = [&] {
        std::vector<int> out;
        for (std::size_t i = 0; i < trace->numChildren(); ++i) {
            if (trace->children()[i]->isVisible) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    };
    // Samples the middle of each 80 ms slot: 40, 120, 200. The two extra rounds check that the
    // trace wraps to frames 1 and 2.
    for (int i = 1; i <= kEkgFrames + 2; ++i) {
        At(80 * (i - 1) + 40);
        const int expected = (i - 1) % kEkgFrames + 1;
        EXPECT_EQ(shown(), std::vector<int>{expected}) << i;
        EXPECT_EQ(trace->children()[static_cast<std::size_t>(expected - 1)]->file,
                  EkgFrame(expected));
    }
    s.CancelTag("ekg");
    At(2000);
    EXPECT_EQ(shown().size(), 1u);
}

}  // namespace
}  // namespace medplay::testing
