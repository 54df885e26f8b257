// Checks the two sound catalogues: indices, exact file names and the channel plan.
#include <gtest/gtest.h>

#include "content/audiodata.h"

namespace medplay {
namespace {

// The constants are used as plain indices into the list, so a file added or moved in the middle
// would shift every later sound. This test ties constants and files together.
TEST(AudioCatalogue, StandardHasTwentyEffectsInIndexOrderThenTheBabyAndPuppyBlocks) {
    const AudioCatalogue& a = audiodata();
    // The count equals the last index because effects are numbered from 1.
    EXPECT_EQ(a.EffectCount(), LAST_EFFECT);
    // Fixes the end of the first block at 20; the baby and puppy sounds must come after it.
    EXPECT_EQ(EAT_SOUND, 20);
    // The names are compared character by character, with their mixed capitals, spaces and
    // extensions. The last row reaches the fifth mother voice by adding 4 to the first, so those
    // five must lie next to each other.
    const std::pair<int, const char*> files[] = {
        {CLICK_SOUND, "Audio/click.wav"},
        {UNDO_SOUND, "Audio/undo.wav"},
        {EKG_SOUND, "Audio/heart_monitor.mp3"},
        {POP_SOUND, "Audio/pop.mp3"},
        {CHIME_SOUND, "Audio/chime.mp3"},
        {BANDAGE_SOUND, "Audio/gauzewrap.mp3"},
        {DRAG_SOUND, "Audio/drag.mp3"},
        {HEARTBEAT_SOUND, "Audio/Heartbeat 2.mp3"},
        {GEL_SOUND, "Audio/Ointment.mp3"},
        {PLACE_SOUND, "Audio/place_item.mp3"},
        {STETH_SOUND, "Audio/Stethescope pick up.mp3"},
        {MAN_PAINFREE, "Audio/painfree_male.mp3"},
        {WOMAN_PAINFREE, "Audio/painfree_female.mp3"},
        {AIR_PUMP, "Audio/air_pump.mp3"},
        {RIBS, "Audio/ribs_open.mp3"},
        {SAW, "Audio/tool_saw.mp3"},
        {SNIP, "Audio/scissors_snip.mp3"},
        {HEART_LOOP_SOUND, "Audio/heart_normal.mp3"},
        {DRINK_SOUND, "Audio/drink.mp3"},
        {EAT_SOUND, "Audio/eat.mp3"},
        {BABY_CRY_SOUND, "Audio/baby_cry.mp3"},
        {BABY_LAUGH_SOUND, "Audio/baby_laugh.mp3"},
        {SHOWER, "Audio/shower.mp3"},
        {GEL, "Audio/gel.mp3"},
        {WET_FOOD_EAT, "Audio/wet_food_eat.mp3"},
        {PUPPY_VOICE_1, "Audio/puppy1.mp3"},
        {MOM_VOICE_1 + 4, "Audio/mom5.mp3"},
    };
    for (const auto& [index, file] : files) {
        const std::string* path = a.EffectFile(index);
        // A missing effect comes back as null, so this must stop the test before the path is read.
        ASSERT_NE(path, nullptr) << index;
        EXPECT_EQ(*path, file) << index;
    }
    // One step outside the range on each side gives null, not a neighbouring file.
    EXPECT_EQ(a.EffectFile(0), nullptr);
    EXPECT_EQ(a.EffectFile(LAST_EFFECT + 1), nullptr);
    // Two separate effects in spite of their names: GEL plays gel.mp3 and GEL_SOUND plays
    // Ointment.mp3.
    EXPECT_NE(GEL, GEL_SOUND);
}

// The two lists hold effect indices, not file names, so each voice is followed through EffectFile
// to its file.
TEST(AudioCatalogue, EachBreedHasAPuppyAndAMotherVoiceOfItsOwn) {
    const AudioCatalogue& a = audiodata();
    ASSERT_EQ(a.PUPPY_SOUNDS.size(), 5u);
    ASSERT_EQ(a.MOM_SOUNDS.size(), 5u);
    // Breeds count from 1 and the lists from 0: breed 3 reads slot 2 and must arrive at puppy3.mp3
    // and mom3.mp3.
    for (int breed = 1; breed <= 5; ++breed) {
        const int puppy = a.PUPPY_SOUNDS[static_cast<std::size_t>(breed - 1)];
        const int mom = a.MOM_SOUNDS[static_cast<std::size_t>(breed - 1)];
        ASSERT_NE(a.EffectFile(puppy), nullptr) << breed;
        ASSERT_NE(a.EffectFile(mom), nullptr) << breed;
        EXPECT_EQ(*a.EffectFile(puppy), "Audio/puppy" + std::to_string(breed) + ".mp3");
        EXPECT_EQ(*a.EffectFile(mom), "Audio/mom" + std::to_string(breed) + ".mp3");
    }
}

TEST(AudioCatalogue, VaccineLacksOnlyTheFeedingSounds) {
    const AudioCatalogue& a = audiodata();
    const AudioCatalogue& v = audiodataVaccine();
    // The standard catalogue's first block of 20 without drinking and eating, which are its last
    // two.
    EXPECT_EQ(v.EffectCount(), 18);
    EXPECT_EQ(v.EffectFile(DRINK_SOUND), nullptr);
    EXPECT_EQ(v.EffectFile(EAT_SOUND), nullptr);
    // Both catalogues must give the same file for the same constant, so callers can use one set of
    // constants with either of them.
    for (int index = CLICK_SOUND; index <= HEART_LOOP_SOUND; ++index) {
        ASSERT_NE(v.EffectFile(index), nullptr) << index;
        EXPECT_EQ(*v.EffectFile(index), *a.EffectFile(index)) << index;
    }
}

TEST(AudioCatalogue, ChannelsAndMusicAreShared) {
    // Each value is checked in both catalogues, so a change made to only one of them fails.
    for (const AudioCatalogue* c : {&audiodata(), &audiodataVaccine()}) {
        EXPECT_EQ(c->DIR_AUDIO, "Audio/");
        EXPECT_EQ(c->MAX_CHANNEL, 30);
        EXPECT_EQ(c->MUSIC_CHANNEL, 1);
        EXPECT_EQ(c->MENU_CHANNEL, 1);
        EXPECT_EQ(c->LULLABY_CHANNEL, 2);
        EXPECT_EQ(c->LULLABY_LOOP, 3);
        const MusicEntry* menu = c->MusicFor(1);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->FILE, "Audio/PlinthoryMusic.wav");
        EXPECT_EQ(menu->FADEIN, 400);
        EXPECT_EQ(menu->LOOP, -1);
        // A channel number is not a music index. The lullaby plays on channel 2, but its entry is
        // number 3, and index 2 has no entry.
        EXPECT_EQ(c->MusicFor(c->LULLABY_CHANNEL), nullptr);
        EXPECT_EQ(c->MusicFor(0), nullptr);
    }
    // The lullaby is the standard catalogue's, at LULLABY_LOOP, and plays until stopped.
    const MusicEntry* lullaby = audiodata().MusicFor(audiodata().LULLABY_LOOP);
    ASSERT_NE(lullaby, nullptr);
    EXPECT_EQ(lullaby->FILE, "Audio/lullaby.mp3");
    EXPECT_EQ(lullaby->LOOP, -1);
    // Only the standard catalogue has an entry at 3; past its last entry it gives null as well.
    EXPECT_EQ(audiodataVaccine().MusicFor(3), nullptr);
    EXPECT_EQ(audiodata().MusicFor(4), nullptr);
    // The vaccine catalogue stops before the puppy block, so it lists no voices.
    EXPECT_TRUE(audiodataVaccine().PUPPY_SOUNDS.empty());
    EXPECT_TRUE(audiodataVaccine().MOM_SOUNDS.empty());
}

}  // namespace
}  // namespace medplay
