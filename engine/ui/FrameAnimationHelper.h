// Frame animations from numbered picture files: "ekg" + 1..7 + ".png" gives ekg1.png to
// ekg7.png.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine::ui {

// Play counts of FrameAnimation::play.
inline constexpr int kPlayOnce = 1;
inline constexpr int kPlayForever = -1;

struct NumberedFramesOptions {
    std::string prefix;    // path up to the number, "Images/effect/ekg"
    int frameCount = 0;    // frames 1..frameCount
    std::string fileType;  // after the number, ".png"
    double width = 0, height = 0;
    BaseDir baseDir = BaseDir::Resource;
    double speed = 1;  // pictures per display frame; 0.5 holds each picture for two frames
};

// prefix + n + fileType for n = 1..count.
std::vector<FrameAnimation::Frame> NumberedFrames(const std::string& prefix, int count,
                                                  const std::string& fileType);

// Shows frame 1, not playing; play(first, last, times) plays a range once, n times or for ever.
std::shared_ptr<FrameAnimation> MakeFrameAnimation(const NumberedFramesOptions& options);

// Speed that plays `frames` pictures in `timeMs`, for a display frame of frameMs.
double SpeedForDuration(int frames, double timeMs, double frameMs = 1000.0 / 60);

}  // namespace engine::ui
