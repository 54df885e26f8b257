// The closing steps, each from its drop to its CompleteStep.
#include "surgery/Closing.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// Builds the open-chest view that the opening and the closing share, and plays the closing from
// gel to stitches to taped dressing. Gel runs a chain of tweens that ends in SewIncision, which
// shows the closed chest and calls AdvanceStitch for the first spot. Each needle drop then plays
// NeedleStroke, whose end calls AdvanceStitch again until the stitches are used up. The bandage
// needs one drop only: TapeBandage puts up a spot to tap, and each tap calls it again until the
// tapes are on. Both counters name the stitch or tape being waited for, not the number already
// made.
constexpr const char* kHeartFull = "Images/background/Kestrin_HeartFull.png";
constexpr const char* kRibsShade = "Images/background/Kestrin_BehindRibsShade.png";
constexpr const char* kRibsFull = "Images/background/Kestrin_RibsFull.png";
constexpr const char* kOpenChest = "Images/background/Kestrin_OpenChest.png";
constexpr const char* kBoneRepair = "Images/problems/Kestrin_BoneRepair.png";
constexpr const char* kDressing = "Images/tools/Kestrin_Bandaid2.png";
constexpr const char* kTape = "Images/tools/Kestrin_BandaidTape.png";
constexpr Vec2 kIncisionSize{243, 984};

}  // namespace

// Pictures are stacked in the order they are inserted: heart, shade, ribs, then the body over them
// all. ChestOpening finds the body by its name to lift it over the cut ribs, so the name must
// stay. The rib cage is returned so that the caller can take it away later.
engine::Obj ShowOpenChestView(PhasedProcedureScene& scene) {
    engine::Group& view = scene.MakePhaseView();
    const double W = scene.content().W_, H = scene.content().H_;
    auto picture = [&](const char* file, double w, double h, double y) {
        auto pic = scene.engine().newImage(file, w, h);
        view.insert(pic);
        MoveToContent(*pic, {0.5 * W, y * H});
        return pic;
    };
    picture(kHeartFull, W, H, 0.5);
    picture(kRibsShade, W, H, 0.5);
    const Obj ribs = picture(kRibsFull, 999, 930, 0.58);
    ribs->name = "ribCage";
    picture(kOpenChest, W, H, 0.5)->name = "body";
    return ribs;
}

ClosingPhase::ClosingPhase(PhasedProcedureScene& scene, int phase) : s_(scene) {
    s_.SetEnterPhase(phase, [this](const Obj&) { ShowClosingView(); });
    s_.SetDropBranch("gel", [this](const Obj& gel) { Gel(gel); });
    s_.SetDropBranch("sew", [this](const Obj& needle) { Stitch(needle); });
    s_.SetDropBranch("bandage", [this](const Obj& bandage) {
        s_.PlaySound(BANDAGE_SOUND);
        // The tool is hidden but still passed on, since TapeBandage needs it to complete the step
        // after the last tape.
        bandage->isVisible = false;
        Picture(kDressing, 500, 1000, 0.5, {0.5, 0.5});
        TapeBandage(bandage);
    });
}

Obj ClosingPhase::Picture(const char* file, double w, double h, double scale, Vec2 fraction) {
    auto pic = s_.engine().newImage(file, w, h);
    pic->xScale = pic->yScale = scale;
    const engine::GroupRef& view = s_.phaseView();
    if (view) {
        view->insert(pic);
    } else {
        s_.MakePhaseView().insert(pic);
    }
    MoveToContent(*pic, {fraction.x * s_.content().W_, fraction.y * s_.content().H_});
    return pic;
}

Obj ClosingPhase::Tool(const char* name) const {
    return s_.tray().Find(name);
}

void ClosingPhase::ShowClosingView() {
    s_.shell().StopSoundEffect();
    ShowOpenChestView(s_);
    // The gel and the bandage share this one target. The needle is not among them, because
    // AdvanceStitch gives it a new spot for every stitch.
    const Obj spot = s_.Target("closeSpot");
    for (const char* name : {"gel", "bandage"}) {
        if (const Obj tool = Tool(name)) tool->fields<ToolFields>().targetArea = spot;
    }
}

// The gel slides from 0.3 to 0.9 of the height, then fades out while the repaired bone fades in,
// and after a short wait the step completes and the sewing view replaces this one.
void ClosingPhase::Gel(const Obj& gel) {
    s_.PlaySound(GEL_SOUND);
    const double W = s_.content().W_, H = s_.content().H_;
    gel->xScale = gel->yScale = 2;
    MoveToContent(*gel, {0.5 * W, 0.3 * H});
    const Obj bone = Picture(kBoneRepair, kIncisionSize.x, kIncisionSize.y, 1, {0.5, 0.53});
    bone->alpha = 0;
    // The tween sets y in the parent's coordinates, but 0.9 * H is a content position. If the gel
    // is at content y 300 with its own y at 250, dy is -50, and a goal of 900 becomes 850. This
    // holds for a parent that is shifted but not scaled.
    const double dy = gel->y - ContentPosition(*gel).y;  // content to the tool's parent
    s_.tween(gel, {.y = 0.9 * H + dy,
                   .timeMs = kGelMs,
                   .onComplete =
                       [this, gel, bone] {
                           s_.tween(bone, {.alpha = 1, .timeMs = kGelFadeMs, .tag = "animations"});
                           s_.tween(gel, {.alpha = 0,
                                          .timeMs = kGelFadeMs,
                                          .onComplete =
                                              [this, gel] {
                                                  // No target values: this tween only measures the
                                                  // wait.
                                                  s_.tween(gel, {.timeMs = kGelWaitMs,
                                                                 .onComplete =
                                                                     [this, gel] {
                                                                         s_.CompleteStep(gel);
                                                                         SewIncision();
                                                                     },
                                                                 .tag = "animations"});
                                              },
                                          .tag = "animations"});
                       },
                   .tag = "animations"});
}

// The new view leaves the open chest and the bone behind. Nothing is sewn yet, so the first
// AdvanceStitch shows the open incision and sets the first spot.
void ClosingPhase::SewIncision() {
    s_.MakePhaseView();
    Picture(kClosedChest, s_.content().W_, s_.content().H_, 1, {0.5, 0.5});
    AdvanceStitch();
}

// Runs once before the first stitch and again after each one. At count 1 it shows picture 0 and
// spot 0; at kStitches + 1 it shows the last picture, sets no spot and completes the step.
void ClosingPhase::AdvanceStitch() {
    if (incision_) incision_->removeSelf();
    ++stitchCount_;
    // kIncisions needs kStitches + 1 pictures, one for each state from unsewn to fully sewn; the
    // cap keeps the index inside it.
    incision_ =
        Picture(kIncisions[static_cast<std::size_t>(std::min(stitchCount_, kStitches + 1) - 1)],
                kIncisionSize.x, kIncisionSize.y, 0.5, {0.5, 0.5});
    const Obj needle = Tool("sew");
    if (stitchCount_ > kStitches) {
        s_.CompleteStep(needle);
        if (needle) needle->isVisible = false;
        return;
    }
    const Vec2 f = kStitchSpots[static_cast<std::size_t>(stitchCount_ - 1)];
    // The spot is practically invisible; it serves as the needle's drop target and as the centre
    // NeedleStroke reads.
    auto spot = s_.engine().newRect(30, 30);
    spot->name = "stitchSpot";
    spot->alpha = 0.01;
    s_.phaseView()->insert(spot);
    MoveToContent(*spot, {f.x * s_.content().W_, f.y * s_.content().H_});
    if (needle) needle->fields<ToolFields>().targetArea = spot;
}

// The needle starts 100 pixels right of the spot and turns from -45 to 45 degrees while moving
// left. A travel of 200 thus ends 100 pixels left of the spot, with the stroke centred on it. If
// the target is gone, the needle's own position is the centre.
void NeedleStroke(PhasedProcedureScene& s, const Obj& needle, double travel,
                  std::function<void()> then) {
    const Obj spot = needle->fields<ToolFields>().targetArea;
    const Vec2 c = spot && spot->exists() ? ContentPosition(*spot) : ContentPosition(*needle);
    MoveToContent(*needle, {c.x + 100, c.y});
    needle->rotation = -45;
    // needle->x is read after the move above, so the stroke starts from the new place.
    s.tween(needle, {.x = needle->x - travel,
                     .rotation = 45,
                     .timeMs = ClosingPhase::kStrokeMs,
                     .onComplete =
                         [&s, needle, then = std::move(then)] {
                             // The scene is held by reference and must outlive the tween. `then`
                             // comes last because AdvanceStitch may hide the needle, which has to
                             // happen after its release to the tray.
                             s.ListenToTool(needle);
                             needle->rotation = 0;
                             s.ReleaseTool(needle);
                             then();
                         },
                     .tag = "animations"});
}

void ClosingPhase::Stitch(const Obj& needle) {
    NeedleStroke(s_, needle, 200, [this] { AdvanceStitch(); });
}

// Called by the drop and again by each tap. The old spot goes first, so no more than one waits at
// a time; once the count passes kTapes, the step completes and no new spot appears.
void ClosingPhase::TapeBandage(const Obj& bandage) {
    if (tapeGroup_) tapeGroup_->removeSelf();
    tapeGroup_.reset();
    tapeRect_.reset();
    ++tapeCount_;
    if (tapeCount_ > kTapes) {
        s_.CompleteStep(bandage);
        return;
    }
    const Vec2 f = kTapeSpots[static_cast<std::size_t>(tapeCount_ - 1)];
    const Vec2 at{f.x * s_.content().W_, f.y * s_.content().H_};
    // On top of everything, and still the scene's: it goes with the scene.
    tapeGroup_ = s_.engine().newGroup();
    tapeGroup_->name = "tapeSpot";
    s_.topLayer().insert(tapeGroup_);
    auto rect = s_.engine().newRect(100, 100);
    rect->name = "tapeRect";
    rect->alpha = 0.01;
    tapeGroup_->insert(rect);
    MoveToContent(*rect, at);
    tapeRect_ = rect;
    s_.ShowHintArrowAt(rect);
    // The rectangle owns this listener, so a shared pointer to itself in the capture would keep it
    // alive; hence the weak one.
    const std::weak_ptr<engine::DisplayObject> weak = rect;
    rect->addTapListener([this, weak, bandage, at](engine::TapEvent&) {
        // Only the spot that waits answers, once.
        if (weak.lock() != tapeRect_ || !tapeRect_) return true;
        // Cleared before anything else, so a second tap on the same spot finds nothing waiting.
        tapeRect_.reset();
        s_.PlaySound(BANDAGE_SOUND);
        const double W = s_.content().W_, H = s_.content().H_;
        // Picture takes fractions, so the pixel position is divided back: with a width of 1000 and
        // at.x = 400, the tape's centre lies at 0.45.
        Picture(kTape, 500, 158, 0.7, {(at.x + 50) / W, at.y / H});
        s_.ShowHintArrow(nullptr);
        TapeBandage(bandage);
        return true;
    });
}

void ClosingPhase::AddAssets(std::vector<AssetEntry>& out) {
    // This is a static method without a scene, so the full-screen size comes from data() instead
    // of content().
    for (const char* file : {kHeartFull, kRibsShade, kOpenChest, kClosedChest}) {
        AddPicture(out, file, data().W_, data().H_);
    }
    // The sizes written as plain numbers here repeat those given when the pictures are made, so
    // both places have to change together.
    AddPicture(out, kRibsFull, 999, 930);
    AddPicture(out, kBoneRepair, kIncisionSize.x, kIncisionSize.y);
    for (const char* file : kIncisions) AddPicture(out, file, kIncisionSize.x, kIncisionSize.y);
    AddPicture(out, kDressing, 500, 1000);
    AddPicture(out, kTape, 500, 158);
}

}  // namespace medplay
