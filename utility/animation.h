// The kit's frame animation: numbered pictures shown one at a time by a timer, a set number of
// runs, and an end event. It is the group that holds its frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Scheduler.h"
#include "utility/AssetRecord.h"
#include "utility/Kit.h"

namespace medplay::utility {

class Animation : public engine::Group {
  public:
    // A fresh animation without frames.
    static std::shared_ptr<Animation> New(const Kit& kit);
    explicit Animation(const Kit& kit);

    // Frames filename + i + ".png" for i = 1..frames, each width by height with the kit's
    // factors, hidden; name from the record ("animation" when it gives none). False (with a
    // console line, and nothing built) for a record without frames or with a refused path.
    bool initialize(const AssetRecord& record);
    // Shows the frames in turn, each for durationMs / frames, loop_count runs (-1: for ever),
    // then hides the last, sends "end_" + name and stops. Playing again starts over.
    void play(double durationMs);
    // Cancels the frame timer and hides every frame.
    void stop();

    const std::vector<engine::Obj>& frames() const { return frames_; }
    int loopCount() const { return loopCount_; }
    int numFrames() const { return static_cast<int>(frames_.size()); }
    double frameWidth() const { return frameWidth_; }
    double frameHeight() const { return frameHeight_; }
    // The run under way, from 1.
    int currentLoop() const { return currentLoop_; }
    // The frame shown, from 1; 0 when none.
    int currentFrame() const { return currentFrame_; }
    bool active() const { return active_; }
    engine::TimerId handle() const { return handle_; }

  private:
    void clearFrames();
    void showNext();
    void frameDone();

    Kit kit_;
    std::vector<engine::Obj> frames_;
    int loopCount_ = 1;
    double frameWidth_ = 0, frameHeight_ = 0;
    double frameMs_ = 0;
    int currentLoop_ = 1;
    int currentFrame_ = 0;
    bool active_ = false;
    engine::TimerId handle_;
};

}  // namespace medplay::utility
