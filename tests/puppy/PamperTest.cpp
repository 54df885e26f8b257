// The pamper scene played headless: the jerky's interstitial and the mother's voice, the comb's
// strokes, the rash spray's park, the collar and tag, the spots by breed, and a whole visit.
#include <gtest/gtest.h>

#include "engine/DisplayHelper.h"
#include "puppy/pamper.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Each test opens a fresh scene for a breed, works its tools by touch and steps the rig's clock by
// hand, so that a change can be pinned to the millisecond at which it is due. The fixture
// remembers the scene opened last and its helpers hand that scene to the rig, so Enter has to come
// before Use or Choose. Expected places are worked out as fractions of the 768 by 1136 content
// area.
constexpr double W = 768;
constexpr double H = 1136;

class Pamper : public ::testing::Test {
  protected:
    PamperScene& Enter(int breed = 1) {
        // Entering again replaces the pointer, and the rig clears its sound and event logs, so the
        // counts in a loop start from zero on each pass.
        p = &f.Enter<PamperScene>("pamper", breed);
        return *p;
    }
    void Use(const std::string& tool) { f.Use(*p, tool); }
    void Choose(const std::string& tool, int n) { f.Choose(*p, tool, n); }

    PuppyRig f;
    PamperScene* p = nullptr;
};

TEST_F(Pamper, EachFoodFadesThenSoundsAndTheJerkyAlonesAsksForAnInterstitial) {
    struct Case {
        const char* food;
        const char* sound;
        std::size_t ads;
    };
    for (const Case& c : {Case{"jerky", "bacon.mp3", 1}, Case{"wetfood", "wet_food_eat.mp3", 0},
                          Case{"water", "water_bottle.mp3", 0}}) {
        SCOPED_TRACE(c.food);
        Enter(2);
        Use(c.food);
        const Obj food = p->Tool(c.food);
        EXPECT_FALSE(food->hasTouchListener()) << "deaf while it fades";
        f.Release(kAway);
        // Stopping 1 ms short pins the moment: at 499 ms nothing has sounded, at 500 ms the food
        // is back in the tray with its sound, and the mother's voice follows at 1000 ms.
        f.rig().advance(500 - 1);
        EXPECT_EQ(f.Count(c.sound), 0);
        EXPECT_EQ(f.Ads(), 0u);
        f.rig().advance(1);
        EXPECT_EQ(f.Count(c.sound), 1);
        EXPECT_EQ(f.Ads(), c.ads);
        EXPECT_TRUE(f.AtTrayPlace(food));
        f.rig().advance(500 - 1);
        EXPECT_EQ(f.Count("mom2.mp3"), 0);
        f.rig().advance(1);
        EXPECT_EQ(f.Count("mom2.mp3"), 1);
    }
    // The pointer still refers to the last pass of the loop, so this reads the bowl's picture
    // after the water was used.
    EXPECT_EQ(p->Tool("water")->file, "Images/food/TuvashReskin_WaterBowl2b.png");
}

TEST_F(Pamper, TheCombIsHiddenWhileItsThreeStrokesAndTheFadeRun) {
    for (const int breed : {1, 4}) {
        SCOPED_TRACE(breed);
        Enter(breed);
        const Obj comb = p->Tool("comb");
        f.CarryToTarget(*p, "comb");
        f.Release(kAway);
        EXPECT_FALSE(comb->isVisible);
        // The stroke is found as the last child of the first tool page, and its name is checked
        // before its position is trusted.
        const Obj stroke = p->toolPages()[0]->child(p->toolPages()[0]->numChildren() - 1);
        ASSERT_EQ(stroke->name, "combStroke");
        EXPECT_NEAR(stroke->x, 0.35 * W, 1e-9);
        // For breed 4 the stroke lies 120 higher: 488.48 - 120 = 368.48.
        EXPECT_NEAR(stroke->y, 0.43 * H - (breed == 4 ? 120 : 0), 1e-9);
        // Three strokes of 600 ms and a fade of 300 ms make 2100 ms. At 2099 ms the comb is still
        // hidden, and a press must not give it the focus.
        f.rig().advance(3 * 600 + 300 - 1);
        EXPECT_FALSE(comb->isVisible);
        f.Press(Centre(comb));
        EXPECT_FALSE(comb->fields<ToolFields>().isFocus);
        f.Release(Centre(comb));
        f.rig().advance(1);
        EXPECT_TRUE(f.AtTrayPlace(comb));
        EXPECT_FALSE(stroke->exists());
        EXPECT_EQ(f.Count("comb.mp3"), 3);
    }
}

TEST_F(Pamper, SpotsFollowTheBreedButTheRashSprayParksInOnePlace) {
    const Vec2 mouth{0.485 * W, 0.525 * H};
    for (int breed = 1; breed <= 5; ++breed) {
        SCOPED_TRACE(breed);
        Enter(breed);
        if (breed == 4) {
            // Breed 4 moves the mouth spot from (372.48, 596.4) to (382.48, 471.4), while the
            // spray below has to park at (268.8, 852) whatever the breed.
            EXPECT_NEAR(Centre(p->Target("mouthSpot")).x, mouth.x + 10, 1e-9);
            EXPECT_NEAR(Centre(p->Target("mouthSpot")).y, mouth.y - 125, 1e-9);
        }
        Use("rashspray");
        const Obj spray = p->Tool("rashspray");
        EXPECT_NEAR(spray->x, 0.35 * W, 1e-9);
        EXPECT_NEAR(spray->y, 0.75 * H, 1e-9);
        EXPECT_NEAR(p->sprayBurst().group()->x, 0.35 * W + 15, 1e-9);
        EXPECT_FALSE(spray->hasTouchListener());
        f.Release(kAway);
        f.rig().advance(625);
        EXPECT_TRUE(f.AtTrayPlace(spray));
        EXPECT_TRUE(spray->hasTouchListener());
    }
}

TEST_F(Pamper, ANewCollarLeavesAWornTagInFrontAndATapTakesEitherOff) {
    Enter(3);
    Choose("tag", 16);
    Choose("collar", 1);
    // The handles are kept so that these same objects can be checked after another collar is
    // chosen.
    const Obj tag = p->tag(), first = p->collar();
    ASSERT_TRUE(tag && first);
    Choose("collar", 15);
    EXPECT_FALSE(first->exists());
    const Obj collar = p->collar();
    EXPECT_EQ(collar->file, "Images/leashes/Tuvash_Collar_15.png");
    EXPECT_DOUBLE_EQ(collar->xScale, 0.65);
    EXPECT_DOUBLE_EQ(collar->yScale, 0.8);
    EXPECT_NEAR(collar->y, 0.56 * H, 1e-9);
    EXPECT_NEAR(tag->y, 0.595 * H, 1e-9);
    const engine::Group& base = *p->baseGroup();
    // Later children are drawn in front. The second collar is made after the tag, so it has to be
    // inserted just below it for the tag to stay last.
    EXPECT_EQ(*base.indexOf(tag.get()), base.numChildren() - 1);
    EXPECT_EQ(*base.indexOf(collar.get()), base.numChildren() - 2);
    EXPECT_EQ(f.Count("collar_tag.mp3"), 3);
    EXPECT_EQ(f.Ads(), 0u) << "neither picker asks for an interstitial";
    f.ToPage(*p, 1);
    // The tag is tapped first because it lies in front of the collar.
    f.Tap(Centre(tag));
    EXPECT_FALSE(tag->exists());
    f.Tap({collar->x - 60, collar->y});
    EXPECT_FALSE(collar->exists());
}

TEST_F(Pamper, TheOintmentMakesOneDabAtATimeAndTheTowelFadesWhereDropped) {
    Enter();
    Use("towel");
    const Obj towel = p->Tool("towel");
    const Vec2 dropped = Centre(towel);
    f.Release(kAway);
    // Halfway through the 500 ms fade the towel must still be where it was dropped, at half its
    // alpha.
    f.rig().advance(250);
    EXPECT_NEAR(Centre(towel).x, dropped.x, 1e-9);
    EXPECT_NEAR(towel->alpha, 0.5, 1e-6);
    f.rig().advance(250);
    EXPECT_TRUE(f.AtTrayPlace(towel));
    EXPECT_EQ(f.Count("towel.mp3"), 1);

    f.CarryToTarget(*p, "ointment");
    const Obj dab = p->dab();
    ASSERT_TRUE(dab);
    EXPECT_TRUE(p->Tool("ointment")->fields<ToolFields>().isFocus);
    // The finger is still down, so one drag can make several dabs. A move 2299 ms after the first
    // dab keeps it, and a move at 2300 ms makes the next.
    f.rig().advance(2299);
    f.Move(Centre(p->Target("bodySpot")));
    EXPECT_EQ(p->dab(), dab);
    f.rig().advance(1);
    f.Move(Centre(p->Target("bodySpot")));
    EXPECT_NE(p->dab(), dab);
    EXPECT_EQ(f.Count("gel.mp3"), 2);
    f.Release(kAway);
}

TEST_F(Pamper, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(5);
    EXPECT_DOUBLE_EQ(p->figures()[0].group->xScale, 0.6);
    Use("comb");
    // Each wait covers the action before it: 2100 ms for the comb, 500 for the towel, 700 for the
    // spray's 625 and 1000 for a food with its voice.
    f.rig().advance(2100);
    Use("towel");
    f.rig().advance(500);
    Use("rashspray");
    f.rig().advance(700);
    Choose("collar", 2);
    Choose("tag", 3);
    Use("jerky");
    f.rig().advance(1000);
    for (const char* food : {"wetfood", "kibble", "rawhide", "water"}) {
        Use(food);
        f.rig().advance(1000);
    }
    // One voice for each of the five foods; its file number matches the breed entered.
    EXPECT_EQ(f.Count("mom5.mp3"), 5);
    f.SaveAndGoHome(*p);
}

}  // namespace
}  // namespace medplay::testing
