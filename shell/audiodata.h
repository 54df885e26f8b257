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
// The last effect index of the standard catalogue.
inline constexpr int LAST_EFFECT = BABY_LAUGH_SOUND;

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
    std::vector<MusicEntry> MUSIC;            // entry i is channel i + 1
    std::vector<std::string> SOUND_FILENAME;  // entry i is effect index i + 1, full paths
    std::vector<int> PUPPY_SOUNDS;            // effect index per breed 1..5; not yet filled
    std::vector<int> MOM_SOUNDS;

    int EffectCount() const { return static_cast<int>(SOUND_FILENAME.size()); }
    // Path of effect `index`, or nullptr when this catalogue has no such effect.
    const std::string* EffectFile(int index) const;
    // Music entry of `channel`, or nullptr when none is set for it.
    const MusicEntry* MusicFor(int channel) const;
};

// Standard mode and the shell: the twenty effects and those the further scenes name.
const AudioCatalogue& audiodata();
// Vaccine mode: the first eighteen effects, without DRINK_SOUND, EAT_SOUND and those after.
const AudioCatalogue& audiodataVaccine();

}  // namespace medplay
