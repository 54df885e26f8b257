// The puppy-care frame and its shared effects, played headless in the three scenes: pages and
// the end page, saving round the picture ring, drops off target, a cancelled touch, the figure
// by scene and breed, the layout, the accessory picker, the spray burst and leaving mid-effect.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/DisplayHelper.h"
#include "procedures/ProcedureScene.h"
#include "puppy/bath.h"
#include "puppy/care.h"
#include "puppy/ultrasound.h"
#include "shell/AlbumRing.h"
#include "shell/StartUp.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Width and height of the stage, of which the expected places below are fractions.
constexpr double W = 768;
constexpr double H = 1136;
// In each of these scenes page 3 is the end page, which the page-button test counts on.
const char* const kScenes[] = {"bath", "care", "ultrasound"};
// Every puppy-care scene.
const char* const kAllScenes[] = {"bath",    "care",   "feeding",   "mombaby",
                                  "nursery", "pamper", "ultrasound"};

// A handle can outlive its object's removal from the display, so the null and existence checks
// come before visibility is asked of the object and its parents.
bool Shown(const Obj& o) {
    return o && o->exists() && o->isShownInTree();
}

// One rig serves a whole test. The loops below enter scene after scene in it, so a reference to a
// scene holds only until the next `Enter`.
class Frame : public ::testing::Test {
  protected:
    PuppyRig f;
};

TEST_F(Frame, PageButtonsStepToAnEndPageThatAsksForAnInterstitialOnEveryEntry) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        CareScene& s = f.Enter(scene);
        const EndPage& end = s.endPage();
        const Obj home = end.GameplayButton(s.content().INDEX_HOME);
        const Obj undo = end.GameplayButton(s.content().INDEX_RESTART);
        struct Page {
            int page;
            bool backward, forward, endButtons;
        };
        // The sticker and save buttons are looked up on every call, since each entry to the end
        // page makes new ones. A failed ASSERT leaves only this lambda, not the test.
        auto check = [&](const Page& p) {
            SCOPED_TRACE(p.page);
            ASSERT_EQ(s.gameplayPage(), p.page);
            EXPECT_EQ(Shown(end.ButtonNamed("backward")), p.backward);
            EXPECT_EQ(Shown(end.ButtonNamed("forward")), p.forward);
            EXPECT_EQ(Shown(home), p.endButtons);
            EXPECT_EQ(Shown(undo), p.endButtons);
            EXPECT_EQ(Shown(end.stickersButton()), p.endButtons);
            EXPECT_EQ(Shown(end.saveAlbumButton()), p.endButtons);
            for (int i = 1; i <= 3; ++i) {
                // Pages count from 1 and the groups from 0; exactly the current page's group may
                // be visible.
                EXPECT_EQ(s.toolPages()[static_cast<std::size_t>(i - 1)]->isVisible, i == p.page);
            }
        };
        check({1, false, true, false});
        f.Tap(kForward);
        check({2, true, true, false});
        // Turning to an ordinary page asks for no ad. The count is expected to start from 0 in
        // every pass of the loop, although the rig is shared.
        EXPECT_EQ(f.Ads(), 0u);
        f.Tap(kForward);
        check({3, true, false, true});
        EXPECT_EQ(f.Ads(), 1u);
        EXPECT_EQ(end.stickersButton()->parent(), s.uiGroup().get());
        // Kept so that the first visit's button can be checked after the scene has replaced it.
        const Obj firstStickers = end.stickersButton();
        EXPECT_DOUBLE_EQ(firstStickers->x, 159);
        EXPECT_DOUBLE_EQ(end.saveAlbumButton()->x, 684);

        f.Tap(kBackward);
        check({2, true, true, false});
        EXPECT_FALSE(firstStickers->exists());
        f.Tap(kForward);
        check({3, true, false, true});
        EXPECT_EQ(f.Ads(), 2u) << "a second entry, a second interstitial";
        EXPECT_NE(end.stickersButton(), firstStickers) << "the buttons are made anew";
        // Four page turns so far: forward, forward, backward, forward. Home is tapped after this
        // count.
        EXPECT_EQ(f.Count("click.wav"), 4);

        f.Tap(kHome);
        EXPECT_EQ(f.rig().current(), "mainmenu");
        // The current scene already reads as the menu right after the tap; settling lets the
        // change finish before the next scene is entered.
        f.rig().settle();
        EXPECT_EQ(f.Ads(), 2u) << "home sends nothing";
    }
}

// Not a `Frame` test, because it needs two rigs in turn over the same documents folder, the second
// standing for the relaunched app.
TEST(FrameSaves, SeventeenSavesWrapTheRingAndARelaunchGoesOnWhereItStopped) {
    // Declared before both rigs, so the folder outlives them and the saved counter passes from one
    // to the other.
    engine::TempDir docs("medplay-puppy-docs");
    auto counter = [&](PuppyRig& f) {
        return f.rig().engine().files().readText(kImagesSavedFile, engine::BaseDir::Documents);
    };
    // One whole save: the tap, the message, and its answer, without which the alert would stay up
    // for the next round.
    auto save = [](PuppyRig& f) {
        f.Tap(kSave);
        ASSERT_NE(f.rig().alert(), nullptr);
        EXPECT_EQ(f.rig().alert()->message, "Image Saved to Photo Album");
        f.rig().answerAlert(1);
        f.rig().advance(1000);  // the clicks end: each keeps a channel for its length
    };
    {
        PuppyRig f({.documentsDir = docs.path()});
        CareScene& s = f.Enter("bath");
        f.ToPage(s, 3);
        // Sixteen saves fill the ring, so the counter stands at its highest value and the next
        // save goes back to picture 1.
        for (int i = 1; i <= 16; ++i) save(f);
        EXPECT_EQ(counter(f), "16");
        // With the first picture deleted, finding 1.png again below proves that the seventeenth
        // save wrote it.
        ASSERT_TRUE(f.rig().engine().files().remove("1.png", engine::BaseDir::Documents));
        save(f);
        EXPECT_EQ(counter(f), "1");
        EXPECT_EQ(f.shell().imagesSaved, 1);
        EXPECT_TRUE(f.rig().engine().files().exists("1.png", engine::BaseDir::Documents));
        // Each of the 17 saves clicks twice, and turning to page 3 took two clicks more: 36 in
        // all.
        EXPECT_EQ(f.Count("click.wav"), 2 * 17 + 2) << "tap and save each click";
    }
    // The first rig ended with the block above, so this one can know the count only from the file.
    // Reading 1 before any save shows that it is loaded at start-up.
    PuppyRig again({.documentsDir = docs.path()});
    EXPECT_EQ(again.shell().imagesSaved, 1);
    CareScene& s = again.Enter("care");
    again.ToPage(s, 3);
    save(again);
    EXPECT_EQ(counter(again), "2") << "the ring goes on after picture 1, not from 1 again";
}

TEST_F(Frame, AToolLetGoOffItsTargetGoesBackToItsTrayPlace) {
    struct Case {
        const char* scene;
        const char* tool;
        int page;
    };
    // The cases mix tools that are dragged themselves with tools that stay in place while a copy
    // in the top layer follows the finger.
    const Case cases[] = {{"bath", "soap", 1},       {"bath", "treat", 2},
                          {"care", "bottle", 1},     {"care", "ointment", 2},
                          {"ultrasound", "gel", 1},  {"ultrasound", "sonogram", 1},
                          {"ultrasound", "pills", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.tool);
        CareScene& s = f.Enter(c.scene);
        f.ToPage(s, c.page);
        // Turning to the tool's page clicks, so the sounds are cleared to leave just those of the
        // drag.
        f.rig().mixer().clear();
        const Obj tool = s.Tool(c.tool);
        // Number of objects in the top layer before the drag; a copy raises it by one and has to
        // be gone after the release.
        const std::size_t copies = s.topLayer().numChildren();
        f.Carry(tool, kAway);
        EXPECT_TRUE(s.HintArrow());
        f.Release(kAway);
        EXPECT_TRUE(f.AtTrayPlace(tool));
        EXPECT_FALSE(s.HintArrow());
        EXPECT_EQ(s.topLayer().numChildren(), copies) << "a copy goes when let go";
        EXPECT_EQ(f.rig().playedSounds(), std::vector<std::string>{"pop.mp3"});
        f.Carry(tool, kAway);  // and it can be taken again
        // Either the tool itself holds the focus or a copy of it has been added, depending on the
        // kind of tool.
        EXPECT_TRUE(tool->fields<ToolFields>().isFocus || s.topLayer().numChildren() == copies + 1);
        f.Release(kAway);
    }
}

// A touch the system cancels (the app sent to the background) lets go of a held tool or copy
// as a lift does: the touch rules are the procedure frame's.
TEST_F(Frame, ACancelledTouchLetsGoOfAToolOrItsCopyAsALiftDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"bath", "soap"}, {"ultrasound", "sonogram"}, {"ultrasound", "pills"}};
    for (const auto& [scene, name] : cases) {
        SCOPED_TRACE(std::string(scene) + " " + name);
        CareScene& s = f.Enter(scene);
        // The tool's page is looked up instead of being written in the table.
        f.ToPage(s, PuppyRig::PageOf(s, name));
        const Obj tool = s.Tool(name);
        const std::size_t copies = s.topLayer().numChildren();
        f.Carry(tool, kAway);
        // Cancelled at the point where the finger is, so the position is that of a lift and only
        // the kind of ending differs.
        f.rig().cancel(kAway.x, kAway.y);
        EXPECT_TRUE(f.AtTrayPlace(tool));
        EXPECT_TRUE(Shown(tool));
        EXPECT_FALSE(s.HintArrow());
        EXPECT_EQ(s.topLayer().numChildren(), copies) << "a copy goes";
        // No object may keep the touch, or it would go on receiving events from a finger that is
        // gone.
        EXPECT_EQ(f.rig().engine().touch().focus(), nullptr);
    }
}

TEST_F(Frame, TheFigureStandsBySceneAndBreed) {
    // `place` is the group's position on the stage and `inner` the offset of both pictures within
    // it. `body` lacks the ending, because the closed eyes use the same path with "-2" added. An
    // empty `selected` means no breed was set.
    struct Row {
        const char* scene;
        std::optional<int> selected;
        Vec2 place;
        double scale;
        Vec2 inner;
        const char* body;
    };
    // Where most breeds stand in each scene; breeds drawn off centre have places of their own in
    // the rows. For the care scene this is 384 across and 494.16 down.
    const Vec2 bath{0.5 * W, 0.5 * H}, care{0.5 * W, 0.435 * H}, us{0.4 * W, 0.5 * H};
    const Row rows[] = {
        {"bath", 1, bath, 1, {0, 0}, "Images/Puppies/pup1"},
        {"bath", 2, bath, 1, {0, 20}, "Images/Puppies/pup2"},
        {"bath", 3, {0.45 * W, 0.5 * H}, 1, {30, 5}, "Images/Puppies/pup3"},
        {"bath", 4, bath, 1, {0, 20}, "Images/Puppies/pup4"},
        {"bath", 5, bath, 1, {0, 0}, "Images/Puppies/pup5"},
        {"care", 1, care, 1, {0, 0}, "Images/Puppies/pup1"},
        {"care", 2, care, 1, {0, 20}, "Images/Puppies/pup2"},
        {"care", 3, {0.45 * W, 0.45 * H}, 1, {30, 5}, "Images/Puppies/pup3"},
        {"care", 4, care, 1, {0, 20}, "Images/Puppies/pup4"},
        {"care", 5, {0.505 * W, 0.45 * H}, 1, {0, 0}, "Images/Puppies/pup5"},
        {"ultrasound", 1, us, 0.65, {0, 0}, "Images/Momma Dogs/mama1"},
        {"ultrasound", 3, us, 0.65, {0, 0}, "Images/Momma Dogs/mama3"},
        {"ultrasound", 5, us, 0.65, {0, 0}, "Images/Momma Dogs/mama5"},
        // No screen sets a breed: unset is breed 1, and a number past 5 is breed 5.
        {"bath", std::nullopt, bath, 1, {0, 0}, "Images/Puppies/pup1"},
        {"care", 0, care, 1, {0, 0}, "Images/Puppies/pup1"},
        {"ultrasound", 9, us, 0.65, {0, 0}, "Images/Momma Dogs/mama5"},
        {"feeding", 1, {0.5 * W, 0.5 * H}, 1, {0, 0}, "Images/Puppies/pup1"},
        {"feeding", 3, {0.475 * W, 0.5 * H}, 1, {30, 5}, "Images/Puppies/pup3"},
        {"nursery", 1, {0.5 * W, 0.35 * H}, 1, {0, 0}, "Images/Puppies/pup1"},
        {"nursery", 3, {0.46 * W, 0.37 * H}, 1, {30, 5}, "Images/Puppies/pup3"},
        {"nursery", 5, {0.5 * W, 0.37 * H}, 1, {0, 0}, "Images/Puppies/pup5"},
        {"pamper", 4, {0.5 * W, 0.5 * H}, 0.6, {0, 0}, "Images/Momma Dogs/mama4"},
    };
    for (const Row& r : rows) {
        // The -1 only labels an unset breed in the failure message; `Enter` gets the empty value
        // itself.
        SCOPED_TRACE(std::string(r.scene) + " " + std::to_string(r.selected.value_or(-1)));
        CareScene& s = f.Enter(r.scene, r.selected);
        ASSERT_EQ(s.figures().size(), 1u);
        const PetFigure& fig = s.figures()[0];
        EXPECT_EQ(fig.group->parent(), s.baseGroup().get());
        EXPECT_NEAR(fig.group->x, r.place.x, 1e-9);
        EXPECT_NEAR(fig.group->y, r.place.y, 1e-9);
        EXPECT_DOUBLE_EQ(fig.group->xScale, r.scale);
        EXPECT_DOUBLE_EQ(fig.group->yScale, r.scale);
        // The picture's folder tells puppies from mothers, and with it the expected size and the
        // name of the eyes: 600 by 800 for a puppy, 700 by 1100 for a mother.
        const bool puppy = std::string(r.body).starts_with("Images/Puppies/");
        EXPECT_EQ(fig.body->file, std::string(r.body) + ".png");
        EXPECT_EQ(fig.eyes->file, std::string(r.body) + "-2.png");
        EXPECT_EQ(fig.eyes->name, puppy ? "normal_blink" : "eyes");
        EXPECT_DOUBLE_EQ(fig.body->width(), puppy ? 600 : 700);
        EXPECT_DOUBLE_EQ(fig.body->height(), puppy ? 800 : 1100);
        for (const Obj& pic : {fig.body, fig.eyes}) {
            EXPECT_DOUBLE_EQ(pic->x, r.inner.x);
            EXPECT_DOUBLE_EQ(pic->y, r.inner.y);
        }
        EXPECT_EQ(fig.group->indexOf(fig.eyes.get()), 1u) << "the closed eyes above";
        // The closed eyes start fully transparent, so the open-eyed body shows until they are
        // faded in.
        EXPECT_EQ(fig.eyes->alpha, 0);
        // The ultrasound's decorations lie above the mother; elsewhere the dog is above them.
        const auto figureAt = *s.baseGroup()->indexOf(fig.group.get());
        const auto decoAt = *s.baseGroup()->indexOf(s.decorations().front().get());
        EXPECT_EQ(figureAt < decoAt, std::string(r.scene) == "ultrasound");
        // Compared with the raw value, so a breed of 9 has to stay 9 in the shell even though the
        // figure drawn is breed 5's.
        EXPECT_FALSE(s.shell().selectedChar != r.selected) << "the breed is read, never set";
    }
}

// Each tool a finger can take, at its tray place, lies off every target (it must not act the
// moment it is taken) and reaches above the bottom banner strip; so do the buttons.
TEST_F(Frame, ToolsAndButtonsLieOffTheTargetsAndAboveTheBannerStrip) {
    // Top edge of the strip: 1136 - 64 = 1072, with y growing downwards.
    constexpr double kBannerTop = 1136 - 64;
    for (const char* scene : kAllScenes) {
        for (int breed = 1; breed <= 5; ++breed) {
            SCOPED_TRACE(std::string(scene) + " breed " + std::to_string(breed));
            CareScene& s = f.Enter(scene, breed);
            // The sticker and save buttons exist only once the end page is entered. The tools of
            // every page are still in `tools()`, whichever page shows.
            f.ToPage(s, s.definition().pageCount);
            std::vector<Obj> grabbed;
            for (const Obj& t : s.tools()) {
                // Pictures without a listener, such as a tray, cannot be taken and are left out.
                if (t->hasTouchListener() || t->hasTapListener()) grabbed.push_back(t);
            }
            // Guards the loops below against passing because there was nothing to check.
            EXPECT_GE(grabbed.size(), 6u);
            for (const Obj& t : grabbed) {
                for (const Obj& target : s.targets()) {
                    EXPECT_FALSE(IsOverlapping(t, target)) << t->name << " on " << target->name;
                }
            }
            // The buttons join after the target check, so they are measured against the strip
            // alone.
            for (const Obj& b : s.endPage().gameplayUI()) grabbed.push_back(b);
            grabbed.push_back(s.endPage().stickersButton());
            grabbed.push_back(s.endPage().saveAlbumButton());
            for (const Obj& o : grabbed) {
                const auto box = o->contentBounds();
                ASSERT_TRUE(box) << o->name;
                // The top edge has to lie above 1072 - 40 = 1032, so at least 40 units are clear
                // of the strip for any box that reaches down to it.
                EXPECT_LT(box->yMin, kBannerTop - 40) << o->name;
                EXPECT_GE(box->yMin, 0) << o->name;
            }
        }
    }
}

TEST(AccessoryLayout, FiveChoicesToARowFromTheTopLeftOfThePanel) {
    // `rows` is the item count divided by five and rounded up: 9 give 2 rows, 16 give 4, and 5
    // still fit in one.
    struct Case {
        int items;
        double rowStep;
        int rows;
    };
    const Case cases[] = {{9, 0.2, 2}, {35, 0.1, 7}, {12, 0.2, 3}, {5, 0.2, 1}, {16, 0.2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const Vec2 first = AccessoryChoicePlace(0, c.rowStep, W, H);
        EXPECT_DOUBLE_EQ(first.x, 0.2 * W);
        EXPECT_DOUBLE_EQ(first.y, 0.2 * H);
        // The fifth choice ends the row at 0.8 of the width, which makes the columns 0.15 of the
        // width apart.
        EXPECT_NEAR(AccessoryChoicePlace(4, c.rowStep, W, H).x, 0.8 * W, 1e-9);
        // Places count from 0. For 12 items the last is number 11, in the third row, at 0.2 + 2 *
        // 0.2 = 0.6 of the height.
        const Vec2 last = AccessoryChoicePlace(c.items - 1, c.rowStep, W, H);
        EXPECT_NEAR(last.y, (0.2 + (c.rows - 1) * c.rowStep) * H, 1e-9);
    }
    // The closer row step is what keeps a long list on the stage: at 0.2 the seventh row would lie
    // at 1.4 of the height.
    EXPECT_NEAR(AccessoryChoicePlace(34, 0.1, W, H).y, 0.8 * H, 1e-9) << "35 at 0.1 H: 7 rows";
    // Every category named by the scenes, with pictures to show.
    EXPECT_EQ(AccessoryCategories().size(), 13u);
    for (const AccessoryCategory& c : AccessoryCategories()) {
        // A category without items would open an empty panel, and one without a size could not be
        // seen or tapped.
        EXPECT_GT(c.items, 0) << c.scene << " " << c.name;
        EXPECT_GT(c.w * c.h, 0) << c.scene << " " << c.name;
    }
}

// Adds to the frame fixture a bath scene with its tiara picker already open.
class Picker : public Frame {
  protected:
    BathScene& OpenTiaras(int breed = 1) {
        BathScene& s = f.Enter<BathScene>("bath", breed);
        f.ToPage(s, 2);
        f.DropOnTarget(s, "tiara");
        EXPECT_TRUE(s.picker().group());
        // Turning the page and carrying the tiara made sounds; clearing them lets the tests
        // compare the full list of what the picker itself plays.
        f.rig().mixer().clear();
        return s;
    }
};

TEST_F(Picker, ChoicesLieOnADimmedPanelAndNothingBeneathTakesTouches) {
    BathScene& s = OpenTiaras();
    EXPECT_TRUE(f.AtTrayPlace(s.Tool("tiara"))) << "the drag ended at once";
    const engine::GroupRef& p = s.picker().group();
    EXPECT_EQ(p->parent(), s.uiGroup().get());
    ASSERT_EQ(s.picker().choices().size(), 9u);
    const Obj& first = s.picker().choices().front();
    EXPECT_EQ(first->file, "Images/tiaras/Tiara1.png");
    // The picture is scaled down to fit its cell: 75 / 105 is about 0.71.
    EXPECT_DOUBLE_EQ(first->xScale, 75.0 / 105);
    EXPECT_NEAR(s.picker().choices()[5]->y, 0.4 * H, 1e-9) << "the sixth starts the second row";
    EXPECT_EQ(f.Ads(), 0u) << "the tiaras ask for no interstitial";

    const Obj comb = s.Tool("comb");
    // A full drag from the comb's place to the head, which would comb the puppy if the panel let
    // the touch through. Neither focus, position nor sound may change.
    f.Press(Centre(comb));
    f.Move(Centre(s.Target("headTarget")));
    f.Release(Centre(s.Target("headTarget")));
    EXPECT_FALSE(comb->fields<ToolFields>().isFocus);
    EXPECT_TRUE(f.AtTrayPlace(comb));
    EXPECT_TRUE(f.rig().playedSounds().empty());
    f.Tap(kBackward);
    // The panel also covers the page buttons, so the tap has turned no page.
    EXPECT_EQ(s.gameplayPage(), 2);
}

TEST_F(Picker, AChoiceIsMadeOnLiftEvenElsewherePopsAndClosesWithoutAClick) {
    BathScene& s = OpenTiaras(2);
    const Obj third = s.picker().choices()[2];
    // Touching down alone must not choose. The finger then leaves the picture before lifting, and
    // the third tiara is chosen all the same.
    f.Press(Centre(third));
    EXPECT_FALSE(s.wornTiara());
    f.Move(kAway);
    f.Release(kAway);
    EXPECT_EQ(f.rig().playedSounds(), std::vector<std::string>{"pop.mp3"});
    ASSERT_TRUE(s.wornTiara());
    EXPECT_EQ(s.wornTiara()->file, "Images/tiaras/Tiara3.png");
    EXPECT_NEAR(s.wornTiara()->x, 0.525 * W, 1e-9);
    EXPECT_NEAR(s.wornTiara()->y, 0.27 * H, 1e-9);
    EXPECT_DOUBLE_EQ(s.wornTiara()->xScale, 2.5);
    // A handle of its own, because the picker lets go of its group once it has closed. The panel
    // stays for 50 ms after the choice.
    const engine::GroupRef closing = s.picker().group();
    f.rig().advance(50 - 1);
    EXPECT_TRUE(closing->exists());
    f.rig().advance(1);
    EXPECT_FALSE(closing->exists());

    // A second tiara replaces the first; a tap on the worn one takes it off.
    const Obj firstTiara = s.wornTiara();
    f.DropOnTarget(s, "tiara");
    f.Tap(Centre(s.picker().choices()[8]));
    EXPECT_FALSE(firstTiara->exists());
    EXPECT_EQ(s.wornTiara()->file, "Images/tiaras/Tiara9.png");
    // Past the 50 ms closing, so the panel no longer lies over the tiara when it is tapped.
    f.rig().advance(100);
    f.Tap(Centre(s.wornTiara()));
    // The scene keeps the handle after the tiara is taken off, so existence is asked, not null.
    EXPECT_FALSE(s.wornTiara()->exists());
}

TEST_F(Picker, TheCloseButtonClicksAndChoosesNothing) {
    BathScene& s = OpenTiaras();
    f.Tap({0.9 * W, 0.1 * H});
    EXPECT_EQ(f.rig().playedSounds(), std::vector<std::string>{"click.wav"});
    // Closing without a choice takes the same 50 ms.
    f.rig().advance(50);
    EXPECT_FALSE(s.picker().group());
    EXPECT_FALSE(s.wornTiara());
}

TEST_F(Frame, ASprayBurstThrowsTwentyDropsIn625MsThenTheSprayIsBack) {
    PuppyCareScene& s = f.Enter<PuppyCareScene>("care");
    f.ToPage(s, 2);
    const Obj spray = s.Tool("rashspray");
    f.CarryToTarget(s, "rashspray");
    EXPECT_EQ(f.Count("hairspray.mp3"), 1);
    // Without its listener the spray cannot be taken again while its burst runs.
    EXPECT_FALSE(spray->hasTouchListener());
    EXPECT_EQ(engine::ContentPosition(*spray).x, 0.4 * W) << "parked";
    const auto& drops = s.sprayBurst().drops();
    ASSERT_EQ(drops.size(), 20u);
    EXPECT_EQ(s.sprayBurst().group()->parent(), &s.topLayer());
    // The drops' group is set from the parked spray, 15 units to its right and 100 above, not from
    // where the finger dropped it.
    EXPECT_NEAR(s.sprayBurst().group()->x, 0.4 * W + 15, 1e-9);
    EXPECT_NEAR(s.sprayBurst().group()->y, 0.75 * H - 100, 1e-9);
    auto shown = [&] {
        return std::count_if(drops.begin(), drops.end(), [](const Obj& d) { return d->isVisible; });
    };
    // A drop starts every 25 ms and flies for 150 ms. The twentieth starts at 19 * 25 = 475 and
    // lands at 625 ms, which is the length of the whole burst.
    EXPECT_EQ(shown(), 1) << "the first drop flies at once";
    f.rig().advance(24);
    EXPECT_EQ(shown(), 1);
    f.rig().advance(1);
    EXPECT_EQ(shown(), 2);
    f.rig().advance(125);  // 150: the first has landed, the seventh flies
    EXPECT_FALSE(drops[0]->isVisible);
    // Landing places vary, so only their range is checked: 1 to 80 units to the right and up to 35
    // up or down.
    EXPECT_GE(drops[0]->x, 1);
    EXPECT_LE(drops[0]->x, 80);
    EXPECT_LE(std::abs(drops[0]->y), 35);
    // Letting go in mid-burst must neither stop the drops nor send the spray home early.
    f.Release(Centre(s.Target("bodyTarget")));
    // Brings the clock from 150 to 624 ms, when the last drop is still flying; the next
    // millisecond lands it and returns the spray.
    f.rig().advance(624 - 150);
    EXPECT_FALSE(f.AtTrayPlace(spray));
    EXPECT_TRUE(drops[19]->isVisible);
    f.rig().advance(1);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(f.AtTrayPlace(spray));
    EXPECT_TRUE(spray->hasTouchListener());
}

// The scene is left while its effects run (a stream, fades, strokes, the stethoscope's
// rest): nothing of it acts afterwards, whatever its tag.
TEST_F(Frame, LeavingMidEffectLeavesNothingBehind) {
    struct Case {
        const char* scene;
        std::vector<std::pair<int, const char*>> drops;  // page, tool
        const char* held;                                // still in the finger, or null
    };
    const Case cases[] = {
        {"bath", {{1, "towel"}, {1, "conditioner"}, {2, "hairspray"}, {2, "comb"}}, "shower"},
        {"care", {{1, "comb"}, {1, "bottle"}, {2, "jerky"}, {2, "rashspray"}}, "powder"},
        {"ultrasound", {{1, "gel"}, {2, "stethescope"}}, nullptr},
        // The wish's wait and the laugh gate run on in the feeding scene.
        {"feeding", {}, "treat"},
        {"mombaby",
         {{1, "brush"}, {1, "stethescope"}, {1, "hairspray"}, {2, "bottle"}, {2, "water"}},
         "comb"},
        {"nursery", {{1, "treat"}, {1, "bottle"}, {1, "mp3"}}, nullptr},
        {"pamper", {{1, "comb"}, {1, "rashspray"}, {2, "jerky"}, {3, "kibble"}}, "ointment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        CareScene& s = f.Enter(c.scene);
        for (const auto& [page, tool] : c.drops) {
            f.ToPage(s, page);
            f.DropOnTarget(s, tool);
            f.rig().advance(350);  // the ultrasound's pages wait for its action
        }
        // Held last and on page 1, so the scene is left with a finger still down. 650 ms is past
        // the powder's 600 ms wait, which has its puffs in the air.
        if (c.held) {
            f.ToPage(s, 1);
            f.CarryToTarget(s, c.held);
            f.rig().advance(650);
        }
        // There must be running work to clean up, or the zero counts below would prove nothing.
        ASSERT_FALSE(f.rig().liveTweenTags().empty());
        // Copied now, because the scene is destroyed by the change and `s` must not be used after
        // it.
        const engine::Owner owner = s.owner();
        f.rig().gotoScene("mainmenu", engine::Transition::plainFade());
        f.rig().settle();
        // Long enough for the waits and fades of these scenes to have run out, so a leftover would
        // have had its chance to act.
        f.rig().advance(10000);
        EXPECT_EQ(f.rig().engine().scenes().find(c.scene), nullptr);
        EXPECT_EQ(f.rig().engine().tweens().countOwned(owner), 0u);
        EXPECT_EQ(f.rig().engine().timers().countOwned(owner), 0u);
        EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
        // Lifts a finger that was still holding a tool, so the next case starts with none down.
        f.Release(kAway);
    }
}

}  // namespace
}  // namespace medplay::testing
