// The kit's frame animation, driven by a chain of one-shot timers.
#include "utility/animation.h"

#include <cmath>

#include "utility/factory.h"

namespace medplay::utility {

std::shared_ptr<Animation> Animation::New(const Kit& kit) {
    return std::make_shared<Animation>(kit);
}

Animation::Animation(const Kit& kit) : kit_(kit) {
    name = "animation";
    // Its place is the centre of its frames.
    anchorContent = true;
}

// Both checks run before the old frames are touched, so a record refused here leaves an earlier
// animation as it was. A picture that fails later leaves no frames at all.
bool Animation::initialize(const AssetRecord& record) {
    if (!record.frames || *record.frames < 1) {
        kit_.report("animation \"" + record.name + "\" has no frames");
        return false;
    }
    if (!IsResourcePath(kit_, record.filename + "1.png")) {
        kit_.report("animation \"" + record.name + "\": refused path \"" + record.filename + "\"");
        return false;
    }
    // Stops before clearing, because a pending frameDone would index into the emptied list.
    stop();
    clearFrames();
    name = record.name.empty() ? "animation" : record.name;
    loopCount_ = record.loop_count.value_or(1);
    frameWidth_ = record.width.value_or(0);
    frameHeight_ = record.height.value_or(0);
    // File numbers start at 1: stem "walk" with 3 frames loads walk1.png to walk3.png.
    for (int i = 1; i <= *record.frames; ++i) {
        const std::string file = record.filename + std::to_string(i) + ".png";
        auto frame = createNewImage(
            kit_, {.filename = file, .width = frameWidth_, .height = frameHeight_}, file);
        if (!frame) {
            clearFrames();
            return false;
        }
        frame->isVisible = false;
        insert(frame);
        frames_.push_back(frame);
    }
    return true;
}

void Animation::clearFrames() {
    for (const engine::Obj& frame : frames_) frame->removeSelf();
    frames_.clear();
}

void Animation::play(double durationMs) {
    if (frames_.empty()) return;
    // Resets the counters and hides the current frame, so a second play cannot leave two timer
    // chains running.
    stop();
    // A run of no time would show every frame at one instant, for ever when it loops.
    frameMs_ = std::isfinite(durationMs) && durationMs > 0 ? durationMs / numFrames() : 1;
    active_ = true;
    showNext();
}

void Animation::stop() {
    kit_.engine().timers().cancel(handle_);
    handle_ = {};
    for (const engine::Obj& frame : frames_) frame->isVisible = false;
    currentFrame_ = 0;
    currentLoop_ = 1;
    active_ = false;
}

void Animation::showNext() {
    ++currentFrame_;
    frames_[static_cast<std::size_t>(currentFrame_ - 1)]->isVisible = true;
    // The timer holds only a weak reference, so a waiting frame does not keep a dropped animation
    // alive.
    std::weak_ptr<Animation> self = std::static_pointer_cast<Animation>(shared_from_this());
    handle_ = kit_.after(frameMs_, [self] {
        if (auto anim = self.lock()) anim->frameDone();
    });
}

void Animation::frameDone() {
    handle_ = {};
    frames_[static_cast<std::size_t>(currentFrame_ - 1)]->isVisible = false;
    // Once its pictures have left the display nothing is shown any more.
    if (!exists()) {
        stop();
        return;
    }
    if (currentFrame_ == numFrames()) {
        // Two frames and two loops show 1, 2, 1, 2 and then end. A loop count of -1 never equals
        // currentLoop_, which counts up from 1, so the run goes on.
        if (currentLoop_ == loopCount_) {
            currentFrame_ = 0;
            active_ = false;
            currentLoop_ = 1;
            // Sent last, after the state is reset, so a listener may call play at once without
            // having its new run overwritten.
            kit_.send("end_" + name, shared_from_this());
            return;
        }
        ++currentLoop_;
        currentFrame_ = 0;
    }
    showNext();
}

}  // namespace medplay::utility
