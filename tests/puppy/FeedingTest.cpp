// The feeding scene played headless: the wish cycle and its timing, only the wished food
// eaten and the bark after it, the laugh gate, the end page hiding the wish, the breed's bowls,
// a table with few foods, and a whole visit.
#include <gtest/gtest.h>

#include <set>

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "puppy/feeding.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;

class Feeding : public ::testing::Test {
  protected:
    FeedingScene& Enter(int breed = 1) {
        start = f.rig().engine().now();
        s = &f.Enter<FeedingScene>("feeding", breed);
        return *s;
    }
    // Waits for the next wish; the time it took from `start`.
    double NextWish() {
        EXPECT_TRUE(f.rig().advanceUntil([&] { return bool(s->wantedIndex()); }, 20000));
        return f.rig().engine().now() - start;
    }
    std::string Wished() const {
        return s->content().FEED_TOOLS[static_cast<std::size_t>(*s->wantedIndex())].NAME;
    }
    std::string Unwished() const { return Wished() == "treat" ? "kibble" : "treat"; }
    // The wished food carried onto the mouth; the finger stays down.
    void FeedWish() {
        const std::string food = Wished();
        f.CarryToTarget(*s, food);
        start = f.rig().engine().now();
    }

    PuppyRig f;
    FeedingScene* s = nullptr;
    double start = 0;
};

TEST_F(Feeding, AWishEvery2700MsOnlyTheWishedFoodIsEatenAndTheBottleTakesASecond) {
    Enter();
    EXPECT_FALSE(s->thoughtBubble()->isVisible);
    // Before the first wish nothing is eaten.
    f.CarryToTarget(*s, "treat");
    EXPECT_TRUE(s->Tool("treat")->fields<ToolFields>().isFocus);
    f.Release(kAway);
    EXPECT_DOUBLE_EQ(NextWish(), 2700);
    EXPECT_EQ(f.Count("milk_cry.mp3"), 1);
    EXPECT_TRUE(s->thoughtBubble()->isVisible);
    ASSERT_TRUE(s->desire());
    EXPECT_EQ(s->desire()->file, s->Tool(Wished())->file);
    EXPECT_NEAR(s->desire()->x, 0.63 * 768, 1e-9);
    EXPECT_NEAR(s->desire()->y, 0.125 * 1136 - 20, 1e-9);

    // A food not wished stays in the finger and goes home on release.
    const std::string other = Unwished();
    f.rig().mixer().clear();
    f.CarryToTarget(*s, other);
    EXPECT_TRUE(s->Tool(other)->fields<ToolFields>().isFocus);
    EXPECT_EQ(f.Count("pop.mp3"), 1) << "only the pick-up";
    f.Release(kAway);
    EXPECT_TRUE(f.AtTrayPlace(s->Tool(other)));
    EXPECT_TRUE(s->IsWantedItem(Wished()));

    // Feed wishes until the bottle has been fed once and another food once.
    bool bottle = false, food = false;
    for (int feeds = 0; feeds < 60 && !(bottle && food); ++feeds) {
        const std::string wished = Wished();
        FeedWish();
        EXPECT_FALSE(s->wantedIndex());
        EXPECT_FALSE(s->IsWantedItem(wished));
        EXPECT_FALSE(s->Tool(wished)->fields<ToolFields>().isFocus);
        f.Release(kAway);
        const bool isBottle = wished == "bottle";
        if (isBottle) {
            EXPECT_FALSE(s->thoughtBubble()->isVisible) << "hidden from the drop";
            ASSERT_TRUE(s->drinkPicture());
            EXPECT_TRUE(s->drinkPicture()->exists());
        } else {
            // The bark, 1500 ms after the eating fade.
            const auto barks = f.Count("puppy1.mp3");
            f.rig().advance(500 + 1500 - 1);
            EXPECT_EQ(f.Count("puppy1.mp3"), barks);
            f.rig().advance(1);
            EXPECT_EQ(f.Count("puppy1.mp3"), barks + 1);
        }
        // The drink or the eating fade, then the wish's wait.
        EXPECT_DOUBLE_EQ(NextWish(), (isBottle ? 1000 : 500) + 2700) << wished;
        EXPECT_TRUE(f.AtTrayPlace(s->Tool(wished)));
        (isBottle ? bottle : food) = true;
    }
    EXPECT_TRUE(bottle && food);
}

// Thirty wishes, about two minutes of play: every food of the tray is wished at least once.
TEST_F(Feeding, AFewMinutesOfPlayWishForEveryFood) {
    Enter();
    std::set<std::string> wished;
    for (int i = 0; i < 30; ++i) {
        NextWish();
        wished.insert(Wished());
        FeedWish();
        f.Release(kAway);
    }
    EXPECT_EQ(wished,
              (std::set<std::string>{"bottle", "kibble", "rawhide", "treat", "water", "wetfood"}));
}

TEST_F(Feeding, TwoFeedsWithin8000MsLaughOnceEachWithItsOwnSound) {
    Enter();
    NextWish();
    FeedWish();
    const double firstFeed = start;
    f.Release(kAway);
    EXPECT_EQ(f.Count("baby_laugh.mp3"), 1);
    EXPECT_FALSE(s->laughGateOpen());
    NextWish();
    FeedWish();
    f.Release(kAway);
    EXPECT_EQ(f.Count("baby_laugh.mp3"), 1);
    EXPECT_EQ(f.Count("pop.mp3"), 4) << "two pick-ups and two feeds";
    ASSERT_TRUE(f.rig().advanceUntil([&] { return s->laughGateOpen(); }, 9000));
    EXPECT_DOUBLE_EQ(f.rig().engine().now() - firstFeed, 8000);
    NextWish();
    FeedWish();
    f.Release(kAway);
    EXPECT_EQ(f.Count("baby_laugh.mp3"), 2);
}

TEST_F(Feeding, TheEndPageHidesTheWishAndPageOneShowsItAgain) {
    Enter();
    NextWish();
    f.ToPage(*s, 2);
    EXPECT_FALSE(s->thoughtBubble()->isVisible);
    EXPECT_FALSE(s->desire()->isVisible);
    f.ToPage(*s, 1);
    EXPECT_TRUE(s->thoughtBubble()->isVisible);
    EXPECT_TRUE(s->desire()->isVisible);

    // A wish that comes while the end page shows waits for page 1.
    FeedWish();
    f.Release(kAway);
    f.ToPage(*s, 2);
    NextWish();
    EXPECT_FALSE(s->thoughtBubble()->isVisible);
    EXPECT_FALSE(s->desire()->isVisible);
    f.ToPage(*s, 1);
    EXPECT_TRUE(s->thoughtBubble()->isVisible);
    EXPECT_TRUE(s->desire()->isVisible);
}

TEST_F(Feeding, KibbleAndWaterShowTheBreedsBowlsInTheTrayAndTheBubble) {
    for (int breed = 1; breed <= 5; ++breed) {
        SCOPED_TRACE(breed);
        Enter(breed);
        const bool second = breed == 1 || breed == 5;
        EXPECT_EQ(s->Tool("kibble")->file, std::string("Images/food/TuvashReskin_FoodBowl") +
                                               (second ? "2b" : "1b") + ".png");
        EXPECT_EQ(s->Tool("water")->file, std::string("Images/food/TuvashReskin_WaterBowl") +
                                              (second ? "2b" : "1b") + ".png");
        NextWish();
        EXPECT_EQ(s->desire()->file, s->Tool(Wished())->file);
    }
    bool kept = false;
    for (const LayoutRecord& r : data().FEED_TOOLS) {
        if (r.NAME == "kibble") kept = r.IMG == "Images/food/TuvashReskin_FoodBowl1b.png";
    }
    EXPECT_TRUE(kept) << "the table keeps its own picture";
}

TEST_F(Feeding, FewerThanSixFoodsAreWishedInTurnAndNoneOpensNoWish) {
    struct Case {
        int foods;
    };
    for (const Case& c : {Case{2}, Case{0}}) {
        SCOPED_TRACE(c.foods);
        static ContentTable table;
        table = data();
        RecordList few = {table.FEED_TOOLS[0]};
        for (const LayoutRecord& r : data().FEED_TOOLS) {
            if (r.NAME != "tray" && static_cast<int>(few.size()) <= c.foods) few.push_back(r);
        }
        table.FEED_TOOLS = few;
        const std::string name = "feedingFew" + std::to_string(c.foods);
        f.rig().registerScene(name,
                              CareSceneFactory<FeedingScene>(f.shell(), FeedingDefinition(table)));
        start = f.rig().engine().now();
        s = &f.Enter<FeedingScene>(name);
        if (c.foods == 0) {
            f.rig().advance(10000);
            EXPECT_FALSE(s->wantedIndex());
            EXPECT_FALSE(s->thoughtBubble()->isVisible);
            EXPECT_EQ(f.Count("milk_cry.mp3"), 0);
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            NextWish();
            EXPECT_LE(*s->wantedIndex(), c.foods);
            FeedWish();
            f.Release(kAway);
        }
    }
}

// Left during the eating fade, the bark's wait, the drink and the laugh gate, nothing of the
// visit runs on.
TEST_F(Feeding, LeavingMidWaitLeavesNothingBehind) {
    for (const double wait : {100.0, 800.0}) {
        SCOPED_TRACE(wait);
        Enter();
        NextWish();
        FeedWish();
        f.Release(kAway);
        f.rig().advance(wait);
        const engine::Owner owner = s->owner();
        EXPECT_GT(f.rig().engine().timers().countOwned(owner), 0u) << "the laugh gate";
        f.rig().gotoScene("mainmenu", engine::Transition::plainFade());
        f.rig().settle();
        f.rig().advance(10000);
        EXPECT_EQ(f.rig().engine().scenes().find("feeding"), nullptr);
        EXPECT_EQ(f.rig().engine().tweens().countOwned(owner), 0u);
        EXPECT_EQ(f.rig().engine().timers().countOwned(owner), 0u);
        EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
    }
}

TEST_F(Feeding, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(3);
    EXPECT_NEAR(s->figures()[0].group->x, 0.475 * 768, 1e-9);
    for (int i = 0; i < 4; ++i) {
        NextWish();
        FeedWish();
        f.Release(kAway);
    }
    f.rig().advance(1500 + 1000);  // past the last bark's wait
    EXPECT_GE(f.Count("puppy3.mp3"), 1);
    f.SaveAndGoHome(*s);
}

}  // namespace
}  // namespace medplay::testing
