// The sound functions: effect channels, loops, music and muting by channel volume.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/audiodata.h"
#include "engine/headless/TestRig.h"
#include "shell/Shell.h"

namespace medplay {
namespace {

using engine::SoundCall;

// Plays sounds through the shell on a mixer that records its calls, then reads back the channel,
// loop count and file of each play. SetUp preloads the effects, which has to happen before one can
// be heard. Music normally sits on channel 1 and effects take channels 2 to 30, so tests hold
// channels busy or advance simulated time to free them. Muting is checked through the volume of
// the channels.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override { shell.InitSoundGame(); }

    std::vector<SoundCall> Plays() { return rig.mixer().plays(); }
    engine::Audio& audio() { return rig.engine().audio(); }

    engine::TestRig rig;
    Shell shell{rig.engine()};
};

TEST_F(SoundTest, PreloadsEveryStandardEffectInIndexOrder) {
    ASSERT_EQ(shell.soundHandles.size(), static_cast<std::size_t>(LAST_EFFECT));
    // Effect numbers start at 1 and the handles at 0, hence the subtraction.
    EXPECT_EQ(std::filesystem::path(shell.soundHandles[CLICK_SOUND - 1].path).filename(),
              "click.wav");
    EXPECT_EQ(std::filesystem::path(shell.soundHandles[EAT_SOUND - 1].path).filename(), "eat.mp3");
    EXPECT_EQ(std::filesystem::path(shell.soundHandles[BABY_LAUGH_SOUND - 1].path).filename(),
              "baby_laugh.mp3");
    EXPECT_EQ(std::filesystem::path(shell.soundHandles[LAST_EFFECT - 1].path).filename(),
              "mom5.mp3");
    // A vaccine-mode index reaches the effect preloaded from the standard list.
    shell.PlayGameSound(POP_SOUND);
    EXPECT_EQ(rig.mixer().playedFiles(), std::vector<std::string>{"pop.mp3"});
}

TEST_F(SoundTest, EffectTakesLowestIdleChannelUpToThirty) {
    // With 2 to 29 held, channel 30 is the only one left for an effect; the first click takes it
    // and the second finds none.
    for (int ch = 2; ch <= 29; ++ch) rig.mixer().holdChannel(ch);
    shell.PlayGameSound(CLICK_SOUND);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays().back().channel, 30);
    EXPECT_EQ(Plays().back().loops, 0);

    // 2..30 busy: dropped, and 31 and 32 are never taken.
    shell.PlayGameSound(CLICK_SOUND);
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_FALSE(audio().isChannelActive(31));
    EXPECT_FALSE(audio().isChannelActive(32));
}

TEST_F(SoundTest, EffectNeverTakesTheMusicChannel) {
    shell.PlayGameSound(CLICK_SOUND);
    shell.PlayGameSound(POP_SOUND);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].channel, 2);
    EXPECT_EQ(Plays()[1].channel, 3);
    rig.advance(1500);  // both ended (1000 ms each)
    shell.PlayGameSound(CHIME_SOUND);
    // Channel 2 is the lowest idle one again, so it is reused before 4.
    EXPECT_EQ(Plays().back().channel, 2);
}

TEST_F(SoundTest, LoopingEffectRunsUntilStopSoundEffectWhichSparesTheMusic) {
    shell.PlayMusic();
    shell.PlayGameSound(HEART_LOOP_SOUND, true);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].channel, 2);
    // A loop count of -1 repeats without end, while 0 plays once.
    EXPECT_EQ(Plays()[1].loops, -1);
    // A minute passes to show that the channel is not released by itself.
    rig.advance(60000);
    EXPECT_TRUE(audio().isChannelActive(2));

    shell.StopSoundEffect();
    EXPECT_FALSE(audio().isChannelActive(2));
    EXPECT_TRUE(audio().isChannelActive(1));

    // The music channel is read at every call.
    shell.MUSIC_CHANNEL = 3;
    rig.mixer().holdChannel(3);
    shell.StopSoundEffect();
    EXPECT_FALSE(audio().isChannelActive(1));
    EXPECT_TRUE(audio().isChannelActive(3));
}

TEST_F(SoundTest, UnknownIndexAndMusicStopPlayNothing) {
    // Valid numbers run from 1 to LAST_EFFECT; 0 and LAST_EFFECT + 1 are the nearest misses on
    // either side.
    for (int index : {0, -1, LAST_EFFECT + 1, 1000}) shell.PlayGameSound(index);
    for (int breed : {0, 6, -1}) {
        shell.PlayDogSound(breed, true);  // no breed of that number
        shell.PlayDogSound(breed, false);
    }
    EXPECT_TRUE(Plays().empty());

    // This switch holds back effects and dog voices as well as music.
    shell.isMusicStop = true;
    shell.PlayGameSound(CLICK_SOUND);
    shell.PlayDogSound(1, true);
    shell.PlayMusic();
    EXPECT_TRUE(Plays().empty());
}

TEST_F(SoundTest, DogSoundPlaysTheBreedsVoiceOnce) {
    // The flag chooses the puppy's voice when true and the mother's when false, each with the
    // breed's number in the file name.
    shell.PlayDogSound(3, true);
    shell.PlayDogSound(5, false);
    EXPECT_EQ(rig.mixer().playedFiles(), (std::vector<std::string>{"puppy3.mp3", "mom5.mp3"}));
    EXPECT_EQ(Plays().front().loops, 0);
}

TEST(SoundBeforePreload, EffectPlaysNothing) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    // InitSoundGame has not run in this test, so even a valid number has no preloaded effect to
    // play.
    shell.PlayGameSound(CLICK_SOUND);
    EXPECT_TRUE(rig.mixer().plays().empty());
}

TEST_F(SoundTest, MusicStreamsOnceAndIsNotRestartedWhilePlaying) {
    shell.PlayMusic();
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].channel, 1);
    EXPECT_EQ(Plays()[0].loops, -1);
    EXPECT_EQ(Plays()[0].fadeInMs, 400);
    EXPECT_EQ(std::filesystem::path(Plays()[0].path).filename(), "PlinthoryMusic.wav");

    rig.advance(5000);
    shell.PlayMusic();  // the main menu asks again on every visit
    EXPECT_EQ(Plays().size(), 1u);

    shell.StopMusic();
    EXPECT_FALSE(audio().isChannelActive(1));
    shell.PlayMusic();
    EXPECT_EQ(Plays().size(), 2u);
    // Loads are counted apart from plays: the music was started twice, before and after StopMusic,
    // but its stream must be loaded only once.
    int streamLoads = 0;
    for (const auto& c : rig.mixer().calls()) {
        if (c.op == SoundCall::Op::Load && c.path.ends_with("PlinthoryMusic.wav")) ++streamLoads;
    }
    EXPECT_EQ(streamLoads, 1);

    // A music channel without a music entry (a lullaby channel) plays nothing.
    shell.MUSIC_CHANNEL = 2;
    shell.PlayMusic();
    EXPECT_EQ(Plays().size(), 2u);
}

struct MuteCase {
    const char* what;
    // Applied in order; the flag is true to mute, and the text selects effects with "FX" or music
    // with "BG".
    std::vector<std::pair<bool, const char*>> switches;
    bool muted;
    double musicVolume;
};
void PrintTo(const MuteCase& c, std::ostream* os) {
    *os << c.what;
}

class MuteTest : public ::testing::TestWithParam<MuteCase> {};

TEST_P(MuteTest, StateLivesInChannelVolumes) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    for (const auto& [mute, kind] : GetParam().switches) shell.SwitchMute(mute, kind);
    // The answer concerns effects only: with music alone muted it stays false although channel 1
    // is at volume 0.
    EXPECT_EQ(shell.getIsSoundMuted(), GetParam().muted);
    EXPECT_EQ(rig.engine().audio().getVolume(1), GetParam().musicVolume);
}

// The kind is matched exactly, so "fx" and an empty text change nothing.
INSTANTIATE_TEST_SUITE_P(
    Switches, MuteTest,
    ::testing::Values(MuteCase{"nothing", {}, false, 1},
                      MuteCase{"effects", {{true, "FX"}}, true, 1},
                      MuteCase{"effectsAndBack", {{true, "FX"}, {false, "FX"}}, false, 1},
                      MuteCase{"music", {{true, "BG"}}, false, 0},
                      MuteCase{"musicAndBack", {{true, "BG"}, {false, "BG"}}, false, 1},
                      MuteCase{"both", {{true, "BG"}, {true, "FX"}}, true, 0},
                      MuteCase{"otherKind", {{true, "fx"}, {true, ""}}, false, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SoundTest, EffectStartedWhileMutedTakesAChannelSilently) {
    shell.SwitchMute(true, "FX");
    // Drops the calls made by SwitchMute, so that the volume found below must have been set by
    // PlayGameSound.
    rig.mixer().clear();
    shell.PlayGameSound(CLICK_SOUND);
    ASSERT_EQ(Plays().size(), 1u);
    const auto& calls = rig.mixer().calls();
    auto play = std::find_if(calls.begin(), calls.end(),
                             [](const SoundCall& c) { return c.op == SoundCall::Op::Play; });
    // The search ends at the play call and returns it when nothing matches. The volume must be set
    // before the play, or the start of the effect could be heard.
    auto volume = std::find_if(calls.begin(), play, [](const SoundCall& c) {
        return c.op == SoundCall::Op::Volume && c.channel == 2;
    });
    ASSERT_NE(volume, play);
    EXPECT_EQ(volume->volume, 0);
    // Music muted alone goes on silently at its place.
    shell.SwitchMute(false, "FX");
    shell.PlayMusic();
    shell.SwitchMute(true, "BG");
    // Muting does not stop the music; its channel stays active at volume 0, so unmuting would not
    // restart it.
    EXPECT_TRUE(audio().isChannelActive(1));
    EXPECT_EQ(audio().getVolume(1), 0);
}

}  // namespace
}  // namespace medplay
