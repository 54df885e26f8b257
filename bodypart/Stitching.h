// The sewing step: ten invisible points set up one at a time around the cut picture, each
// second point turning the cut into the next stitch picture, the needle kept in the hand.
#pragma once

#include "content/StitchOffsets.h"
#include "engine/DisplayObject.h"

namespace medplay {

class BodyPartScene;

class Stitching {
  public:
    static constexpr int kPoints = 10;
    static constexpr const char* kStitchFolder = "Images/problems/Trallis_Cut_Stitch";
    static constexpr double kPointSize = 5;

    Stitching(BodyPartScene& scene, const StitchOffsets& offsets)
        : scene_(scene), offsets_(offsets) {}

    // Point 1 is set up around the scene's cut picture.
    void Start() { Advance(0); }
    // The held needle reached the current point: the next one is set up (given to the needle
    // after the scene's stitch gap), or after the tenth the sew step is done and the needle
    // goes back to its tray place.
    void Reached() { Advance(point_); }

    // The current point's number, 0 before the start, past kPoints once done.
    int point() const { return point_; }
    const engine::Obj& stitchPoint() const { return stitchPoint_; }
    // Stitch picture n (1 to 5).
    static std::string StitchPicture(int n);

  private:
    void Advance(int reached);
    // The point becomes the needle's target, with the arrow beside it from point 2 on.
    void Give(const engine::Obj& sew, const engine::Obj& point, int n);

    BodyPartScene& scene_;
    const StitchOffsets& offsets_;
    int point_ = 0;
    engine::Obj stitchPoint_;
};

}  // namespace medplay
