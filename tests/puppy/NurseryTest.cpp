// The nursery scene played headless: the lullaby on its own channel and the sleeping puppy,
// the blanket cover while asleep, the exit's music, the pickers and the layers, the drawn bed
// and blanket, and a whole visit.
#include <gtest/gtest.h>

#include <set>

#include "content/data.h"
#include "puppy/nursery.h"
#include "tests/puppy/PuppyRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::SoundCall;

constexpr double W = 768;
constexpr double H = 1136;

// Like the other scene's fixture, it keeps a rig and a pointer that is null until Enter. It adds
// helpers for the two things these tests ask most: what a music channel is playing, and how to put
// the puppy to sleep.
class Nursery : public ::testing::Test {
  protected:
    NurseryScene& Enter(int breed = 1) {
        n = &f.Enter<NurseryScene>("nursery", breed);
        return *n;
    }
    engine::RecordingMixer& Mixer() { return f.rig().mixer(); }
    // Reads the log from the newest call back and lets the first one on this channel that is not a
    // volume change decide. Play then Volume counts as playing, Play then Stop does not. A channel
    // with no such call gives false, so after a clear() music that began earlier is not seen.
    bool ChannelPlays(int channel, const std::string& file) {
        for (auto it = Mixer().calls().rbegin(); it != Mixer().calls().rend(); ++it) {
            if (it->channel != channel || it->op == SoundCall::Op::Volume) continue;
            return it->op == SoundCall::Op::Play && it->path.ends_with(file);
        }
        return false;
    }
    // Turns to page 1 first, where the player lies, and leaves that page showing. The assertion
    // ends this helper alone and not the calling test, and it needs the function to return void.
    void Sleep() {
        f.ToPage(*n, 1);
        f.DropOnTarget(*n, "mp3");
        ASSERT_TRUE(n->asleep());
    }

    PuppyRig f;
    NurseryScene* n = nullptr;
};

// While asleep the player trades its touch listener for a tap listener, so it can be tapped to
// wake the puppy but not dragged; waking reverses this. The eyes picture is the closed pair: alpha
// 1 asleep, 0 awake.
TEST_F(Nursery, TheLullabyPlaysOnChannelThreeAndTheSleepingPuppyIgnoresToolsUntilTapped) {
    Enter();
    Sleep();
    const Obj player = n->Tool("mp3");
    EXPECT_EQ(f.shell().MUSIC_CHANNEL, 3);
    EXPECT_TRUE(ChannelPlays(3, "lullaby.mp3"));
    EXPECT_FALSE(ChannelPlays(1, "PlinthoryMusic.wav"));
    EXPECT_EQ(f.Count("pop.mp3"), 2) << "the pick-up and the spot";
    EXPECT_NEAR(Centre(player).x, Centre(n->Target("musicSpot")).x, 1e-9);
    EXPECT_FALSE(player->hasTouchListener());
    EXPECT_EQ(n->figures()[0].eyes->alpha, 1);
    // The swing takes 300 ms to reach -10 and 600 ms more to reach +10. At 450 ms it is 150 / 600
    // of the way along those 20 degrees, which gives -5, and at 900 ms it is at +10.
    f.rig().advance(450);
    EXPECT_NEAR(player->rotation, -5, 1e-9) << "-10 at 300 ms, then a quarter of the way to +10";
    f.rig().advance(450);
    EXPECT_NEAR(player->rotation, 10, 1e-9);

    // Effects stop, the lullaby plays on; tools stay where they are; the eyes stay closed.
    f.shell().StopSoundEffect();
    EXPECT_TRUE(ChannelPlays(3, "lullaby.mp3"));
    const Obj bottle = n->Tool("bottle");
    // The bottle is checked with the finger still down at the mouth, so a sleeping puppy's tool
    // does not even follow the drag.
    f.Carry(bottle, Centre(n->Target("mouthSpot")));
    EXPECT_TRUE(f.AtTrayPlace(bottle));
    f.Release(kAway);
    // A long wait, to catch a blink or other timer that would open the eyes during sleep.
    f.rig().advance(6000);
    EXPECT_EQ(n->figures()[0].eyes->alpha, 1);

    f.Tap(Centre(player));
    EXPECT_FALSE(n->asleep());
    EXPECT_EQ(f.shell().MUSIC_CHANNEL, 1);
    EXPECT_FALSE(ChannelPlays(3, "lullaby.mp3"));
    EXPECT_TRUE(ChannelPlays(1, "PlinthoryMusic.wav"));
    EXPECT_EQ(n->figures()[0].eyes->alpha, 0);
    EXPECT_TRUE(f.AtTrayPlace(player));
    EXPECT_EQ(player->rotation, 0);
    EXPECT_TRUE(player->hasTouchListener());
    EXPECT_FALSE(player->hasTapListener());
    // The same bottle that would not move before is now accepted, which shows that waking gives
    // the tools back.
    f.DropOnTarget(*n, "bottle");
    EXPECT_FALSE(bottle->isVisible) << "awake, the bottle is drunk";
}

// The tray blanket and the cover on the puppy are two objects that take turns: one is hidden while
// the other shows. Awake, tapping the cover off sends the blanket to the tray. Asleep, it
// reappears where it was dropped and goes home after its next press and release.
TEST_F(Nursery, ABlanketTappedOffWhileAsleepStaysAtTheBedSpotUntilItsNextDrag) {
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep);
        Enter(2);
        f.ToPage(*n, 2);
        const Obj blanket = n->Tool("blanket");
        f.DropOnTarget(*n, "blanket");
        ASSERT_TRUE(n->cover());
        EXPECT_FALSE(blanket->isVisible);
        // The cover must use the picture drawn for this visit's blanket, or the blanket would
        // change its look when dropped.
        EXPECT_EQ(n->cover()->file, blanket->file);
        EXPECT_EQ(n->cover()->parent(), n->blanketLayer().get());
        EXPECT_NEAR(n->cover()->x, 0.49 * W, 1e-9);
        // Noted while the blanket is hidden, before sleep begins, so the later comparison shows
        // that neither sleeping nor the tap has moved it.
        const engine::Vec2 dropped{blanket->x, blanket->y};
        if (asleep) Sleep();
        f.Tap({n->cover()->x, n->cover()->y + 100});
        EXPECT_FALSE(n->cover()->exists());
        EXPECT_TRUE(blanket->isVisible);
        if (!asleep) {
            EXPECT_TRUE(f.AtTrayPlace(blanket));
            continue;
        }
        EXPECT_EQ(blanket->x, dropped.x);
        EXPECT_EQ(blanket->y, dropped.y);
        f.ToPage(*n, 1);
        // Tapping the player wakes the puppy, since tools do not answer to touches while it
        // sleeps.
        f.Tap(Centre(n->Tool("mp3")));
        f.ToPage(*n, 2);
        f.Press(Centre(blanket));
        f.Release(kAway);
        EXPECT_TRUE(f.AtTrayPlace(blanket));
    }
}

// Asleep, the exit must stop channel 3 and start the menu music on channel 1. Awake, the menu
// music is already running and must be left alone, so neither channel may see a Stop.
TEST_F(Nursery, TheExitPutsTheMenuMusicBackOnlyWhenTheLullabyPlays) {
    for (const bool asleep : {true, false}) {
        SCOPED_TRACE(asleep);
        Enter();
        if (asleep) Sleep();
        Mixer().clear();
        f.rig().gotoScene("mainmenu", engine::Transition::plainFade());
        f.rig().settle();
        EXPECT_EQ(f.shell().MUSIC_CHANNEL, 1);
        bool stoppedLullaby = false, stoppedMenu = false;
        for (const SoundCall& c : Mixer().calls()) {
            if (c.op != SoundCall::Op::Stop) continue;
            stoppedLullaby |= c.channel == 3;
            stoppedMenu |= c.channel == 1;
        }
        EXPECT_EQ(stoppedLullaby, asleep);
        EXPECT_FALSE(stoppedMenu);
        // Asked in the sleeping round alone: the log was cleared before the exit, so ChannelPlays
        // can be true here only if the exit started the music anew.
        if (asleep) {
            EXPECT_TRUE(ChannelPlays(1, "PlinthoryMusic.wav"));
        }
        EXPECT_FALSE(ChannelPlays(3, "lullaby.mp3"));
        // No scene work may be left behind, whether the puppy slept or not.
        EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
    }
}

TEST_F(Nursery, PickersReplaceTheirOwnKindAndATapDropsThePacifier) {
    Enter();
    f.ToPage(*n, 2);
    f.DropOnTarget(*n, "toy");
    EXPECT_EQ(f.Count("puppy1.mp3"), 1) << "no pacifier: the puppy's sound";
    ASSERT_TRUE(n->picker().group());
    EXPECT_EQ(n->picker().choices().size(), 35u);
    // The choices count from zero, so this taps the fifth toy.
    f.Tap(Centre(n->picker().choices()[4]));
    f.rig().advance(100);
    // Kept so that the first toy can be checked after n->toy() has moved on to the second.
    const Obj toy = n->toy();
    ASSERT_TRUE(toy);
    EXPECT_EQ(toy->parent(), n->toyLayer().get());
    EXPECT_DOUBLE_EQ(toy->xScale, 150.0 / 200);
    EXPECT_NEAR(toy->y, 0.65 * H, 1e-9);
    EXPECT_EQ(f.Count("toy.mp3"), 1);

    // A toy chosen while the blanket lies on the puppy is drawn behind the cover.
    f.DropOnTarget(*n, "blanket");
    // The toy arrives after the cover, so the order of the two layers in the base group, and not
    // the order of arrival, is what keeps it behind.
    f.DropOnTarget(*n, "toy");
    f.Tap(Centre(n->picker().choices()[7]));
    f.rig().advance(100);
    EXPECT_FALSE(toy->exists()) << "one toy at a time";
    const engine::Group& base = *n->baseGroup();
    EXPECT_LT(*base.indexOf(n->toyLayer().get()), *base.indexOf(n->blanketLayer().get()));
    EXPECT_LT(*base.indexOf(n->bed().get()), *base.indexOf(n->figures()[0].group.get()));

    f.ToPage(*n, 1);
    f.DropOnTarget(*n, "pacifier");
    f.Tap(Centre(n->picker().choices()[1]));
    f.rig().advance(100);
    const Obj pacifier = n->pacifier();
    ASSERT_TRUE(pacifier);
    EXPECT_EQ(f.Count("pacifier.mp3"), 1);
    EXPECT_DOUBLE_EQ(pacifier->xScale, 1.0);
    f.ToPage(*n, 2);
    // From here the count covers the toy drops with and without the pacifier: it must be 0 while
    // one is worn and exactly 1 after it has gone.
    f.rig().mixer().clear();
    f.DropOnTarget(*n, "toy");
    EXPECT_EQ(f.Count("puppy1.mp3"), 0) << "a pacifier is worn";
    f.Tap({0.9 * W, 0.1 * H});
    f.rig().advance(100);

    // The bottle hides the pacifier for its 1000 ms.
    f.ToPage(*n, 1);
    f.DropOnTarget(*n, "bottle");
    EXPECT_FALSE(pacifier->isVisible);
    f.rig().advance(1000);
    EXPECT_TRUE(pacifier->isVisible);

    // The starting height is saved because the tap sets the pacifier falling: 100 lower after 200
    // ms, and removed by 400 ms.
    const double y = pacifier->y;
    f.Tap(Centre(pacifier));
    f.rig().advance(200);
    EXPECT_NEAR(pacifier->y, y + 100, 1e-6);
    f.rig().advance(200);
    EXPECT_FALSE(pacifier->exists());
    f.ToPage(*n, 2);
    f.DropOnTarget(*n, "toy");
    EXPECT_EQ(f.Count("puppy1.mp3"), 1) << "the pacifier is gone";
}

// The sets keep distinct file names, so a size above 1 means at least two visits drew differently;
// thirty visits make an unlucky run of equal draws very unlikely.
TEST_F(Nursery, EachVisitDrawsItsBedAndBlanketAndTheTableKeepsItsStems) {
    std::set<std::string> beds, blankets;
    for (int visit = 0; visit < 30; ++visit) {
        Enter();
        beds.insert(n->bed()->file);
        blankets.insert(n->Tool("blanket")->file);
    }
    EXPECT_GT(beds.size(), 1u);
    EXPECT_GT(blankets.size(), 1u);
    for (const std::string& b : beds) {
        EXPECT_TRUE(b.starts_with("Images/nursery/Tuvash_Bed") && b.ends_with(".png")) << b;
    }
    // The table is read after all the visits. A visit that wrote its drawn file name back into the
    // shared row would leave a name ending in .png there, and later visits would build on it.
    for (const LayoutRecord& r : data().NURSERY_TOOLS) {
        const bool stem = r.NAME == "bed" || r.NAME == "blanket";
        // Reads as "if it is a stem, it has no .png", so the other rows pass whatever their
        // picture is called.
        EXPECT_TRUE(!stem || !r.IMG.ends_with(".png")) << r.NAME;
    }
}

TEST_F(Nursery, AWholeVisitByTouchesAloneToTheEndPageAndHome) {
    Enter(3);
    f.DropOnTarget(*n, "treat");
    // The puppy's sound is counted after 1300 ms in all. Its number follows the breed: breed 3
    // gives puppy3.mp3, where the default breed gives puppy1.mp3.
    f.rig().advance(500 + 800);
    EXPECT_EQ(f.Count("puppy3.mp3"), 1);
    f.DropOnTarget(*n, "bottle");
    f.rig().advance(1000);
    f.ToPage(*n, 2);
    f.DropOnTarget(*n, "reward");
    f.Tap(Centre(n->picker().choices()[2]));
    f.rig().advance(100);
    ASSERT_TRUE(n->reward());
    // A worn reward can be dragged and stays where it is let go, and the visit then carries on
    // with it in place.
    f.Carry(n->reward(), {300, 300});
    f.Release({300, 300});
    EXPECT_NEAR(Centre(n->reward()).x, 300, 1e-6);
    f.DropOnTarget(*n, "blanket");
    f.ToPage(*n, 1);
    // The visit is saved and left with the puppy still asleep, so the way home must also bring the
    // music back to channel 1.
    f.DropOnTarget(*n, "mp3");
    f.rig().advance(2000);
    f.SaveAndGoHome(*n);
    EXPECT_EQ(f.shell().MUSIC_CHANNEL, 1);
}

}  // namespace
}  // namespace medplay::testing
