// The audio backend on SDL_mixer: effects as chunks on mixer channels 1-32, music streamed
// with the music API yet addressed by the numbered channel it was started on, so volume, busy
// and stop work on that number as on any effect channel.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlMixer : public Mixer {
  public:
    // Opens the audio device (SDL's audio subsystem must be initialised); without one every
    // sound is silent and loads answer -1.
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Where warnings go once the engine exists (before that: a log of its own).
    void setLog(Log* log) { log_ = log != nullptr ? log : &ownLog_; }
    bool isOpen() const { return open_; }
    // Channel the music was started on, 0 when no music plays.
    int musicChannel() const { return musicChannel_; }

    // The same file is loaded once; a file that cannot be loaded is logged once and -1.
    int load(const std::string& path, bool stream) override;
    void play(int channel, int soundId, int loops, int fadeInMs) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    bool isPlaying(int channel) override;
    void pauseAll() override;
    void resumeAll() override;

  private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
    };
    static bool inRange(int ch) { return ch >= 1 && ch <= kChannelCount; }
    void stopMusic();

    Log ownLog_;
    Log* log_ = &ownLog_;
    bool open_ = false;
    std::vector<Sound> sounds_;
    std::map<std::pair<std::string, bool>, int> byPath_;
    std::array<double, kChannelCount + 1> volume_{};
    int musicChannel_ = 0;
};

}  // namespace engine::sdl
