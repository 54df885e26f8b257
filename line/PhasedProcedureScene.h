// The multi-phase procedure frame: the step-driven frame with several phases joined by a fade
// to black, a backdrop and a tray page per phase, and gesture sub-steps after the drops.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "line/FacesPatient.h"
#include "procedures/GestureSubStep.h"
#include "procedures/PointingArrow.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// One fixed patient: a backdrop and one picture, whatever selectedChar says.
struct PhasedPatient {
    std::string backdrop;  // 768 x 1136 at the content centre, at the bottom of baseGroup
    std::string picture;   // patientGroup's body
    double w = 0;
    double h = 0;
    double scale = 1;
    engine::Vec2 inGroup;  // its place in patientGroup, which stands at the content centre
};

// What the scene asks of the advertising when it is created, before anything is built.
enum class CreateRequest { None, BannerBottom, BannerTop, Interstitial };

// Where a scene of the frame differs from the one-phase frame, beside its definition.
struct PhasedSettings {
    CreateRequest onCreate = CreateRequest::None;
    // The scale of a held tool; 0: a held tool keeps its own.
    double heldScale = 0;
    // Picking one of these up silences every effect, then plays STETH_SOUND.
    std::vector<std::string> stethoscopeTools;
    // Drops of these tools play no PLACE_SOUND.
    std::vector<std::string> quietDrops;
    // The tray page EnterPhase of phase n shows, at n - 1; a phase past the list shows the
    // page of its number, 0 leaves the pages as they are.
    std::vector<int> phasePages;
    // None: the profile's patient pictures for selectedChar.
    std::optional<PhasedPatient> patient;
    // The three-face patient of this visit's patient number, blinking (beats `patient`).
    std::optional<FacesPatient> faces;
    // A tool named "needle" becomes a group with the needle picture standing above it.
    bool needleGroup = false;
};

class PhasedProcedureScene : public ProcedureScene {
  public:
    static constexpr double kFadeWaitMs = 500;
    static constexpr double kFadeMs = 600;
    static constexpr const char* kNeedlePicture = "Images/tools/BloodExtractorB.png";
    static constexpr double kNeedleWidth = 28.2;
    static constexpr double kNeedleHeight = 159.6;
    static constexpr engine::Vec2 kNeedleOffset{-2, -220};  // from the tool's centre

    // Runs at full black with the object that finished the phase before.
    using EnterPhase = std::function<void(const engine::Obj& finisher)>;
    // Runs after the frame has ended the drag and played the drop's sound.
    using DropBranch = std::function<void(const engine::Obj& tool)>;

    // The needle tool wrapped with its needle picture; body is the tray picture.
    struct NeedleGroup {
        engine::GroupRef group;
        engine::Obj body;
        engine::Obj needle;
    };

    PhasedProcedureScene(const engine::SceneContext& ctx, Shell& shell,
                         ProcedureDefinition definition, ModeProfile profile,
                         PhasedSettings settings);

    // The create request first, then the frame's create.
    void create() override;
    // The fixed patient when the settings have one, else the frame's.
    void BuildPatient(engine::Group& group) override;

    // --- What the scenes supply. ---
    void SetEnterPhase(int phase, EnterPhase enter);
    // The drop branch of a NAME: the drag ends, PLACE_SOUND plays (unless the NAME is quiet),
    // then the branch runs. A branch that counts instead uses SetBranch.
    void SetDropBranch(const std::string& name, DropBranch branch);

    // --- What EnterPhase and the steps call. ---
    // 500 ms, 600 ms to black, the current phaseView goes and `enter` runs, 600 ms back; an
    // untagged black rectangle above the scene that takes no touch.
    void FadeToPhase(const engine::Obj& obj, EnterPhase enter);
    // A new phaseView on top of phaseLayer; the old one goes.
    engine::Group& MakePhaseView();
    // Only tray page `page` shows (none for 0).
    void ShowToolPage(int page) { toolTray().ShowOnly(page); }
    // The object leaves its group for the top of the scene view, staying where it shows.
    void MoveToTop(const engine::Obj& obj);
    // The end-page close: the tool pages hide and the end page shows. Runs at full black of
    // the last fade when the definition finishes on the end page.
    virtual void FinishProcedure(const engine::Obj& obj);

    // --- Gestures and the pointing arrow. ---
    GestureSubStep& gesture() { return gesture_; }
    const GestureSubStep& gesture() const { return gesture_; }
    PointingArrow& pointingArrow() { return arrow_; }
    const PointingArrow& pointingArrow() const { return arrow_; }
    void LoopPointingArrow(double dy = 250, double dx = 0) { arrow_.LoopPointingArrow(dy, dx); }
    void RemovePointingArrow() { arrow_.RemovePointingArrow(); }

    const PhasedSettings& settings() const { return settings_; }
    const engine::GroupRef& phaseView() const { return phaseView_; }
    // The picture beneath the patient, or null.
    const engine::Obj& backdrop() const { return backdrop_; }
    NeedleGroup& needleGroup() { return needle_; }
    // The three faces when the settings ask for them, else empty.
    const PatientFaces& faces() const { return faces_; }
    // The fade's black rectangle while a phase changes, else null.
    const engine::Obj& fadeRect() const { return fadeRect_; }

  protected:
    // What every patient of the frame starts with: the old backdrop and patientGroup go, the
    // backdrop (none when null) goes into the group, then a new, empty patientGroup at the
    // content centre, which the caller fills.
    engine::GroupRef StartPatient(engine::Group& group, engine::Obj backdrop);
    // The picture of the content table's record, or null when the table has none.
    engine::Obj RecordPicture(const std::optional<LayoutRecord> ContentTable::*record) const;
    int ChoosePatient() const override;
    void AttachToolListeners() override;
    void OnToolPickedUp(const engine::Obj& tool) override;
    void OnToolReleased(const engine::Obj& tool) override;
    // The hint moves to the new phase's first tool, then FadeToPhase with its EnterPhase.
    void OnPhaseChange(const engine::Obj& obj) override;
    // The end-page form fades into FinishProcedure; the scene-change form goes on at once.
    void OnProcedureFinished(const engine::Obj& obj) override;

  private:
    void BuildFacesPatient(engine::Group& group);
    void WrapNeedle();
    void Enter(int phase, const engine::Obj& finisher);
    int PageOf(int phase) const;

    const PhasedSettings settings_;
    std::map<int, EnterPhase> enterPhases_;
    PointingArrow arrow_;
    GestureSubStep gesture_;
    engine::GroupRef phaseView_;
    engine::Obj backdrop_;
    engine::Obj fadeRect_;
    NeedleGroup needle_;
    PatientFaces faces_;
};

// True when the list holds the name.
bool Listed(const std::vector<std::string>& names, const std::string& name);

}  // namespace medplay
