// The audio backend on SDL_mixer: effects as chunks on mixer channels 1-32, music streamed
// with the music API yet addressed by the numbered channel it was started on, so volume, busy
// and stop work on that number as on any effect channel. Effects are decoded and converted to
// the device's format on a worker thread, so that loading them holds up no frame.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/sdl/DecodeQueue.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlMixer : public Mixer {
  public:
    // Opens the audio device (SDL's audio subsystem must be initialised); without one every
    // sound is silent and loads answer -1. With no decoding workers an effect is decoded when
    // it is first played.
    explicit SdlMixer(int decodeWorkers = 1);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Where warnings go once the engine exists (before that: a log of its own).
    void setLog(Log* log) { log_ = log != nullptr ? log : &ownLog_; }
    bool isOpen() const { return open_; }
    // Channel the music was started on, 0 when no music plays.
    int musicChannel() const { return musicChannel_; }

    // The same file is loaded once; a file that cannot be loaded is logged once and -1. An
    // effect answers at once and is decoded behind: played before that is done, it is decoded
    // (or its decode under way waited for) there and then, and plays at once. One that turns
    // out not to decode is logged then and stays silent.
    int load(const std::string& path, bool stream) override;
    void play(int channel, int soundId, int loops, int fadeInMs) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    bool isPlaying(int channel) override;
    void pauseAll() override;
    void resumeAll() override;

    // Effects loaded and not yet decoded (the first play of each decodes it).
    int effectsDecoding() const;

  private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
        std::string file;  // an effect's, until it is decoded
    };
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct Effect {
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;  // null: the reason is in `why`
        std::string why;
    };
    static bool inRange(int ch) { return ch >= 1 && ch <= kChannelCount; }
    void stopMusic();
    // Takes the effect's decode (waiting for it, or decoding here) when it has none yet.
    void decoded(Sound& s);

    Log ownLog_;
    Log* log_ = &ownLog_;
    bool open_ = false;
    std::vector<Sound> sounds_;
    std::map<std::pair<std::string, bool>, int> byPath_;
    std::array<double, kChannelCount + 1> volume_{};
    int musicChannel_ = 0;
    std::unique_ptr<DecodeQueue<Effect>> effects_;
};

}  // namespace engine::sdl
