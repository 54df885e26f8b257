// The nurse scene: markers shown by the held tool, the course of an acting tool, the towel and
// bandaid that stay, the laugh after the first injection and the heart pulse.
#include <gtest/gtest.h>

#include <functional>

#include "baby/babyNurse.h"
#include "tests/baby/BabyRig.h"

namespace medplay::testing {
namespace {

// Plays the nurse scene on simulated frames and time, and checks what each held or acting tool
// shows, plays and leaves behind. The constructor opens the scene, so a test starts on a fresh
// visit with the opening sounds already recorded and cleared from the mixer. Touch carries a tool
// onto a marker and gives the time at which it was met; AdvanceTo then steps to moments counted
// from that time, which is how the exact millisecond limits are tested. Touch leaves the finger
// down, so a test releases it before the next press.
class BabyNurseTest : public ::testing::Test {
  public:  // the table's checks take the fixture
    BabyNurseTest() { Enter(); }
    // May be called again within a test: the rig goes by way of the main menu if the scene is
    // current, and the new scene replaces the pointer. Tools, markers and fields taken from the
    // earlier visit must be fetched again.
    BabyNurse& Enter() {
        nurse = &b.Enter<BabyNurse>("babyNurse");
        return *nurse;
    }
    // Markers are counted from 1 and the vector from 0, so Marker(1) is injuries()[0]. Passing 0
    // would wrap round to a huge index.
    const std::shared_ptr<engine::FrameAnimation>& Marker(int n) const {
        return nurse->injuries()[static_cast<std::size_t>(n - 1)];
    }
    // The tool (on the page shown) carried onto marker n, which it touches in the next frame;
    // the finger stays down. Answers the time of that frame.
    double Touch(const std::string& tool, int n) {
        b.CarrySensorTo(b.Tool(tool), {Marker(n)->x, Marker(n)->y});
        b.rig().frames(1);
        return b.rig().engine().now();
    }
    // Turns a moment on the engine's clock into the wait from now. Moments must be asked for in
    // rising order, as an earlier one would give a negative wait.
    void AdvanceTo(double t) { b.rig().advance(t - b.rig().engine().now()); }
    // The cast is unchecked, so this is only for tools that are frame animations.
    std::shared_ptr<engine::FrameAnimation> Anim(const std::string& tool) {
        return std::static_pointer_cast<engine::FrameAnimation>(b.Tool(tool));
    }

    BabyRig b;
    BabyNurse* nurse = nullptr;
};

TEST_F(BabyNurseTest, TheBabyCriesFromTheStartWithTearsFallingAgainAndAgain) {
    EXPECT_EQ(b.openingSounds, std::vector<std::string>{"baby_cry.mp3"});
    EXPECT_EQ(nurse->state(), "CRY");
    EXPECT_EQ(nurse->Char()->currentFrame(), 3);
    b.rig().frames(1);
    const Obj tear = nurse->tear()[0];
    const HomePlace home = tear->fields<HomePlace>();
    // The tear's fields keep its starting place, so the fall can be measured against it after the
    // tear has moved.
    EXPECT_DOUBLE_EQ(home.x0, 384 - 150);
    EXPECT_DOUBLE_EQ(home.y0, 624 - 150);
    EXPECT_TRUE(tear->isVisible);
    // Halfway down, the tear is 50 lower and half faded, which fits a fall of 100 in about 500 ms.
    // The tolerances leave room for the time between two frames.
    b.rig().advance(250);
    EXPECT_NEAR(tear->y, home.y0 + 50, 2);
    EXPECT_NEAR(tear->alpha, 0.5, 0.04);
    // Now about 510 ms into the scene's tears: one fall is over and the next has just begun, so
    // the tear is back near its starting height.
    b.rig().advance(260);
    EXPECT_TRUE(tear->isVisible) << "fell again";
    EXPECT_LT(tear->y, home.y0 + 20);
}

TEST_F(BabyNurseTest, AnActingToolTakesZeroTwoHundredTwoThousandTwoHundredAndTwentyFourHundredMs) {
    // One row for each tool that goes back to the tray. The effect is read through the fixture and
    // not from a captured object, because every row opens a new scene.
    struct Case {
        const char* tool;
        int page;
        int marker;
        const char* sound;
        double rotation;
        std::function<bool(BabyNurseTest&)> effectOn;
    };
    const Case cases[] = {
        {"tool_stethoscope", 1, 1, "Stethescope pick up.mp3", 0,
         [](BabyNurseTest& t) { return t.nurse->heart()->isVisible; }},
        {"tool_ekg", 1, 2, "heart_monitor.mp3", 0,
         [](BabyNurseTest& t) { return t.nurse->ekg()->isVisible && t.nurse->ekg()->isPlaying(); }},
        {"tool_thermo", 1, 7, "drag.mp3", -15,
         [](BabyNurseTest& t) { return t.Anim("tool_thermo")->isPlaying(); }},
        {"tool_dropper", 2, 4, "Ointment.mp3", 15,
         [](BabyNurseTest& t) { return t.Anim("tool_dropper")->currentFrame() != 1; }},
        {"tool_injection", 2, 5, "drag.mp3", -15,
         [](BabyNurseTest& t) { return t.Anim("tool_injection")->isPlaying(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Enter();
        b.GoToPage(c.page);
        const Obj tool = b.Tool(c.tool);
        // The reference stays live, so later checks of isFocus and canDrag read the current state.
        const BabyToolFields& f = b.Fields(tool);
        const Vec2 tray{f.xFirst, f.yFirst};
        b.Press(Centre(tool));
        EXPECT_TRUE(Marker(c.marker)->isVisible) << "the grab shows its marker";
        EXPECT_TRUE(Marker(c.marker)->isPlaying());
        EXPECT_DOUBLE_EQ(Marker(c.marker)->speed, 0.2);
        b.Release(Centre(tool));
        EXPECT_FALSE(Marker(c.marker)->isVisible) << "and the release hides it";
        b.rig().advance(200);

        const double t0 = Touch(c.tool, c.marker);
        // The first injection plays its sound twice and the other tools play theirs once. A later
        // injection plays it once, as the next test shows.
        EXPECT_EQ(b.Count(c.sound), 1 + (c.marker == 5 ? 1 : 0));
        // The scene takes the tool over while the finger is still down, so the act does not depend
        // on when the player lifts it.
        EXPECT_FALSE(f.isFocus) << "taken from the finger";
        EXPECT_TRUE(c.effectOn(*this));
        EXPECT_DOUBLE_EQ(tool->rotation, c.rotation);
        b.Release({400, 600});  // the lift changes nothing now
        // One millisecond short of the limit and then the limit itself, so that a step coming
        // early fails as surely as one coming late.
        AdvanceTo(t0 + 199);
        EXPECT_TRUE(Marker(c.marker)->isVisible);
        AdvanceTo(t0 + 200);
        EXPECT_FALSE(Marker(c.marker)->isVisible);
        // The tool comes to rest at an offset kept by the marker, not at the marker's own place.
        const auto& m = Marker(c.marker)->fields<MarkerFields>();
        EXPECT_DOUBLE_EQ(tool->x, Marker(c.marker)->x + m.xToolOff);
        EXPECT_DOUBLE_EQ(tool->y, Marker(c.marker)->y + m.yToolOff);
        AdvanceTo(t0 + 2199);
        EXPECT_FALSE(f.canDrag);
        EXPECT_TRUE(c.effectOn(*this) || std::string(c.tool) == "tool_thermo" ||
                    std::string(c.tool) == "tool_injection")
            << "the played-once animations may have ended";
        b.rig().mixer().clear();
        b.Press(Centre(tool));
        EXPECT_FALSE(f.isFocus) << "an acting tool cannot be grabbed";
        b.Release(Centre(tool));
        AdvanceTo(t0 + 2200);
        EXPECT_TRUE(f.canDrag);
        // At 2200 ms the effect must be over. For the injection the condition is false whatever
        // its animation does, so that row checks nothing here.
        EXPECT_FALSE(c.effectOn(*this) && std::string(c.tool) != "tool_injection");
        // The way back to the tray takes the last 200 ms, from 2200 to 2400, and the tool arrives
        // upright.
        AdvanceTo(t0 + 2400);
        EXPECT_DOUBLE_EQ(tool->x, tray.x);
        EXPECT_DOUBLE_EQ(tool->y, tray.y);
        EXPECT_DOUBLE_EQ(tool->rotation, 0);
    }
}

TEST_F(BabyNurseTest, TheFirstInjectionMakesTheBabyLaugh4000MsLaterAcrossTheStickerList) {
    b.GoToPage(2);
    const double t0 = Touch("tool_injection", 5);
    // The cure is noted at the touch itself, long before the laugh.
    EXPECT_TRUE(Marker(5)->fields<MarkerFields>().isCure);
    b.Release({400, 600});
    b.rig().advance(600);
    b.OpenStickers();
    ASSERT_EQ(nurse->substate(), nurse->table().GAMEPLAY_SUBSTATE_STICKER);
    // Opening the list has used up some of the time. Counting from t0 keeps the limit exact
    // however long the pages took to slide, and shows that the wait runs on while the list is
    // open.
    AdvanceTo(t0 + 3999);
    EXPECT_EQ(nurse->state(), "CRY");
    EXPECT_EQ(b.Count("baby_laugh.mp3"), 0);
    AdvanceTo(t0 + 4000);
    EXPECT_EQ(nurse->state(), "IDLE");
    EXPECT_DOUBLE_EQ(nurse->Char()->speed, 0.01);
    EXPECT_EQ(b.rig().playedSounds().back(), "baby_laugh.mp3");
    b.Tap({384, 55});  // close the list
    // Longer than one fall of a tear, so a tear that was already falling when the laugh came has
    // ended.
    b.rig().advance(600);
    for (const Obj& tear : nurse->tear()) EXPECT_FALSE(tear->isVisible) << "no new tears";

    // Later injections: no marker, one sound, no second laugh; the bandaid's marker now shows.
    b.Tap(b.Button(nurse->table().INDEX_BACKWARD));
    b.rig().advance(200);
    b.rig().mixer().clear();
    b.Press(Centre(b.Tool("tool_injection")));
    EXPECT_FALSE(Marker(5)->isVisible);
    b.Release(Centre(b.Tool("tool_injection")));
    b.rig().advance(200);
    Touch("tool_injection", 5);
    EXPECT_EQ(b.Count("drag.mp3"), 1);
    b.Release({400, 600});
    // Well past the 4000 ms after which a first injection would bring the laugh.
    b.rig().advance(5000);
    EXPECT_EQ(b.Count("baby_laugh.mp3"), 0);
    b.Press(Centre(b.Tool("tool_bandaid")));
    EXPECT_TRUE(Marker(6)->isVisible);
    b.Release(Centre(b.Tool("tool_bandaid")));
}

TEST_F(BabyNurseTest, TheTowelAndTheBandaidStayOnTheBabyAndOnlyTheirOwnMarkersCount) {
    b.GoToPage(2);
    b.Press(Centre(b.Tool("tool_bandaid")));
    EXPECT_FALSE(Marker(6)->isVisible) << "no bandaid before the injection";
    b.Release(Centre(b.Tool("tool_bandaid")));
    b.rig().advance(200);
    // Held over another tool's marker, a tool does nothing.
    b.rig().mixer().clear();
    // Marker 3 belongs to the towel. Ten frames are plenty, as a tool over its own marker is taken
    // from the finger in the first one.
    b.CarrySensorTo(b.Tool("tool_dropper"), {Marker(3)->x, Marker(3)->y});
    b.rig().frames(10);
    EXPECT_TRUE(b.Fields(b.Tool("tool_dropper")).isFocus);
    EXPECT_TRUE(b.rig().playedSounds().empty());
    b.Release({Marker(3)->x, Marker(3)->y});
    b.rig().advance(200);

    struct Case {
        const char* tool;
        int marker;
        const char* sound;
        Obj cover;
    };
    // No injection is given in this test, so marker 6 stays hidden, yet the bandaid still lands on
    // it: the touch does not need a visible marker.
    for (const Case& c : {Case{"tool_bandaid", 6, "place_item.mp3", nurse->bandaid()},
                          Case{"tool_towel", 3, "Ointment.mp3", nurse->towel()}}) {
        SCOPED_TRACE(c.tool);
        b.rig().mixer().clear();
        const Obj tool = b.Tool(c.tool);
        const double t0 = Touch(c.tool, c.marker);
        EXPECT_EQ(b.rig().playedSounds(), std::vector<std::string>{c.sound});
        AdvanceTo(t0 + 200);
        EXPECT_TRUE(c.cover->isVisible);
        // The cover appears exactly where the tool was brought to, and the tool itself disappears,
        // so the one replaces the other without a jump.
        EXPECT_DOUBLE_EQ(c.cover->x, tool->x);
        EXPECT_DOUBLE_EQ(c.cover->y, tool->y);
        EXPECT_FALSE(tool->isVisible);
        EXPECT_DOUBLE_EQ(nurse->sensorRect()->x, 0);
        b.Release({400, 600});
        // The other tools can be dragged again after 2200 ms; these two stay locked long after
        // that.
        b.rig().advance(5000);
        EXPECT_FALSE(b.Fields(tool).canDrag);
        EXPECT_TRUE(c.cover->isVisible) << "for the rest of the visit";
        const Vec2 tray{b.Fields(tool).xFirst, b.Fields(tool).yFirst};
        b.Press(tray);
        EXPECT_FALSE(b.Fields(tool).isFocus);
        b.Release(tray);
    }
}

TEST_F(BabyNurseTest, TheHeartGrowsFor29FramesThenShrinksAndGrowsFor30) {
    const double size = nurse->heart()->width();
    EXPECT_DOUBLE_EQ(size, 43);
    Touch("tool_stethoscope", 1);  // shown, and its first frame of pulse
    // The width changes by 1 a frame: 43 + 29 = 72 at frame 29, 72 - 30 = 42 at frame 59, then 42
    // + 30 = 72 at frame 89. The shorter first run is what keeps the later ones between 42 and 72.
    const std::pair<int, double> widths[] = {{1, 44},  {29, 72}, {30, 71},
                                             {59, 42}, {60, 43}, {89, 72}};
    // Touch has already run frame 1, so the first row moves on by no frames.
    int frames = 1;
    for (const auto& [frame, width] : widths) {
        b.rig().frames(frame - frames);
        frames = frame;
        SCOPED_TRACE(frame);
        EXPECT_DOUBLE_EQ(nurse->heartWidth(), width);
        EXPECT_NEAR(nurse->heart()->contentBounds()->width(), width, 1e-9);
    }
    b.Release({400, 600});
    b.rig().advance(2400);
    EXPECT_FALSE(nurse->heart()->isVisible);
    const double hidden = nurse->heartWidth();
    // The counter and the direction are compared as well as the width, so the pulse must stand
    // still while hidden and not merely come back to the same size.
    const int count = nurse->countHeart(), adder = nurse->adder();
    b.rig().advance(1000);
    EXPECT_EQ(nurse->countHeart(), count);
    EXPECT_EQ(nurse->adder(), adder);
    EXPECT_DOUBLE_EQ(nurse->heartWidth(), hidden) << "paused while hidden";
}

}  // namespace
}  // namespace medplay::testing
