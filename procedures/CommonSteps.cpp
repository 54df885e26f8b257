// The shared wipe and cotton steps.
#include "procedures/CommonSteps.h"

#include "engine/Engine.h"

namespace medplay {

SwabWipe::SwabWipe(ProcedureScene& scene, std::function<void()> makeNextTarget, int goal)
    : scene_(scene), makeNextTarget_(std::move(makeNextTarget)), goal_(goal) {}

// Counts moves from any copy towards one goal. finishing_ is not cleared again, so one instance
// completes one step.
void SwabWipe::Count(const engine::Obj& copy) {
    // A second copy rubbed during the fade must not finish the step twice.
    if (finishing_) return;
    // With the default goal of 125, moves 1 to 124 return here and move 125 goes on to the fade.
    if (++scrubCount < goal_) return;
    scrubCount = 0;
    finishing_ = true;
    scene_.EndDrag(copy);
    // The callback holds the copy by value, which keeps it alive through the fade, but holds this
    // as a plain pointer: the SwabWipe must outlive the tween.
    scene_.tween(copy, {.alpha = 0,
                        .timeMs = kFadeMs,
                        .onComplete =
                            [this, copy] {
                                if (makeNextTarget_) makeNextTarget_();
                                scene_.CompleteStep(copy);
                                copy->isVisible = false;
                            },
                        .tag = "animations"});
}

engine::Obj PlaceCottonPatch(ProcedureScene& scene, const engine::Obj& copy, engine::Vec2 at,
                             double patchScale) {
    scene.EndDrag(copy);
    MoveToContent(*copy, at);
    ToolFields& f = copy->fields<ToolFields>();
    if (f.parentTool) f.parentTool->isVisible = false;
    auto patch = scene.engine().newImage(kPatchPicture, kPatchWidth, kPatchHeight);
    patch->name = "patch";
    patch->xScale = patch->yScale = patchScale;
    engine::Group* page = copy->parent();
    if (page != nullptr) {
        // A copy at index 3 puts the patch at 4, pushing later children up by one.
        if (auto index = page->indexOf(copy.get())) {
            page->insertAt(*index + 1, patch);
        } else {
            page->insert(patch);
        }
    } else {
        scene.view().insert(patch);
    }
    // Done after insertion, since the parent group determines which local position matches the
    // content point.
    MoveToContent(*patch, at);
    return patch;
}

}  // namespace medplay
