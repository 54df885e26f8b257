// The mother-and-puppy scene played headless: the brush copy's strokes, the stethoscope's
// rest, the pickers and their interstitials, worn things, the leash group, the exit's music,
// the dogs by breed, and a whole visit.
#include <gtest/gtest.h>

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "puppy/mombaby.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::SoundCall;
using engine::Vec2;

// Expected places below are fractions of this 768 by 1136 space, so 0.8 * W means 614.4.
constexpr double W = 768;
constexpr double H = 1136;

// Holds one rig for the length of a test and a plain pointer to the scene last entered. The
// helpers below dereference m, which stays null until Enter has run, so a test calls Enter first.
class MomBaby : public ::testing::Test {
  protected:
    // Starts a new visit and points m at its scene. Tests that loop call it again in each round
    // and then fetch their objects afresh, since handles from the round before belong to the
    // earlier visit.
    MomBabyScene& Enter(int breed = 1) {
        m = &f.Enter<MomBabyScene>("mombaby", breed);
        return *m;
    }
    // The last child of the top layer is the one added latest, which is how a tool's working copy
    // is found right after the hit. An empty layer gives null, and the check also keeps the index
    // from going below zero.
    Obj NewestOnTop() const {
        const engine::Group& top = m->topLayer();
        return top.numChildren() == 0 ? nullptr : top.child(top.numChildren() - 1);
    }
    void Use(const std::string& tool) { f.Use(*m, tool); }
    void Choose(const std::string& tool, int n) { f.Choose(*m, tool, n); }
    static Vec2 At(const Obj& o) { return engine::ContentPosition(*o); }

    PuppyRig f;
    MomBabyScene* m = nullptr;
};

// The copy's life is sampled at 500, 750 and 1000 ms after the hit: from (320, 180) it reaches
// (400, 180), then (425, 230), and then it is gone. The tray brush stays hidden for that time and
// is back in its place at the end.
TEST_F(MomBaby, TheBrushHandsOutACopyThatStrokesTheHeadTwiceAndGoes) {
    Enter(4);
    const Obj brush = m->Tool("brush");
    f.CarryToTarget(*m, "brush");
    const Obj copy = NewestOnTop();
    // Fatal on purpose, because the lines after it dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "brush");
    EXPECT_EQ(copy->file, data().PAMPER_DIR + "brush_inuse.png");
    EXPECT_FALSE(brush->isVisible);
    EXPECT_EQ(f.Count("pop.mp3"), 2) << "the grab and the hit";
    // With no touch listener the copy cannot be dragged, so the finger that brought the brush has
    // no hold on the strokes.
    EXPECT_FALSE(copy->hasTouchListener());
    EXPECT_NEAR(At(copy).x, 320, 1e-9);
    EXPECT_NEAR(At(copy).y, 180, 1e-9);
    f.Release(kAway);
    EXPECT_TRUE(copy->exists()) << "the strokes go on after the finger lifts";
    f.rig().advance(500);
    EXPECT_NEAR(At(copy).x, 400, 1e-9);
    EXPECT_NEAR(At(copy).y, 180, 1e-9);
    EXPECT_DOUBLE_EQ(copy->rotation, 165);
    EXPECT_LT(copy->yScale, 0) << "mirrored top to bottom";
    f.rig().advance(250);
    EXPECT_NEAR(At(copy).x, 425, 1e-9);
    EXPECT_NEAR(At(copy).y, 230, 1e-9);
    f.rig().advance(250);
    EXPECT_FALSE(copy->exists());
    EXPECT_TRUE(f.AtTrayPlace(brush));
}

TEST_F(MomBaby, TheStethoscopeRestsOnTheChest2000MsFades300AndStopsEveryEffect) {
    Enter(2);
    // The heartbeat must outlast the 2300 ms of rest and fade. With a shorter sound nothing would
    // still be playing when the copy goes, and the stop checked at the end would prove little.
    f.rig().mixer().setDuration("Heartbeat 2.mp3", 10000);
    const Obj tray = m->Tool("stethescope");
    f.CarryToTarget(*m, "stethescope");
    const Obj copy = NewestOnTop();
    ASSERT_TRUE(copy && copy->name == "stethescope");
    const Vec2 chest = Centre(m->Target("chestTarget"));
    EXPECT_NEAR(At(copy).x, chest.x + 10, 1e-9);
    EXPECT_NEAR(At(copy).y, chest.y + 250, 1e-9);
    EXPECT_EQ(f.Count("steth_pick.mp3"), 1);
    EXPECT_EQ(f.Count("Heartbeat 2.mp3"), 1);
    EXPECT_FALSE(m->HintArrow());
    f.Release(kAway);
    f.rig().advance(2000);
    EXPECT_NEAR(copy->alpha, 1, 1e-9);
    // Empties the log just before the fade, so a Stop found later must come from the fade or its
    // end and not from the pick-up.
    f.rig().mixer().clear();
    // The two steps pin the end of the fade to the millisecond: at 2299 ms the copy still exists
    // and the tray tool is hidden, at 2300 ms they have changed over.
    f.rig().advance(299);
    EXPECT_TRUE(copy->exists());
    EXPECT_FALSE(tray->isVisible);
    f.rig().advance(1);
    EXPECT_FALSE(copy->exists());
    EXPECT_TRUE(f.AtTrayPlace(tray));
    bool heartbeatStopped = false;
    for (const SoundCall& c : f.rig().mixer().calls())
        heartbeatStopped |= c.op == SoundCall::Op::Stop;
    EXPECT_TRUE(heartbeatStopped) << "the heartbeat, still playing, is stopped";
}

// The ads, mother and puppy columns are amounts per opening, and the checks multiply them by the
// number of openings so far. Two openings of the bow therefore want 2 interstitials, while the
// other three tools still want 0.
TEST_F(MomBaby, OnlyTheBowPickerAsksForAnInterstitialAndEachDogAnswersItsTool) {
    struct Case {
        const char* tool;
        std::size_t ads;
        int mother, puppy, items;
    };
    for (const Case& k : {Case{"bow", 1, 0, 0, 21}, Case{"reward", 0, 1, 0, 8},
                          Case{"toy", 0, 1, 0, 35}, Case{"leash", 0, 0, 1, 7}}) {
        SCOPED_TRACE(k.tool);
        // The totals are expected to start from zero with each visit: toy wants one puppy3.mp3
        // after its first opening, although reward has just caused two.
        Enter(3);
        f.rig().advance(1000);  // the sounds of the case before have ended
        for (int open = 1; open <= 2; ++open) {
            Use(k.tool);
            ASSERT_TRUE(m->picker().group());
            EXPECT_EQ(m->picker().choices().size(), static_cast<std::size_t>(k.items));
            // The tool is already back in the tray while its picker is open, so the next round can
            // use it again.
            EXPECT_TRUE(f.AtTrayPlace(m->Tool(k.tool)));
            EXPECT_EQ(f.Ads(), k.ads * open);
            EXPECT_EQ(f.Count("mom3.mp3"), k.mother * open);
            EXPECT_EQ(f.Count("puppy3.mp3"), k.puppy * open);
            f.Tap({0.9 * W, 0.1 * H});
            f.rig().advance(100);
        }
    }
}

TEST_F(MomBaby, AWornBowStaysWhereItIsDroppedAndASecondReplacesIt) {
    Enter(2);
    Choose("bow", 1);
    // This handle is kept because m->bow() answers with the new bow after the second choice, and
    // the old one must still be asked whether it exists.
    const Obj bow = m->bow();
    ASSERT_TRUE(bow);
    EXPECT_DOUBLE_EQ(bow->xScale, 0.5);
    EXPECT_NEAR(bow->y, 0.165 * H, 1e-9);
    // Drops the sounds of choosing the bow, so the single pop counted below belongs to the drag.
    f.rig().mixer().clear();
    f.Carry(bow, {150, 500});
    f.Release({150, 500});
    EXPECT_EQ(f.Count("pop.mp3"), 1);
    // A reward and a toy are put on before the bow's place is checked, which shows that wearing
    // other things does not move it.
    Choose("reward", 2);
    Choose("toy", 5);
    EXPECT_NEAR(bow->x, 150, 1e-9);
    EXPECT_NEAR(bow->y, 500, 1e-9);
    const Obj reward = m->reward();
    const Vec2 chest = Centre(m->Target("chestTarget"));
    EXPECT_NEAR(reward->y, chest.y + 75, 1e-9);
    // 120.0 keeps the division in floating point and gives 0.6; 120 / 200 in whole numbers would
    // be 0.
    EXPECT_DOUBLE_EQ(m->toy()->xScale, 120.0 / 200);
    EXPECT_NEAR(m->toy()->y, 0.75 * H, 1e-9);
    f.Tap(Centre(m->toy()));
    // After the tap m->toy() still hands back the removed object, so exists() is what tells
    // whether a toy is worn, not a null test.
    EXPECT_FALSE(m->toy()->exists());
    Choose("bow", 7);
    EXPECT_FALSE(bow->exists());
    EXPECT_EQ(m->bow()->file, "Images/Bows/bow7.png");
}

// The leash picture carries the chosen number but the collar picture does not: choice 3 comes with
// collar 1 and choice 7 with collar 3. Child 0 is the collar and child 1 the leash, and the
// mirroring sits on the leash alone, leaving the group's own scale positive.
TEST_F(MomBaby, LeashThreeShowsCollarOneAndATapRemovesTheGroup) {
    Enter(5);
    Choose("leash", 3);
    const engine::GroupRef leash = m->leashGroup();
    ASSERT_TRUE(leash);
    EXPECT_EQ(f.Count("leash.mp3"), 1);
    EXPECT_EQ(leash->child(0)->file, "Images/leashes/Tuvash_Collar_1.png");
    EXPECT_EQ(leash->child(1)->file, "Images/leashes/Tuvash_Leash3use.png");
    EXPECT_LT(leash->child(1)->xScale, 0) << "mirrored left to right";
    EXPECT_DOUBLE_EQ(leash->xScale, 0.65);
    EXPECT_DOUBLE_EQ(leash->yScale, 0.51);
    EXPECT_NEAR(leash->x, 0.8 * W + 3, 1e-9);
    EXPECT_NEAR(leash->y, 0.65 * H - 15, 1e-9);
    Choose("leash", 7);
    EXPECT_FALSE(leash->exists());
    EXPECT_EQ(m->leashGroup()->child(0)->file, "Images/leashes/Tuvash_Collar_3.png");
    f.Tap(Centre(m->leashGroup()->child(0)));
    EXPECT_FALSE(m->leashGroup()->exists());
}

// Channel 3 is held in both rounds, yet it may be stopped only when MUSIC_CHANNEL says 3. The exit
// must therefore go by that field and not by what is sounding. Channel 1 is not to be stopped in
// either round.
TEST_F(MomBaby, TheExitPutsTheMenuMusicBackOnlyWhenAnotherChannelIsInForce) {
    for (const int channel : {3, 1}) {
        SCOPED_TRACE(channel);
        Enter();
        // Set directly in place of a real lullaby, which this scene's tests do not start.
        f.shell().MUSIC_CHANNEL = channel;
        f.rig().mixer().holdChannel(3);  // as if a lullaby played
        f.rig().mixer().clear();
        f.rig().gotoScene("mainmenu", engine::Transition::plainFade());
        // Lets the scene change run to its end before the log is read, because the exit's calls
        // are made along the way.
        f.rig().settle();
        EXPECT_EQ(f.shell().MUSIC_CHANNEL, 1);
        bool stopped3 = false, stopped1 = false;
        for (const SoundCall& c : f.rig().mixer().calls()) {
            if (c.op != SoundCall::Op::Stop) continue;
            stopped3 |= c.channel == 3;
            stopped1 |= c.channel == 1;
        }
        EXPECT_EQ(stopped3, channel == 3);
        EXPECT_FALSE(stopped1);
    }
}

// The rows give the mother's place and scale by breed: breed 4 stands at (261.12, 511.2), and
// breed 5 is the one here with scale 0.75. The puppy's figures are fixed numbers in the loop,
// since they must not depend on the row.
TEST_F(MomBaby, TheMotherMovesWithTheBreedAndThePuppyStaysPut) {
    struct Row {
        int breed;
        Vec2 mother;
        double scale;
    };
    for (const Row& r : {Row{1, {0.4 * W, 0.4 * H}, 0.85}, Row{3, {0.365 * W, 0.4 * H}, 0.85},
                         Row{4, {0.34 * W, 0.45 * H}, 0.85}, Row{5, {0.365 * W, 0.45 * H}, 0.75}}) {
        SCOPED_TRACE(r.breed);
        Enter(r.breed);
        // The mother is figure 0 and the puppy figure 1. The size is asserted first because both
        // are then indexed.
        ASSERT_EQ(m->figures().size(), 2u);
        const PetFigure& mother = m->figures()[0];
        const PetFigure& puppy = m->figures()[1];
        EXPECT_NEAR(mother.group->x, r.mother.x, 1e-9);
        EXPECT_NEAR(mother.group->y, r.mother.y, 1e-9);
        EXPECT_DOUBLE_EQ(mother.group->xScale, r.scale);
        EXPECT_EQ(mother.eyes->name, "eyes");
        EXPECT_NEAR(puppy.group->x, 0.8 * W, 1e-9);
        EXPECT_NEAR(puppy.group->y, 0.6 * H, 1e-9);
        EXPECT_DOUBLE_EQ(puppy.group->xScale, 0.5);
        EXPECT_EQ(puppy.body->x, 0);
        EXPECT_EQ(puppy.body->y, 0);
        // A lower index is drawn earlier, so the mother lies behind the puppy where they overlap.
        EXPECT_LT(*m->baseGroup()->indexOf(mother.group.get()),
                  *m->baseGroup()->indexOf(puppy.group.get()));
    }
}

TEST_F(MomBaby, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(1);
    for (const char* tool : {"brush", "hairspray", "comb", "stethescope", "bone"}) {
        Use(tool);
        // 2500 ms outlasts the longest effect timed above, the stethoscope's 2300 ms, so one tool
        // is finished before the next is used.
        f.rig().advance(2500);
    }
    Choose("bow", 2);
    Use("water");
    f.rig().advance(600);
    Use("bottle");
    // The bottle is hidden as soon as it is used and must be back in the tray 1000 ms later.
    EXPECT_FALSE(m->Tool("bottle")->isVisible);
    f.rig().advance(1000);
    EXPECT_TRUE(f.AtTrayPlace(m->Tool("bottle")));
    Choose("leash", 1);
    Choose("reward", 1);
    Choose("toy", 1);
    EXPECT_EQ(f.Count("comb.mp3"), 3);
    EXPECT_EQ(f.Count("bone.mp3"), 1);
    f.SaveAndGoHome(*m);
}

}  // namespace
}  // namespace medplay::testing
