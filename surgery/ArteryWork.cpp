// The artery cuts and stitches, each from its drop to the scene's ending.
#include "surgery/ArteryWork.h"

#include <memory>

#include "content/audiodata.h"
#include "content/manifest.h"
#include "engine/ui/Drag.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

// Positions are fractions of the content size, turned into points by At: 0.18 of a width of 320 is
// 57.6. Entry k of cuts goes with entry k of slices, and entry n of stitchSpots with entry n of
// stitches, so the paired lists must keep the same order.
ArteryTable BypassArteries() {
    return {.firstScalpelTarget = {0.18, 0.15},
            .cuts = {{{0.16, 0.25}, 30, {0.11, 0.30}}, {{0.415, 0.60}, 70, {0.35, 0.63}}},
            .slices = {{{0.16, 0.16}, 35}, {{0.50, 0.55}, 70}},
            .stitchSpots = {{0.20, 0.14}, {0.50, 0.55}},
            .stitches = {{{0.155, 0.16}, 0}, {{0.475, 0.5575}, 70}},
            .stitchScale = 0.35};
}

// Three cuts and three stitches. With slices empty, CutArtery leaves no mark behind any cut.
ArteryTable TransplantArteries() {
    return {.firstScalpelTarget = {0.25, 0.22},
            .cuts = {{{0.30, 0.35}, 30, {0.25, 0.38}},
                     {{0.45, 0.38}, 70, {0.33, 0.36}},
                     {{0.88, 0.43}, 0, {0.88, 0.50}}},
            .slices = {},
            .stitchSpots = {{0.25, 0.22}, {0.60, 0.235}, {0.90, 0.30}},
            .stitches = {{{0.34, 0.25}, 90}, {{0.55, 0.275}, 0}, {{0.845, 0.335}, 45}},
            .stitchScale = 1};
}

engine::ListenerId ArmOneTouch(ProcedureScene& scene, const Obj& object,
                               std::function<void()> then) {
    // The handler needs its own id to remove itself, but the id is known only once
    // addTouchListener returns; the shared cell starts at 0 and is filled then. Zero also means
    // spent, so then runs at most once.
    auto id = std::make_shared<engine::ListenerId>(0);
    // Weak, because the object owns the listener and a strong reference inside it would keep the
    // object alive for ever.
    const std::weak_ptr<engine::DisplayObject> weak = object;
    *id =
        object->addTouchListener([&scene, weak, id, then = std::move(then)](engine::TouchEvent& e) {
            const Obj o = weak.lock();
            if (!o || *id == 0) return true;
            ToolFields& f = o->fields<ToolFields>();
            if (e.phase == engine::Phase::Began) {
                engine::ui::Hold(scene.engine(), o, f, e, engine::ui::Follow::None);
                return true;
            }
            // Events of a touch other than the one holding the object are swallowed without
            // effect.
            if (!f.isFocus || e.id != f.touchId) return true;
            engine::ui::LetGo(scene.engine(), o, f);
            // The listener is gone before then runs, so then may arm the same object again, as the
            // next cut does with the scalpel.
            o->removeListener(*id);
            *id = 0;
            then();
            return true;
        });
    return *id;
}

ArteryWork::ArteryWork(SurgeryScene& scene, ArteryTable table, Endings endings)
    : s_(scene), table_(std::move(table)), endings_(std::move(endings)) {
    // The scene's own ending sees the drop first. When it returns true the drop is used up and
    // cutIndex_ does not advance; otherwise the next cut begins.
    s_.SetDropBranch("scalpel2", [this](const Obj& scalpel) {
        if (endings_.scalpel && endings_.scalpel(scalpel)) return;
        CutArtery(scalpel);
    });
    s_.SetDropBranch("sew2", [this](const Obj& needle) { Stroke(needle); });
}

Vec2 ArteryWork::At(Vec2 fraction) const {
    return {fraction.x * s_.content().W_, fraction.y * s_.content().H_};
}

Obj ArteryWork::Picture(const char* file, Vec2 size, double scale, double rotation,
                        Vec2 fraction) const {
    auto pic = s_.engine().newImage(file, size.x, size.y);
    pic->xScale = pic->yScale = scale;
    pic->rotation = rotation;
    // The picture joins the current phase view, or a new one when there is none yet.
    const engine::GroupRef& view = s_.phaseView();
    if (view) {
        view->insert(pic);
    } else {
        s_.MakePhaseView().insert(pic);
    }
    MoveToContent(*pic, At(fraction));
    return pic;
}

// Sets the first target of each tool found in the tray. For the needle this goes through
// SewArtery, which counts a step, so stitchIndex_ is already 1 before anything is sewn and a
// second call would move the stitching on.
void ArteryWork::Aim() {
    if (const Obj scalpel = s_.tray().Find("scalpel2")) {
        const Vec2 at = At(table_.firstScalpelTarget);
        s_.MakeTarget("scalpel2", at.x, at.y, 30, 30, scalpel->parent());
    }
    if (const Obj needle = s_.tray().Find("sew2")) SewArtery(needle);
}

// Runs one cut per call and calls itself when the glide ends, so a single drop leads through all
// cuts, each waiting for its own press. With two cuts, calls 1 and 2 place the scalpel and call 3
// finds k past the table and hands over to afterCuts.
void ArteryWork::CutArtery(const Obj& scalpel) {
    const int k = ++cutIndex_;
    if (k > static_cast<int>(table_.cuts.size())) {
        if (endings_.afterCuts) endings_.afterCuts(scalpel);
        return;
    }
    const ArteryCut& cut = table_.cuts[static_cast<std::size_t>(k - 1)];
    scalpel->xScale = scalpel->yScale = kCutScale;
    scalpel->rotation = cut.rotation;
    MoveToContent(*scalpel, At(cut.start));
    ArmPress(scalpel, [this, scalpel, k] {
        Glide(scalpel, table_.cuts[static_cast<std::size_t>(k - 1)].end, kCutMs,
              [this, scalpel, k] {
                  // A table may list fewer slices than cuts; the cuts beyond them leave no
                  // picture. The slices are kept in slices_ so that RemoveSlices can take them
                  // away later.
                  if (k <= static_cast<int>(table_.slices.size())) {
                      const ArteryMark& m = table_.slices[static_cast<std::size_t>(k - 1)];
                      slices_.push_back(Picture(kSlice, kSliceSize, kSliceScale, m.rotation, m.at));
                  }
                  CutArtery(scalpel);
              });
    });
}

void ArteryWork::ArmPress(const Obj& object, std::function<void()> then) {
    // Remembered so that PendingTap can name the object the player has to press.
    waiting_ = object;
    ArmOneTouch(s_, object, [this, then = std::move(then)] {
        // Cleared before then runs: the object no longer waits while it glides, and a press armed
        // inside then would otherwise be wiped out.
        waiting_.reset();
        then();
    });
}

void ArteryWork::Glide(const Obj& object, Vec2 fraction, double ms,
                       std::function<void()> done) const {
    // Content to the object's parent: the tray pages and views stand unscaled.
    const Vec2 now = ContentPosition(*object);
    // The tween moves in parent coordinates, so the distance still to go in content is added to
    // the present x and y. An object at x 40 that stands at content 100 and must reach 150 is sent
    // to x 90.
    const Vec2 to = At(fraction);
    s_.tween(object, {.x = to.x + object->x - now.x,
                      .y = to.y + object->y - now.y,
                      .timeMs = ms,
                      .onComplete = std::move(done),
                      .tag = "animations"});
}

void ArteryWork::RemoveSlices() {
    // Takes the pictures out of their view, newest first; clearing the list then drops the
    // references held here.
    for (auto it = slices_.rbegin(); it != slices_.rend(); ++it) (*it)->removeSelf();
    slices_.clear();
}

// Each completed stroke is offered to the scene's needle ending first; only when that declines
// does SewArtery draw the stitch and set the next spot.
void ArteryWork::Stroke(const Obj& needle) {
    NeedleStroke(s_, needle, kStrokeTravel, [this, needle] {
        if (endings_.needle && endings_.needle(needle)) return;
        SewArtery(needle);
    });
}

// Each call finishes the previous stitch and prepares the next. With two spots, call 1 only sets
// spot 1, call 2 draws stitch 1 and sets spot 2, and call 3 draws stitch 2 and hands over to
// afterStitches.
void ArteryWork::SewArtery(const Obj& needle) {
    const int n = ++stitchIndex_;
    if (n > 1 && n - 1 <= static_cast<int>(table_.stitches.size())) {
        s_.PlaySound(CHIME_SOUND);
        // Stitch n - 1 has just been sewn and the table counts from 0, hence n - 2.
        const ArteryMark& m = table_.stitches[static_cast<std::size_t>(n - 2)];
        Picture(kStitch, kStitchSize, table_.stitchScale, m.rotation, m.at);
    }
    if (n > static_cast<int>(table_.stitchSpots.size())) {
        if (endings_.afterStitches) endings_.afterStitches(needle);
        return;
    }
    // Only the newest spot exists.
    if (const Obj old = needle->fields<ToolFields>().targetArea) old->removeSelf();
    const Vec2 at = At(table_.stitchSpots[static_cast<std::size_t>(n - 1)]);
    s_.MakeTarget("sew2", at.x, at.y);
}

ArterySurgeryScene::ArterySurgeryScene(const engine::SceneContext& ctx, Shell& shell,
                                       const std::string& name, SurgeryForm form, ArteryTable table,
                                       ArteryWork::Endings endings)
    : SurgeryScene(ctx, shell, name, std::move(form)),
      arteries_(*this, std::move(table), std::move(endings)) {}

// A scalpel waiting for its press comes before whatever the base scene would name.
Obj ArterySurgeryScene::PendingTap() const {
    if (const Obj waiting = arteries_.WaitingPress()) return waiting;
    return SurgeryScene::PendingTap();
}

// Both counters only grow, so the sum rises with each cut and stitch step. They count calls, not
// finished work: after both bypass cuts cutIndex is 3.
int ArterySurgeryScene::SubSteps() const {
    return SurgeryScene::SubSteps() + arteries_.cutIndex() + arteries_.stitchIndex();
}

// Lists the two pictures that Picture is asked for, at the same sizes; a new picture used here
// belongs in this list too.
void ArteryWork::AddAssets(std::vector<AssetEntry>& out) {
    AddPicture(out, kSlice, kSliceSize.x, kSliceSize.y);
    AddPicture(out, kStitch, kStitchSize.x, kStitchSize.y);
}

}  // namespace medplay
