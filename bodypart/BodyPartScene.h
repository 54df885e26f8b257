// The body-part treatment frame: the multi-phase frame in the form the hand, foot, knee and
// heart scenes share, with its per-scene table, the limb close-up patient, the shared treatment
// branches and the sewing along stitch points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bodypart/Stitching.h"
#include "content/StitchOffsets.h"
#include "line/PhasedProcedureScene.h"
#include "line/Premedication.h"

namespace medplay {

// A leg of the swab's path; an unset coordinate keeps the one before (fractions of W, H).
struct SwabLeg {
    std::optional<double> x, y;
};

// The values of the shared treatment branches that differ by scene. Places are fractions of
// the content width and height; offsets are content units.
struct TreatmentValues {
    engine::Vec2 siteSpot, shotSpot, xraySpot, bandageSpot;
    engine::Vec2 swabStart;
    std::vector<SwabLeg> swabLegs;
    // The two syringe pictures of the pain-free shot, placed from shotSpot.
    PainFreeShotForm shot{
        .scale = 0.75, .rotation = 180, .firstOffset = {0, -100}, .secondOffset = {0, -80}};
    engine::Vec2 scalpelStart, cutAt;
    double slideDx = 0;  // from the scalpel's start
    double slideEndY = 0.8;
    // The cut lies directly on the stage above the view instead of in overlayGroup.
    bool cutOnStage = false;
    // The cut lies in the current phaseView instead of in overlayGroup.
    bool cutInView = false;
    // The cut lies in the scalpel's tray page.
    bool cutOnToolPage = false;
    engine::Vec2 xrayEnd;
    // The problem pictures made just before the "xray" record.
    engine::Vec2 nailAt, pusSacAt;
    engine::Vec2 bandageAt;
    double bandageScale = 1.6;
    // The EKG monitor's scale from its drop until it is done (0: its own), and whether it
    // is laid on the patient (overlayGroup) and hidden when done instead of going home.
    double ekgScale = 0;
    bool ekgOnPatient = false;
};

// One scene of the frame, as data.
struct BodyPartForm {
    std::string scene;
    Steps steps;
    const RecordList ContentTable::*tools = nullptr;
    const RecordList ContentTable::*decorations = nullptr;
    // The backdrop record beneath the patient.
    std::optional<LayoutRecord> ContentTable::*backdrop = &ContentTable::STOMACH_BG;
    // The tray page each phase shows, phase n at n - 1.
    std::vector<int> phasePages;
    // At every full black (each phase entry and the finish) "ekg" is cancelled and
    // overlayGroup goes for the rest of the visit.
    bool fadeClearsOverlay = false;
    // The blinking three-face patient instead of the limb close-up; its background is the
    // backdrop record.
    bool blinkingPatient = false;
    // The target spots; empty: siteSpot, shotSpot, xraySpot and bandageSpot of the values.
    std::vector<ToolTarget> spots;
    // The places of the spots that follow the patient number, entry n - 1 for patient n.
    std::vector<PatientArt> patientPlaces;
    // The limb close-up over the hidden full-body picture, and its field name.
    std::string closeUp;
    std::string closeUpName;
    // The second picture of the limb, the backdrop of the phase-2 view.
    std::string secondView;
    const StitchOffsets* stitches = &kStitchOffsets;
    // How long after a stitch point is reached the needle gets the next one.
    double stitchGapMs = 0;
    TreatmentValues values;
};

class BodyPartScene : public PhasedProcedureScene {
  public:
    static constexpr const char* kNailPicture = "Images/tools/Mirrowen_Nail.png";
    static constexpr engine::Vec2 kNailSize{159, 248};
    static constexpr double kNailRotation = 150;
    static constexpr const char* kPusSacPicture = "Images/problems/Trallis_PussSack1a.png";
    static constexpr engine::Vec2 kPusSacSize{85.5, 114.3};
    static constexpr const char* kCutPicture = "Images/problems/Trallis_Cut_Slice.png";
    static constexpr engine::Vec2 kCutSize{125, 285};
    static constexpr const char* kDrainedPicture = "Images/tools/Trallis_PussSyringe1.png";
    static constexpr engine::Vec2 kDrainedSize{77.7, 222};
    static constexpr const char* kBandagePicture = "Images/tools/Trallis_Tool_Bandage1.png";
    static constexpr engine::Vec2 kBandageSize{273, 274};
    static constexpr double kEkgMs = 4500;
    static constexpr engine::Vec2 kEkgFromSpot{60, 60};
    // The laser's beam, in the knee and the ear.
    static constexpr const char* kBeamPicture = "Images/tools/beam.png";
    static constexpr engine::Vec2 kBeamSize{175, 325};
    static constexpr double kBeamRotation = -20;
    static constexpr double kSwabScale = 2.5;
    static constexpr double kScalpelScale = 2;
    static constexpr double kLegMs = 500;
    static constexpr double kSwabFadeMs = 300;
    static constexpr double kSliceMs = 1000;
    static constexpr double kCutFadeMs = 300;
    static constexpr double kXraySlideMs = 500;
    static constexpr double kDrainWaitMs = 1000;
    static constexpr double kDrainedWaitMs = 500;
    static constexpr double kDrainedFadeMs = 300;
    static constexpr double kDrainAbove = 60;  // the syringe above the sac's centre

    BodyPartScene(const engine::SceneContext& ctx, Shell& shell, BodyPartForm form,
                  const ContentTable* table);

    // The backdrop, then the full-body picture (hidden) under the limb close-up; or the
    // blinking patient.
    void BuildPatient(engine::Group& group) override;
    // The frame's close, then the whole patient instead of the close-up (the happy face of
    // the blinking patient).
    void FinishProcedure(const engine::Obj& obj) override;
    // The frame's exit, then every picture still on the stage above the view goes.
    void exit() override;

    // --- The shared treatment branches, run once the drag has ended. ---
    void SwabSite(const engine::Obj& bottle);
    void SliceCut(const engine::Obj& scalpel);
    void SlideXray(const engine::Obj& device);
    // The tweezer takes its target away (the nail, the keys).
    void TakeOut(const engine::Obj& tweezer);
    // The monitor beside "ekgSpot" with its running trace for kEkgMs.
    void RunMonitor(const engine::Obj& monitor);
    void PutOnMask(const engine::Obj& mask);
    void DrainPusSac(const engine::Obj& syringe);
    void LayBandage(const engine::Obj& bandage);

    // The content point (fx W, fy H).
    engine::Vec2 P(double fx, double fy) const;
    engine::Vec2 P(engine::Vec2 f) const { return P(f.x, f.y); }
    // A picture directly on the stage above the scene view; the exit removes it if its step
    // has not.
    engine::Obj StagePicture(const std::string& path, engine::Vec2 size);

    const BodyPartForm& form() const { return form_; }
    // The pain-free shot, and the IV and monitor where the steps name them.
    const Premedication& premedication() const { return premedication_; }
    Stitching& stitching() { return stitching_; }
    const Stitching& stitching() const { return stitching_; }
    const engine::Obj& cutPicture() const { return cut_; }
    void SetCutPicture(engine::Obj cut) { cut_ = std::move(cut); }
    const engine::Obj& nailPicture() const { return nail_; }
    const engine::Obj& pusSac() const { return sac_; }
    const engine::Obj& body() const { return body_; }
    const engine::Obj& closeUpPicture() const { return closeUp_; }
    // The EKG trace while the monitor runs, else null.
    const engine::GroupRef& ekgTrace() const { return trace_; }

  protected:
    // EnterPhase of the phase, after the full-black work of the scene's table.
    void SetBodyPartPhase(int phase, EnterPhase enter);
    // The problem pictures, made into baseGroup only when the tray has an "xray" record; by
    // default the nail (shown) and the pus sac (hidden).
    virtual void MakeProblemPictures();
    void AttachToolListeners() override;
    // Every overlap silences the effects, in turn or not; then the frame's branch.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    // A picture into the group at the content point.
    engine::Obj Picture(engine::Group& into, const std::string& path, engine::Vec2 size,
                        engine::Vec2 at, double scale = 1, double rotation = 0);
    // A new phaseView whose backdrop is the full-content picture, named `name`.
    engine::Group& ShowView(const std::string& picture, const std::string& name);
    // A new phaseView holding the second picture of the limb.
    engine::Group& ShowSecondView() { return ShowView(form_.secondView, "secondView"); }
    // The phase-2 move of the nail and the sac above everything, the sac shown.
    void RaiseNailAndSac();
    // The syringe held above the sac, then both hidden and the used syringe shown on the stage
    // and faded; then `drained`.
    void Drain(const engine::Obj& syringe, const engine::Obj& sac, std::function<void()> drained);
    // The tool walks the legs, 500 ms each (tag "animations"), then `done` runs; the legs must
    // outlive the walk.
    void WalkLegs(const engine::Obj& tool, const std::vector<SwabLeg>& legs,
                  std::function<void()> done, std::size_t i = 0);
    // The object moves into the view where it shows, and shows.
    void MoveInto(engine::Group& view, const engine::Obj& obj);
    // Waits ms (tag "animations") and then runs `then`.
    void Wait(double ms, std::function<void()> then);
    // The full-black work of the scene's table.
    void AtFullBlack();

  private:
    const BodyPartForm form_;
    Premedication premedication_;
    Stitching stitching_;
    engine::Obj cut_;
    engine::Obj nail_;
    engine::Obj sac_;
    engine::Obj body_;
    engine::Obj closeUp_;
    std::vector<engine::Obj> stagePictures_;
    engine::GroupRef trace_;
};

// The definition, profile and settings the frame takes from a form.
ProcedureDefinition BodyPartDefinition(const BodyPartForm& form, const ContentTable& table);

// A factory of scene T (a BodyPartScene built from its BodyPartForm and a table); the table is
// data() unless a test passes another.
template <class T>
engine::SceneFactory BodyPartFactory(Shell& shell, const ContentTable* table) {
    return [&shell, table](const engine::SceneContext& ctx) {
        return std::make_unique<T>(ctx, shell, table);
    };
}

}  // namespace medplay
