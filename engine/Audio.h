// Audio channels 1-32: the channel model (volumes, what plays where) on top of a backend
// mixer that makes the sound.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

constexpr int kChannelCount = 32;

// A loaded sound; id -1 is a sound that could not be loaded and plays silently.
struct SoundHandle {
    int id = -1;
    bool stream = false;
    std::string path;
    bool valid() const { return !path.empty(); }
};

// The file to load for a sound: the path itself, or when no file has that name, the same stem
// in another format the mixer reads (".ogg", ".wav", ".mp3", ".flac") that exists; else the
// path unchanged.
std::string SoundFileFor(const std::string& fullPath);

// What a backend must offer. Channels are 1-32; loops follow the engine's convention: 0 plays
// once, n repeats n more times, -1 repeats without end.
class Mixer {
  public:
    virtual ~Mixer() = default;
    // Returns a backend id, or -1 when the file cannot be loaded (then it plays silently).
    virtual int load(const std::string& path, bool stream) = 0;
    virtual void play(int channel, int soundId, int loops, int fadeInMs) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual bool isPlaying(int channel) = 0;
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

// A mixer that plays nothing (no audio device).
class NullMixer : public Mixer {
  public:
    int load(const std::string&, bool) override { return -1; }
    void play(int, int, int, int) override {}
    void stop(int) override {}
    void setVolume(int, double) override {}
    bool isPlaying(int) override { return false; }
};

struct PlayOptions {
    int channel = 0;  // 0: the first free channel
    int loops = 0;
    int fadeInMs = 0;
};

class Audio {
  public:
    explicit Audio(Mixer& mixer);

    // Paths are as the resource folder resolves them; the backend is handed the full path.
    SoundHandle loadSound(const std::string& fullPath);
    SoundHandle loadStream(const std::string& fullPath);
    // Returns the channel used, or 0 when none was free or the channel is out of range.
    int play(const SoundHandle& sound, PlayOptions opts);
    void stop(int channel);  // 0 stops every channel
    // The volume belongs to the channel and persists across plays.
    void setVolume(int channel, double volume);
    double getVolume(int channel) const;
    bool isChannelActive(int channel) const;
    // Lowest idle channel from `from` up, or 0.
    int findFreeChannel(int from = 1) const;
    // What last started on the channel (empty when never used).
    const std::string& channelSound(int channel) const;
    void pauseAll() { mixer_.pauseAll(); }
    void resumeAll() { mixer_.resumeAll(); }

  private:
    static bool inRange(int ch) { return ch >= 1 && ch <= kChannelCount; }
    Mixer& mixer_;
    std::array<double, kChannelCount + 1> volume_{};
    std::array<std::string, kChannelCount + 1> playing_{};
};

}  // namespace engine
