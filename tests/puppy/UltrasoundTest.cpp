// The ultrasound scene played headless: the busy lock, the probe with and without gel, the
// sonogram of the visit, the stethoscope, a copy left stuck and removed at exit, and a whole
// visit by touches alone.
#include <gtest/gtest.h>

#include "puppy/ultrasound.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// The tests drive the scene through presses, moves and taps, and read its state back from the
// objects it exposes. Some tools hand out a copy on the top layer while the tray's own picture is
// hidden, so the tests follow the copy and then check that the tray tool is back. Gel has to be on
// the belly before the probe shows the sonogram, which is why several tests begin with PutGelOn.
// Most waits matter, because the busy flag keeps page buttons and tools deaf until an action has
// run out.
constexpr double H = 1136;

class Ultrasound : public ::testing::Test {
  protected:
    UltrasoundScene& Enter(int breed = 1) {
        u = &f.Enter<UltrasoundScene>("ultrasound", breed);
        return *u;
    }
    Vec2 Tray(const std::string& tool) const {
        // The stored tray place holds even while the tool is hidden or carried off, when its
        // current position would not serve.
        const ToolFields& t = u->Tool(tool)->fields<ToolFields>();
        return {t.originalX, t.originalY};
    }
    // The newest picture above the scene (a copy just made).
    Obj NewestOnTop() const {
        const engine::Group& top = u->topLayer();
        // Children are in drawing order, so the last one is the newest; an empty layer gives null.
        return top.numChildren() == 0 ? nullptr : top.child(top.numChildren() - 1);
    }
    void PutGelOn() {
        f.DropOnTarget(*u, "gel");
        // The gel's action takes up to 300 ms. Returning with the scene still busy would leave the
        // caller's next touches ignored.
        f.rig().advance(300);
        ASSERT_TRUE(u->gelBlob());
        ASSERT_FALSE(u->busy());
    }

    PuppyRig f;
    UltrasoundScene* u = nullptr;
};

TEST_F(Ultrasound, WhileAnActionRunsEveryToolAndButtonIsDeafButTheTrayStethoscope) {
    Enter();
    f.ToPage(*u, 2);
    f.DropOnTarget(*u, "treat");
    ASSERT_TRUE(u->busy());
    EXPECT_EQ(f.Ads(), 1u) << "every treat asks for an interstitial";
    EXPECT_EQ(f.Count("bone.mp3"), 1);
    // The treat's own sound is cleared away so that the check for silence below sees just what the
    // ignored touches cause.
    f.rig().mixer().clear();

    for (const char* tool : {"pills", "tissuebox"}) {
        // The layer's size is taken before the press, so the check does not depend on what already
        // lies there.
        const std::size_t copies = u->topLayer().numChildren();
        f.Press(Tray(tool));
        EXPECT_EQ(u->topLayer().numChildren(), copies) << tool << ": no copy";
        f.Release(Tray(tool));
    }
    f.Tap(kBackward);
    EXPECT_EQ(u->gameplayPage(), 2);
    EXPECT_TRUE(f.rig().playedSounds().empty()) << "not even a click";

    // The tray stethoscope still hands out its copy, which ignores the finger.
    f.Press(Tray("stethescope"));
    const Obj copy = NewestOnTop();
    ASSERT_TRUE(copy && copy->name == "stethescope");
    EXPECT_FALSE(u->Tool("stethescope")->isVisible);
    f.Move(kAway);
    EXPECT_NEAR(Centre(copy).x, Tray("stethescope").x, 1e-9) << "it stays where it was made";
    f.Release(kAway);
    EXPECT_FALSE(copy->fields<ToolFields>().isFocus) << "never left held";
    EXPECT_FALSE(f.rig().engine().touch().focus());
    EXPECT_TRUE(copy->exists());

    // The treat's action ends 300 ms after the drop and frees the tools, although its voice is
    // still to come.
    f.rig().advance(300);
    EXPECT_FALSE(u->busy());
    EXPECT_TRUE(f.AtTrayPlace(u->Tool("treat")));
    f.rig().advance(500 - 300);  // the mother's voice, 500 ms after the drop
    EXPECT_EQ(f.Count("mom1.mp3"), 1);
    // Once the action is over, the stuck copy can be taken and let go.
    f.Press(Centre(copy));
    f.Release(kAway);
    EXPECT_FALSE(copy->exists());
    EXPECT_TRUE(f.AtTrayPlace(u->Tool("stethescope")));
    // The same button that was ignored during the action now turns the page.
    f.Tap(kBackward);
    EXPECT_EQ(u->gameplayPage(), 1);
}

TEST_F(Ultrasound, WithoutGelTheProbeDoesNothingAndItsArrowPointsAtTheGel) {
    Enter();
    const Obj tray = u->Tool("sonogram");
    f.Press(Centre(tray));
    ASSERT_TRUE(u->probeCopy());
    EXPECT_FALSE(tray->isVisible);
    ASSERT_TRUE(u->HintArrow());
    const Vec2 gel = Tray("gel");
    EXPECT_NEAR(u->HintArrow()->x, gel.x - 50, 1e-9);
    EXPECT_NEAR(u->HintArrow()->y, gel.y, 1e-9);
    // Two moves to the same point show that neither reaching the target nor moving on over it
    // starts the probe while there is no gel.
    f.Move(Centre(u->Target("bellyTarget")));
    f.Move(Centre(u->Target("bellyTarget")));
    EXPECT_EQ(f.Count("ultra_use.mp3"), 0);
    EXPECT_EQ(u->sonogramPicture()->alpha, 0);
    f.Release(kAway);
    EXPECT_FALSE(u->probeCopy());
    EXPECT_TRUE(f.AtTrayPlace(tray));
}

TEST_F(Ultrasound, TheProbeOnTheGelShowsTheVisitsOneSonogramUntilTapped) {
    Enter(2);
    // The expected file is built from the scene's own choice, so the test holds whichever of the
    // four pictures was drawn.
    const std::string file =
        UltrasoundScene::kSonogramStem + std::to_string(u->sonogramChoice()) + ".png";
    EXPECT_GE(u->sonogramChoice(), 1);
    EXPECT_LE(u->sonogramChoice(), 4);
    EXPECT_EQ(u->sonogramPicture()->file, file);
    const Obj monitor = u->Tool("monitor");
    EXPECT_EQ(u->sonogramPicture()->parent(), monitor->parent());
    // One index above the monitor in the same group puts the sonogram directly in front of its
    // screen.
    EXPECT_EQ(*monitor->parent()->indexOf(u->sonogramPicture().get()),
              *monitor->parent()->indexOf(monitor.get()) + 1);
    PutGelOn();
    const Vec2 blob = Centre(u->gelBlob());
    // The second use shows that the visit keeps its picture and that the probe can be taken again;
    // the sound count grows with each use.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        f.Press(Centre(u->Tool("sonogram")));
        ASSERT_TRUE(u->HintArrow());
        EXPECT_NEAR(u->HintArrow()->x, blob.x - 60, 1e-9);
        f.Move(blob);
        const Obj probe = u->probeCopy();
        ASSERT_TRUE(probe);
        // Reaching the gel takes the probe from the finger and rests it 90 below the blob's
        // centre, before the finger is lifted.
        EXPECT_FALSE(probe->hasTouchListener());
        EXPECT_NEAR(probe->y, blob.y + 0.45 * 200, 1e-9);
        EXPECT_FALSE(u->busy()) << "the probe sets no busy flag";
        EXPECT_EQ(f.Count("ultra_use.mp3"), use);
        f.Release(blob);
        // The sonogram fades in over 600 ms; after the tap on the probe it fades out over 300 ms.
        f.rig().advance(600);
        EXPECT_EQ(u->sonogramPicture()->alpha, 1);
        EXPECT_EQ(u->sonogramPicture()->file, file);
        f.Tap(Centre(probe));
        EXPECT_FALSE(probe->exists());
        EXPECT_TRUE(f.AtTrayPlace(u->Tool("sonogram")));
        f.rig().advance(300);
        EXPECT_EQ(u->sonogramPicture()->alpha, 0);
    }
    // Stepping forward puts a lying probe back and the sonogram out at once, also while it
    // is still fading in.
    f.Press(Centre(u->Tool("sonogram")));
    f.Move(blob);
    f.Release(blob);
    f.rig().advance(300);  // half the sonogram's 600 ms fade-in
    const Obj probe = u->probeCopy();
    f.Tap(kForward);
    EXPECT_EQ(u->gameplayPage(), 2);
    EXPECT_FALSE(probe->exists());
    EXPECT_EQ(u->sonogramPicture()->alpha, 0);
    EXPECT_TRUE(f.AtTrayPlace(u->Tool("sonogram")));
    // This outlasts the other half of the fade-in. If the page change had left the fade running,
    // the alpha would have risen again by now.
    f.rig().advance(600);
    f.Tap(kBackward);
    EXPECT_EQ(u->sonogramPicture()->alpha, 0);
}

TEST_F(Ultrasound, TheTowelWipesTheGelAndTheStethoscopeRestsOnTheChest) {
    Enter(4);
    PutGelOn();
    const Obj blob = u->gelBlob();
    // The blob lies on the top layer and not in a page's group.
    EXPECT_EQ(blob->parent(), &u->topLayer());
    f.DropOnTarget(*u, "towel");
    EXPECT_EQ(f.Count("towel.mp3"), 1);
    f.rig().advance(300);
    // Both ends are checked: the object is gone, and the scene no longer holds a handle to it.
    EXPECT_FALSE(blob->exists());
    EXPECT_FALSE(u->gelBlob());

    f.ToPage(*u, 2);
    const Vec2 chest = Centre(u->Target("chestTarget"));
    f.CarryToTarget(*u, "stethescope");
    const Obj copy = NewestOnTop();
    EXPECT_EQ(f.Count("steth_pick.mp3"), 1);
    EXPECT_EQ(f.Count("Heartbeat 2.mp3"), 1);
    // On the target the copy settles at its own resting point, 5 left of the chest's centre and at
    // 0.7 * 1136 = 795.2, not under the finger.
    EXPECT_NEAR(copy->x, chest.x - 5, 1e-9) << "breed 4";
    EXPECT_NEAR(copy->y, 0.7 * H, 1e-9);
    // Letting go elsewhere does not cut the examination short: the scene stays busy for the full
    // 2300 ms.
    f.Release(kAway);
    EXPECT_TRUE(u->busy());
    f.rig().advance(2000 + 300 - 1);  // the rest on the chest, then the fade
    EXPECT_TRUE(copy->exists());
    f.rig().advance(1);
    EXPECT_FALSE(copy->exists());
    EXPECT_FALSE(u->busy());
    EXPECT_TRUE(f.AtTrayPlace(u->Tool("stethescope")));
    // No sound may be left running on these channels once the stethoscope is back.
    for (int ch = 2; ch <= 30; ++ch) EXPECT_FALSE(f.rig().engine().audio().isChannelActive(ch));
}

TEST_F(Ultrasound, ACopyLeftStuckAndTheGelGoWhenTheSceneIsLeft) {
    Enter();
    PutGelOn();
    f.ToPage(*u, 2);
    f.DropOnTarget(*u, "pills");
    f.Press(Tray("stethescope"));  // during the pills' action: stuck where it is made
    const Obj copy = NewestOnTop();
    f.Release(Tray("stethescope"));
    const Obj blob = u->gelBlob();
    ASSERT_TRUE(copy->exists() && blob->exists());
    // The pills' action has to end first, since the page buttons do nothing while the scene is
    // busy.
    f.rig().advance(300);
    f.ToPage(*u, 3);
    f.Tap(kHome);
    // Checked before the rig settles: the tap on home itself must have removed both objects.
    EXPECT_FALSE(copy->exists());
    EXPECT_FALSE(blob->exists());
    f.rig().settle();
    EXPECT_EQ(f.rig().current(), "mainmenu");
    EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
}

TEST_F(Ultrasound, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(3);
    const auto& deco = u->decorations();
    EXPECT_LT(deco[6]->xScale, 0) << "the cuff, mirrored";
    EXPECT_EQ(deco[6]->rotation, -15);
    EXPECT_LT(deco[7]->xScale, 0) << "the monitor's stand, mirrored";
    PutGelOn();
    f.Press(Centre(u->Tool("sonogram")));
    f.Move(Centre(u->gelBlob()));
    f.Release(Centre(u->gelBlob()));
    // Longer than the 600 ms fade-in, so the sonogram is fully shown when the probe is tapped
    // away.
    f.rig().advance(700);
    f.Tap(Centre(u->probeCopy()));
    f.DropOnTarget(*u, "towel");
    f.rig().advance(400);
    f.ToPage(*u, 2);
    for (const char* tool : {"treat", "pills", "tissuebox"}) {
        f.DropOnTarget(*u, tool);
        f.rig().advance(400);
    }
    f.DropOnTarget(*u, "stethescope");
    // Covers the 2000 ms rest on the chest and the 300 ms fade.
    f.rig().advance(2400);
    f.Tap(Centre(u->Tool("bp_on")));
    EXPECT_EQ(f.Count("click.wav"), 2) << "the page button's and the cuff button's";
    f.Tap(kForward);
    ASSERT_EQ(u->gameplayPage(), 3);
    f.Tap(kStickers);
    f.rig().advance(100);
    // A tap at the place of the first sticker in the opened picker, as the check below confirms.
    f.Tap({90, 175});
    f.rig().advance(100);
    EXPECT_EQ(u->endPage().stickerShown(), 1);
    f.SaveAndGoHome(*u);
}

}  // namespace
}  // namespace medplay::testing
