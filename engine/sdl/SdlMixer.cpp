// SDL_mixer channels and the one music stream behind the engine's numbered channels.
#include "engine/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::sdl {

namespace {

// Plays effects and music under the same channel numbers, with volumes of 0 to 1 scaled to the
// mixer's integers. load() hands out an index into sounds_; play() uses it after taking the
// effect's decoded chunk from the queue, and that chunk then belongs to sounds_ until the
// destructor. musicChannel_ ties the single music stream to a number; 0 means none and matches no
// valid channel. Without an open device load() answers -1 and playback calls return early, though
// volumes are still remembered.
int MixVolume(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixer::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

SdlMixer::SdlMixer(int decodeWorkers) {
    volume_.fill(1.0);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        ownLog_.warning("no audio: SDL audio is not initialised; every sound stays silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ownLog_.warning(std::string("no audio device (") + Mix_GetError() +
                        "); every sound stays silent");
        return;
    }
    open_ = true;
    // Channel n of the engine is mixer channel n; mixer channel 0 stays unused.
    Mix_AllocateChannels(kChannelCount + 1);
    Mix_ReserveChannels(kChannelCount + 1);
    // In the order they were loaded: the catalogue's first effects are the most played.
    effects_ = std::make_unique<DecodeQueue<Effect>>(
        decodeWorkers, DecodeQueue<Effect>::Order::Oldest, [](const std::string& file) {
            Effect e;
            e.chunk.reset(Mix_LoadWAV(file.c_str()));
            // SDL keeps its error text per thread, so the reason is copied here, on the thread
            // where the load failed.
            if (!e.chunk) e.why = Mix_GetError();
            return e;
        });
}

SdlMixer::~SdlMixer() {
    if (!open_) return;
    // Playback stops before any chunk or music is freed, since the mixer could still be reading
    // them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // The queue goes while the device is still open: its decoding converts to the device's format.
    effects_.reset();
    for (Sound& s : sounds_) {
        if (s.chunk != nullptr) Mix_FreeChunk(s.chunk);
        if (s.music != nullptr) Mix_FreeMusic(s.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

int SdlMixer::load(const std::string& path, bool stream) {
    // The stream flag is part of the key, so one file asked for both as effect and as music gets
    // two entries.
    const auto key = std::make_pair(path, stream);
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
    int id = -1;
    if (open_) {
        Sound s;
        std::string why;
        std::error_code ec;
        if (stream) {
            s.music = Mix_LoadMUS(path.c_str());
            if (s.music == nullptr) why = Mix_GetError();
        } else if (std::filesystem::is_regular_file(path, ec)) {
            // A non-empty file marks the effect as not yet taken from the queue; decoded() clears
            // it.
            s.file = path;
            effects_->ask({path});
        } else {
            why = "no such file";
        }
        if (why.empty()) {
            sounds_.push_back(s);
            id = static_cast<int>(sounds_.size()) - 1;
        } else {
            log_->warnOnce("sound:" + path, "sound \"" + path + "\" cannot be loaded (" + why +
                                                "): it stays silent");
        }
    }
    // Failures are stored too, so a second request for the path answers -1 without trying again.
    byPath_[key] = id;
    return id;
}

void SdlMixer::decoded(Sound& s) {
    if (s.file.empty()) return;
    Effect e = effects_->take(s.file);
    s.chunk = e.chunk.release();
    if (s.chunk == nullptr) {
        log_->warnOnce("sound:" + s.file, "sound \"" + s.file + "\" cannot be loaded (" + e.why +
                                              "): it stays silent");
    }
    // Cleared after a failure as well: the decode is taken once, and later plays find a null chunk
    // and return.
    s.file.clear();
}

int SdlMixer::effectsDecoding() const {
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(),
                                          [](const Sound& s) { return !s.file.empty(); }));
}

void SdlMixer::stopMusic() {
    Mix_HaltMusic();
    musicChannel_ = 0;
}

void SdlMixer::play(int channel, int soundId, int loops, int fadeInMs) {
    if (!open_ || !inRange(channel) || soundId < 0 || soundId >= static_cast<int>(sounds_.size())) {
        return;
    }
    Sound& s = sounds_[static_cast<std::size_t>(soundId)];
    decoded(s);
    // An effect that failed to decode leaves whatever the channel is playing untouched.
    if (s.chunk == nullptr && s.music == nullptr) return;
    const double vol = volume_[static_cast<std::size_t>(channel)];
    if (s.music != nullptr) {
        // One stream at a time: new music replaces the old, wherever that was addressed.
        Mix_HaltChannel(channel);
        stopMusic();
        musicChannel_ = channel;
        Mix_VolumeMusic(MixVolume(vol));
        // The music API counts plays (0 and 1 both play once); the engine counts repeats.
        const int plays = loops < 0 ? -1 : loops + 1;
        // With loops 2 the music gets 3 plays, with 0 it gets 1, and any negative count becomes
        // -1, which repeats without end.
        const int rc = fadeInMs > 0 ? Mix_FadeInMusic(s.music, plays, fadeInMs)
                                    : Mix_PlayMusic(s.music, plays);
        if (rc != 0) musicChannel_ = 0;
        return;
    }
    if (channel == musicChannel_) stopMusic();
    Mix_Volume(channel, MixVolume(vol));
    if (fadeInMs > 0) {
        Mix_FadeInChannel(channel, s.chunk, loops, fadeInMs);
    } else {
        Mix_PlayChannel(channel, s.chunk, loops);
    }
}

void SdlMixer::stop(int channel) {
    if (!open_ || !inRange(channel)) return;
    Mix_HaltChannel(channel);
    if (channel == musicChannel_) stopMusic();
}

void SdlMixer::setVolume(int channel, double volume) {
    if (!inRange(channel)) return;
    // Kept before the device test; play() applies it again whenever something starts on the
    // channel.
    volume_[static_cast<std::size_t>(channel)] = std::clamp(volume, 0.0, 1.0);
    if (!open_) return;
    Mix_Volume(channel, MixVolume(volume));
    if (channel == musicChannel_) Mix_VolumeMusic(MixVolume(volume));
}

bool SdlMixer::isPlaying(int channel) {
    if (!open_ || !inRange(channel)) return false;
    if (channel == musicChannel_) {
        if (Mix_PlayingMusic() != 0) return true;
        musicChannel_ = 0;  // it ran out
    }
    return Mix_Playing(channel) != 0;
}

void SdlMixer::pauseAll() {
    if (!open_) return;
    // -1 addresses all effect channels; music needs a call of its own.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixer::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine::sdl
