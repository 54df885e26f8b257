// The transplant scene's heart view: the bands, the cuts, the hearts, the stitches and the
// snips, on the shared artery steps.
#include "surgery/transplant.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"
#include "line/HeartEffects.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// Runs the transplant's heart view: bands on, cuts, old heart out, new heart in, stitches, bands
// off. The shared artery scene does the cuts and stitches and returns control through afterCuts
// and afterStitches. Two counters starting from 1 lead through the bands: bandSpotIndex_ while
// they are placed and bandIndex_ while they are snipped, both reading bandPictures_ or kBands at
// index minus one. The scalpel's step stays open until the old heart has been tapped and has
// faded.
SurgeryForm TransplantForm() {
    return {.heartViewSteps = {"rubberband", "scalpel2", "heart", "sew2", "scissors"},
            .background = &ContentTable::TRANSPLANT_BG,
            .decorations = &ContentTable::TRANSPLANT_OBJ,
            .tools = &ContentTable::TRANSPLANT_TOOLS,
            .heartHitTestable = true};
}

}  // namespace

Transplant::Transplant(const engine::SceneContext& ctx, Shell& shell)
    : ArterySurgeryScene(ctx, shell, "transplant", TransplantForm(), TransplantArteries(),
                         {.afterCuts = [this](const Obj& scalpel) { ScalpelDone(scalpel); },
                          .afterStitches =
                              [this](const Obj& needle) {
                                  // The scissors can get a target only now, since it is one of the
                                  // band pictures made during play.
                                  if (const Obj scissors = tray().Find("scissors");
                                      scissors && !bandPictures_.empty()) {
                                      scissors->fields<ToolFields>().targetArea =
                                          bandPictures_.front();
                                  }
                                  // Opens the snipping: while the index is 0, CutArteryBands
                                  // returns at once.
                                  bandIndex_ = 1;
                                  CompleteStep(needle);
                                  needle->isVisible = false;
                              }}) {
    // The band tool keeps its listener: it is dragged out once per band.
    SetBranch("rubberband",
              [this](const Obj& tool, engine::TouchEvent&) { PlaceArteryBands(tool); });
    SetDropBranch("heart", [this](const Obj& heart) { PlaceNewHeart(heart); });
    // The scissors stay in the finger from band to band.
    SetBranch("scissors", [this](const Obj& tool, engine::TouchEvent&) { CutArteryBands(tool); });
}

void Transplant::AimHeartView() {
    // Moves bandSpotIndex_ from 0 to 1 and so sets up the first band's target.
    if (const Obj band = tray().Find("rubberband")) AdvanceBandSpot(band);
    arteries_.Aim();
    const Vec2 spot = arteries_.At({0.45, 0.5});
    MakeTarget("heart", spot.x, spot.y);
}

// Moves on to the next band's target or ends the step. With three bands it is called four times: n
// = 1 when the view opens, 2 and 3 after the first two bands, and 4 after the last, which
// completes the step.
void Transplant::AdvanceBandSpot(const Obj& rubberband) {
    const int n = ++bandSpotIndex_;
    if (n > static_cast<int>(kBands.size())) {
        CompleteStep(rubberband);
        rubberband->isVisible = false;
        return;
    }
    // The first call follows no placed band and so stays silent.
    if (n > 1) PlaySound(CHIME_SOUND);
    if (const Obj old = rubberband->fields<ToolFields>().targetArea) old->removeSelf();
    const Vec2 at = arteries_.At(kBands[static_cast<std::size_t>(n - 1)].spot);
    MakeTarget("rubberband", at.x, at.y);
}

// Puts down the picture for the current spot, then advances. The tool is let go and released first
// so that it can be dragged out again for the next band.
void Transplant::PlaceArteryBands(const Obj& rubberband) {
    LetGo(rubberband);
    ShowHintArrow(nullptr);
    ReleaseTool(rubberband);
    // bandSpotIndex_ still names the spot just hit, because AdvanceBandSpot runs last.
    const Band& b = kBands[static_cast<std::size_t>(bandSpotIndex_ - 1)];
    const Obj band = arteries_.Picture(b.file, b.size, 1, 0, b.at);
    band->name = "arteryBand";
    // The second band uses the first one's picture, flipped left to right.
    if (b.mirrored) band->xScale = -1;
    bandPictures_.push_back(band);
    AdvanceBandSpot(rubberband);
}

void Transplant::ScalpelDone(const Obj& scalpel) {
    // The old heart can be taken only once the scalpel has faded out.
    tween(scalpel, {.alpha = 0,
                    .timeMs = ArteryWork::kCutMs,
                    .onComplete =
                        [this, scalpel] {
                            // Read after the fade, so the new target sits where the scalpel ended
                            // up.
                            const Vec2 at = ContentPosition(*scalpel);
                            MakeTarget("scalpel2", at.x, at.y, 30, 30, scalpel->parent());
                            PlaySound(CHIME_SOUND);
                            RemoveOldHeart(scalpel);
                        },
                    .tag = "animations"});
}

// Waits for a tap on the old heart and completes the scalpel's step once it has dropped away.
void Transplant::RemoveOldHeart(const Obj& scalpel) {
    const Vec2 at = arteries_.At({0.45, 0.5});
    // An invisible rectangle, there only to give the hint arrow something to point at.
    auto hint = engine().newRect(30, 30);
    hint->name = "oldHeartSpot";
    hint->isVisible = false;
    if (engine::Group* page = scalpel->parent()) page->insert(hint);
    MoveToContent(*hint, at);
    ShowHintArrowAt(hint);
    const Obj old = heart1();
    if (!old) return;
    heartTap_ = old->addTapListener([this, scalpel, old](engine::TapEvent&) {
        // The id is cleared by the first tap, so a further tap is swallowed and cannot start a
        // second fade.
        if (heartTap_ == 0) return true;
        shell().StopSoundEffect();
        CancelTag("heart_pulse");
        // The pulse works with two pictures and may stop while either one shows; this leaves just
        // the one that is about to fall.
        old->isVisible = true;
        if (heart2()) heart2()->isVisible = false;
        old->removeListener(heartTap_);
        // Also makes OldHeartWaiting return null, so PendingTap goes back to the base scene's
        // answer.
        heartTap_ = 0;
        tween(old, {.y = old->y + kHeartDrop,
                    .alpha = 0,
                    .timeMs = kHeartOutMs,
                    .onComplete =
                        [this, scalpel, old] {
                            ShowHintArrow(nullptr);
                            CompleteStep(scalpel);
                            old->removeSelf();
                        },
                    .tag = "animations"});
        return true;
    });
}

void Transplant::PlaceNewHeart(const Obj& tool) {
    tool->isVisible = false;
    const engine::GroupRef& view = phaseView();
    if (!view) return;
    auto heart = engine().newImage(kHeart1, kHeartWidth, kHeartHeight);
    heart->name = "heart";
    view->insert(heart);
    MoveToContent(*heart, arteries_.At({0.505, 0.5365}));
    // Registers the new picture in place of the removed one, so heart1() returns the heart that
    // now beats.
    SetHeart1(heart);
    shell().PlayGameSound(HEART_LOOP_SOUND, true);
    HeartPulse(*this, heart, heart2(), true);
    ShowHintArrow(nullptr);
    CompleteStep(tool);
}

// Snips one band per call. The band index moves on only when the band has finished falling.
void Transplant::CutArteryBands(const Obj& scissors) {
    if (bandIndex_ < 1 || bandIndex_ > static_cast<int>(bandPictures_.size())) return;
    ShowHintArrow(nullptr);
    // With no target the scissors cannot hit the same band again while it falls, when bandIndex_
    // still points to it.
    scissors->fields<ToolFields>().targetArea.reset();
    PlaySound(SNIP);
    const Obj band = bandPictures_[static_cast<std::size_t>(bandIndex_ - 1)];
    tween(band, {.y = band->y + kBandDrop,
                 .alpha = 0,
                 .timeMs = kBandFallMs,
                 .onComplete =
                     [this, scissors] {
                         ++bandIndex_;
                         ToolFields& f = scissors->fields<ToolFields>();
                         // With three bands the index reaches 4 after the last fall, and the drag,
                         // still going on until now, is ended here.
                         if (bandIndex_ > static_cast<int>(bandPictures_.size())) {
                             EndDrag(scissors);
                             ReleaseTool(scissors);
                             scissors->isVisible = false;
                             const Vec2 c = arteries_.At({0.5, 0.5});
                             MakeTarget("scissors", c.x, c.y, 30, 30, scissors->parent());
                             CompleteStep(scissors);
                             return;
                         }
                         f.targetArea = bandPictures_[static_cast<std::size_t>(bandIndex_ - 1)];
                         ShowHintArrow(scissors);
                     },
                 .tag = "animations"});
}

// The old heart's tap goes first, as the scalpel's step cannot finish without it.
Obj Transplant::PendingTap() const {
    if (const Obj heart = OldHeartWaiting()) return heart;
    return ArterySurgeryScene::PendingTap();
}

// Both counters only grow, so each band placed or snipped raises the sum even though the step
// itself has not changed.
int Transplant::SubSteps() const {
    return ArterySurgeryScene::SubSteps() + bandSpotIndex_ + bandIndex_;
}

void Transplant::AddAssets(std::vector<AssetEntry>& out) {
    // Bands 0 and 1 share a file, so only 0 and 2 are listed. A band with a new picture has to be
    // added here too.
    for (const Band& b : {kBands[0], kBands[2]}) AddPicture(out, b.file, b.size.x, b.size.y);
}

}  // namespace medplay
