// The sound catalogues: effect files by index, the menu music and the channel plan.
#pragma once

#include <string>
#include <vector>

namespace medplay {

// Effect indices, the same numbers in both catalogues. The vaccine catalogue stops at 18.
inline constexpr int CLICK_SOUND = 1;
inline constexpr int UNDO_SOUND = 2;
inline constexpr int EKG_SOUND = 3;
inline constexpr int POP_SOUND = 4;
inline constexpr int CHIME_SOUND = 5;
inline constexpr int BANDAGE_SOUND = 6;
inline constexpr int DRAG_SOUND = 7;
inline constexpr int HEARTBEAT_SOUND = 8;
inline constexpr int GEL_SOUND = 9;
inline constexpr int PLACE_SOUND = 10;
inline constexpr int STETH_SOUND = 11;
inline constexpr int MAN_PAINFREE = 12;
inline constexpr int WOMAN_PAINFREE = 13;
inline constexpr int AIR_PUMP = 14;
inline constexpr int RIBS = 15;
inline constexpr int SAW = 16;
inline constexpr int SNIP = 17;
inline constexpr int HEART_LOOP_SOUND = 18;
inline constexpr int DRINK_SOUND = 19;
inline constexpr int EAT_SOUND = 20;
// Effects of the baby-care scenes, after the twenty (silent until their files exist).
inline constexpr int BABY_CRY_SOUND = 21;
inline constexpr int BABY_LAUGH_SOUND = 22;

// --- Puppy-care effects and voices (standard catalogue only), one block numbered from the last
// effect before it; each plays nothing until its file is dropped into Audio/. ---
inline constexpr int kPuppyEffectsAfter = BABY_LAUGH_SOUND;
inline constexpr int SHOWER = kPuppyEffectsAfter + 1;
inline constexpr int SHAMPOO = kPuppyEffectsAfter + 2;
inline constexpr int CONDITIONER = kPuppyEffectsAfter + 3;
inline constexpr int TOWEL = kPuppyEffectsAfter + 4;
inline constexpr int BONE = kPuppyEffectsAfter + 5;
inline constexpr int HAIRSPRAY = kPuppyEffectsAfter + 6;
inline constexpr int COMB = kPuppyEffectsAfter + 7;
inline constexpr int ULTRA_PICKUP = kPuppyEffectsAfter + 8;
inline constexpr int ULTRA_USE = kPuppyEffectsAfter + 9;
inline constexpr int STETH_PICK = kPuppyEffectsAfter + 10;
inline constexpr int GEL = kPuppyEffectsAfter + 11;  // not GEL_SOUND
inline constexpr int LEASH = kPuppyEffectsAfter + 12;
inline constexpr int PACIFIER = kPuppyEffectsAfter + 13;
inline constexpr int POWDER = kPuppyEffectsAfter + 14;
inline constexpr int BACON = kPuppyEffectsAfter + 15;
inline constexpr int MILK_DRINK = kPuppyEffectsAfter + 16;
inline constexpr int COLLAR_TAG = kPuppyEffectsAfter + 17;
inline constexpr int KIBBLE = kPuppyEffectsAfter + 18;
inline constexpr int MILK_CRY = kPuppyEffectsAfter + 19;
inline constexpr int TOY = kPuppyEffectsAfter + 20;
inline constexpr int WATER_BOTTLE = kPuppyEffectsAfter + 21;
inline constexpr int WET_FOOD_EAT = kPuppyEffectsAfter + 22;
// The voice of breed n is PUPPY_SOUNDS[n - 1] (MOM_SOUNDS[n - 1]): these indices and the four
// after each.
inline constexpr int PUPPY_VOICE_1 = kPuppyEffectsAfter + 23;
inline constexpr int MOM_VOICE_1 = kPuppyEffectsAfter + 28;
inline constexpr int kLastPuppyEffect = kPuppyEffectsAfter + 32;
// --- End of the puppy-care block. ---

// The last effect index of the standard catalogue.
inline constexpr int LAST_EFFECT = kLastPuppyEffect;

// A streamed piece of music.
struct MusicEntry {
    std::string FILE;  // full path, DIR_AUDIO included
    int FADEIN = 0;    // ms
    int LOOP = 0;      // repeats; -1 repeats without end
};

struct AudioCatalogue {
    std::string DIR_AUDIO;
    int MAX_CHANNEL = 0;  // highest channel an effect may take
    // Music channel at launch. The current music channel is run-time state of the sound
    // functions (scenes may change it), not of this immutable catalogue.
    int MUSIC_CHANNEL = 0;
    int MENU_CHANNEL = 0;
    int LULLABY_CHANNEL = 0;
    int LULLABY_LOOP = 0;
    // Entry i is channel i + 1; an entry without a FILE is no music.
    std::vector<MusicEntry> MUSIC;
    std::vector<std::string> SOUND_FILENAME;  // entry i is effect index i + 1, full paths
    std::vector<int> PUPPY_SOUNDS;            // effect index per breed 1..5 (standard only)
    std::vector<int> MOM_SOUNDS;

    int EffectCount() const { return static_cast<int>(SOUND_FILENAME.size()); }
    // Path of effect `index`, or nullptr when this catalogue has no such effect.
    const std::string* EffectFile(int index) const;
    // Music entry of `channel`, or nullptr when none is set for it.
    const MusicEntry* MusicFor(int channel) const;
};

// Standard mode and the shell: the twenty effects, those the baby-care scenes name, then the
// puppy-care block.
const AudioCatalogue& audiodata();
// Vaccine mode: the first eighteen effects, without DRINK_SOUND, EAT_SOUND and those after.
const AudioCatalogue& audiodataVaccine();

}  // namespace medplay
