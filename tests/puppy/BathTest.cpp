// The puppy bath played headless: the shower's stream and rinse, lathering once per rinse, the
// conditioner's interstitial, the tools' fades, and a whole visit by touches alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/DisplayHelper.h"
#include "puppy/bath.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Fixture with one rig per test. `b` does not own the scene; it points at the one made by the
// latest `Enter`, and the helpers use it unchecked, so `Enter` has to come first.
class Bath : public ::testing::Test {
  protected:
    BathScene& Enter(int breed = 1) {
        b = &f.Enter<BathScene>("bath", breed);
        return *b;
    }
    Vec2 Head() const { return Centre(b->Target("headTarget")); }
    Vec2 Body() const { return Centre(b->Target("bodyTarget")); }
    // A missing group counts as zero suds, so the same check works before any lathering and after
    // a rinse, when the scene has dropped the group.
    std::size_t Suds(const engine::GroupRef& g) const { return g ? g->numChildren() : 0; }
    int DropsShown() const {
        int n = 0;
        for (const Obj& d : b->waterStream()) n += d->isVisible ? 1 : 0;
        return n;
    }
    // Holds the shower for ms, then lets it go.
    void Shower(double ms) {
        // The stream runs without a target under it, so the shower is held at `kAway`. The wait
        // has to come before the release, because letting go ends the stream.
        f.Carry(b->Tool("shower"), kAway);
        f.rig().advance(ms);
        f.Release(kAway);
    }
    // The soap rubbed over the body, `moves` moves.
    void Soap(int moves) {
        f.Press(Centre(b->Tool("soap")));
        // The offsets repeat every five and three moves, so two moves in a row never share a place
        // and the soap stays within a few units of the body's centre. One move leaves one sud
        // until the cap is reached.
        for (int i = 0; i < moves; ++i) f.Move({Body().x + (i % 5), Body().y + (i % 3)});
        f.Release(Body());
    }

    PuppyRig f;
    BathScene* b = nullptr;
};

TEST_F(Bath, TheShowerSoundsAndPoursAtOnceAndItsReleaseEndsEverything) {
    Enter(4);
    f.Press(Centre(b->Tool("shower")));
    // The exact list fixes the order on picking up the shower: breed 4's voice, the water, then
    // the pick-up pop.
    EXPECT_EQ(f.rig().playedSounds(),
              (std::vector<std::string>{"puppy4.mp3", "shower.mp3", "pop.mp3"}));
    // 51 drops make 17 triples started 225 ms apart, the last landing at 400 + 16 * 225 = 4000 ms.
    ASSERT_EQ(b->waterStream().size(), 51u);
    EXPECT_EQ(DropsShown(), 3) << "the first triple pours at once";
    EXPECT_EQ(b->waterStream()[0]->parent(), &b->topLayer());
    ASSERT_TRUE(b->HintArrow());
    EXPECT_NEAR(b->HintArrow()->x, Head().x - 50, 1e-9) << "the arrow points at the head";
    f.rig().advance(225);
    // The second triple starts at 225 ms while the first is still falling until 400 ms, so both
    // are visible.
    EXPECT_EQ(DropsShown(), 6);
    f.rig().advance(3000 - 225);
    EXPECT_EQ(f.Count("shower.mp3"), 2) << "the sound again every 3 s";
    f.Release(Centre(b->Tool("shower")));
    EXPECT_TRUE(b->waterStream().empty());
    EXPECT_FALSE(b->showering());
    // The second water sound began at this very moment, so idle channels show that the release
    // cuts it rather than that it ran out.
    for (int ch = 2; ch <= 30; ++ch) {
        EXPECT_FALSE(f.rig().engine().audio().isChannelActive(ch)) << ch;
    }
    // Ten seconds span three more 3 s periods, so a repeat timer that survived the release would
    // add a sound here.
    f.rig().advance(10000);
    EXPECT_EQ(f.Count("shower.mp3"), 2);
}

TEST_F(Bath, EachLandedTripleRinsesAndOnlyTheEighteenthLetsTheReleaseWashTheSudsAway) {
    // `alpha` is the suds layer's value while the shower is still held. It loses 0.05 per landed
    // triple, so 16 triples leave 1 - 16 * 0.05 = 0.2, and 18 leave 0.1.
    struct Case {
        double holdMs;
        int triples;
        double alpha;
        bool rinsed;
    };
    // Triple k lands at 400 + 225 k ms; the stream starts again with the 18th at 4400.
    const Case cases[] = {
        {399, 0, 1, false},      {400, 1, 0.95, false},   {3999, 16, 0.2, false},
        {4000, 17, 0.15, false}, {4399, 17, 0.15, false}, {4400, 18, 0.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdMs);
        Enter();
        Soap(3);
        f.DropOnTarget(*b, "shampoo");
        // The `Shower` helper would let go by itself; here the count and the fade have to be read
        // while the finger is still down.
        f.Carry(b->Tool("shower"), kAway);
        f.rig().advance(c.holdMs);
        EXPECT_EQ(b->rinsedTriples(), c.triples);
        EXPECT_NEAR(b->sudsLayer()->alpha, c.alpha, 1e-9);
        f.Release(kAway);
        EXPECT_EQ(Suds(b->soapSuds()), c.rinsed ? 0u : 3u);
        EXPECT_EQ(Suds(b->shampooSuds()), c.rinsed ? 0u : 20u);
        // A finished rinse puts the layer back to full alpha for the next lathering, while an
        // early release leaves it as faded as it was.
        EXPECT_NEAR(b->sudsLayer()->alpha, c.rinsed ? 1 : c.alpha, 1e-9);
    }
    // An early release keeps the count: the rest of the rinse comes with the next shower.
    Enter();
    // 3000 ms land 12 triples, the last at 2875, and 1600 ms land 6 more, the last at 1525.
    // Together they make 18, so the second release finishes the rinse and resets both count and
    // alpha.
    Shower(3000);
    Shower(1600);
    EXPECT_EQ(b->rinsedTriples(), 0);
    EXPECT_EQ(b->sudsLayer()->alpha, 1);
}

TEST_F(Bath, SudsAddedToAFadedLayerShowFadedAndTheSoapStopsAtItsMost) {
    Enter();
    Shower(1000);
    // Triples landed at 400, 625 and 850 ms, so the layer is at 1 - 3 * 0.05.
    ASSERT_NEAR(b->sudsLayer()->alpha, 0.85, 1e-9);
    Soap(1);
    ASSERT_EQ(Suds(b->soapSuds()), 1u);
    std::vector<engine::DrawItem> list;
    f.rig().engine().buildDrawList(list);
    // The draw list holds the alpha that reaches the screen, with the layer's fade included; the
    // sud's own alpha would not show it. The sud is found by object identity.
    const auto sud = std::find_if(list.begin(), list.end(), [&](const engine::DrawItem& i) {
        return i.obj == b->soapSuds()->child(0).get();
    });
    ASSERT_NE(sud, list.end());
    EXPECT_NEAR(sud->alpha, 0.85, 1e-9);
    // With the sud already there, 61 moves have been made, well past the cap of 30.
    Soap(60);
    EXPECT_EQ(Suds(b->soapSuds()), 30u) << "SUD.MAX";
}

TEST_F(Bath, ShampooAndConditionerLatherOncePerRinseAndEachConditionerLatheringAsksForAnAd) {
    struct Lather {
        const char* tool;
        const char* sound;
        std::size_t adsPerLather;
    };
    for (const Lather& l :
         {Lather{"shampoo", "shampoo.mp3", 0}, Lather{"conditioner", "conditioner.mp3", 1}}) {
        SCOPED_TRACE(l.tool);
        Enter();
        // The group is asked for again on every call, because a rinse removes it and the next
        // lathering makes another.
        const auto group = [&] {
            return std::string(l.tool) == "shampoo" ? b->shampooSuds() : b->conditionerSuds();
        };
        for (int rinse = 1; rinse <= 2; ++rinse) {
            f.DropOnTarget(*b, l.tool);
            ASSERT_EQ(Suds(group()), 20u);
            const engine::Bounds head = *b->Target("headTarget")->contentBounds();
            for (const Obj& sud : group()->children()) {
                EXPECT_TRUE(head.contains({sud->x, sud->y})) << sud->x << "," << sud->y;
                EXPECT_EQ(sud->x, std::round(sud->x));
            }
            f.DropOnTarget(*b, l.tool);  // before the rinse: nothing more
            EXPECT_EQ(Suds(group()), 20u);
            EXPECT_EQ(f.Count(l.sound), rinse);
            // Sounds and ads add up over both rounds, so the conditioner stands at two ads after
            // its second lathering and the shampoo still at none.
            EXPECT_EQ(f.Ads(), l.adsPerLather * rinse);
            // 4400 ms is the shortest hold that lands the eighteenth triple.
            Shower(4400);
            EXPECT_FALSE(group());
        }
    }
}

TEST_F(Bath, TheTowelTreatAndHairSprayCannotBeTakenDuringTheirFade) {
    struct Case {
        int page;
        const char* tool;
        const char* sound;
    };
    for (const Case& c : {Case{1, "towel", "towel.mp3"}, Case{2, "treat", "bone.mp3"},
                          Case{2, "hairspray", "hairspray.mp3"}}) {
        SCOPED_TRACE(c.tool);
        Enter(2);
        f.ToPage(*b, c.page);
        const Obj tool = b->Tool(c.tool);
        // Both places are noted while the tool stands there: the tray before the carry, the drop
        // point after it.
        const Vec2 tray = Centre(tool);
        f.CarryToTarget(*b, c.tool);
        const Vec2 there = Centre(tool);
        EXPECT_EQ(f.Count(c.sound), 1);
        f.Release(there);
        // The presses come 200 and 400 ms into the 500 ms fade, one where the tool was dropped and
        // one at its tray place, and neither may take it.
        for (Vec2 at : {there, tray}) {
            f.rig().advance(200);
            f.Press(at);
            EXPECT_FALSE(tool->fields<ToolFields>().isFocus);
            f.Release(at);
        }
        EXPECT_NEAR(Centre(tool).x, there.x, 1e-9) << "it fades where it was dropped";
        f.rig().advance(99);  // 499 ms
        EXPECT_FALSE(f.AtTrayPlace(tool));
        f.rig().advance(1);
        EXPECT_TRUE(f.AtTrayPlace(tool));
        f.Press(tray);
        EXPECT_TRUE(tool->fields<ToolFields>().isFocus);
        if (std::string(c.tool) == "hairspray") {
            // The burst's end, 125 ms later, sends it back to the tray once more.
            f.Move(kAway);
            f.rig().advance(125);
            // The finger is still down, so losing the focus shows that the burst's end takes the
            // spray out of the hand.
            EXPECT_FALSE(tool->fields<ToolFields>().isFocus);
            EXPECT_TRUE(f.AtTrayPlace(tool));
        }
        f.Release(kAway);
        if (std::string(c.tool) == "treat") {
            f.rig().advance(800);
            EXPECT_EQ(f.Count("puppy2.mp3"), 1) << "the puppy's voice 800 ms after the fade";
        }
    }
}

TEST_F(Bath, AWholeBathByTouchesAloneToTheEndPageAndHome) {
    Enter(3);
    EXPECT_NEAR(b->figures()[0].group->x, 0.45 * 768, 1e-9);
    Soap(10);
    f.DropOnTarget(*b, "shampoo");
    f.DropOnTarget(*b, "conditioner");
    f.DropOnTarget(*b, "towel");
    f.rig().advance(600);
    // 4500 ms is past the 4400 ms a full rinse needs, so the release washes off the suds.
    Shower(4500);
    EXPECT_FALSE(b->soapSuds());
    f.Tap(kForward);
    f.DropOnTarget(*b, "hairspray");
    f.rig().advance(700);
    f.DropOnTarget(*b, "comb");
    EXPECT_FALSE(b->Tool("comb")->isVisible);
    // Three strokes of 600 ms and 300 ms more; the comb stays hidden until they are over.
    f.rig().advance(3 * 600 + 300);
    EXPECT_TRUE(b->Tool("comb")->isVisible);
    EXPECT_EQ(f.Count("comb.mp3"), 3);
    f.DropOnTarget(*b, "treat");
    // Covers the treat's 500 ms fade and the 800 ms until the puppy's voice.
    f.rig().advance(1400);
    f.DropOnTarget(*b, "tiara");
    f.Tap(Centre(b->picker().choices()[4]));
    f.rig().advance(100);
    ASSERT_TRUE(b->wornTiara());
    EXPECT_NEAR(b->wornTiara()->y, 0.25 * 1136, 1e-9);
    f.Tap(kForward);
    ASSERT_EQ(b->gameplayPage(), 3);
    f.Tap(kStickers);
    f.rig().advance(100);
    ASSERT_TRUE(b->endPage().StickerPicker()->isVisible);
    f.Tap({270, 175});  // sticker 2
    f.rig().advance(100);
    // `stickerShown` counts from 0, so sticker 2 reads as 1.
    EXPECT_EQ(b->endPage().stickerShown(), 1);
    f.SaveAndGoHome(*b);
}

}  // namespace
}  // namespace medplay::testing
