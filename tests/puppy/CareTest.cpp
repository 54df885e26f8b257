// The puppy care scene played headless: the powder's puffs, one ointment dab at a time, the
// bottle and a worn pacifier, the pickers and what the puppy wears, and a whole visit.
#include <gtest/gtest.h>

#include <cmath>

#include "puppy/care.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Width and height of the stage; expected places below are fractions of these plus an offset in
// the same units.
constexpr double W = 768;
constexpr double H = 1136;

// Fixture with one rig per test. `c` does not own the scene and is replaced by each `Enter`, so
// the helpers work on the scene entered last and need one to exist.
class Care : public ::testing::Test {
  protected:
    PuppyCareScene& Enter(int breed = 1) {
        c = &f.Enter<PuppyCareScene>("care", breed);
        return *c;
    }
    Vec2 Body() const { return Centre(c->Target("bodyTarget")); }
    // The puff objects stay in the list while hidden, so its size says nothing about a burst;
    // visibility does.
    int PuffsShown() const {
        int n = 0;
        for (const Obj& p : c->puffs()) n += p->isVisible ? 1 : 0;
        return n;
    }
    // Drops the picker's tool on its target and picks choice n (from 1).
    void Choose(const std::string& tool, int n) {
        // The diaper lies on page 2, the other two picker tools on page 1. `n` counts from 1 as
        // the picture names do, hence n - 1 for the index. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        f.ToPage(*c, tool == "diaper" ? 2 : 1);
        f.DropOnTarget(*c, tool);
        ASSERT_TRUE(c->picker().group()) << tool;
        f.Tap(Centre(c->picker().choices()[static_cast<std::size_t>(n - 1)]));
        // Lets the picker finish closing, so that its panel is out of the way of the next touch.
        f.rig().advance(100);
    }

    PuppyRig f;
    PuppyCareScene* c = nullptr;
};

TEST_F(Care, PowderPuffsBurst600MsAfterMovementAndPowderSoundsAtMostEvery500Ms) {
    Enter();
    f.CarryToTarget(*c, "powder");
    ASSERT_EQ(c->puffs().size(), 6u);
    // The carry's own movement over the body starts the 600 ms wait; no further move is needed for
    // the first burst.
    EXPECT_TRUE(c->puffPending());
    f.rig().advance(599);
    EXPECT_EQ(PuffsShown(), 0);
    f.rig().advance(1);
    EXPECT_EQ(PuffsShown(), 6);
    EXPECT_EQ(f.Count("powder.mp3"), 1);
    const Vec2 powder = Centre(c->Tool("powder"));
    for (const Obj& p : c->puffs()) {
        // Puffs start within 5 units to either side of the powder's centre and 80 to 110 above it,
        // y growing downwards.
        EXPECT_LE(std::abs(p->x - powder.x), 5);
        EXPECT_TRUE(p->y <= powder.y - 80 && p->y >= powder.y - 110) << p->y;
    }
    f.Move({Body().x + 3, Body().y});  // moving while puffs fly starts nothing
    f.rig().advance(500);
    EXPECT_EQ(PuffsShown(), 0);
    EXPECT_FALSE(c->puffPending());
    f.rig().advance(1000);  // held still: no new wait
    EXPECT_EQ(f.Count("powder.mp3"), 1);
    // A single move after the puffs have gone starts the next wait.
    f.Move(Body());
    f.rig().advance(600);
    EXPECT_EQ(PuffsShown(), 6);
    EXPECT_EQ(f.Count("powder.mp3"), 2);
    // The puffs fly for 500 ms; a move made before they are gone would start no wait, and the next
    // part needs one.
    f.rig().advance(600);

    // Let go during the wait: no burst.
    f.Move({Body().x + 3, Body().y});
    // Halfway through the 600 ms wait, so the release has a pending burst to cancel.
    f.rig().advance(300);
    f.Release(Body());
    EXPECT_FALSE(c->puffPending());
    f.rig().advance(1000);
    EXPECT_EQ(f.Count("powder.mp3"), 2);

    // Two bursts within 500 ms: one sound.
    c->PlayPowderPuffs(c->Tool("powder"));
    f.rig().advance(499);
    c->PlayPowderPuffs(c->Tool("powder"));
    EXPECT_EQ(f.Count("powder.mp3"), 3);
    f.rig().advance(1);
    c->PlayPowderPuffs(c->Tool("powder"));
    EXPECT_EQ(f.Count("powder.mp3"), 4);
}

TEST_F(Care, TheOintmentGivesOneDabAtATime) {
    Enter();
    f.ToPage(*c, 2);
    f.CarryToTarget(*c, "ointment");
    const Obj dab = c->dab();
    ASSERT_TRUE(dab);
    // Index 1 is page 2, so the dab belongs to the ointment's page and is shown and hidden with
    // it.
    EXPECT_EQ(dab->parent(), c->toolPages()[1].get());
    EXPECT_NEAR(dab->x, Body().x, 1e-9);
    EXPECT_NEAR(dab->y, Body().y + 20, 1e-9);
    EXPECT_EQ(f.Count("gel.mp3"), 1);
    // Ten steps of 200 ms bring the dab to 2000 ms, with the finger moving over the body all the
    // while.
    for (int i = 0; i < 10; ++i) {
        f.rig().advance(200);
        f.Move({Body().x + i % 3, Body().y});
    }
    EXPECT_EQ(c->dab(), dab);
    EXPECT_EQ(f.Count("gel.mp3"), 1) << "nothing, not even a sound, while a dab shows";
    // 299 ms more make 2299, and the next one ends the dab at 2300 ms.
    f.rig().advance(2300 - 2000 - 1);
    EXPECT_TRUE(dab->exists());
    f.rig().advance(1);
    EXPECT_FALSE(dab->exists());
    f.Move(Body());
    EXPECT_NE(c->dab(), dab);
    EXPECT_EQ(f.Count("gel.mp3"), 2);
    f.Release(Body());
}

TEST_F(Care, TheBottleHidesAWornPacifierWhileItIsDrunk) {
    // The second pass wears no pacifier, so `worn` is null there and may only be read under the
    // checks on `pacifier`.
    for (const bool pacifier : {true, false}) {
        SCOPED_TRACE(pacifier);
        Enter(3);
        if (pacifier) Choose("pacifier", 2);
        f.ToPage(*c, 1);
        const Obj worn = c->wornPacifier();
        ASSERT_EQ(bool(worn), pacifier);
        const Obj bottle = c->Tool("bottle");
        f.CarryToTarget(*c, "bottle");
        EXPECT_EQ(f.Count("milk_drink.mp3"), 1);
        EXPECT_FALSE(bottle->isVisible);
        ASSERT_TRUE(c->drinkPicture());
        EXPECT_NEAR(c->drinkPicture()->x, 0.497 * W - 11, 1e-9);
        EXPECT_NEAR(c->drinkPicture()->y, 0.535 * H - 5, 1e-9);
        EXPECT_FALSE(c->HintArrow());
        if (pacifier) {
            EXPECT_FALSE(worn->isVisible);
        }
        f.Release(kAway);
        // The release changes nothing about the drink: at 999 ms the bottle still cannot be taken,
        // and 1 ms later it is back with its touch listener.
        f.rig().advance(999);
        f.Press(Centre(bottle));
        EXPECT_FALSE(bottle->fields<ToolFields>().isFocus);
        f.Release(Centre(bottle));
        f.rig().advance(1);
        EXPECT_TRUE(f.AtTrayPlace(bottle));
        EXPECT_TRUE(bottle->hasTouchListener());
        EXPECT_FALSE(c->drinkPicture()->exists());
        if (pacifier) {
            EXPECT_TRUE(worn->isVisible && worn->exists());
        }
    }
}

TEST_F(Care, ThePacifierAndDiaperPickersAskForAnAdEachTimeTheLeashPickerBarks) {
    struct Case {
        const char* tool;
        std::size_t ads;
        int barks;
        int items;
    };
    for (const Case& k :
         {Case{"pacifier", 1, 0, 12}, Case{"diaper", 1, 0, 5}, Case{"leash", 0, 1, 7}}) {
        SCOPED_TRACE(k.tool);
        Enter(2);
        // Opening twice shows that the ad or the bark comes with every opening, not just the
        // first, so the counts are multiplied by `open`.
        for (int open = 1; open <= 2; ++open) {
            f.ToPage(*c, std::string(k.tool) == "diaper" ? 2 : 1);
            f.DropOnTarget(*c, k.tool);
            ASSERT_TRUE(c->picker().group());
            EXPECT_EQ(c->picker().choices().size(), static_cast<std::size_t>(k.items));
            EXPECT_TRUE(f.AtTrayPlace(c->Tool(k.tool)));
            EXPECT_EQ(f.Ads(), k.ads * open);
            EXPECT_EQ(f.Count("puppy2.mp3"), k.barks * open);
            // The picker's close button; leaving this way must put nothing on the puppy, as
            // checked after the loop.
            f.Tap({0.9 * W, 0.1 * H});
            f.rig().advance(100);
            EXPECT_FALSE(c->picker().group());
        }
        EXPECT_FALSE(c->wornPacifier() || c->wornDiaper() || c->leashGroup());
    }
}

TEST_F(Care, WornThingsReplaceTheirOwnKindFollowTheBreedAndComeOffWithATap) {
    Enter(4);
    Choose("pacifier", 1);
    Choose("diaper", 5);
    Choose("leash", 3);
    EXPECT_EQ(f.Count("pacifier.mp3"), 1);
    EXPECT_EQ(f.Count("leash.mp3"), 1);
    const Obj pacifier = c->wornPacifier();
    ASSERT_TRUE(pacifier && c->wornDiaper() && c->leashGroup());
    EXPECT_NEAR(pacifier->x, 0.48 * W + 21, 1e-9);
    EXPECT_DOUBLE_EQ(pacifier->xScale, 160.0 / 200);
    EXPECT_EQ(c->wornDiaper()->file, "Images/diapers/TuvashReskin_Diaper5.png");
    EXPECT_NEAR(c->wornDiaper()->y, 0.41 * H + 293, 1e-9);
    // The group holds the collar at index 0 and the leash at index 1. Several leashes share a
    // collar picture, so the two file numbers differ: leash 3 has collar 1, leash 7 collar 3.
    const engine::GroupRef leash = c->leashGroup();
    EXPECT_EQ(leash->child(0)->file, "Images/leashes/Tuvash_Collar_1.png") << "leash 3, collar 1";
    EXPECT_EQ(leash->child(1)->file, "Images/leashes/Tuvash_Leash3use.png");
    EXPECT_DOUBLE_EQ(leash->y, -63);

    Choose("leash", 7);
    // The old group is held by its own handle, so its removal can be checked after the scene has
    // moved on to the new one.
    EXPECT_FALSE(leash->exists());
    EXPECT_EQ(c->leashGroup()->child(0)->file, "Images/leashes/Tuvash_Collar_3.png");
    Choose("pacifier", 4);
    EXPECT_FALSE(pacifier->exists());
    EXPECT_TRUE(c->wornDiaper()->exists()) << "the other kinds stay worn";

    f.ToPage(*c, 1);
    const Obj diaper = c->wornDiaper();
    f.Tap(Centre(diaper));
    // The diaper is given 400 ms to come off, whereas the leash below is checked right after its
    // tap.
    f.rig().advance(400);
    EXPECT_FALSE(diaper->exists());
    f.Tap(Centre(c->leashGroup()->child(1)));
    EXPECT_FALSE(c->leashGroup()->exists()) << "collar and leash go together";
}

TEST_F(Care, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(5);
    EXPECT_NEAR(c->figures()[0].group->x, 0.505 * W, 1e-9);
    f.DropOnTarget(*c, "comb");
    f.rig().advance(2100);
    EXPECT_EQ(f.Count("comb.mp3"), 3);
    Choose("pacifier", 3);
    f.DropOnTarget(*c, "bottle");
    f.rig().advance(1000);
    f.CarryToTarget(*c, "powder");
    // Past the 600 ms wait, so the powder has burst before it is let go.
    f.rig().advance(700);
    f.Release(Body());
    Choose("leash", 1);
    f.ToPage(*c, 2);
    Choose("diaper", 2);
    f.DropOnTarget(*c, "jerky");
    // The jerky's 500 ms fade, then 1500 ms until the bark.
    f.rig().advance(500 + 1500);
    EXPECT_EQ(f.Count("bacon.mp3"), 1);
    EXPECT_EQ(f.Count("puppy5.mp3"), 2) << "the leash's bark and the jerky's";
    f.DropOnTarget(*c, "ointment");
    f.DropOnTarget(*c, "rashspray");
    // Past the spray's 625 ms burst, so no effect is running when the page is turned.
    f.rig().advance(700);
    f.Tap(kForward);
    f.SaveAndGoHome(*c);
}

}  // namespace
}  // namespace medplay::testing
