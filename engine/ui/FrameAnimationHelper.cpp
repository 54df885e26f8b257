// Numbered-file frame animations.
#include "engine/ui/FrameAnimationHelper.h"

namespace engine::ui {

// Builds the frame list from numbered file names, wraps it in an animation that stands at frame 1,
// and works out the speed for a wanted duration.
std::vector<FrameAnimation::Frame> NumberedFrames(const std::string& prefix, int count,
                                                  const std::string& fileType) {
    std::vector<FrameAnimation::Frame> frames;
    for (int i = 1; i <= count; ++i) frames.push_back({prefix + std::to_string(i) + fileType, {}});
    return frames;
}

std::shared_ptr<FrameAnimation> MakeFrameAnimation(const NumberedFramesOptions& options) {
    auto anim =
        make<FrameAnimation>(NumberedFrames(options.prefix, options.frameCount, options.fileType),
                             options.width, options.height, options.baseDir);
    anim->speed = options.speed;
    anim->setFrame(1);
    return anim;
}

// Six pictures in 200 ms at 60 frames a second give 6 * 16.67 / 200 = 0.5, two display frames per
// picture. A time of zero or less gives speed 1.
double SpeedForDuration(int frames, double timeMs, double frameMs) {
    if (timeMs <= 0) return 1;
    return frames * frameMs / timeMs;
}

}  // namespace engine::ui
