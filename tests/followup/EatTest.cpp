// The feeding scenes played headless: the mouth by mode and patient, foods, copies, the
// drink, stickers, the capture and leaving.
#include <gtest/gtest.h>

#include <optional>

#include "shell/AlbumRing.h"
#include "tests/followup/FollowupRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Plays the feeding scene in its "eat" and "eat_vaccine" modes with simulated touches and a clock
// the tests move by hand, then reads positions, pictures, sounds and device records back. A test
// first calls Enter, which builds the scene and sets the shared pointer the other helpers read
// through. Home and Mouth take their points from the live scene, so a touch lands where the
// current mode and patient put things. Fades and the drink animation progress as the rig's clock
// advances, which lets a test stop in the middle of one.
constexpr Vec2 kAway{600, 600};  // off the mouth in every mode
// Points tapped for the home button, which leads back to the main menu, and for the button that
// captures the picture.
constexpr Vec2 kHome{688, 80};
constexpr Vec2 kSave{80, 80};

class Eat : public ::testing::Test {
  protected:
    // Goes by way of the main menu when another scene is showing, so each call gets a newly
    // entered scene even inside a loop. The patient is set before entering because the scene picks
    // its places and picture from it. Entering also empties the list of played sounds, so sound
    // counts start from zero here.
    EatScene& Enter(const std::string& scene, std::optional<int> patient = std::nullopt) {
        if (f.rig().current() != "mainmenu") {
            f.rig().gotoScene("mainmenu");
            f.rig().settle();
        }
        f.shell().selectedChar = patient;
        eat = &f.Enter<EatScene>(scene);
        return *eat;
    }
    Obj Item(const std::string& name) const { return ToolNamed(*eat, name); }
    // Reads the stored starting place, not the current one, so it stays right while the tool is
    // being dragged or is away at the mouth. The name has to be one of the scene's tools, since a
    // null lookup is dereferenced.
    Vec2 Home(const std::string& name) const {
        const ToolFields& t = Item(name)->fields<ToolFields>();
        return {t.originalX, t.originalY};
    }
    // Exact comparison on purpose: a tool still on its way back, or a fraction off, does not count
    // as home.
    bool AtHome(const std::string& name) const {
        const Obj i = Item(name);
        return i->x == Home(name).x && i->y == Home(name).y;
    }
    Vec2 Mouth() const { return {eat->mouthTarget()->x, eat->mouthTarget()->y}; }
    // Picks the item (or a copy of it) up and carries it onto the mouth; the finger stays down.
    void Feed(const std::string& name) {
        f.Press(Home(name));
        f.Move(Mouth());
    }
    // Copies of foods and the drinking pictures live in the top layer, so zero means that none of
    // them is left over.
    std::size_t OnTop() const { return eat->topLayer().numChildren(); }

    FollowupRig f;
    // Null until Enter, and pointed at a new scene by each later call. The scene belongs to the
    // rig, so nothing may be read through this once the player has left.
    EatScene* eat = nullptr;
};

TEST_F(Eat, MouthAndDrinkPointFollowModeAndPatient) {
    struct Case {
        const char* scene;
        std::optional<int> patient;
        Vec2 mouth;
        Vec2 drink;
        const char* picture;
    };
    // In "eat" the drink point is the mouth plus (50, 125): 268.8 + 50 = 318.8 and 488.48 + 125 =
    // 613.48. In "eat_vaccine" both points are the same for each patient listed, and only the
    // picture changes.
    const Case cases[] = {
        {"eat", std::nullopt, {268.8, 488.48}, {318.8, 613.48}, "Trallis_Patient1a.png"},
        {"eat", 1, {268.8, 488.48}, {318.8, 613.48}, "Trallis_Patient1a.png"},
        {"eat", 2, {391.68, 522.56}, {441.68, 647.56}, "Trallis_Patient2a.png"},
        {"eat", 3, {345.6, 431.68}, {395.6, 556.68}, "Trallis_Patient3a.png"},
        // Every number but 1 and 3 has patient 2's places and picture.
        {"eat", 0, {391.68, 522.56}, {441.68, 647.56}, "Trallis_Patient2a.png"},
        {"eat", 7, {391.68, 522.56}, {441.68, 647.56}, "Trallis_Patient2a.png"},
        {"eat_vaccine", 7, {384, 295.36}, {460, 415}, "Trallis_Patient2c.png"},
        {"eat_vaccine", std::nullopt, {384, 295.36}, {460, 415}, "Trallis_Patient1c.png"},
        {"eat_vaccine", 3, {384, 295.36}, {460, 415}, "Trallis_Patient3c.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " patient " + std::to_string(c.patient.value_or(0)));
        Enter(c.scene, c.patient);
        // Only an unset patient is replaced; 0 and 7 stay as given although they share patient 2's
        // picture.
        EXPECT_EQ(f.shell().selectedChar, c.patient.value_or(1)) << "unset becomes 1";
        EXPECT_EQ(eat->patientPicture()->file, std::string("Images/patient/") + c.picture);
        EXPECT_NEAR(eat->mouthTarget()->x, c.mouth.x, 1e-9);
        EXPECT_NEAR(eat->mouthTarget()->y, c.mouth.y, 1e-9);
        EXPECT_DOUBLE_EQ(eat->mouthTarget()->width(), 150);

        // Picking the drink up is enough to show the arrow, placed 50 left of and 25 below the
        // mouth: for patient 1 at (218.8, 513.48).
        f.Press(Home("drink"));
        ASSERT_TRUE(eat->HintArrow());
        EXPECT_NEAR(eat->HintArrow()->x, c.mouth.x - 50, 1e-9);
        EXPECT_NEAR(eat->HintArrow()->y, c.mouth.y + 25, 1e-9);
        // Reaching the mouth does the work, before the finger lifts: the drink jumps from the
        // finger to its own point, flips, and the arrow goes.
        f.Move(Mouth());
        EXPECT_NEAR(Item("drink")->x, c.drink.x, 1e-9);
        EXPECT_NEAR(Item("drink")->y, c.drink.y, 1e-9);
        EXPECT_LT(Item("drink")->xScale, 0) << "mirrored";
        EXPECT_FALSE(eat->HintArrow());
        f.Release(Mouth());

        // The event count runs on through the loop, so the check is on the difference. The request
        // is recorded even though this rig makes ad loads fail.
        const auto ads = f.rig().countEvents("showInterstitial");
        f.rig().tap(kHome.x, kHome.y);
        f.rig().settle();
        EXPECT_EQ(f.rig().current(), "mainmenu");
        EXPECT_EQ(f.rig().countEvents("showInterstitial"), ads + 1);
        EXPECT_EQ(f.shell().selectedChar, c.patient.value_or(1)) << "kept for the run";
    }
}

TEST_F(Eat, AFoodAtTheMouthSoundsFadesThereAndIsBackOnTheTable) {
    struct Case {
        const char* scene;
        const char* food;
        std::vector<std::string> sounds;
    };
    // The first pop is the pick-up and the second comes on reaching the mouth. The eating sound
    // follows in "eat" only.
    const Case cases[] = {
        {"eat", "chocolate", {"pop.mp3", "pop.mp3", "eat.mp3"}},
        {"eat_vaccine", "chocolate", {"pop.mp3", "pop.mp3"}},
        {"eat", "chip", {"pop.mp3", "pop.mp3", "eat.mp3"}},
        {"eat_vaccine", "orange", {"pop.mp3", "pop.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.food);
        Enter(c.scene);
        // Of the foods in this table, chocolate is dragged itself; the others send a copy and
        // leave the original in place.
        const bool copy = std::string(c.food) != "chocolate";
        Feed(c.food);
        EXPECT_EQ(f.rig().playedSounds(), c.sounds);
        // The handle has to be taken now, since the copy leaves the top layer when its fade ends.
        // Kept, it can still be asked whether the object exists.
        const Obj fed = copy ? eat->topLayer().child(0) : Item(c.food);
        const Vec2 there{fed->x, fed->y};
        f.Release(Mouth());    // the lift does not cut the fade short
        f.rig().advance(150);  // half the 300 ms fade
        EXPECT_TRUE(fed->exists());
        EXPECT_NEAR(fed->alpha, 0.5, 1e-9);
        EXPECT_DOUBLE_EQ(fed->x, there.x) << "fades where it reached the mouth";
        // At 300 ms a copy is gone for good, while the chocolate, being the table item itself, has
        // to be made opaque again and put back.
        f.rig().advance(150);
        if (copy) {
            EXPECT_FALSE(fed->exists());
            EXPECT_EQ(OnTop(), 0u);
        } else {
            EXPECT_DOUBLE_EQ(fed->alpha, 1);
            EXPECT_TRUE(fed->isVisible);
        }
        EXPECT_TRUE(AtHome(c.food));
        // Emptied so that the second feeding can be compared with the same full list.
        f.rig().mixer().clear();
        Feed(c.food);  // and can be fed again
        EXPECT_EQ(f.rig().playedSounds(), c.sounds);
        f.Release(Mouth());
        f.rig().advance(300);
    }
}

TEST_F(Eat, ACopyReleasedOffTheMouthIsRemovedAndTheTableItemNeverMoves) {
    Enter("eat");
    struct Case {
        const char* food;
        const char* picture;
        double scale;
    };
    for (const Case& c : {Case{"chip", "Images/pamper/Babbadoon_Chip2.png", 0.3},
                          Case{"orange", "Images/pamper/Babbadoon_Snack_Oranges2.png", 0.1},
                          Case{"banana", "Images/pamper/Babbadoon_Bananas2.png", 0.1}}) {
        SCOPED_TRACE(c.food);
        f.Press(Home(c.food));
        ASSERT_EQ(OnTop(), 1u);
        const Obj copy = eat->topLayer().child(0);
        EXPECT_EQ(copy->name, c.food);
        EXPECT_EQ(copy->file, c.picture);
        EXPECT_DOUBLE_EQ(copy->xScale, c.scale);
        EXPECT_TRUE(eat->HintArrow());
        f.Move(kAway);
        EXPECT_DOUBLE_EQ(copy->x, kAway.x);
        EXPECT_TRUE(AtHome(c.food));
        // No time is advanced before the checks, so the removal must happen within the release
        // itself, without a fade.
        f.Release(kAway);
        EXPECT_FALSE(copy->exists());
        EXPECT_EQ(OnTop(), 0u);
        EXPECT_FALSE(eat->HintArrow());
        EXPECT_TRUE(AtHome(c.food));
    }
    // A food that drags itself goes back to the table; a cancelled touch does the same.
    f.Press(Home("chocolate"));
    f.Move(kAway);
    f.rig().cancel(kAway.x, kAway.y);
    EXPECT_TRUE(AtHome("chocolate"));
    EXPECT_FALSE(eat->HintArrow());
}

TEST_F(Eat, TheDrinkIsLockedDuringItsAnimationAndComesBackFacingItsWay) {
    Enter("eat");
    Feed("drink");
    EXPECT_EQ(f.rig().playedSounds(),
              (std::vector<std::string>{"pop.mp3", "pop.mp3", "drink.mp3"}));
    f.Release(Mouth());
    const Obj drink = Item("drink");
    // Where the drink was put at the mouth, and where its pictures have to appear later.
    const Vec2 point = eat->drinkPoint();
    EXPECT_TRUE(eat->drinking());

    // A press on the waiting drink must give no pop and a drag must not shift it; otherwise it
    // could be carried off in the middle of its animation.
    f.rig().mixer().clear();
    f.Press(point);
    f.Move(kAway);
    f.Release(kAway);
    EXPECT_DOUBLE_EQ(drink->x, point.x) << "locked";
    EXPECT_TRUE(f.rig().playedSounds().empty());

    // The pictures change every 350 ms: drink2 at 350, drink3 at 700, drink4 at 1050. Until the
    // first change the drink itself stays visible; afterwards it is hidden and a mirrored picture
    // stands at the same point.
    for (int n : {2, 3, 4}) {
        f.rig().advance(350);
        SCOPED_TRACE(n);
        EXPECT_FALSE(drink->isVisible);
        ASSERT_TRUE(eat->drinkPicture());
        EXPECT_EQ(eat->drinkPicture()->file, "Images/pamper/drink" + std::to_string(n) + ".png");
        EXPECT_EQ(eat->drinkPicture()->parent(), &eat->topLayer());
        EXPECT_DOUBLE_EQ(eat->drinkPicture()->xScale, -1);
        EXPECT_DOUBLE_EQ(eat->drinkPicture()->x, point.x);
        f.Press(Home("drink"));
        f.Release(Home("drink"));
        EXPECT_TRUE(f.rig().playedSounds().empty()) << "nothing to pick up";
    }
    // Meanwhile the other foods can be fed.
    Feed("chocolate");
    EXPECT_EQ(f.Count("eat.mp3"), 1);
    f.Release(Mouth());
    // The clock stands at 1050 ms, so this reaches 1399 with the drink still hidden, and the next
    // millisecond ends the animation at 1400.
    f.rig().advance(350 - 1);
    EXPECT_FALSE(drink->isVisible);
    f.rig().advance(1);
    EXPECT_FALSE(eat->drinking());
    EXPECT_EQ(OnTop(), 0u);
    EXPECT_TRUE(drink->isVisible);
    EXPECT_TRUE(AtHome("drink"));
    EXPECT_GT(drink->xScale, 0);
    f.rig().mixer().clear();
    // The lock has to be lifted along with the return, so the drink sounds and follows the finger
    // again.
    f.Press(Home("drink"));
    EXPECT_EQ(f.rig().playedSounds(), std::vector<std::string>{"pop.mp3"});
    f.Move(kAway);
    EXPECT_DOUBLE_EQ(drink->x, kAway.x);
}

TEST_F(Eat, EveryItemAndButtonLiesAboveTheBottomBannerStrip) {
    // y grows downwards, so the strip covers 1072 to 1136 and an object's yMax, its lower edge,
    // may be at most 1072.
    constexpr double kStripTop = 1136 - 64;
    for (const char* scene : {"eat", "eat_vaccine"}) {
        SCOPED_TRACE(scene);
        Enter(scene, 1);
        std::vector<Obj> objects = eat->tools();
        // These two buttons are not among the tools and have to be added by hand.
        objects.push_back(eat->endPage().stickersButton());
        objects.push_back(eat->endPage().saveAlbumButton());
        for (const Obj& o : objects) {
            ASSERT_TRUE(o);
            EXPECT_LE(o->contentBounds()->yMax, kStripTop) << o->name;
        }
    }
}

TEST_F(Eat, TheStickersButtonAndAStickerOptionKeepTheirTouches) {
    Enter("eat");
    EXPECT_TRUE(eat->GameplayButton(eat->content().INDEX_HOME)->isVisible);
    EXPECT_TRUE(eat->GameplayButton(eat->content().INDEX_RESTART)->isVisible);
    const Vec2 overChocolate{640, 1000};  // the stickers button lies over the chocolate
    f.Press(overChocolate);
    f.Release(overChocolate);
    // Had the touch also reached the chocolate beneath, picking it up would have played a pop.
    EXPECT_TRUE(AtHome("chocolate"));
    EXPECT_EQ(f.Count("pop.mp3"), 0);
    f.rig().advance(50);
    ASSERT_TRUE(eat->StickerPicker()->isVisible);

    // If this tap fell through to the home button, the scene would change and an interstitial
    // would be requested, which the checks below rule out.
    const Vec2 overHome{660, 125};  // sticker 4 lies over the home button
    f.rig().tap(overHome.x, overHome.y);
    EXPECT_EQ(eat->endPage().stickerShown(), 1);
    EXPECT_FALSE(eat->StickerPicker()->isVisible) << "closed at once";
    EXPECT_EQ(f.rig().current(), "eat");
    EXPECT_EQ(f.rig().countEvents("showInterstitial"), 0u);
    // Counted since entering, so this covers both the stickers button and the sticker option.
    EXPECT_EQ(f.Count("click.wav"), 3);
    EXPECT_EQ(eat->endPage().selectedSticker().at(0)->parent(), eat->placedStickerGroup().get());
}

TEST_F(Eat, TheCaptureWritesToTheAlbumAndShowsTheAlertOnlyOnSuccess) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "working");
        Enter("eat");
        f.rig().device().failCaptures = fail;
        // A start value that makes a numbered save visible: it would raise the count to 6 and
        // write 6.png. The capture must do neither, whether it works or fails.
        f.shell().imagesSaved = 5;
        // The device and the alerts outlive each round, so both are compared with their counts
        // before the tap.
        const auto captures = f.rig().device().captures.size();
        const auto alerts = f.rig().engine().alerts().shown().size();
        f.rig().tap(kSave.x, kSave.y);
        EXPECT_EQ(f.Count("click.wav"), 2);
        EXPECT_EQ(f.rig().device().captures.size(), captures + (fail ? 0 : 1));
        EXPECT_EQ(f.rig().engine().alerts().shown().size(), alerts + (fail ? 0 : 1));
        if (!fail) {
            ASSERT_NE(f.rig().alert(), nullptr);
            EXPECT_EQ(f.rig().alert()->message, "Image Saved to Photo Album");
            // Answered so that the alert is not still open when the failing round begins.
            f.rig().answerAlert(1);
        }
        EXPECT_EQ(f.shell().imagesSaved, 5);
        const engine::Files& files = f.rig().engine().files();
        EXPECT_FALSE(files.exists(kImagesSavedFile, engine::BaseDir::Documents));
        EXPECT_FALSE(files.exists("6.png", engine::BaseDir::Documents));
        EXPECT_TRUE(f.rig().device().saves.empty());
    }
}

TEST_F(Eat, LeavingDuringTheDrinkingAnimationIsSafe) {
    // Three stages of the 1400 ms animation: 100 is before the first picture, 500 falls in drink2
    // and 1300 in drink4. The chip's 300 ms fade is still running only in the first case.
    for (const double leaveAfterMs : {100.0, 500.0, 1300.0}) {
        SCOPED_TRACE(leaveAfterMs);
        Enter("eat");
        Feed("drink");
        f.Release(Mouth());
        Feed("chip");  // a copy fading as the player leaves
        f.Release(Mouth());
        f.rig().advance(leaveAfterMs);
        f.rig().tap(kHome.x, kHome.y);
        ASSERT_TRUE(f.rig().settle());
        // Runs well past the end of the animation and the fade, so a timer that survived the scene
        // would get its chance to fire before the checks.
        f.rig().advance(3000);
        EXPECT_EQ(f.rig().current(), "mainmenu");
        EXPECT_EQ(f.rig().engine().scenes().find("eat"), nullptr);
        EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
    }
}

}  // namespace
}  // namespace medplay::testing
