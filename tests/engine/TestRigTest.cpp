// The test rig itself: input by object name, finding objects, and its logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DisplayHelper.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Phase;
using engine::Scene;
using enginetest::Rect;

// The swab's listener moves it along with the finger and counts a drop if it lies over "arm" when
// the finger lifts, which is how the test sees that the drag had a start, a path and an end.
TEST(TestRigTest, DragsAnObjectOntoAnotherByName) {
    engine::TestRig rig;
    int drops = 0;
    rig.registerScene(
        "tray", {.create = [&](Scene& s) {
            auto arm = Rect(s.view(), "arm", 600, 800, 30, 30);
            arm->alpha = 0.01;
            auto tool = Rect(s.view(), "swab", 100, 100, 60, 60);
            tool->addTouchListener([&drops, &s](engine::TouchEvent& e) {
                auto& t = s.engine().touch();
                // With the focus set, the later phases keep coming to the swab even if one step of
                // the 500-wide drag carries the finger beyond its 60 x 60 box.
                if (e.phase == Phase::Began) t.setFocus(e.target, e.id);
                e.target->x = e.x;
                e.target->y = e.y;
                // The overlap is tested after the position update above, so it uses the place
                // where the finger was lifted.
                if (e.phase == Phase::Ended &&
                    engine::OverlapsWithMargin(e.target, s.view().findChild("arm"), 0, 0)) {
                    ++drops;
                }
                return true;
            });
        }});
    rig.gotoScene("tray");
    ASSERT_TRUE(rig.dragOnto("swab", "arm"));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(rig.centreOf("swab")->x, 600);
    // An unknown name gives false instead of a press at some default place.
    EXPECT_FALSE(rig.dragOnto("swab", "nowhere"));
    EXPECT_FALSE(rig.tapObject("nowhere"));
}

// Both scenes own a "button", and the first scene's is still in the tree after the change, so
// findAll sees two while find must choose the current one.
TEST(TestRigTest, FindPrefersTheCurrentSceneAndItsShownObjects) {
    engine::TestRig rig;
    rig.registerScene("old",
                      {.create = [](Scene& s) { Rect(s.view(), "button", 1, 1)->value = 1; }});
    rig.registerScene("new", {.create = [](Scene& s) {
                          Rect(s.view(), "button", 2, 2)->value = 2;
                          Rect(s.topLayer(), "badge", 3, 3)->isVisible = false;
                      }});
    rig.gotoScene("old");
    rig.gotoScene("new");
    EXPECT_EQ(rig.find("button")->value, 2);
    EXPECT_EQ(rig.findAll("button").size(), 2u);
    // findVisible passes over the hidden badge, which plain find still returns.
    EXPECT_EQ(rig.findVisible("badge"), nullptr);
    EXPECT_NE(rig.find("badge"), nullptr);
    EXPECT_EQ(rig.previous(), "old");
    EXPECT_EQ(rig.currentScene()->name(), "new");

    const std::string dump = rig.dumpTree();
    EXPECT_NE(dump.find("rect \"badge\" hidden"), std::string::npos) << dump;
    EXPECT_NE(dump.find("group \"old\" hidden"), std::string::npos) << dump;
}

TEST(TestRigTest, LogsOfEventsSoundsAndWork) {
    engine::TestRig rig;
    auto& e = rig.engine();
    e.send({"showBannerAd", {{"isBottom", true}}});
    e.send("showInterstitial");
    e.send("showInterstitial");
    EXPECT_EQ(rig.eventNames(),
              (std::vector<std::string>{"showBannerAd", "showInterstitial", "showInterstitial"}));
    // Asserted before the pointer is used below; an event that was never sent gives null.
    ASSERT_NE(rig.lastEvent("showBannerAd"), nullptr);
    EXPECT_EQ(rig.lastEvent("showBannerAd")->getBool("isBottom"), true);
    EXPECT_EQ(rig.lastEvent("hideAd"), nullptr);

    e.audio().play(e.audio().loadSound("Audio/pop.wav"), {.channel = 2});
    EXPECT_EQ(rig.playedSounds(), (std::vector<std::string>{"pop.wav"}));

    // A tween without a target still runs and carries its tag. It and the timer both last 100 ms,
    // so the limit of 200 ms leaves room for both to end.
    e.tweens().to(nullptr, {.timeMs = 100, .tag = "next"});
    e.timers().after(100, [] {});
    EXPECT_EQ(rig.liveTweenTags(), (std::vector<std::string>{"next"}));
    EXPECT_EQ(rig.liveTimers(), 1u);
    EXPECT_TRUE(rig.advanceUntil([&] { return rig.liveTimers() == 0; }, 200));
    EXPECT_TRUE(rig.liveTweenTags().empty());
    // A condition that is never met gives false once the 50 ms are used up.
    EXPECT_FALSE(rig.advanceUntil([] { return false; }, 50));
}

}  // namespace
