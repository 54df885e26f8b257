// Catalogue contents; both catalogues are built once on first use and never change.
#include "shell/audiodata.h"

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
static_assert(std::size(kEffectFiles) == LAST_EFFECT);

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

const std::string* AudioCatalogue::EffectFile(int index) const {
    if (index < 1 || index > EffectCount()) return nullptr;
    return &SOUND_FILENAME[static_cast<size_t>(index - 1)];
}

const MusicEntry* AudioCatalogue::MusicFor(int channel) const {
    if (channel < 1 || channel > static_cast<int>(MUSIC.size())) return nullptr;
    return &MUSIC[static_cast<size_t>(channel - 1)];
}

const AudioCatalogue& audiodata() {
    static const AudioCatalogue catalogue = BuildCatalogue(LAST_EFFECT);
    return catalogue;
}

const AudioCatalogue& audiodataVaccine() {
    static const AudioCatalogue catalogue = BuildCatalogue(HEART_LOOP_SOUND);
    return catalogue;
}

}  // namespace medplay
