// The step-driven procedure frame: a tray of tools dragged onto hidden targets in the order
// of a step list, with guidance and an end page. The parts live in their own files: the tool
// play it shares with the free-play frame (ToolPlayScene.h: the tray of ToolTray.h, the drag
// helper of engine/ui/Drag.h, the end page of EndPage.h), the step driver (StepDriver.h) and
// guidance (Guidance.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentTable.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "procedures/EndPage.h"
#include "procedures/Guidance.h"
#include "procedures/ModeProfile.h"
#include "procedures/StepDriver.h"
#include "procedures/ToolPlayScene.h"
#include "procedures/ToolTray.h"
#include "shell/Shell.h"

namespace medplay {

using engine::ContentPosition;
using engine::MoveToContent;

enum class HintArrowLayer { Interface, SceneView };
enum class FinishAction { NextScene, EndPage };

// What a concrete procedure is, as data. Built once with designated initialisers; the scene
// keeps its own copy.
struct ProcedureDefinition {
    Steps StepList;    // phases of tool NAMEs; one phase in the one-phase frame
    Steps BannerList;  // same shape: banner file under "Images/text/" per step
    // Phases of StepList that are never played (numbers from 1).
    std::vector<int> skippedPhases;
    const RecordList ContentTable::*toolTable = nullptr;
    const RecordList ContentTable::*decorationTable = nullptr;  // null: none
    // The decorations lie beneath the patient rather than above it.
    bool decorationsBeneathPatient = false;
    std::vector<ToolTarget> firstTargets;
    ListenerTable listeners;
    ToolListener unlistedTools = ToolListener::None;  // the form of NAMEs not listed
    CopyTable copies;                                 // for ToolListener::Copy
    int toolPageCount = 1;
    // False: a hidden or fully transparent tool gets no hint sparkle, and the loop stops.
    bool sparkleHiddenTools = true;
    // False: no sparkle frames are made (a scene without steps).
    bool sparkles = true;
    // NAMEs that CompleteStep leaves enabled (a tool that serves several steps).
    std::vector<std::string> keepEnabledOnComplete;
    HintArrowLayer hintArrowLayer = HintArrowLayer::Interface;
    FinishAction finish = FinishAction::NextScene;
    // The page shown from the start: 1 (play) or 3 (the end page from the first moment).
    int startPage = 1;
    // Tween tags of this scene's own tweens that the exit handler cancels.
    std::vector<std::string> exitTags = {"animations", "desire"};
    // The exit handler stops every effect channel.
    bool stopSoundsOnExit = true;
    EndPageLayout endPage;
};

class ProcedureScene : public ToolPlayScene {
  public:
    ProcedureScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile);

    // Builds the layers, starts the hint and shows the first banner.
    void create() override;
    // Removes the placed stickers, cancels this scene's exit tags, stops the effects.
    void exit() override;

    // Fills the group (baseGroup) with the patient: by default the profile's pictures of this
    // visit's patient, each 768 x 1136 at the group's origin, the group at the content
    // centre; the first ("body") shown, the further arm frames ("body2", "body3") hidden. A
    // profile without pictures makes no group. The tray pages exist already.
    virtual void BuildPatient(engine::Group& group);
    // A replacement keeps the old group's layer.

    // --- What step branches call. ---
    // Ends the current step with the object that finished it.
    void CompleteStep(const engine::Obj& obj);
    bool IsCurrentStep(const std::string& name) const { return steps_.IsCurrentStep(name); }
    // The NAME of the current step; empty past the last step.
    std::string CurrentStepName() const { return steps_.CurrentStepName(); }
    void ShowBanner(const std::string& file) { guidance().ShowBanner(file); }
    void RemoveBanner() { guidance().RemoveBanner(); }
    void PlayHintSparkle(int i = 1) { guidance().PlayHintSparkle(i); }
    // The hint starts afresh from picture 1 on the current step's tool.
    void RestartHint() { guidance().RestartHint(CurrentStepName()); }
    void HideHintSparkle() { guidance().HideHintSparkle(); }
    void PlayCompletionSparkle(const engine::Obj& pos) { guidance().PlayCompletionSparkle(pos); }
    // Plays an effect of the profile's catalogue (nothing when the catalogue lacks it).
    void PlaySound(int index) override;

    // --- The visit's state, read-only. ---
    const ProcedureDefinition& definition() const { return def_; }
    const ModeProfile& profile() const { return profile_; }
    // The patient number of this visit (see ModeProfile::PatientFor).
    int patient() const { return patient_; }
    const StepDriver& steps() const { return steps_; }
    int stepIndex() const { return steps_.stepIndex(); }
    int phaseIndex() const { return steps_.phaseIndex(); }
    const std::string& currentToolName() const { return guidance().currentToolName; }
    const std::vector<engine::Obj>& care() const { return care_; }
    const std::vector<engine::Obj>& HintSparkle() const { return guidance().HintSparkle(); }
    const std::vector<engine::Obj>& CompletionSparkle() const {
        return guidance().CompletionSparkle();
    }
    const engine::Obj& InstructionBanner() const { return guidance().InstructionBanner(); }
    const engine::GroupRef& overlayGroup() const { return overlayGroup_; }
    const engine::GroupRef& phaseLayer() const { return phaseLayer_; }
    const engine::GroupRef& patientGroup() const { return patientGroup_; }
    // body, body2, body3 of patientGroup
    const std::vector<engine::Obj>& patientFrames() const { return patientFrames_; }

  protected:
    // --- Hooks for the frames and scenes built on this one. ---
    // The patient number of the visit, chosen at create: by default the profile's rule.
    virtual int ChoosePatient() const { return profile_.PatientFor(shell()); }
    // Each tool's listener and first targetArea by NAME (the definition's tables).
    virtual void AttachToolListeners();
    // A held tool overlaps its target: the branch of its NAME runs when its step is the
    // current one.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    // The pop, then the hint pauses and hides while a tool is held.
    void OnToolPickedUp(const engine::Obj& tool) override;
    // The hint goes on.
    void OnToolReleased(const engine::Obj& tool) override;
    // A first target without a place of its own stands at the profile's place of its name.
    std::optional<Placement> NamedPlace(const std::string& name) const override;
    // CompleteStep chose a new current step in the same phase (hint restarted, banner not
    // yet replaced).
    virtual void OnStepBegins();
    // The last step of a phase that is not the last one is done (stepIndex is 1 of the new
    // phase, its banner shown). The one-phase frame only logs the phase.
    virtual void OnPhaseChange(const engine::Obj& obj);
    // The trace line of a phase that begins ("phase N").
    void LogPhase(int phase) const;
    // The last step of the last phase is done: by default the definition's FinishAction.
    virtual void OnProcedureFinished(const engine::Obj& obj);
    // The tool-page part of a page change: only page `page` shows (none for 4).
    void ApplyToolPages(int page) override;

    void SetPatientFrames(engine::GroupRef group, std::vector<engine::Obj> frames);

  private:
    // Decorations, overlayGroup, tray tools, first targets, then AttachToolListeners.
    void BuildTools();

    const ProcedureDefinition def_;
    const ModeProfile profile_;
    int patient_ = 1;
    StepDriver steps_;
    std::vector<engine::Obj> care_;  // decorations
    engine::GroupRef overlayGroup_;
    engine::GroupRef phaseLayer_;
    engine::GroupRef patientGroup_;
    std::vector<engine::Obj> patientFrames_;
};

// A factory for SceneManager::registerScene: one scene class, one definition, one profile.
template <class T = ProcedureScene>
engine::SceneFactory ProcedureSceneFactory(Shell& shell, ProcedureDefinition definition,
                                           ModeProfile profile) {
    return [&shell, definition = std::move(definition),
            profile = std::move(profile)](const engine::SceneContext& ctx) {
        return std::make_unique<T>(ctx, shell, definition, profile);
    };
}

}  // namespace medplay
