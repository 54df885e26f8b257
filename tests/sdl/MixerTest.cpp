// SDL_mixer behind the engine's channels, on SDL's dummy audio driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/headless/Headless.h"
#include "engine/sdl/SdlMixer.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// Quiet 16-bit mono sound, a second of it by default.
void WriteWav(const fs::path& file, double seconds = 1) {
    // Two bytes a sample, so the default second is 22050 samples and 44100 bytes.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t data = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes. The 36 are 4 for "WAVE", 24 for the format
    // chunk with its header, and 8 for the header of the data.
    u32(36 + data);
    out << "WAVEfmt ";
    // The format chunk in its fixed order: 16 bytes long, plain PCM, one channel, samples per
    // second, bytes per second, bytes per sample, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(data);
    // A sawtooth that climbs from 0 to 490 every 50 samples, far below the 16-bit peak of 32767.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 10));
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last 0 keeps a driver already named in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        mixer = std::make_unique<SdlMixer>();
        ASSERT_TRUE(mixer->isOpen());
        mixer->setLog(&log);
        log.setQuiet(true);
        // The tap still gets each line while the log is quiet, so the tests can count warnings
        // without printing them.
        log.setTap([this](LogLevel, const std::string& s) { lines.push_back(s); });
        WriteWav(dir.path() / "tune one.wav");
    }
    void TearDown() override {
        // The mixer has to close its audio before SDL itself is shut down.
        mixer.reset();
        SDL_Quit();
    }
    TempDir dir{"medplay-sound"};
    Log log;
    std::vector<std::string> lines;
    std::unique_ptr<SdlMixer> mixer;
};

TEST_F(MixerTest, MusicIsAddressedByItsChannel) {
    Audio audio(*mixer);
    const SoundHandle music = audio.loadStream((dir.path() / "tune one.wav").string());
    ASSERT_GE(music.id, 0);
    // Endless loops keep the sound active for as long as the checks take, however slow the machine
    // is.
    EXPECT_EQ(audio.play(music, {.channel = 5, .loops = -1}), 5);
    EXPECT_EQ(mixer->musicChannel(), 5);
    EXPECT_TRUE(audio.isChannelActive(5));
    EXPECT_FALSE(audio.isChannelActive(6));
    // The search starts at the given channel; 5 is taken by the music, so 6 is the answer.
    EXPECT_EQ(audio.findFreeChannel(5), 6);
    audio.setVolume(5, 0.5);
    // Passing -1 only asks for the volume and changes nothing.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio.setVolume(6, 0.25);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2) << "another channel leaves the music alone";
    audio.stop(5);
    EXPECT_FALSE(audio.isChannelActive(5));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// SDL_mixer plays music apart from its numbered channels, so the mixer has to remember which
// channel the music stands for and clear it from either side.
TEST_F(MixerTest, EffectsAndMusicShareTheNumbering) {
    Audio audio(*mixer);
    const std::string file = (dir.path() / "tune one.wav").string();
    const SoundHandle effect = audio.loadSound(file);
    const SoundHandle music = audio.loadStream(file);
    ASSERT_GE(effect.id, 0);
    EXPECT_EQ(audio.loadSound(file).id, effect.id) << "loaded once";
    audio.play(effect, {.channel = 3, .loops = -1});
    EXPECT_TRUE(audio.isChannelActive(3));
    EXPECT_EQ(Mix_Playing(3), 1);
    // Music started on the effect's channel replaces it there.
    audio.play(music, {.channel = 3, .loops = -1});
    EXPECT_EQ(Mix_Playing(3), 0);
    EXPECT_TRUE(audio.isChannelActive(3));
    // An effect on the music's channel ends the music.
    audio.play(effect, {.channel = 3, .loops = -1});
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // 0 means that no channel holds the music.
    EXPECT_EQ(mixer->musicChannel(), 0);
    // Channel 0 is no single channel here: stopping it also ends the effect on channel 3.
    audio.stop(0);
    EXPECT_FALSE(audio.isChannelActive(3));
}

TEST_F(MixerTest, AFileThatCannotLoadIsSilentAndLoggedOnce) {
    Audio audio(*mixer);
    const std::string missing = (dir.path() / "nothing here.mp3").string();
    const SoundHandle a = audio.loadSound(missing);
    const SoundHandle b = audio.loadStream(missing);
    audio.loadSound(missing);
    EXPECT_EQ(a.id, -1);
    EXPECT_EQ(b.id, -1);
    // A sound that failed to load still gets the channel it asked for, so the caller needs no
    // special case, but the channel stays inactive.
    EXPECT_EQ(audio.play(a, {.channel = 4}), 4);
    EXPECT_FALSE(audio.isChannelActive(4));
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("nothing here.mp3") != std::string::npos ? 1 : 0;
    // Three loads of the same path, as effect and as stream, make one line in all.
    EXPECT_EQ(mentions, 1);
}

// Effects are decoded behind the frames; one played first is decoded there and then.
TEST_F(MixerTest, AnEffectPlayedBeforeItsDecodeEndsPlaysAtOnceAndIsTheRightOne) {
    // With no workers nothing is decoded ahead and play must do it all. With one, play may meet a
    // decode that waits, is under way or is done.
    for (int workers : {0, 1}) {
        SCOPED_TRACE(workers);
        // Closed first, because the assignment alone would open the new mixer before it destroyed
        // the old one.
        mixer.reset();
        mixer = std::make_unique<SdlMixer>(workers);
        ASSERT_TRUE(mixer->isOpen());
        mixer->setLog(&log);
        std::vector<int> ids;
        for (int i = 1; i <= 6; ++i) {
            const fs::path f = dir.path() / ("effect" + std::to_string(i) + ".wav");
            // Lengths run from 0.1 to 0.6 seconds, so a chunk's length tells which effect it is.
            WriteWav(f, 0.1 * i);
            ids.push_back(mixer->load(f.string(), false));
            ASSERT_GE(ids.back(), 0);
        }
        for (int i = 0; i < 6; ++i) {
            const int channel = 2 + i;
            mixer->play(channel, ids[static_cast<std::size_t>(i)], 0, 0);
            ASSERT_EQ(Mix_Playing(channel), 1) << "effect " << i + 1 << " plays at once";
            const Mix_Chunk* first = Mix_GetChunk(2);
            const Mix_Chunk* now = Mix_GetChunk(channel);
            ASSERT_TRUE(first != nullptr && now != nullptr);
            // Dividing by the first effect's length cancels the output format: effect 3 lasts 0.3
            // seconds against 0.1, which gives 3 whatever the rate and sample size.
            EXPECT_NEAR(static_cast<double>(now->alen) / first->alen, i + 1, 0.01)
                << "effect " << i + 1 << " is its own sound";
        }
        mixer->stop(2);
    }
    EXPECT_TRUE(lines.empty());
}

// A missing file is refused at load with -1, but bad contents only come out in the decode. The id
// is therefore valid, and the failure shows when the effect is played.
TEST_F(MixerTest, AnEffectThatDoesNotDecodeIsSilentAndLoggedOnceWhenPlayed) {
    const fs::path broken = dir.path() / "broken.wav";
    std::ofstream(broken) << "not a sound";
    const int id = mixer->load(broken.string(), false);
    ASSERT_GE(id, 0) << "the decode is not waited for";
    // The second play must remember the failure: silent again, with no second line in the log.
    for (int i = 0; i < 2; ++i) {
        mixer->play(3, id, 0, 0);
        EXPECT_FALSE(mixer->isPlaying(3));
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken.wav"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine::sdl
