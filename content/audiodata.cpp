// Catalogue contents; both catalogues are built once on first use and never change.
#include "content/audiodata.h"

namespace medplay {

namespace {

// Plain character constants: a catalogue may be built during static initialisation.
constexpr const char* kDirAudio = "Audio/";

// Effect file names in index order, CLICK_SOUND first.
const char* const kEffectFiles[] = {
    "click.wav",
    "undo.wav",
    "heart_monitor.mp3",
    "pop.mp3",
    "chime.mp3",
    "gauzewrap.mp3",
    "drag.mp3",
    "Heartbeat 2.mp3",
    "Ointment.mp3",
    "place_item.mp3",
    "Stethescope pick up.mp3",
    "painfree_male.mp3",
    "painfree_female.mp3",
    "air_pump.mp3",
    "ribs_open.mp3",
    "tool_saw.mp3",
    "scissors_snip.mp3",
    "heart_normal.mp3",
    "drink.mp3",
    "eat.mp3",
    // The baby-care scenes.
    "baby_cry.mp3",
    "baby_laugh.mp3",
};
// Only the count is checked: a name added or dropped without its index fails the build, but two
// swapped names compile and play under each other's index.
static_assert(std::size(kEffectFiles) == BABY_LAUGH_SOUND);

// The puppy-care block, SHOWER first; the voices are one file per breed.
const char* const kPuppyEffectFiles[] = {
    "shower.mp3",       "shampoo.mp3",      "conditioner.mp3",  "towel.mp3",     "bone.mp3",
    "hairspray.mp3",    "comb.mp3",         "ultra_pickup.mp3", "ultra_use.mp3", "steth_pick.mp3",
    "gel.mp3",          "leash.mp3",        "pacifier.mp3",     "powder.mp3",    "bacon.mp3",
    "milk_drink.mp3",   "collar_tag.mp3",   "kibble.mp3",       "milk_cry.mp3",  "toy.mp3",
    "water_bottle.mp3", "wet_food_eat.mp3", "puppy1.mp3",       "puppy2.mp3",    "puppy3.mp3",
    "puppy4.mp3",       "puppy5.mp3",       "mom1.mp3",         "mom2.mp3",      "mom3.mp3",
    "mom4.mp3",         "mom5.mp3",
};
// 22 effects before the block plus its 32 names give 54. Order matters here too: "mom1.mp3" is the
// 28th name, so it gets index 50.
static_assert(kPuppyEffectsAfter + static_cast<int>(std::size(kPuppyEffectFiles)) ==
              kLastPuppyEffect);
// Must match the voice files per block: a sixth puppy voice would be index 50, which is already
// the first mom voice.
constexpr int kBreeds = 5;

// Takes the first `effectCount` names without a check, so the count must not exceed 22, the length
// of kEffectFiles.
AudioCatalogue BuildCatalogue(int effectCount) {
    AudioCatalogue c{
        .DIR_AUDIO = kDirAudio,
        .MAX_CHANNEL = 30,
        .MUSIC_CHANNEL = 1,
        .MENU_CHANNEL = 1,
        .LULLABY_CHANNEL = 2,
        .LULLABY_LOOP = 3,
        .MUSIC = {{.FILE = std::string(kDirAudio) + "PlinthoryMusic.wav",
                   .FADEIN = 400,
                   .LOOP = -1}},
    };
    for (int i = 0; i < effectCount; ++i)
        c.SOUND_FILENAME.push_back(std::string(kDirAudio) + kEffectFiles[i]);
    return c;
}

}  // namespace

// Indices count from 1, so zero, negative numbers and those past the end give nullptr. The pointer
// leads into the vector, so it holds only while the list is unchanged.
const std::string* AudioCatalogue::EffectFile(int index) const {
    if (index < 1 || index > EffectCount()) return nullptr;
    return &SOUND_FILENAME[static_cast<size_t>(index - 1)];
}

const MusicEntry* AudioCatalogue::MusicFor(int channel) const {
    if (channel < 1 || channel > static_cast<int>(MUSIC.size())) return nullptr;
    const MusicEntry& entry = MUSIC[static_cast<size_t>(channel - 1)];
    // A channel within the list can still be unset: channel 2 of the standard catalogue has an
    // empty FILE and gives nullptr, just like a channel out of range.
    return entry.FILE.empty() ? nullptr : &entry;
}

const AudioCatalogue& audiodata() {
    static const AudioCatalogue catalogue = [] {
        // The 22 general effects go in first, so that the puppy names appended next start at index
        // 23, which is SHOWER.
        AudioCatalogue c = BuildCatalogue(BABY_LAUGH_SOUND);
        for (const char* file : kPuppyEffectFiles)
            c.SOUND_FILENAME.push_back(std::string(kDirAudio) + file);
        // The lullaby streams on its own channel, past the lullaby channel that stays empty.
        c.MUSIC.resize(static_cast<std::size_t>(c.LULLABY_LOOP));
        // Needs the resize above: the list held only the menu music, and channel 3 is slot 2.
        c.MUSIC[static_cast<std::size_t>(c.LULLABY_LOOP - 1)] = {
            .FILE = std::string(kDirAudio) + "lullaby.mp3", .FADEIN = 400, .LOOP = -1};
        for (int breed = 0; breed < kBreeds; ++breed) {
            c.PUPPY_SOUNDS.push_back(PUPPY_VOICE_1 + breed);
            c.MOM_SOUNDS.push_back(MOM_VOICE_1 + breed);
        }
        return c;
    }();
    return catalogue;
}

// Stopping at 18 makes EffectFile(19) return nullptr. The music list keeps its single entry, so
// MusicFor gives nullptr for the lullaby channels 2 and 3, and both voice lists stay empty.
const AudioCatalogue& audiodataVaccine() {
    static const AudioCatalogue catalogue = BuildCatalogue(HEART_LOOP_SOUND);
    return catalogue;
}

}  // namespace medplay
