// The baby-care frame in its four scenes: pages and their buttons, the carried sensor's margin,
// tool drags, the sticker substate, the end page, leaving mid-animation, and a play-through of
// each.
#include <gtest/gtest.h>

#include <functional>

#include "baby/babyBath.h"
#include "baby/babyCare.h"
#include "baby/babyDress.h"
#include "baby/babyNurse.h"
#include "tests/baby/BabyRig.h"

namespace medplay::testing {
namespace {

// Width of the screen and of one tool page. Pages stand side by side, so the third starts at 1536.
constexpr double W = 768;
constexpr Vec2 kAway{650, 250};  // far from every sensor of the baby

// A scene's name and its number of tool pages, for the tests that run through all four scenes.
struct SceneCase {
    const char* scene;
    int pages;
};
const SceneCase kScenes[] = {{"babyBath", 3}, {"babyCare", 2}, {"babyDress", 2}, {"babyNurse", 3}};

class BabyFrame : public ::testing::Test {
  protected:
    bool Shown(int index) { return b.Button(index)->isShownInTree(); }
    // The table of the scene entered last, so a test must enter one before it calls this.
    const BabyContentTable& T() { return b.scene().table(); }

    BabyRig b;
};

// Walks each scene from the first page to the last and checks which of the four buttons show on
// each.
TEST_F(BabyFrame, OpensOnPageOneAndShowsHomeOnlyOnTheLastPageInForwardsPlace) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        BabyCareScene& s = b.Enter(c.scene);
        // An assertion that stops the test, because the loops below index the pages by this count.
        ASSERT_EQ(static_cast<int>(s.toolPages().size()), c.pages);
        for (int i = 0; i < c.pages; ++i) EXPECT_DOUBLE_EQ(s.toolPages()[i]->x, i * W);
        EXPECT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_PLAY);
        for (int page = 1; page <= c.pages; ++page) {
            b.GoToPage(page);
            SCOPED_TRACE(page);
            const bool last = page == c.pages;
            // Pages are numbered from 1. In a two-page scene, page 2 shows backward, restart and
            // home but not forward.
            EXPECT_EQ(Shown(T().INDEX_BACKWARD), page > 1);
            EXPECT_EQ(Shown(T().INDEX_FORWARD), !last);
            EXPECT_EQ(Shown(T().INDEX_RESTART), last);
            EXPECT_EQ(Shown(T().INDEX_HOME), last);
            // The page in use has slid to the left edge; its index is one less than its number.
            EXPECT_DOUBLE_EQ(s.toolPages()[page - 1]->x, 0);
        }
        EXPECT_EQ(Centre(b.Button(T().INDEX_HOME)).x, W - 50);
        EXPECT_EQ(Centre(b.Button(T().INDEX_HOME)).y, 55);
        // And back: "backward" is hidden again on page 1.
        b.Tap(b.Button(T().INDEX_BACKWARD));
        b.rig().advance(200);
        // One step back from the last page: page 1 where there are two, page 2 where there are
        // three.
        EXPECT_EQ(s.currToolGroup(), c.pages - 1);
    }
}

// A carried tool's sensor lies on a sensor of the baby while their boxes are less than 5
// apart, on every side and whichever is named first.
TEST_F(BabyFrame, ACarriedSensorMeetsTheBabysWithin5OnEverySide) {
    // Where the carried box lies, seen from the baby's sensor.
    enum class Side { On, Left, Right, Above, Below };
    struct Case {
        const char* name;
        Side side;
        double gap;
        bool meets;
    };
    // The gaps lie half a unit on either side of the limit of 5, so rounding in the box arithmetic
    // can't decide a case.
    const Case cases[] = {
        {"on it", Side::On, 0, true},
        {"4.5 to the left", Side::Left, 4.5, true},
        {"5.5 to the left", Side::Left, 5.5, false},
        {"4.5 to the right", Side::Right, 4.5, true},
        {"5.5 to the right", Side::Right, 5.5, false},
        {"4.5 above", Side::Above, 4.5, true},
        {"5.5 above", Side::Above, 5.5, false},
        {"4.5 below", Side::Below, 4.5, true},
        {"5.5 below", Side::Below, 5.5, false},
    };
    // The sensors are members of the derived scenes, so each entry brings a function that casts to
    // its own scene. The cast is to a reference and throws if another scene is open.
    struct Sensor {
        const char* scene;
        const char* tool;
        std::function<Obj(BabyCareScene&)> of;
    };
    // One body sensor and one mouth sensor, from two different scenes.
    const Sensor sensors[] = {
        {"babyBath", "tool_soap",
         [](BabyCareScene& s) { return dynamic_cast<BabyBath&>(s).bodySensor(); }},
        {"babyCare", "tool_bottle",
         [](BabyCareScene& s) { return dynamic_cast<BabyCare&>(s).mouthSensor(); }},
    };
    for (const Sensor& sensor : sensors) {
        BabyCareScene& s = b.Enter(sensor.scene);
        const Obj baby = sensor.of(s);
        // A copy of the baby's box, taken once; the positions for all the cases are measured from
        // it.
        const engine::Bounds on = *baby->contentBounds();
        // The carried sensor is a square placed by its top centre.
        const double side = s.sensorRect()->contentBounds()->width();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sensor.scene) + ": " + c.name);
            // Starts centred on the baby's box, and each side then changes one axis only. Say the
            // box begins at y 100 and the carried square is 20 high: 4.5 above puts its top at
            // 75.5 and its lower edge at 95.5.
            Vec2 at{on.centre().x, on.centre().y - side / 2};
            if (c.side == Side::Left) at.x = on.xMin - c.gap - side / 2;
            if (c.side == Side::Right) at.x = on.xMax + c.gap + side / 2;
            if (c.side == Side::Above) at.y = on.yMin - c.gap - side;
            if (c.side == Side::Below) at.y = on.yMax + c.gap;
            b.CarrySensorTo(b.Tool(sensor.tool), at);
            const engine::Bounds carried = *s.sensorRect()->contentBounds();
            // Confirms that the square really lies where it was meant to, so that a failure below
            // is about the margin and not about the carrying.
            ASSERT_NEAR(carried.centre().x, at.x, 1e-9);
            ASSERT_NEAR(carried.yMin, at.y, 1e-9);
            EXPECT_EQ(s.CheckObjectCollision(s.sensorRect(), baby), c.meets);
            EXPECT_EQ(s.CheckObjectCollision(baby, s.sensorRect()), c.meets);
            // The tool has to be home again before the next case can grab it.
            b.Release(kAway);
            b.rig().advance(200);
        }
    }
}

// The slide takes 200 ms, and the test looks at it half way, 1 ms before its end and at its end.
TEST_F(BabyFrame, TwoForwardTapsWithin200MsSlideOnceWithOneClick) {
    BabyCareScene& s = b.Enter("babyNurse");
    const Obj forward = b.Button(T().INDEX_FORWARD);
    b.Tap(forward);
    EXPECT_FALSE(s.canSwipe());
    b.rig().advance(100);
    // Half of the 200 ms has passed, so the second page has covered half of 768 and stands at 384.
    EXPECT_DOUBLE_EQ(s.toolPages()[1]->x, W / 2);
    // This tap must be ignored. If it started another slide, the page number, the positions and
    // the click count below would all differ.
    b.Tap(forward);
    b.rig().advance(99);
    // 199 ms after the first tap the pages are still locked; the next millisecond frees them.
    EXPECT_FALSE(s.canSwipe());
    b.rig().advance(1);
    EXPECT_TRUE(s.canSwipe());
    EXPECT_EQ(s.currToolGroup(), 2);
    EXPECT_DOUBLE_EQ(s.toolPages()[0]->x, -W);
    EXPECT_DOUBLE_EQ(s.toolPages()[1]->x, 0);
    EXPECT_EQ(b.Count("click.wav"), 1);
    // On a two-page scene the home button takes the second tap's place: it waits too.
    b.Enter("babyCare");
    b.Tap(b.Button(T().INDEX_FORWARD));
    b.rig().advance(100);
    b.Tap(b.Button(T().INDEX_HOME));
    // Lets a scene change finish if the early tap had started one.
    b.rig().settle();
    EXPECT_EQ(b.rig().current(), "babyCare");
    // The slide is over now, and the same tap leads to the main menu.
    b.rig().advance(100);
    b.Tap(b.Button(T().INDEX_HOME));
    b.rig().settle();
    EXPECT_EQ(b.rig().current(), "mainmenu");
}

TEST_F(BabyFrame, AReleasedToolFliesBackIn200MsAndCannotBeGrabbedInFlight) {
    BabyCareScene& s = b.Enter("babyBath");
    const Obj soap = b.Tool("tool_soap");
    // A copy of the place the tool must come back to, taken before it moves.
    const Vec2 home{soap->x, soap->y};
    b.Press(Centre(soap));
    EXPECT_EQ(b.rig().playedSounds(), std::vector<std::string>{"Ointment.mp3"});
    b.Move(kAway);
    // Cleared by the move and not by the press, as the tap at the end of this test shows.
    EXPECT_FALSE(b.Fields(soap).canDrag);
    // A reference, so the later checks read the sensor's current values.
    const SensorFields& sensor = s.sensorRect()->fields<SensorFields>();
    EXPECT_EQ(sensor.name, "tool_soap");
    EXPECT_EQ(sensor.toolValue, 1);
    // The sensor goes along with the tool, 5 to its right.
    EXPECT_DOUBLE_EQ(s.sensorRect()->x, soap->x + 5);
    b.Release(kAway);
    // The sensor returns to the origin at once, while the tool takes 200 ms to fly home.
    EXPECT_DOUBLE_EQ(s.sensorRect()->x, 0);
    EXPECT_DOUBLE_EQ(s.sensorRect()->y, 0);
    EXPECT_EQ(sensor.name, "tool_soap") << "kept after the release";

    b.rig().advance(100);
    // Read in flight, so the press below really lands on the moving tool.
    const Vec2 midway = Centre(soap);
    EXPECT_GT(soap->x, home.x);
    // Empties the record, so a grab sound from the press in flight would be the only entry.
    b.rig().mixer().clear();
    b.Press(midway);
    b.Move({midway.x + 40, midway.y});
    EXPECT_FALSE(b.Fields(soap).isFocus);
    EXPECT_TRUE(b.rig().playedSounds().empty());
    b.Release({midway.x + 40, midway.y});
    // 100 ms and 99 ms leave the flight 1 ms short of its end.
    b.rig().advance(99);
    EXPECT_FALSE(b.Fields(soap).canDrag);
    b.rig().advance(1);
    EXPECT_TRUE(b.Fields(soap).canDrag);
    EXPECT_DOUBLE_EQ(soap->x, home.x);
    EXPECT_DOUBLE_EQ(soap->y, home.y);

    // A tap without a move plays the grab sound and leaves the tool grabbable.
    b.Tap(Centre(soap));
    // The record was emptied during the flight and the refused grab added nothing, so this one
    // sound is the tap's.
    EXPECT_EQ(b.Count("Ointment.mp3"), 1);
    EXPECT_TRUE(b.Fields(soap).canDrag);
    EXPECT_DOUBLE_EQ(soap->x, home.x);
}

TEST_F(BabyFrame, AMoveOnAStickerOptionScrollsTheListAndPlacesNothing) {
    BabyCareScene& s = b.Enter("babyCare");
    b.OpenStickers();
    ASSERT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_STICKER);
    EXPECT_TRUE(s.stickerOverlay()->isShownInTree());
    const auto& scroll = s.endPage().scrollSticker();
    // The options are indexed from 0, so index 8 is sticker 9.
    const Obj nine = s.endPage().stickerOption()[8];
    EXPECT_EQ(nine->file, "Images/GAMEPLAY/STICKERS/sticker9.png");
    const Vec2 c = Centre(nine);
    b.rig().mixer().clear();
    b.Press(c);
    b.Move({c.x, c.y - 3});  // the least move hands the touch to the list
    b.Move({c.x, c.y - 200});
    b.Release({c.x, c.y - 200});
    // The full 200 counts, including the first 3 that handed the touch over: the scroll is
    // measured from the press.
    EXPECT_DOUBLE_EQ(scroll->scrollPosition().y, 200);
    // Neither the press nor the release on an option places a sticker once the touch has scrolled.
    EXPECT_EQ(s.endPage().stickerShown(), 0);
    EXPECT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_STICKER);
    EXPECT_TRUE(b.rig().playedSounds().empty());
    // What lies under the open list takes nothing: the home button's place.
    b.Tap({W - 50, 55});
    // If the home button had taken the tap, this would carry the scene change through.
    b.rig().settle();
    EXPECT_EQ(b.rig().current(), "babyCare");

    // The centre is worked out again, since the scroll has moved the option up by 200.
    b.Tap(Centre(nine));
    EXPECT_EQ(b.Count("click.wav"), 1);
    ASSERT_EQ(s.endPage().stickerShown(), 1);
    const Obj placed = s.endPage().selectedSticker()[0];
    EXPECT_EQ(placed->file, nine->file);
    EXPECT_EQ(placed->parent(), s.placedStickerGroup().get());
    // The test accepts any spot in this box: x from 100 to 668, y from 468 to 668.
    EXPECT_TRUE(placed->x >= 100 && placed->x <= W - 100 && placed->y >= 468 && placed->y <= 668);
    // Picking a sticker closes the list.
    EXPECT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_PLAY);
    EXPECT_FALSE(s.stickerOverlay()->isShownInTree());
    // The list opens again where it was.
    b.OpenStickers();
    EXPECT_DOUBLE_EQ(scroll->scrollPosition().y, 200);
}

TEST_F(BabyFrame, ADragEndsWhenItsFingerLiftsUnderAListAnotherFingerOpened) {
    BabyCareScene& s = b.Enter("babyCare");
    const Obj powder = b.Tool("tool_powder");
    // Touch 0 takes the powder and keeps it while touch 1 goes to the other page.
    b.Press(Centre(powder));
    b.Move(kAway);
    const Vec2 forward = Centre(b.Button(T().INDEX_FORWARD));
    // Pressed and released as touch 1 by hand, because touch 0 is still down.
    b.Press(forward, 1);
    b.Release(forward, 1);
    b.rig().advance(200);
    // The button is looked up by name, so its place in the tool list doesn't matter here.
    Obj stickers;
    for (const Obj& t : s.tools()) {
        if (t->name == "stickers") stickers = t;
    }
    b.Press(Centre(stickers), 1);
    b.Release(Centre(stickers), 1);
    ASSERT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_STICKER);
    // Touch 0 lifts while the scene is in the sticker substate. The drag must end all the same, or
    // the tool would stay focused and never fly home.
    b.Release(kAway);
    EXPECT_FALSE(b.Fields(powder).isFocus);
    b.rig().advance(200);
    EXPECT_TRUE(b.Fields(powder).canDrag);
    EXPECT_DOUBLE_EQ(powder->x, b.Fields(powder).xFirst);
    EXPECT_EQ(s.substate(), T().GAMEPLAY_SUBSTATE_STICKER) << "the list stays open";
}

TEST_F(BabyFrame, PlacedStickersDragAndUndoLastFirstAndSavingCaptures) {
    BabyCareScene& s = b.Enter("babyDress");
    // Sticker numbers, one more than the option's index.
    for (int n : {1, 2}) {
        b.OpenStickers();
        b.Tap(Centre(s.endPage().stickerOption()[static_cast<std::size_t>(n - 1)]));
    }
    ASSERT_EQ(s.endPage().stickerShown(), 2);
    // Stickers are kept in the order they were placed, so index 1 is the newer.
    const Obj second = s.endPage().selectedSticker()[1];
    const Vec2 at{second->x, second->y};
    // The grip is off centre, 10 to the right and 7 up, and the drag keeps that offset: a finger
    // at 300, 300 puts the sticker at 290, 307.
    b.Press({at.x + 10, at.y - 7});
    b.Move({300, 300});
    EXPECT_DOUBLE_EQ(second->x, 290);
    EXPECT_DOUBLE_EQ(second->y, 307);
    b.Release({300, 300});
    EXPECT_FALSE(second->fields<StickerFields>().isFocus);
    // It stays put when the pages slide.
    b.Tap(b.Button(T().INDEX_BACKWARD));
    b.rig().advance(200);
    EXPECT_DOUBLE_EQ(Centre(second).x, 290);
    // The undo and save buttons are on this page.
    b.GoToPage(2);

    b.rig().mixer().clear();
    // The restart button removes the newest sticker.
    const Obj undo = b.Button(T().INDEX_RESTART);
    // Two taps remove the two stickers. The third finds none, leaves the count at 0 and makes no
    // sound, so only two undo sounds are heard.
    for (int left : {1, 0, 0}) {
        b.Tap(undo);
        EXPECT_EQ(s.endPage().stickerShown(), left);
    }
    EXPECT_FALSE(second->exists()) << "the newest went first";
    EXPECT_EQ(b.rig().playedSounds(), (std::vector<std::string>{"undo.wav", "undo.wav"}));

    Obj save;
    for (const Obj& t : s.tools()) {
        if (t->name == "saveAlbumButton") save = t;
    }
    // The capture that works comes first, then the one that fails.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        b.rig().device().failCaptures = fail;
        // Both records grow over the test, so each round compares with the sizes it started from.
        const auto captures = b.rig().device().captures.size();
        const auto alerts = b.rig().engine().alerts().shown().size();
        b.Tap(save);
        EXPECT_EQ(b.rig().device().captures.size(), captures + (fail ? 0 : 1));
        // The alert confirms a saved picture; a failed capture adds none.
        EXPECT_EQ(b.rig().engine().alerts().shown().size(), alerts + (fail ? 0 : 1));
        if (!fail) {
            ASSERT_NE(b.rig().alert(), nullptr);
            EXPECT_EQ(b.rig().alert()->message, "Image Saved to Photo Album");
            // Closes the alert before the next round.
            b.rig().answerAlert(1);
        }
    }
}

// The banner the main menu asks for stays at the bottom in every later scene: each tray, tool
// and button lies wholly above it and takes a press at its centre.
TEST(BabyBanner, EveryTrayToolAndButtonLiesAboveTheBottomBannerAndTakesAPressAtItsCentre) {
    // Makes its own rig with the banner switched on, which is why this is a plain test without the
    // fixture.
    BabyRig b(true);
    // The strip appears only after a while, so the rig runs on until it is visible, for at most 5
    // seconds.
    ASSERT_TRUE(b.rig().advanceUntil(
        [&] { return b.rig().findVisible("adBannerStrip") != nullptr; }, 5000));
    const double top = b.rig().find("adBannerStrip")->contentBounds()->yMin;
    // The screen is 1136 high and the strip 64, so its upper edge is at 1072.
    ASSERT_DOUBLE_EQ(top, 1136 - 64);
    // The object must be the first one hit at its centre; being hit underneath another one isn't
    // enough.
    const auto pressable = [&](const Obj& o) {
        const Vec2 at = Centre(o);
        const auto hits = b.rig().engine().touch().hitList(at.x, at.y, false);
        return !hits.empty() && hits.front() == o;
    };
    for (const SceneCase& c : kScenes) {
        BabyCareScene& s = b.Enter(c.scene);
        const BabyContentTable& t = s.table();
        for (int page = 1; page <= c.pages; ++page) {
            b.GoToPage(page);
            // Collected before anything is touched, because the presses below open lists and add
            // objects.
            std::vector<Obj> shown;
            for (const Obj& o : s.tools()) {
                // The tools of all pages are in one list, so the parent tells which belong to the
                // page shown.
                if (o->parent() == s.toolPages()[static_cast<std::size_t>(page - 1)].get()) {
                    shown.push_back(o);
                }
            }
            for (const Obj& o : s.uiGroup()->children()) {
                if (o->isVisible) shown.push_back(o);
            }
            for (const Obj& o : shown) {
                SCOPED_TRACE(std::string(c.scene) + " page " + std::to_string(page) + " " +
                             (o->name.empty() ? o->file : o->name));
                // Meeting the strip's edge is allowed, overlapping it is not.
                EXPECT_LE(o->contentBounds()->yMax, top);
                if (!o->hasTouchListener()) continue;  // a tray
                EXPECT_TRUE(pressable(o));
                if (o->name.starts_with("tool")) {
                    b.Press(Centre(o));
                    EXPECT_TRUE(b.Fields(o).isFocus);
                    // Released where it was pressed; the 200 ms after it cover a flight home, so
                    // the next object is tested with the tool at rest.
                    b.Release(Centre(o));
                    b.rig().advance(200);
                } else if (o->name == "scrollDress" || o->name == "stickers") {
                    b.Tap(o);
                    EXPECT_EQ(s.substate(), o->name == "stickers" ? t.GAMEPLAY_SUBSTATE_STICKER
                                                                  : t.GAMEPLAY_SUBSTATE_DRESS);
                    // The search is for a visible one, since each dress view has a close button of
                    // its own.
                    b.Tap(b.rig().findVisible("close"));
                    EXPECT_EQ(s.substate(), t.GAMEPLAY_SUBSTATE_PLAY);
                } else if (o->name == "saveAlbumButton") {
                    const auto captures = b.rig().device().captures.size();
                    b.Tap(o);
                    EXPECT_EQ(b.rig().device().captures.size(), captures + 1);
                    // The alert has to be closed before the next object can be tested.
                    b.rig().answerAlert(1);
                }
            }
        }
    }
}

// Each scene is left with a page slide, and where possible a flying tool, still under way. Nothing
// the scene owned may remain afterwards.
TEST_F(BabyFrame, LeavingEndsEveryTweenAndTimerTheSceneStarted) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        BabyCareScene& s = b.Enter(c.scene);
        // The dress scene's buttons have other names, so it skips the drag and relies on the slide
        // alone.
        if (!s.tools().empty() && s.tools()[1]->name.starts_with("tool")) {
            // A tool flying home; in the nurse scene one acting on its marker as well.
            const Obj tool = s.tools()[1];
            b.Press(Centre(tool));
            b.Move(kAway);
            b.Release(kAway);
        }
        // Null in the other three scenes, which skips this part.
        if (auto* nurse = dynamic_cast<BabyNurse*>(&s)) {
            b.CarrySensorTo(b.Tool("tool_ekg"), Centre(nurse->injuries()[1]));
            b.rig().frames(1);
            b.rig().advance(300);  // arrived: the end timer and the delayed return run
        }
        b.Tap(b.Button(T().INDEX_FORWARD));  // the pages slide
        // Copied while the scene exists. The scene and the reference s are gone when the counts
        // below are taken, but the owner is still needed to look them up.
        const engine::Owner owner = s.owner();
        // Proves that something was running, without which the zeros below would mean nothing.
        ASSERT_GT(b.rig().engine().tweens().countOwned(owner), 0u);
        // Changes the scene directly, without the home button, so it can happen in the middle of
        // the slide.
        b.rig().gotoScene("mainmenu");
        b.rig().settle();
        ASSERT_EQ(b.rig().engine().scenes().find(c.scene), nullptr);
        EXPECT_EQ(b.rig().engine().tweens().countOwned(owner), 0u);
        EXPECT_EQ(b.rig().engine().timers().countOwned(owner), 0u);
        EXPECT_EQ(b.rig().leakedSceneWork(), 0u);
    }
}

// One finger holds a tool at work on the baby while another slides to the end page and goes
// home: everything the scene started is under way when it goes.
TEST_F(BabyFrame, LeavingMidAnimationIsClean) {
    struct Case {
        const char* scene;
        // Starts the scene's animations and leaves touch 0 down.
        std::function<void(BabyRig&)> start;
    };
    // In the bath, the soap works for 30 frames and is let go before the shower starts. In the
    // care scene the drink runs on by itself while the powder puffs, so two effects are under way
    // at once.
    const Case cases[] = {
        {"babyBath",
         [](BabyRig& r) {
             auto& bath = dynamic_cast<BabyBath&>(r.scene());
             r.CarrySensorTo(r.Tool("tool_soap"), Centre(bath.bodySensor()));
             r.rig().frames(30);
             r.Release(Centre(bath.bodySensor()));
             r.CarrySensorTo(r.Tool("tool_shower"), Centre(bath.bodySensor()));
             r.rig().frames(2);  // drops falling
         }},
        {"babyCare",
         [](BabyRig& r) {
             auto& care = dynamic_cast<BabyCare&>(r.scene());
             r.CarrySensorTo(r.Tool("tool_bottle"), Centre(care.mouthSensor()));
             r.rig().frames(1);  // drinking
             r.Release(Centre(care.mouthSensor()));
             r.CarrySensorTo(r.Tool("tool_powder"), Centre(care.bodySensor()));
             r.rig().frames(2);  // puffing
         }},
        {"babyDress",
         [](BabyRig& r) {
             auto& dress = dynamic_cast<BabyDress&>(r.scene());
             r.Tap(dress.tools()[0]);
             r.Tap(dress.categoryViews()[0]->content().child(1));
             r.Press({700, 700});  // nothing runs but the slides: a finger rests on nothing
         }},
        {"babyNurse",
         [](BabyRig& r) {
             auto& nurse = dynamic_cast<BabyNurse&>(r.scene());
             r.CarrySensorTo(r.Tool("tool_stethoscope"), Centre(nurse.injuries()[0]));
             r.rig().frames(1);  // acting: heart pulsing, timers pending
             r.rig().advance(100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string scene = c.scene;
        b.Enter(scene);
        c.start(b);
        const int pages = static_cast<int>(b.scene().toolPages().size());
        // Touch 0 stays down: the other finger is touch 1.
        for (int i = 1; i < pages; ++i) {
            // Looked up again for each page, then tapped as touch 1.
            const Vec2 f = Centre(b.Button(b.scene().table().INDEX_FORWARD));
            b.Press(f, 1);
            b.Release(f, 1);
            b.rig().advance(200);
        }
        const Vec2 home = Centre(b.Button(b.scene().table().INDEX_HOME));
        b.Press(home, 1);
        b.Release(home, 1);
        // The scene must really have changed before the touch that is still down is lifted.
        ASSERT_TRUE(b.rig().settle());
        EXPECT_EQ(b.rig().current(), "mainmenu");
        // Touch 0 ends only now, when the tool it held has gone with its scene.
        b.rig().release(400, 600);
        // Five seconds give any timer or tween left behind the time to fire.
        b.rig().advance(5000);
        EXPECT_EQ(b.rig().engine().scenes().find(scene), nullptr);
        EXPECT_EQ(b.rig().leakedSceneWork(), 0u);
        // No object of the old scene may still hold the touch.
        EXPECT_FALSE(b.rig().engine().touch().focus());
    }
}

// From creation to the main menu by touches alone, in each scene: its tools on the baby, a
// sticker placed, the picture saved, home.
TEST_F(BabyFrame, EachScenePlaysFromCreationToTheMainMenuByTouchesAlone) {
    struct Case {
        const char* scene;
        // Uses the scene's own tools and checks their effect; the loop below adds the steps common
        // to all four.
        std::function<void(BabyRig&)> play;
    };
    // The towel follows the soap and must leave no particle. The pacifier feeds the calm baby, and
    // a tap on it brings the state back to IDLE. Hats are tool index 3, and child 2 of the view is
    // hat 2 because child 0 is the close button. The injection runs to its end after the finger
    // has gone.
    const Case cases[] = {
        {"babyBath",
         [](BabyRig& r) {
             auto& bath = dynamic_cast<BabyBath&>(r.scene());
             const Vec2 body = Centre(bath.bodySensor());
             for (const char* tool : {"tool_soap", "tool_towel"}) {
                 r.CarrySensorTo(r.Tool(tool), body);
                 r.rig().frames(30);
                 r.Release(body);
                 r.rig().advance(300);
             }
             EXPECT_EQ(bath.particle().size(), 0u);
         }},
        {"babyCare",
         [](BabyRig& r) {
             auto& care = dynamic_cast<BabyCare&>(r.scene());
             r.CarrySensorTo(r.Tool("tool_pacifier"), Centre(care.mouthSensor()));
             r.rig().frames(1);
             r.Release(Centre(care.mouthSensor()));
             EXPECT_EQ(care.state(), "FED");
             r.Tap(care.mouthPacifier());
             r.rig().advance(300);
             EXPECT_EQ(care.state(), "IDLE");
         }},
        {"babyDress",
         [](BabyRig& r) {
             auto& dress = dynamic_cast<BabyDress&>(r.scene());
             r.Tap(dress.tools()[3]);  // hats
             r.Tap(dress.categoryViews()[3]->content().child(2));
             ASSERT_TRUE(dress.putItems()[3]);
             EXPECT_EQ(dress.putItems()[3]->file, "Images/GAMEPLAY/DRESS/hat2.png");
         }},
        {"babyNurse",
         [](BabyRig& r) {
             auto& nurse = dynamic_cast<BabyNurse&>(r.scene());
             r.GoToPage(2);
             r.CarrySensorTo(r.Tool("tool_injection"), Centre(nurse.injuries()[4]));
             r.rig().frames(1);
             r.Release({400, 600});
             r.rig().advance(4000);
             EXPECT_EQ(nurse.state(), "IDLE");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        BabyCareScene& s = b.Enter(c.scene);
        c.play(b);
        b.OpenStickers();
        b.Tap(Centre(s.endPage().stickerOption()[0]));
        EXPECT_EQ(s.endPage().stickerShown(), 1);
        for (const Obj& t : s.tools()) {
            if (t->name == "saveAlbumButton") b.Tap(t);
        }
        // The saved picture must have raised an alert, which the next line answers.
        ASSERT_NE(b.rig().alert(), nullptr);
        b.rig().answerAlert(1);
        // Read before the tap, so that only the advert shown on the way home is counted.
        const auto ads = b.rig().countEvents("showInterstitial");
        b.Tap(b.Button(T().INDEX_HOME));
        EXPECT_EQ(b.rig().countEvents("showInterstitial"), ads + 1);
        // The tap both asks for the advert and starts the fade, which is still running at 199 ms
        // and over at 200.
        EXPECT_TRUE(b.rig().inTransition());
        b.rig().advance(199);
        EXPECT_TRUE(b.rig().inTransition()) << "a 200 ms fade";
        b.rig().advance(1);
        b.rig().settle();
        EXPECT_EQ(b.rig().current(), "mainmenu");
        // The scene left is gone from the engine, along with its timers and tweens.
        EXPECT_EQ(b.rig().engine().scenes().find(c.scene), nullptr);
        EXPECT_EQ(b.rig().leakedSceneWork(), 0u);
    }
}

}  // namespace
}  // namespace medplay::testing
