// The knee, "knee": swab, shot, cut and X-ray; three pus sacs drained one by one with one
// syringe and the bone crack lasered away on the second picture; the cut sewn and bandaged.
#include <algorithm>
#include <array>

#include "bodypart/bodypart.h"
#include "content/audiodata.h"
#include "content/manifest.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Plays the knee treatment in three phases, of which the second is special to this scene: three
// pus sacs are drained with one syringe, then a bone crack is lasered away. The crack and sacs are
// created hidden and moved into the second view when it opens. Syringe moves are checked against
// the sacs directly, and the step completes only after the last one. The sacs and their drained
// flags are kept in two lists that share the same index.
constexpr const char* kCrackPicture = "Images/problems/Trallis_BoneCrack.png";
constexpr Vec2 kCrackSize{248, 275};
constexpr double kCrackScale = 0.5;
constexpr Vec2 kCrackAt{0.47, 0.5};
constexpr Vec2 kSacSize{285, 381};
// A sac of 285 by 381 is shown at 85.5 by 114.3.
constexpr double kSacScale = 0.3;
struct Sac {
    const char* picture;
    Vec2 at;
};
// The order matters where the syringe touches two sacs at once: the earlier one is drained first.
constexpr std::array<Sac, 3> kSacs{{
    {"Images/problems/Trallis_PussSack1a.png", {0.575, 0.3}},
    {"Images/problems/Trallis_PussSack2a.png", {0.55, 0.53}},
    {"Images/problems/Trallis_PussSack1a.png", {0.45, 0.37}},
}};
constexpr Vec2 kLaserFromCrack{100, 280};
// Added to the laser's own offset, this puts the beam 43 right of and 100 below the crack's
// position: 100 - 57 and 280 - 180.
constexpr Vec2 kBeamFromLaser{-57, -180};
constexpr double kCrackFadeMs = 3000;

class Knee : public BodyPartScene {
  public:
    Knee(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, KneeForm(), table) {
        SetDropBranch("laser", [this](const Obj& laser) { LaserBoneCrack(laser); });
        SetBodyPartPhase(2, [this](const Obj& device) {
            engine::Group& view = ShowSecondView();
            if (device) device->isVisible = false;
            if (cutPicture()) cutPicture()->isVisible = false;
            MoveInto(view, crack_);
            // A sac drained while the fade ran stays gone.
            for (std::size_t i = 0; i < sacs_.size(); ++i) {
                if (!drained_[i]) MoveInto(view, sacs_[i]);
            }
            // The laser's target is the crack itself, so it is set once the crack is in the view.
            if (crack_) toolTray().SetTarget("laser", crack_);
        });
        SetBodyPartPhase(3, [this](const Obj&) {
            MakePhaseView();
            if (cutPicture()) cutPicture()->isVisible = true;
            stitching().Start();
        });
    }

    const std::vector<Obj>& pusSacs() const { return sacs_; }
    // An index past the end gives false instead of reading outside the list.
    bool isDestroyed(std::size_t sac) const { return sac < drained_.size() && drained_[sac]; }
    const Obj& boneCrack() const { return crack_; }

  protected:
    void MakeProblemPictures() override {
        crack_ = Picture(*baseGroup(), kCrackPicture, kCrackSize, P(kCrackAt), kCrackScale);
        crack_->name = "boneCrack";
        crack_->isVisible = false;
        // The list is emptied and the flags below are reset, so a repeated call starts again with
        // three undrained sacs.
        sacs_.clear();
        for (const Sac& sac : kSacs) {
            const Obj pic = Picture(*baseGroup(), sac.picture, kSacSize, P(sac.at), kSacScale);
            pic->name = "pusSac";
            pic->isVisible = false;
            sacs_.push_back(pic);
        }
        drained_.assign(sacs_.size(), false);
    }

    // The syringe has no target: every move while its step is current looks for a sac.
    void OnToolMoved(const Obj& tool, engine::TouchEvent& e) override {
        // Other tools keep the base scene's handling; only the syringe is searched for sacs.
        if (tool->name != "puss") {
            BodyPartScene::OnToolMoved(tool, e);
            return;
        }
        if (IsCurrentStep("puss")) DrainPusSacs(tool);
    }

  private:
    void DrainPusSacs(const Obj& syringe) {
        // Skips sacs already drained and stops at the first one touched, so one call drains at
        // most one. With sac 0 drained and the syringe over sacs 0 and 1, i ends at 1; with no
        // match it reaches the list's size and nothing happens.
        std::size_t i = 0;
        while (i < sacs_.size() && (drained_[i] || !IsOverlapping(syringe, sacs_[i]))) ++i;
        if (i == sacs_.size()) return;
        // Marked before the draining starts, not when it ends, so another move in the meantime
        // cannot choose the same sac.
        drained_[i] = true;
        const Obj sac = sacs_[i];
        // The drag is ended first, so the syringe is no longer held while it drains; Drained makes
        // it listen again if sacs remain.
        EndDrag(syringe);
        Drain(syringe, sac, [this, syringe, sac] { Drained(syringe, sac); });
    }

    void Drained(const Obj& syringe, const Obj& sac) {
        PlayCompletionSparkle(sac);
        // No false flag left means this was the last sac. With three sacs, the first two go on to
        // the chime and the tray below, and the third completes the step.
        if (std::find(drained_.begin(), drained_.end(), false) == drained_.end()) {
            // The syringe has had no target so far, so the last sac becomes one before the step
            // completes.
            syringe->fields<ToolFields>().targetArea = sac;
            CompleteStep(syringe);
            return;
        }
        PlaySound(CHIME_SOUND);
        // The same syringe is needed for the next sac, so it is made usable again and sent back.
        ListenToTool(syringe);
        toolTray().ReturnToTray(syringe);
    }

    void LaserBoneCrack(const Obj& laser) {
        const Obj crack = crack_;
        if (!crack) return;
        const Vec2 c = ContentPosition(*crack);
        MoveToContent(*laser, {c.x + kLaserFromCrack.x, c.y + kLaserFromCrack.y});
        const Vec2 l = ContentPosition(*laser);
        engine::Group* page = laser->parent();
        // The beam goes into the laser's own group when there is one, otherwise into the current
        // view.
        const Obj beam =
            Picture(page != nullptr ? *page : view(), kBeamPicture, kBeamSize,
                    {l.x + kBeamFromLaser.x, l.y + kBeamFromLaser.y}, 1, kBeamRotation);
        beam->name = "laserBeam";
        // The crack fades over three seconds with the beam showing. Only then are both removed and
        // the laser hidden, and the step completes last, so the phase cannot move on during the
        // fade.
        tween(crack, {.alpha = 0,
                      .timeMs = kCrackFadeMs,
                      .onComplete =
                          [this, laser, crack, beam] {
                              crack->removeSelf();
                              beam->removeSelf();
                              laser->isVisible = false;
                              CompleteStep(laser);
                          },
                      .tag = "animations"});
    }

    // Filled by MakeProblemPictures and tested for null before the laser uses it.
    Obj crack_;
    std::vector<Obj> sacs_;
    std::vector<bool> drained_;
};

}  // namespace

BodyPartForm KneeForm() {
    // The swab and shot values stay the hand's; the places of the cut, the X-ray and the bandage
    // are the knee's own.
    TreatmentValues v = bodypart::HandValues();
    v.scalpelStart = {0.52, 0.5};
    v.cutAt = {0.55, 0.5};
    v.slideDx = -20;
    v.xraySpot = {0.45, 0.5};
    v.xrayEnd = {0.7, 0.5};
    v.bandageSpot = {0.485, 0.5};
    v.bandageAt = {0.55, 0.5};
    // The form names no spot for "puss", in keeping with the overlap search in OnToolMoved. Phases
    // 1 and 2 share tray page 1.
    return {
        .scene = "knee",
        .steps = {{"betadine", "shot", "scalpel", "xray"}, {"puss", "laser"}, {"sew", "bandage"}},
        .tools = &ContentTable::KNEE_TOOLS,
        .decorations = &ContentTable::KNEE_OBJ,
        .phasePages = {1, 1, 2},
        .closeUp = "Images/background/Trallis_Knee_BG1.png",
        .closeUpName = "knee",
        .secondView = "Images/background/Trallis_Knee_BG2.png",
        .values = v};
}

engine::SceneFactory KneeFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Knee>(shell, table);
}

void AddKneeAssets(std::vector<AssetEntry>& out) {
    AddPicture(out, kCrackPicture, kCrackSize.x, kCrackSize.y);
    // The manifest gets the full picture size; kSacScale applies only when the sac is drawn.
    for (const Sac& sac : kSacs) AddPicture(out, sac.picture, kSacSize.x, kSacSize.y);
}

}  // namespace medplay
