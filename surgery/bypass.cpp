// The bypass scene's heart view: the artery scalpel and needle used twice each, the graft
// tube and the tweezer that pulls the clot.
#include "surgery/bypass.h"

#include "content/data.h"
#include "content/manifest.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// Drives the bypass heart view, where the scalpel and the needle each come up twice in the step
// list. The shared artery scene runs the first cuts and stitches and hands over through afterCuts
// and afterStitches. The scalpel and needle hooks return false until secondPhase_ or secondUse_ is
// set, then take the drop themselves. clotIncision_ links the last three steps: the second scalpel
// use makes it, the tweezer and the needle get it as their target, and the closing stitch removes
// it.
SurgeryForm BypassForm() {
    return {.heartViewSteps = {"scalpel2", "tube", "sew2", "scalpel2", "tweezer", "sew2"},
            .background = &ContentTable::BYPASS_BG,
            .decorations = &ContentTable::BYPASS_OBJ,
            .tools = &ContentTable::BYPASS_TOOLS,
            .heartHitTestable = true};
}

}  // namespace

Bypass::Bypass(const engine::SceneContext& ctx, Shell& shell)
    : ArterySurgeryScene(ctx, shell, "bypass", BypassForm(), BypassArteries(),
                         {.afterCuts = [this](const Obj& scalpel) { ScalpelRearmed(scalpel); },
                          .afterStitches = [this](const Obj& needle) { NeedleWaits(needle); },
                          .scalpel =
                              [this](const Obj& scalpel) {
                                  // False leaves the drop to the shared artery steps; true tells
                                  // them it has been dealt with here.
                                  if (!secondPhase_) return false;
                                  OpenClotIncision(scalpel);
                                  return true;
                              },
                          .needle =
                              [this](const Obj& needle) {
                                  if (!secondUse_) return false;
                                  CloseClotIncision(needle);
                                  return true;
                              }}) {
    SetDropBranch("tube", [this](const Obj& tube) { PlaceGraft(tube); });
    SetDropBranch("tweezer", [this](const Obj& tweezer) { PullClot(tweezer); });
}

void Bypass::AimHeartView() {
    arteries_.Aim();
    const Vec2 tube = arteries_.At({0.25, 0.5});
    MakeTarget("tube", tube.x, tube.y);
}

// Ends the first scalpel step and readies the same object for its second use, all of it after the
// fade.
void Bypass::ScalpelRearmed(const Obj& scalpel) {
    // The re-armed scalpel shows in the tray only once it has faded out here.
    tween(scalpel, {.alpha = 0,
                    .timeMs = kFadeMs,
                    .onComplete =
                        [this, scalpel] {
                            CompleteStep(scalpel);
                            ReturnToTray(scalpel);
                            // The fade left alpha at 0, so without this reset the tool would lie
                            // in the tray unseen; turn and scale go back to neutral as well.
                            scalpel->alpha = 1;
                            scalpel->rotation = 0;
                            scalpel->xScale = scalpel->yScale = 1;
                            const Vec2 at = arteries_.At({0.3, 0.25});
                            // The parent is read after ReturnToTray, so the target goes into
                            // whichever group holds the scalpel by then.
                            MakeTarget("scalpel2", at.x, at.y, 30, 30, scalpel->parent());
                            secondPhase_ = true;
                        },
                    .tag = "animations"});
}

// Completes the first stitching but keeps the needle in play. It is left without a target, so it
// has nowhere to go until PullClot gives it the incision.
void Bypass::NeedleWaits(const Obj& needle) {
    CompleteStep(needle);
    // Visibility and the disabled flag are set after CompleteStep so that these values are the
    // ones that stand.
    needle->isVisible = true;
    ToolFields& f = needle->fields<ToolFields>();
    f.disabled = false;
    if (f.targetArea) f.targetArea->removeSelf();
    f.targetArea.reset();
}

void Bypass::PlaceGraft(const Obj& tube) {
    tube->xScale = tube->yScale = kTubeScale;
    MoveToContent(*tube, arteries_.At({0.3, 0.365}));
    CompleteStep(tube);
    if (const engine::GroupRef& view = phaseView()) {
        // x and y count from the parent group, so the content position is noted before the tube
        // changes groups and applied again afterwards; otherwise the tube could jump.
        const Vec2 at = ContentPosition(*tube);
        view->insert(tube);
        MoveToContent(*tube, at);
    }
    arteries_.RemoveSlices();
}

// Second scalpel use: the tool is posed at the start of the cut, the press callback starts the
// glide, and the slice appears only when the glide has ended.
void Bypass::OpenClotIncision(const Obj& scalpel) {
    scalpel->xScale = scalpel->yScale = ArteryWork::kCutScale;
    scalpel->rotation = 0;
    MoveToContent(*scalpel, arteries_.At({0.385, 0.33}));
    arteries_.ArmPress(scalpel, [this, scalpel] {
        arteries_.Glide(scalpel, {0.3, 0.38}, kMoveMs, [this, scalpel] {
            scalpel->isVisible = false;
            CompleteStep(scalpel);
            clotIncision_ = arteries_.Picture(ArteryWork::kSlice, ArteryWork::kSliceSize,
                                              ArteryWork::kSliceScale, 230, {0.315, 0.235});
            clotIncision_->name = "clotIncision";
            if (const Obj tweezer = tray().Find("tweezer")) {
                // The slice picture itself serves as the tweezer's target, so it has to exist
                // before this line.
                tweezer->fields<ToolFields>().targetArea = clotIncision_;
            }
        });
    });
}

void Bypass::PullClot(const Obj& tweezer) {
    tweezer->rotation = -90;
    tweezer->xScale = tweezer->yScale = 2;
    MoveToContent(*tweezer, arteries_.At({0.6, 0.35}));
    arteries_.Glide(tweezer, {0.5, 0.225}, kMoveMs, [this, tweezer] {
        engine::Group* page = tweezer->parent();
        // The glide takes time, so the page and the incision are checked again before a clot is
        // built on them.
        if (page == nullptr || !clotIncision_) return;
        clot_ = engine().newImage(kClot, kClotSize.x, kClotSize.y);
        clot_->name = "clot";
        page->insert(clot_);
        MoveToContent(*clot_, ContentPosition(*clotIncision_));
        // The clot was inserted last and would cover the tweezer that is meant to hold it.
        tweezer->toFront();
        // Both slide 200 right, then fade; the tweezer's fade ends the step.
        auto slideThenFade = [this](const Obj& o, std::function<void()> done) {
            tween(o, {.x = o->x + 200,
                      .timeMs = kMoveMs,
                      .onComplete =
                          [this, o, done = std::move(done)] {
                              // The object and the callback are captured by value, since this runs
                              // long after the enclosing function has returned.
                              tween(o, {.alpha = 0,
                                        .timeMs = kFadeMs,
                                        .onComplete = done,
                                        .tag = "animations"});
                          },
                      .tag = "animations"});
        };
        slideThenFade(clot_, [] {});
        slideThenFade(tweezer, [this, tweezer] {
            CompleteStep(tweezer);
            secondUse_ = true;
            // NeedleWaits took the needle's old target away; from here the open incision is the
            // new one.
            if (const Obj needle = tray().Find("sew2")) {
                needle->fields<ToolFields>().targetArea = clotIncision_;
            }
        });
    });
}

void Bypass::CloseClotIncision(const Obj& needle) {
    needle->isVisible = false;
    if (clotIncision_) {
        const Vec2 at = ContentPosition(*clotIncision_);
        // Picture takes fractions of the content size, so the content position is divided back: on
        // content 1000 wide, x = 315 becomes 0.315.
        arteries_.Picture(ArteryWork::kStitch, ArteryWork::kStitchSize, 0.6, -15,
                          {at.x / content().W_, at.y / content().H_});
        // The needle keeps its handle on the incision, which counts as gone from now on.
        clotIncision_->removeSelf();
    }
    // A tween that changes no property serves as a timer, here holding the finished stitch in view
    // for 400 ms before the step completes.
    tween(needle, {.timeMs = kCloseWaitMs,
                   .onComplete = [this, needle] { CompleteStep(needle); },
                   .tag = "animations"});
}

void Bypass::AddAssets(std::vector<AssetEntry>& out) {
    // The same constants feed newImage in PullClot, so the manifest entry and the picture shown
    // cannot drift apart.
    AddPicture(out, kClot, kClotSize.x, kClotSize.y);
}

}  // namespace medplay
