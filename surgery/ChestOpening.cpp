// The chest-opening steps, each from its drop through its gesture to its CompleteStep.
#include "surgery/ChestOpening.h"

#include "content/audiodata.h"
#include "content/manifest.h"
#include "engine/ui/Drag.h"
#include "surgery/SurgeryScene.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// Plays the chest phase as a chain of tray drops: a drop branch poses its tool, and for the rub,
// the cuts and the spreading a touch listener then feeds a measure from ChestGestures. When the
// measure reports its end, the listener goes, the pictures change and CompleteStep closes the
// step. The rub and the cuts share one gesture slot (gestureTool_, listener_, waiting_), so one
// must end before the next begins, while each spreader arm has its own listener. Drop targets are
// handed on as the phase advances: the scalpel's on entry, the prongs' once the ribs are cut.
constexpr Vec2 kCoatSize{474, 984};
constexpr Vec2 kSliceSize{243, 984};
constexpr Vec2 kRibHalfSize{531, 930};
constexpr double kArrowScale = 0.5;

}  // namespace

// The measures take content pixels, so the fractions are scaled once here: at 1000 by 1000 the rub
// band runs from 330 to 800 and the arms end at x 200 and 800. The branches capture this, so the
// object must live as long as the scene can call them.
ChestOpening::ChestOpening(SurgeryScene& scene, int phase)
    : s_(scene),
      rub_(kRubBandTop * scene.content().H_, kRubBandBottom * scene.content().H_),
      arms_{Arm{.measure = {kArmEnds[0] * scene.content().W_, -1}},
            Arm{.measure = {kArmEnds[1] * scene.content().W_, +1}}} {
    s_.SetEnterPhase(phase, [this](const Obj& finisher) { ShowClosedChest(finisher); });
    s_.SetDropBranch("betadine", [this](const Obj& bottle) { Betadine(bottle); });
    s_.SetDropBranch("scalpel", [this](const Obj& scalpel) {
        scalpel->xScale = scalpel->yScale = 2;
        MoveToContent(*scalpel, At({0.55, 0.35}));
        CutIncision(scalpel);
    });
    s_.SetDropBranch("bonecutter", [this](const Obj& cutter) { Bonecutter(cutter); });
    // The first arm is only placed and its step ends at once; no gesture starts before the second
    // arm is down.
    s_.SetDropBranch("prong1", [this](const Obj& arm) {
        arm->xScale = arm->yScale = 2;
        MoveToContent(*arm, At({0.4, 0.6}));
        s_.CompleteStep(arm);
    });
    // No CompleteStep here: this drop starts the pulling, and Spread completes the step when both
    // arms have arrived.
    s_.SetDropBranch("prong2", [this](const Obj& arm) {
        arm->xScale = arm->yScale = 2;
        MoveToContent(*arm, At({0.6, 0.75}));
        SpreadRibs();
        s_.PlaySound(CHIME_SOUND);
    });
}

Vec2 ChestOpening::At(Vec2 fraction) const {
    return {fraction.x * s_.content().W_, fraction.y * s_.content().H_};
}

Obj ChestOpening::Tool(const char* name) const {
    return s_.tray().Find(name);
}

Obj ChestOpening::Picture(const char* file, double w, double h, Vec2 fraction, double scale,
                          double rotation) {
    auto pic = s_.engine().newImage(file, w, h);
    pic->xScale = pic->yScale = scale;
    pic->rotation = rotation;
    // The picture gets its parent before it is moved, because its own x and y are relative to that
    // parent while At gives content pixels.
    const engine::GroupRef& view = s_.phaseView();
    (view ? *view : s_.MakePhaseView()).insert(pic);
    MoveToContent(*pic, At(fraction));
    return pic;
}

void ChestOpening::ShowClosedChest(const Obj& finisher) {
    s_.MakePhaseView();
    Picture(ClosingPhase::kClosedChest, s_.content().W_, s_.content().H_, {0.5, 0.5});
    s_.ShowToolPage(2);
    if (finisher) finisher->isVisible = false;
    if (const Obj scalpel = Tool("scalpel")) {
        scalpel->fields<ToolFields>().targetArea = s_.Target("incisionSpot");
    }
}

ChestGesture ChestOpening::waiting() const {
    return waiting_;
}

std::vector<Obj> ChestOpening::gestureTools() const {
    // The rub and the cuts use the single slot, which is empty between gestures. For the
    // spreading, an arm with listener 0 has arrived or was never armed, so it is left out.
    if (waiting_ != ChestGesture::Spread) {
        return gestureTool_ ? std::vector<Obj>{gestureTool_} : std::vector<Obj>{};
    }
    std::vector<Obj> out;
    for (const Arm& arm : arms_) {
        if (arm.listener != 0) out.push_back(arm.tool);
    }
    return out;
}

// The id comes by reference so that the caller's own field becomes 0; the touch handlers test that
// field and ignore an event that still reaches them. A null tool leaves the id as it was.
void ChestOpening::StopListening(const Obj& tool, engine::ListenerId& id) {
    if (!tool) return;
    s_.LetGo(tool);
    if (id != 0) tool->removeListener(id);
    id = 0;
}

void ChestOpening::EndGesture() {
    // The slot's tool is needed to remove the listener, so it is reset last.
    StopListening(gestureTool_, listener_);
    waiting_ = ChestGesture::None;
    gestureTool_.reset();
}

// --- The antiseptic ---

void ChestOpening::Betadine(const Obj& bottle) {
    bottle->xScale = bottle->yScale = 2.5;
    MoveToContent(*bottle, At({0.55, 0.5}));
    coat_ = Picture(kCoat, kCoatSize.x, kCoatSize.y, {0.5, 0.5});
    // The coat starts unseen and RubTest raises its alpha with the rubbed share: 750 of 3000
    // pixels gives 0.25.
    coat_->alpha = 0;
    const double arrowW = PointingArrow::kWidth, arrowH = PointingArrow::kHeight;
    rubArrows_ = {Picture(PointingArrow::kPicture, arrowW, arrowH, {0.5, 0.045}, kArrowScale, 180),
                  Picture(PointingArrow::kPicture, arrowW, arrowH, {0.5, 0.85}, kArrowScale, 0)};
    waiting_ = ChestGesture::Rub;
    gestureTool_ = bottle;
    // Drag is told not to move the bottle itself; the callbacks place it at the y the measure
    // returns and keep its x, so sideways movement has no effect. The touch-down goes through
    // RubTest as well, so its jump alone can finish the rub.
    listener_ = bottle->addTouchListener([this](engine::TouchEvent& e) {
        // A reference of its own, as EndGesture empties gestureTool_ while this handler is still
        // using the bottle.
        const Obj bottle = e.target;
        if (listener_ == 0 || !bottle) return false;
        auto follow = [&](double y) {
            MoveToContent(*bottle, {ContentPosition(*bottle).x, y});
            RubTest(bottle);
        };
        return engine::ui::Drag(
            s_.engine(), bottle, bottle->fields<ToolFields>(), e,
            {.follow = engine::ui::Follow::None,
             .began = [&] { follow(rub_.Began(ContentPosition(*bottle).y, e.y)); },
             .moved = [&] { follow(rub_.Moved(ContentPosition(*bottle).y, e.y)); },
             .endOnlyWhenHeld = true});
    });
}

void ChestOpening::RubTest(const Obj& bottle) {
    if (coat_) coat_->alpha = rub_.ratio();
    // The listener test lets the ending run only once: EndGesture sets the id to 0, and a later
    // call stops here instead of fading the bottle again.
    if (!rub_.done() || listener_ == 0) return;
    EndGesture();
    for (Obj& arrow : rubArrows_) {
        if (arrow) arrow->removeSelf();
        arrow.reset();
    }
    // The step completes when the fade ends, not when the goal is reached.
    FadeToTray(bottle, true, false);
}

// --- The cuts ---

void ChestOpening::ListenForCut(const Obj& tool, void (ChestOpening::*done)(const Obj&)) {
    s_.ShowPointingArrow(At({0.65, 0.35}));
    tool->toFront();
    waiting_ = ChestGesture::Cut;
    gestureTool_ = tool;
    listener_ = tool->addTouchListener([this, done](engine::TouchEvent& e) {
        const Obj tool = e.target;
        if (listener_ == 0 || !tool) return false;
        return engine::ui::Drag(s_.engine(), tool, tool->fields<ToolFields>(), e,
                                {.follow = engine::ui::Follow::None,
                                 .began = [&] { cut_.Began(e.y); },
                                 .moved =
                                     [&] {
                                         const Vec2 at = ContentPosition(*tool);
                                         // With the tool at 900 and the finger going from 500 to
                                         // 570, y becomes 970, past the line at 960, and the cut
                                         // is done. Lifting the finger midway loses nothing: the
                                         // tool stays where it is and the next touch goes on from
                                         // there.
                                         const double y = cut_.Moved(at.y, e.y);
                                         MoveToContent(*tool, {at.x, y});
                                         if (!DownwardCut::Done(y)) return;
                                         // The listener goes before `done` runs, since `done`
                                         // starts fading the tool and no further move may drag it
                                         // or finish the cut again.
                                         EndGesture();
                                         s_.RemovePointingArrow();
                                         (this->*done)(tool);
                                     },
                                 .endOnlyWhenHeld = true});
    });
}

void ChestOpening::CutIncision(const Obj& scalpel) {
    // The line goes into the scalpel's own parent, not the phase view, so that toFront in
    // ListenForCut can lift the scalpel above it. Without a parent there is no line, but the cut
    // still works.
    if (engine::Group* page = scalpel->parent()) {
        cutLine_ = s_.engine().newImage(kCutLine, 40, 616);
        cutLine_->name = "cutLine";
        page->insert(cutLine_);
        MoveToContent(*cutLine_, At({0.5, 0.5}));
    }
    ListenForCut(scalpel, &ChestOpening::IncisionDone);
}

void ChestOpening::FadeToTray(const Obj& tool, bool complete, bool hide) {
    s_.tween(tool, {.alpha = 0,
                    .timeMs = kFadeMs,
                    .onComplete =
                        [this, tool, complete, hide] {
                            // Scale and tray place are restored after the fade, so the jump back
                            // isn't seen. Hiding comes after ReleaseTool and CompleteStep, so it
                            // has the last word on visibility.
                            tool->xScale = tool->yScale = 1;
                            s_.ReleaseTool(tool);
                            if (complete) s_.CompleteStep(tool);
                            if (hide) tool->isVisible = false;
                        },
                    .tag = "animations"});
}

// Two animations run side by side: the scalpel fades out without completing its step, and the
// first slice fades in over the same 300 ms and completes it. The deep slice then stays for
// another 300 ms, so the chest opens about 600 ms after the cut unless the saw is quicker.
void ChestOpening::IncisionDone(const Obj& scalpel) {
    FadeToTray(scalpel, false, true);
    if (cutLine_) s_.tween(cutLine_, {.alpha = 0, .timeMs = kFadeMs, .tag = "animations"});
    // Where the cut line lies.
    slice_ = Picture(kSlice1, kSliceSize.x, kSliceSize.y, {0.5, 0.5}, 0.5);
    slice_->alpha = 0;
    s_.tween(slice_,
             {.alpha = 1,
              .timeMs = kFadeMs,
              .onComplete =
                  [this, scalpel] {
                      s_.CompleteStep(scalpel);
                      if (slice_) slice_->removeSelf();
                      slice_ = Picture(kSlice2, kSliceSize.x, kSliceSize.y, {0.5, 0.5}, 0.5);
                      // A tween with no target values serves as a timer.
                      s_.tween(slice_, {.timeMs = kSliceHoldMs,
                                        .onComplete =
                                            [this] {
                                                if (slice_) slice_->removeSelf();
                                                slice_.reset();
                                                ShowOpenChest();
                                            },
                                        .tag = "animations"});
                  },
              .tag = "animations"});
}

void ChestOpening::ShowOpenChest() {
    // Both the slice's hold and RibsCut come here, and the first one builds the view. Building it
    // again after the ribs are cut would bring back the uncut cage and lose the two halves.
    if (opened_) return;
    opened_ = true;
    coat_.reset();
    ribCage_ = ShowOpenChestView(s_);
}

void ChestOpening::Bonecutter(const Obj& cutter) {
    s_.shell().PlayGameSound(SAW, true);
    cutter->xScale = cutter->yScale = 2;
    MoveToContent(*cutter, At({0.4, 0.35}));
    ListenForCut(cutter, &ChestOpening::RibsCut);
}

void ChestOpening::RibsCut(const Obj& cutter) {
    // This fade also completes the cutter's step, so nothing below may complete it again.
    FadeToTray(cutter, true, true);
    // A quick saw may beat the slice's hold: the chest opens now, and the hold finds it open.
    ShowOpenChest();
    s_.shell().StopSoundEffect();
    // This has to follow ShowOpenChest, which sets ribCage_; the whole cage then makes way for the
    // two halves.
    if (ribCage_) ribCage_->removeSelf();
    ribCage_.reset();
    s_.PlaySound(RIBS);
    ribs_ = {Picture(kRibHalves[0], kRibHalfSize.x, kRibHalfSize.y, {0.19, 0.58}),
             Picture(kRibHalves[1], kRibHalfSize.x, kRibHalfSize.y, {0.795, 0.58})};
    // The halves were inserted last and so lie over the body picture. Bringing the body forward
    // puts them behind it again, as the whole cage was. toFront changes the order of the children,
    // so the loop ends right after it.
    if (const engine::GroupRef& view = s_.phaseView()) {
        for (const Obj& o : view->children()) {
            if (o->name == "body") {
                o->toFront();
                break;
            }
        }
    }
    const char* spots[] = {"leftProngSpot", "rightProngSpot"};
    const char* names[] = {"prong1", "prong2"};
    // Until now the prongs were given no target by this phase; the breastbone has to be cut before
    // they can be placed.
    for (std::size_t i = 0; i < 2; ++i) {
        if (const Obj arm = Tool(names[i])) {
            arm->fields<ToolFields>().targetArea = s_.Target(spots[i]);
        }
    }
}

// --- The spreader ---

void ChestOpening::SpreadRibs() {
    // The order must match arms_ and ribs_: index 0 is the left side, pulled toward smaller x, and
    // index 1 the right.
    const char* names[] = {"prong1", "prong2"};
    for (std::size_t i = 0; i < 2; ++i) {
        Arm& arm = arms_[i];
        arm.tool = Tool(names[i]);
        if (!arm.tool) continue;
        s_.LetGo(arm.tool);
        // The handler keeps a reference to the arm, which stays valid because arms_ is a fixed
        // array in an object that cannot be copied.
        arm.listener = arm.tool->addTouchListener([this, &arm](engine::TouchEvent& e) {
            const Obj tool = e.target;
            if (arm.listener == 0 || !tool) return false;
            return engine::ui::Drag(s_.engine(), tool, tool->fields<ToolFields>(), e,
                                    {.follow = engine::ui::Follow::None,
                                     .began = [&] { arm.lastX = e.x; },
                                     .moved = [&] { Spread(arm, e.x); },
                                     .endOnlyWhenHeld = true});
        });
    }
    const double arrowW = PointingArrow::kWidth, arrowH = PointingArrow::kHeight;
    Picture(PointingArrow::kPicture, arrowW, arrowH, {0.15, 0.25}, kArrowScale, 90)->name =
        "spreadArrow";
    Picture(PointingArrow::kPicture, arrowW, arrowH, {0.85, 0.25}, kArrowScale, 270)->name =
        "spreadArrow";
    waiting_ = ChestGesture::Spread;
}

void ChestOpening::Spread(Arm& arm, double fingerX) {
    // The side is told by address, so `arm` must be an element of arms_ and not a copy.
    const std::size_t side = &arm == &arms_[0] ? 0 : 1;
    const Obj& rib = ribs_[side];
    auto shift = [&](double dx) {
        // The rib half gets the same shift as its arm, so the two keep their distance throughout
        // the pull.
        for (const Obj& o : {arm.tool, rib}) {
            if (o) MoveToContent(*o, {ContentPosition(*o).x + dx, ContentPosition(*o).y});
        }
    };
    // For a left arm at 210 with its end at 200, a finger move from 500 to 485 shifts it by -15 to
    // 195. That counts as arrived, and Snap gives +5, which brings it back to 200 together with
    // its rib.
    shift(arm.measure.Step(arm.lastX, fingerX));
    arm.lastX = fingerX;
    const double x = ContentPosition(*arm.tool).x;
    if (!arm.measure.Arrived(x)) return;
    ++spreadCount_;
    s_.PlaySound(CHIME_SOUND);
    const Obj tool = arm.tool;
    // Without its listener the arm can't arrive and be counted a second time.
    StopListening(tool, arm.listener);
    shift(arm.measure.Snap(x));
    // After the first arrival the gesture stays on for the other arm; whichever arm comes last
    // completes the step.
    if (spreadCount_ < 2) return;
    waiting_ = ChestGesture::None;
    s_.CompleteStep(tool);
}

// The first slice and the closed and open chest pictures are not listed here, because
// ClosingPhase::AddAssets adds them.
void ChestOpening::AddAssets(std::vector<AssetEntry>& out) {
    AddPicture(out, kCoat, kCoatSize.x, kCoatSize.y);
    AddPicture(out, kCutLine, 40, 616);
    AddPicture(out, kSlice2, kSliceSize.x, kSliceSize.y);
    for (const char* file : kRibHalves) AddPicture(out, file, kRibHalfSize.x, kRibHalfSize.y);
}

}  // namespace medplay
