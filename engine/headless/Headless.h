// The headless backend: the engine core on a virtual clock with recording services, for tests
// and tools that need no display.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/DisplayObject.h"

namespace engine {

struct SoundCall {
    enum class Op { Load, Play, Stop, Volume };
    Op op;
    int channel = 0;
    std::string path;  // as handed to the mixer (full path)
    int loops = 0;
    int fadeInMs = 0;
    double volume = 1;
    double timeMs = 0;
};

// Records every call; a play keeps its channel busy for the file's duration (loops included;
// -1 loops: until stopped). Files are all "loadable".
class RecordingMixer : public Mixer {
  public:
    explicit RecordingMixer(std::function<double()> now) : now_(std::move(now)) {}

    // Duration by file name (the last path component) or full path; default 1000 ms.
    void setDuration(const std::string& file, double ms) { durations_[file] = ms; }
    void setDefaultDuration(double ms) { defaultMs_ = ms; }
    // Makes a channel look busy until it is stopped or played on (the engine stops a channel
    // before each play on it).
    void holdChannel(int channel);

    int load(const std::string& path, bool stream) override;
    void play(int channel, int soundId, int loops, int fadeInMs) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    bool isPlaying(int channel) override;

    const std::vector<SoundCall>& calls() const { return calls_; }
    // Plays only, in order.
    std::vector<SoundCall> plays() const;
    void clear() { calls_.clear(); }
    // Base file names of the sounds played, in order ("click.wav").
    std::vector<std::string> playedFiles() const;

  private:
    double durationOf(const std::string& path) const;
    std::function<double()> now_;
    std::map<std::string, double> durations_;
    double defaultMs_ = 1000;
    std::vector<std::string> loaded_;
    std::map<int, double> busyUntil_;
    std::vector<SoundCall> calls_;
};

// Records links, saves and captures. Saves write a small valid PNG through the checked writer,
// so files can be checked and disk faults reach them.
class RecordingDevice : public DeviceBackend {
  public:
    explicit RecordingDevice(std::filesystem::path albumDir) : album_(std::move(albumDir)) {}

    void openUrl(const std::string& url) override { urls.push_back(url); }
    using DeviceBackend::saveObjectPng;
    bool saveObjectPng(const DisplayObject& obj, const Bounds& area,
                       const std::filesystem::path& file) override;
    bool captureToAlbum() override;
    void hideStatusBar() override { statusBarHidden = true; }

    std::vector<std::string> urls;
    // A successful save: the file and the content rectangle it shows.
    struct Save {
        std::filesystem::path file;
        Bounds area;
    };
    std::vector<Save> saves;
    std::vector<std::filesystem::path> captures;  // files written into the album
    bool failCaptures = false;
    bool statusBarHidden = false;
    const std::filesystem::path& albumDir() const { return album_; }
    std::filesystem::path albumFolder() const override { return album_; }

  private:
    std::filesystem::path album_;
};

// Text size estimate without fonts: fixed advance per character.
class EstimatingTextMeasurer : public TextMeasurer {
  public:
    Vec2 measure(const std::string& text, const std::string& font, double size,
                 double wrapWidth) override;
};

// A temporary folder removed with the object.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "medplay");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace engine
