// Recording services of the headless backend.
#include "engine/headless/Headless.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/FileIo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Smallest valid PNG: one transparent pixel.
constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The array holds raw bytes with no terminator, so sizeof gives the exact file length. Placing
// decides what happens to a file already there: saves pass Replace, captures pass KeepOld.
WriteOutcome WriteTinyPng(const fs::path& file, Placing placing) {
    return WriteWholeFile(
        file, std::string_view(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng), placing);
}
}  // namespace

// Adds nothing to calls_, but a later stop on the held channel is recorded, since isPlaying sees
// it as busy.
void RecordingMixer::holdChannel(int channel) {
    busyUntil_[channel] = std::numeric_limits<double>::infinity();
}

// The id is the index in loaded_, so loading one path twice gives two ids, both usable in play.
int RecordingMixer::load(const std::string& path, bool) {
    loaded_.push_back(path);
    calls_.push_back({SoundCall::Op::Load, 0, path, 0, 0, 1, now_()});
    return static_cast<int>(loaded_.size()) - 1;
}

// The full path wins over the base name: for "snd/click.wav" a duration set under that path is
// used first, then one under "click.wav", then defaultMs_.
double RecordingMixer::durationOf(const std::string& path) const {
    if (auto it = durations_.find(path); it != durations_.end()) return it->second;
    const std::string base = fs::path(path).filename().string();
    if (auto it = durations_.find(base); it != durations_.end()) return it->second;
    return defaultMs_;
}

void RecordingMixer::play(int channel, int soundId, int loops, int fadeInMs) {
    std::string path;
    // An unknown id is still recorded as a play, with an empty path.
    if (soundId >= 0 && soundId < static_cast<int>(loaded_.size())) {
        path = loaded_[static_cast<std::size_t>(soundId)];
    }
    calls_.push_back({SoundCall::Op::Play, channel, path, loops, fadeInMs, 1, now_()});
    const double d = durationOf(path);
    // loops counts the repeats after the first pass: a 1000 ms sound started at 500 with loops 2
    // is busy until 500 + 1000 * 3 = 3500.
    busyUntil_[channel] =
        loops < 0 ? std::numeric_limits<double>::infinity() : now_() + d * (loops + 1);
}

void RecordingMixer::stop(int channel) {
    // Must come before the erase, which would make the channel look idle. Stopping an idle channel
    // records nothing, so the engine's stop before each play does not clutter the calls.
    if (isPlaying(channel)) calls_.push_back({SoundCall::Op::Stop, channel, "", 0, 0, 1, now_()});
    busyUntil_.erase(channel);
}

void RecordingMixer::setVolume(int channel, double volume) {
    calls_.push_back({SoundCall::Op::Volume, channel, "", 0, 0, volume, now_()});
}

bool RecordingMixer::isPlaying(int channel) {
    auto it = busyUntil_.find(channel);
    // The end is exclusive: a sound due to end at 3500 is no longer playing at 3500. Its entry
    // stays in the map until the next stop or play.
    return it != busyUntil_.end() && it->second > now_();
}

std::vector<SoundCall> RecordingMixer::plays() const {
    std::vector<SoundCall> out;
    for (const auto& c : calls_) {
        if (c.op == SoundCall::Op::Play) out.push_back(c);
    }
    return out;
}

std::vector<std::string> RecordingMixer::playedFiles() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) {
        if (c.op == SoundCall::Op::Play) out.push_back(fs::path(c.path).filename().string());
    }
    return out;
}

bool RecordingDevice::saveObjectPng(const DisplayObject& obj, const Bounds& area,
                                    const fs::path& file) {
    // The object is only checked for existence, never drawn; a save is recorded only once its file
    // is written.
    if (!obj.exists() || !WriteTinyPng(file, Placing::Replace)) return false;
    saves.push_back({file, area});
    return true;
}

bool RecordingDevice::captureToAlbum() {
    if (failCaptures) return false;
    std::error_code ec;
    fs::create_directories(album_, ec);
    const WriteOutcome out = WriteTinyPng(album_ / "capture.png", Placing::KeepOld);
    if (!out) return false;
    // Records the path the writer reports, not the "capture.png" asked for.
    captures.push_back(out.file);
    return true;
}

Vec2 EstimatingTextMeasurer::measure(const std::string& text, const std::string&, double size,
                                     double wrapWidth) {
    const double advance = size * 0.55;
    const double line = size * 1.2;
    const double w = static_cast<double>(text.size()) * advance;
    // Five characters at size 20 are 55 wide and 24 high; with a wrap width of 30 they take
    // ceil(55 / 30) = 2 lines, giving 30 by 48. A wrap width of zero or less means one line.
    if (wrapWidth <= 0 || w <= wrapWidth) return {w, line};
    const double lines = std::ceil(w / wrapWidth);
    return {wrapWidth, lines * line};
}

TempDir::TempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        const fs::path p = base / (prefix + "-" + std::to_string(getpid()) + "-" +
                                   std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // True only when this call made the folder, so one that already exists is passed over for
        // the next counter value, and the destructor deletes only what this object created.
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Removal would fail on a folder whose write permission was taken away, so the owner's rights
    // are restored first. The error codes keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

}  // namespace engine
