// The sewing step's points and stitch pictures.
#include "bodypart/Stitching.h"

#include "bodypart/BodyPartScene.h"
#include "engine/DisplayHelper.h"

namespace medplay {

std::string Stitching::StitchPicture(int n) {
    return kStitchFolder + std::to_string(n) + ".png";
}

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
        // The removed last point has no place left: the step's sparkle plays at the centre.
        if (const engine::Obj last = sew->fields<ToolFields>().targetArea) {
            engine::MoveToContent(*last, {0.5 * s.content().W_, 0.5 * s.content().H_});
        }
        s.CompleteStep(sew);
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
    const StitchOffset& o = offsets_[static_cast<std::size_t>(n - 1)];
    auto point = s.engine().newRect(kPointSize, kPointSize);
    point->name = std::to_string(n);
    point->isVisible = false;
    s.topLayer().insert(point);
    engine::MoveToContent(*point, {at.x + o.dx, at.y + o.dy});
    stitchPoint_ = point;
    if (!sew) return;
    sew->fields<ToolFields>().targetArea = point;
    if (n > 1) {
        s.ShowHintArrow(nullptr);
        s.ShowHintArrow(sew);
    }
}

}  // namespace medplay
