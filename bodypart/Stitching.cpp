// The sewing step's points and stitch pictures.
#include "bodypart/Stitching.h"

#include "bodypart/BodyPartScene.h"
#include "engine/DisplayHelper.h"

namespace medplay {

std::string Stitching::StitchPicture(int n) {
    return kStitchFolder + std::to_string(n) + ".png";
}

// Passing 0 sets up point 1. After that, each reached point leads to the next, and an even one
// first swaps the cut for the next stitch picture: reaching point 1 shows picture 1 and places
// point 2, reaching point 3 shows picture 2 and places point 4.
void Stitching::Advance(int reached) {
    BodyPartScene& s = scene_;
    const int n = reached + 1;
    point_ = n;
    if (stitchPoint_) {
        stitchPoint_->removeSelf();
        stitchPoint_.reset();
    }
    const engine::Obj sew = s.tray().Find("sew");
    if (n > kPoints) {
        s.ShowHintArrow(nullptr);
        if (!sew) return;
        // The sparkle plays at the centre: the last point has no place any more.
        s.CompleteStep(sew);
        sew->fields<ToolFields>().targetArea.reset();
        s.EndDrag(sew);
        ToolFields& f = sew->fields<ToolFields>();
        sew->x = f.originalX;
        sew->y = f.originalY;
        return;
    }
    engine::Obj cut = s.cutPicture();
    if (!cut) return;
    if (n % 2 == 0) {
        engine::Group& into = s.phaseView() ? *s.phaseView() : s.MakePhaseView();
        auto stitched = s.engine().newImage(StitchPicture(n / 2), BodyPartScene::kCutSize.x,
                                            BodyPartScene::kCutSize.y);
        // Name, scale, rotation and visibility carry over, so the swap changes only the image. The
        // position is read from the old cut, which must therefore be removed last.
        stitched->name = "cutPicture";
        stitched->xScale = cut->xScale;
        stitched->yScale = cut->yScale;
        stitched->rotation = cut->rotation;
        stitched->isVisible = cut->isVisible;
        into.insert(stitched);
        engine::MoveToContent(*stitched, engine::ContentPosition(*cut));
        cut->removeSelf();
        s.SetCutPicture(stitched);
        cut = stitched;
    }
    const engine::Vec2 at = engine::ContentPosition(*cut);
    // The offsets count from 0 and the points from 1. The return above keeps n within kPoints, and
    // `reached` must not be negative.
    const StitchOffset& o = offsets_[static_cast<std::size_t>(n - 1)];
    auto point = s.engine().newRect(kPointSize, kPointSize);
    point->name = std::to_string(n);
    point->isVisible = false;
    s.topLayer().insert(point);
    engine::MoveToContent(*point, {at.x + o.dx, at.y + o.dy});
    stitchPoint_ = point;
    if (!sew) return;
    const double gap = s.form().stitchGapMs;
    // The first point has no predecessor to pause after, so the needle gets it at once.
    if (n == 1 || gap <= 0) {
        Give(sew, point, n);
        return;
    }
    // Until the gap is over the needle has no point: neither the removed one nor the new.
    sew->fields<ToolFields>().targetArea.reset();
    s.ShowHintArrow(nullptr);
    // The tween serves only as a timer. The weak pointer doesn't keep a removed point alive, and
    // the comparison with stitchPoint_ drops a wait that a later Advance has overtaken.
    const std::weak_ptr<engine::DisplayObject> weak = point;
    s.tween(point, {.timeMs = gap,
                    .onComplete =
                        [this, sew, weak, n] {
                            const engine::Obj p = weak.lock();
                            if (p && p->exists() && p == stitchPoint_) Give(sew, p, n);
                        },
                    .tag = "animations"});
}

void Stitching::Give(const engine::Obj& sew, const engine::Obj& point, int n) {
    sew->fields<ToolFields>().targetArea = point;
    // For point 1 the hint arrow is left as it was. Later points show it again once the new target
    // is set.
    if (n > 1) {
        scene_.ShowHintArrow(nullptr);
        scene_.ShowHintArrow(sew);
    }
}

}  // namespace medplay
