// Channel model: volumes are kept here and handed to the mixer on every play.
#include "engine/Audio.h"

#include <algorithm>
#include <filesystem>

namespace engine {

// Keeps a volume and the last sound's path for each channel, and leaves the sound itself to the
// mixer. Both arrays are indexed by channel number, so slot 0 is spare; in calls, 0 means any free
// channel or all channels. Volumes start at full, since zeroed slots would play silently.
Audio::Audio(Mixer& mixer) : mixer_(mixer) {
    volume_.fill(1.0);
}

std::string SoundFileFor(const std::string& fullPath) {
    namespace fs = std::filesystem;
    const fs::path asked(fullPath);
    std::error_code ec;
    if (!asked.has_extension() || fs::exists(asked, ec)) return fullPath;
    // The order decides when several formats exist: for a missing pop.mp3, pop.ogg is tried first,
    // then pop.wav and pop.flac. The asked name itself is passed over.
    for (const char* format : {".ogg", ".wav", ".mp3", ".flac"}) {
        fs::path other = asked;
        other.replace_extension(format);
        if (other != asked && fs::is_regular_file(other, ec)) return other.string();
    }
    return fullPath;
}

// The handle keeps the asked name, so what plays where reads the same whatever was written.
SoundHandle Audio::loadSound(const std::string& fullPath) {
    return {mixer_.load(SoundFileFor(fullPath), false), false, fullPath};
}

SoundHandle Audio::loadStream(const std::string& fullPath) {
    return {mixer_.load(SoundFileFor(fullPath), true), true, fullPath};
}

int Audio::play(const SoundHandle& sound, PlayOptions opts) {
    int ch = opts.channel == 0 ? findFreeChannel(1) : opts.channel;
    // This also catches the 0 that findFreeChannel returns when all channels are busy. A busy
    // channel asked for by number is taken over instead.
    if (!inRange(ch)) return 0;
    mixer_.stop(ch);
    mixer_.setVolume(ch, volume_[static_cast<std::size_t>(ch)]);
    // stop leaves this path in place, so channelSound tells what started last, not what is playing
    // now.
    playing_[static_cast<std::size_t>(ch)] = sound.path;
    mixer_.play(ch, sound.id, opts.loops, std::max(0, opts.fadeInMs));
    return ch;
}

void Audio::stop(int channel) {
    if (channel == 0) {
        for (int c = 1; c <= kChannelCount; ++c) mixer_.stop(c);
        return;
    }
    if (inRange(channel)) mixer_.stop(channel);
}

void Audio::setVolume(int channel, double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (channel == 0) {
        // The inner calls pass 1 and up, so they cannot come back into this branch.
        for (int c = 1; c <= kChannelCount; ++c) setVolume(c, volume);
        return;
    }
    if (!inRange(channel)) return;
    volume_[static_cast<std::size_t>(channel)] = volume;
    mixer_.setVolume(channel, volume);
}

double Audio::getVolume(int channel) const {
    return inRange(channel) ? volume_[static_cast<std::size_t>(channel)] : 0.0;
}

bool Audio::isChannelActive(int channel) const {
    return inRange(channel) && mixer_.isPlaying(channel);
}

int Audio::findFreeChannel(int from) const {
    for (int c = std::max(1, from); c <= kChannelCount; ++c) {
        if (!mixer_.isPlaying(c)) return c;
    }
    return 0;
}

const std::string& Audio::channelSound(int channel) const {
    // The result is a reference, so the empty string must outlive the call.
    static const std::string none;
    return inRange(channel) ? playing_[static_cast<std::size_t>(channel)] : none;
}

}  // namespace engine
