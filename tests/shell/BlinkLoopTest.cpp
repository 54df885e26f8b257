// The blink loop on a face of two pictures, with the engine's seeded random waits.
#include <gtest/gtest.h>

#include "engine/headless/TestRig.h"
#include "shell/BlinkLoop.h"

namespace medplay {
namespace {

// Runs the blink loop in simulated time and compares the alpha of its two pictures with waits
// worked out beforehand. The fixture enters a scene that starts the loop at once. The rig and a
// second generator in the test share this seed, so both yield the same waits as long as nothing
// else draws from the engine's generator first.
constexpr std::uint64_t kSeed = 7;

class Blink : public ::testing::Test {
  protected:
    Blink() {
        rig.registerScene("face", engine::SceneHooks{.create = [this](engine::Scene& s) {
                              base = s.engine().newRect(100, 100);
                              eyes = s.engine().newRect(100, 100);
                              s.view().insert(base);
                              s.view().insert(eyes);
                              BlinkLoop(s, base, eyes, "blink");
                          }});
        rig.gotoScene("face");
    }
    // Both alphas are compared exactly, so a half-finished fade would be neither Open nor Closed.
    bool Open() const { return eyes->alpha == 0 && base->alpha == 1; }
    bool Closed() const { return eyes->alpha == 1 && base->alpha == 0; }

    engine::TestRig rig{{.seed = kSeed}};
    engine::Obj base, eyes;
};

TEST_F(Blink, EyesCloseForExactly300MsAfterEachSeededWait) {
    engine::Random expected(kSeed);
    for (int blink = 0; blink < 4; ++blink) {
        SCOPED_TRACE(blink);
        // Drawn once per blink, in step with the loop. For a wait of 2000 the eyes are open at
        // 1999, closed from 2000 to 2299 and open again at 2300.
        const int wait = expected.between(2000, 5000);
        ASSERT_TRUE(Open());
        rig.advance(wait - 1);
        EXPECT_TRUE(Open());
        rig.advance(1);
        EXPECT_TRUE(Closed());
        rig.advance(300 - 1);
        EXPECT_TRUE(Closed());
        rig.advance(1);
        EXPECT_TRUE(Open());
    }
    // By alpha alone: both pictures stay visible throughout.
    EXPECT_TRUE(base->isVisible && eyes->isVisible);
    EXPECT_EQ(rig.liveTweenTags(), std::vector<std::string>{"blink"});
}

TEST_F(Blink, CancellingTheTagOrRemovingAPictureEndsTheLoop) {
    rig.engine().tweens().cancel("blink");
    EXPECT_EQ(rig.liveTweens(), 0u);
    rig.advance(10000);
    EXPECT_TRUE(Open());

    // The cancelled loop is gone, so a new one is started on the same pictures.
    BlinkLoop(*rig.currentScene(), base, eyes, "blink");
    base->removeSelf();
    rig.advance(10000);
    EXPECT_EQ(rig.liveTweens(), 0u);
    EXPECT_EQ(eyes->alpha, 0) << "the eyes stay open";
}

}  // namespace
}  // namespace medplay
