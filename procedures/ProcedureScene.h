// The step-driven procedure frame: a tray of tools dragged onto hidden targets in the order
// of a step list, with guidance and an end page. The parts live in their own files: the step
// driver (StepDriver.h), the tray (ToolTray.h) with the drag helper (engine/ui/Drag.h),
// guidance (Guidance.h) and the end page (EndPage.h).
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
#include "procedures/ToolTray.h"
#include "shell/Shell.h"

namespace medplay {

using engine::ContentPosition;
using engine::MoveToContent;

// How a tray tool answers touches.
enum class ToolListener {
    None,        // a still picture
    Drag,        // OnToolTouch: the tool itself follows the finger
    SwabCopy,    // a swab copy above the whole scene (CopyArt::Swab)
    CottonCopy,  // a cotton copy in the tool's own tray page (CopyArt::Cotton)
    Copy,        // a copy of the definition's `copies` entry of its NAME
};

// A target rectangle that BuildTools makes before the listeners are attached.
struct FirstTarget {
    std::string name;  // also the key of firstTarget()
    double w = 30;
    double h = 30;
    // A fixed place; when absent, the profile's place of that name for the patient.
    std::optional<Placement> at;
    std::vector<std::string> tools;  // tool NAMEs that get it as their first targetArea
    bool allTools = false;           // every tool of the tray gets it
    double alpha = 0;                // 0: hidden; else shown at this alpha (bounds only)
};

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
    std::vector<FirstTarget> firstTargets;
    std::map<std::string, ToolListener, std::less<>> listeners;
    ToolListener unlistedTools = ToolListener::None;     // the form of NAMEs not listed
    std::map<std::string, CopyArt, std::less<>> copies;  // for ToolListener::Copy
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

class ProcedureScene : public engine::Scene {
  public:
    // A step branch runs inside the "moved" event of a good drop (the event is passed on).
    using StepBranch = std::function<void(const engine::Obj& tool, engine::TouchEvent& e)>;

    ProcedureScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile);

    // Builds the layers, starts the hint and shows the first banner.
    void create() override;
    // Removes the scene the player came from.
    void enter() override;
    // Removes the placed stickers, cancels this scene's exit tags, stops the effects.
    void exit() override;

    // Fills the group (baseGroup) with the patient: by default the profile's pictures of this
    // visit's patient, each 768 x 1136 at the group's origin, the group at the content
    // centre; the first ("body") shown, the further arm frames ("body2", "body3") hidden. A
    // profile without pictures makes no group. The tray pages exist already.
    virtual void BuildPatient(engine::Group& group);
    // A replacement keeps the old group's layer.

    // --- What step branches call. ---
    void SetStepBranch(const std::string& name, StepBranch branch);
    bool HasStepBranch(const std::string& name) const;
    // Ends the current step with the object that finished it.
    void CompleteStep(const engine::Obj& obj);
    bool IsCurrentStep(const std::string& name) const { return steps_.IsCurrentStep(name); }
    // The NAME of the current step; empty past the last step.
    std::string CurrentStepName() const { return steps_.CurrentStepName(); }
    // What every step branch does first: the drag ends where the tool is, without the
    // "ended" handling (focus released, OnToolTouch removed, the arrow gone).
    void EndDrag(const engine::Obj& tool);
    // The hold and focus go; the listener stays.
    void LetGo(const engine::Obj& tool);
    // The "ended" handling of OnToolTouch, also for branches that send a tool home.
    void ReleaseTool(const engine::Obj& tool);
    // A tool that served its step goes back into play: on its tray place, shown, enabled and
    // with OnToolTouch again.
    void ReturnToTray(const engine::Obj& tool);
    // Gives the object OnToolTouch (again), replacing the frame's earlier listener on it.
    void ListenToTool(const engine::Obj& tool);
    // Makes a hidden w x h target at (x, y) in the group (the scene view when null) and gives
    // it to every tool of that NAME; returns it.
    engine::Obj MakeTarget(const std::string& toolName, double x, double y, double w = 30,
                           double h = 30, engine::Group* into = nullptr);
    // The arrow beside the tool's targetArea (mirrored with flip); no tool or no target:
    // only removes the arrow.
    void ShowHintArrow(const engine::Obj& tool, bool flip = false);
    // The same for a bare target (any object with a place).
    void ShowHintArrowAt(const engine::Obj& target, bool flip = false);
    // Where the arrow stands while no tool is held: put there now, and again each time a
    // tool is let go; none clears it (the arrow stays as it is).
    void SetRestingHintArrow(std::optional<engine::Vec2> centre);
    void ShowBanner(const std::string& file) { guidance_.ShowBanner(file); }
    void RemoveBanner() { guidance_.RemoveBanner(); }
    void PlayHintSparkle(int i = 1) { guidance_.PlayHintSparkle(i); }
    // The hint starts afresh from picture 1 on the current step's tool.
    void RestartHint() { guidance_.RestartHint(CurrentStepName()); }
    void HideHintSparkle() { guidance_.HideHintSparkle(); }
    void PlayCompletionSparkle(const engine::Obj& pos) { guidance_.PlayCompletionSparkle(pos); }
    void SetGameplayPage(int page) { endPage_.SetGameplayPage(page); }
    // Plays an effect of the profile's catalogue (nothing when the catalogue lacks it).
    void PlaySound(int index);

    // --- Tweens of this scene, by tag. The scene being left runs its exit after the next
    // scene's create, so these act on this scene's own tweens only. ---
    void PauseTag(const std::string& tag);
    void ResumeTag(const std::string& tag);
    void CancelTag(const std::string& tag);

    // --- The visit's state, read-only. ---
    Shell& shell() const { return shell_; }
    const ProcedureDefinition& definition() const { return def_; }
    const ModeProfile& profile() const { return profile_; }
    const ContentTable& content() const { return *table_; }
    // The patient number of this visit (see ModeProfile::PatientFor).
    int patient() const { return patient_; }
    const StepDriver& steps() const { return steps_; }
    int stepIndex() const { return steps_.stepIndex(); }
    int phaseIndex() const { return steps_.phaseIndex(); }
    const std::string& currentToolName() const { return guidance_.currentToolName; }
    const ToolTray& tray() const { return tray_; }
    const std::vector<engine::Obj>& tools() const { return tray_.tools(); }
    const std::vector<engine::Obj>& care() const { return care_; }
    const std::vector<engine::GroupRef>& toolPages() const { return tray_.pages(); }
    const Guidance& guidance() const { return guidance_; }
    const std::vector<engine::Obj>& HintSparkle() const { return guidance_.HintSparkle(); }
    const std::vector<engine::Obj>& CompletionSparkle() const {
        return guidance_.CompletionSparkle();
    }
    const engine::Obj& HintArrow() const { return guidance_.HintArrow(); }
    const engine::Obj& InstructionBanner() const { return guidance_.InstructionBanner(); }
    EndPage& endPage() { return endPage_; }
    const EndPage& endPage() const { return endPage_; }
    int gameplayPage() const { return endPage_.gameplayPage(); }
    // Gameplay button number `index` of GAMEPLAY_OBJ (INDEX_HOME, INDEX_RESTART), or null.
    engine::Obj GameplayButton(int index) const { return endPage_.GameplayButton(index); }
    const engine::GroupRef& StickerPicker() const { return endPage_.StickerPicker(); }
    const engine::GroupRef& placedStickerGroup() const { return endPage_.placedStickerGroup(); }
    const engine::GroupRef& baseGroup() const { return baseGroup_; }
    const engine::GroupRef& overlayGroup() const { return overlayGroup_; }
    const engine::GroupRef& phaseLayer() const { return phaseLayer_; }
    const engine::GroupRef& uiGroup() const { return uiGroup_; }
    const engine::GroupRef& patientGroup() const { return patientGroup_; }
    // body, body2, body3 of patientGroup
    const std::vector<engine::Obj>& patientFrames() const { return patientFrames_; }
    // The first target of that name (FirstTarget::name), or null.
    engine::Obj firstTarget(const std::string& name) const;

  protected:
    // --- Hooks for the frames and scenes built on this one. ---
    // The patient number of the visit, chosen at create: by default the profile's rule.
    virtual int ChoosePatient() const { return profile_.PatientFor(shell_); }
    // Each tool's listener and first targetArea by NAME (the definition's tables).
    virtual void AttachToolListeners();
    // Every "moved" event of a held tool: by default OnToolOverTarget when it overlaps its
    // target.
    virtual void OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e);
    // A held tool overlaps its target: by default the branch of its NAME runs when its step
    // is the current one.
    virtual void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e);
    // After the pop of a tool picked up by OnToolTouch; and after its "ended" handling.
    virtual void OnToolPickedUp(const engine::Obj& tool);
    virtual void OnToolReleased(const engine::Obj& tool);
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
    virtual void ApplyToolPages(int page);

    // Touch listener of dragged tools and copies. False (the touch passes on) for a disabled
    // object; "cancelled" is handled like "ended".
    bool OnToolTouch(engine::TouchEvent& e);
    // Touch listener of a tray tool that hands out a copy; acts on "began", answers true.
    bool SpawnToolCopy(engine::TouchEvent& e, const CopyArt& art);
    engine::Group& HintArrowGroup();
    Guidance& guidance() { return guidance_; }
    ToolTray& toolTray() { return tray_; }
    void SetPatientFrames(engine::GroupRef group, std::vector<engine::Obj> frames);

  private:
    // Decorations, overlayGroup, tray tools, first targets, then AttachToolListeners.
    void BuildTools();
    void RunStepBranch(const engine::Obj& tool, engine::TouchEvent& e);

    Shell& shell_;
    const ProcedureDefinition def_;
    const ModeProfile profile_;
    const ContentTable* table_;  // the profile's, or data() when it names none
    int patient_ = 1;
    StepDriver steps_;
    ToolTray tray_;
    Guidance guidance_;
    EndPage endPage_;
    std::vector<engine::Obj> care_;  // decorations
    engine::GroupRef baseGroup_;
    engine::GroupRef overlayGroup_;
    engine::GroupRef phaseLayer_;
    engine::GroupRef uiGroup_;
    engine::GroupRef patientGroup_;
    std::vector<engine::Obj> patientFrames_;
    std::map<std::string, engine::Obj, std::less<>> firstTargets_;
    std::map<std::string, StepBranch, std::less<>> branches_;
    std::optional<engine::Vec2> restingArrow_;
};

// The drop test: false when either object is missing or has no content bounds, or when a
// lies wholly left of, right of, above or below b; touching edges overlap. Visibility plays
// no part.
bool IsOverlapping(const engine::Obj& a, const engine::Obj& b);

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
