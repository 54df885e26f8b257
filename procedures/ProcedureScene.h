// The step-driven procedure frame: a tray of tools dragged onto hidden targets in the order
// of a step list, with banners, hint and completion sparkles, the hint arrow, and the end
// page with stickers and saving.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentTable.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include "procedures/ModeProfile.h"
#include "shell/Shell.h"

namespace medplay {

// Fields the frame keeps on every tool, copy and picture handed to CompleteStep, with
// obj->fields<ToolFields>(). Such objects carry no other field type.
struct ToolFields {
    // Where it must be dropped; none: no drop can succeed.
    engine::Obj targetArea;
    // Tray place, where a release sends it back; a copy has none.
    double originalX = 0;
    double originalY = 0;
    bool hasTrayPlace = false;
    // Its step is done: the frame's listeners let its touches pass.
    bool disabled = false;
    // A cotton copy's tray tool, shown again when the copy goes.
    engine::Obj parentTool;
    bool destroyOnEnd = false;
    // A touch is held on it (touch touchId); a drag acts on "moved" only while set.
    bool isFocus = false;
    int touchId = 0;
    // The frame's touch listener on it, 0 when none.
    engine::ListenerId listener = 0;
};

// Fields of a placed sticker: the finger's offset from its centre when the drag began.
struct StickerFields {
    double x0 = 0;
    double y0 = 0;
    bool isFocus = false;
};

// How a tray tool answers touches.
enum class ToolListener {
    None,        // a still picture
    Drag,        // OnToolTouch: the tool itself follows the finger
    SwabCopy,    // SpawnToolCopy, swab form: a copy above the whole scene
    CottonCopy,  // SpawnToolCopy, cotton form: a copy in the tool's own tray page
};

// A hidden target rectangle that BuildTools makes before the listeners are attached.
struct FirstTarget {
    std::string name;  // "swabTarget" and "bandTarget" are also kept under those names
    double w = 30;
    double h = 30;
    // A fixed place; when absent, the profile's place of that name for the patient.
    std::optional<Placement> at;
    std::vector<std::string> tools;  // tool NAMEs that get it as their first targetArea
};

enum class HintArrowLayer { Interface, SceneView };
enum class FinishAction { NextScene, EndPage };
enum class SaveForm { File, Capture };

using Steps = std::vector<std::vector<std::string>>;

// What a concrete procedure is, as data. Built once with designated initialisers; the scene
// keeps its own copy.
struct ProcedureDefinition {
    Steps StepList;    // phases of tool NAMEs; one phase in the one-phase frame
    Steps BannerList;  // same shape: banner file under "Images/text/" per step
    const RecordList ContentTable::*toolTable = nullptr;
    const RecordList ContentTable::*decorationTable = nullptr;  // null: none
    std::vector<FirstTarget> firstTargets;
    std::map<std::string, ToolListener, std::less<>> listeners;  // NAMEs not listed: None
    int toolPageCount = 1;
    // False: a hidden or fully transparent tool gets no hint sparkle, and the loop stops.
    bool sparkleHiddenTools = true;
    // NAMEs that CompleteStep leaves enabled (a tool that serves several steps).
    std::vector<std::string> keepEnabledOnComplete;
    HintArrowLayer hintArrowLayer = HintArrowLayer::Interface;
    FinishAction finish = FinishAction::NextScene;
    // Tween tags of this scene's own tweens that the exit handler cancels.
    std::vector<std::string> exitTags = {"animations", "desire"};
    SaveForm saveForm = SaveForm::File;
};

class ProcedureScene : public engine::Scene {
  public:
    // A step branch runs inside the "moved" event of a good drop (the event is passed on).
    using StepBranch = std::function<void(const engine::Obj& tool, engine::TouchEvent& e)>;

    static constexpr int kHintFrames = 14;
    static constexpr int kCompletionFrames = 10;
    static constexpr double kFrameMs = 50;
    static constexpr double kPickerDelayMs = 50;
    static constexpr const char* kSavedMessage = "Image Saved to Photo Album";

    ProcedureScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile);

    // Builds the layers, starts the hint and shows the first banner.
    void create() override;
    // Removes the scene the player came from.
    void enter() override;
    // Removes the placed stickers, cancels this scene's exit tags, stops the effects.
    void exit() override;

    // --- Set-up (create handler). ---
    // Replaces patientGroup inside the group: the profile's pictures of this visit's patient,
    // each 768 x 1136 at the group's origin, the group at the content centre; the first
    // ("body") shown, the further arm frames ("body2", "body3") hidden. A profile without
    // pictures makes no group.
    virtual void BuildPatient(engine::Group& group);
    // Decorations, overlayGroup, tray tools, first targets, then AttachToolListeners.
    void BuildTools();
    // One tray tool per record, remembering its tray place, into the page its record names
    // (page 1, with a warning, when the scene lacks that page); listed in sceneObjects.tools.
    void AddTrayTools(const RecordList& records);
    // Each tool's listener and first targetArea by NAME (the definition's tables).
    virtual void AttachToolListeners();

    // --- Dragging. ---
    // Touch listener of dragged tools and copies. False (the touch passes on) for a disabled
    // object; "cancelled" is handled like "ended".
    bool OnToolTouch(engine::TouchEvent& e);
    // Touch listener of a tray tool that hands out a copy; acts on "began", answers true.
    bool SpawnToolCopy(engine::TouchEvent& e, ToolListener form);
    // Gives the object OnToolTouch (again), replacing the frame's earlier listener on it.
    void ListenToTool(const engine::Obj& tool);
    // What every step branch does first: the drag ends where the tool is, without the
    // "ended" handling (focus released, OnToolTouch removed, the arrow gone).
    void EndDrag(const engine::Obj& tool);
    // The "ended" handling of OnToolTouch, also for branches that send a tool home.
    void ReleaseTool(const engine::Obj& tool);
    void SetStepBranch(const std::string& name, StepBranch branch);
    bool HasStepBranch(const std::string& name) const;
    // Makes a hidden w x h target at (x, y) in the group (the scene view when null) and gives
    // it to every tool of that NAME; returns it.
    engine::Obj MakeTarget(const std::string& toolName, double x, double y, double w = 30,
                           double h = 30, engine::Group* into = nullptr);

    // --- Step driver and guidance. ---
    void CompleteStep(const engine::Obj& obj);
    bool IsCurrentStep(const std::string& name) const;
    // The NAME of step stepIndex of phase phaseIndex; empty past the last step.
    std::string CurrentStepName() const;
    // The arrow beside the tool's targetArea (mirrored with flip); no tool or no target:
    // only removes the arrow.
    void ShowHintArrow(const engine::Obj& tool, bool flip = false);
    // The same for a bare target (any object with a place).
    void ShowHintArrowAt(const engine::Obj& target, bool flip = false);
    void BlinkHintArrow(const engine::Obj& arrow);
    void PlayHintSparkle(int i = 1);
    // currentToolName = the current step's NAME, and the hint starts afresh from picture 1.
    void RestartHint();
    void HideHintSparkle();
    void PlayCompletionSparkle(const engine::Obj& pos, int i = 1);
    // Replaces the InstructionBanner (file under "Images/text/"); RemoveBanner takes it away.
    void ShowBanner(const std::string& file);
    void RemoveBanner();

    // --- Interface pages, end page and stickers. ---
    void SetGameplayPage();
    bool OnSceneUITouch(engine::TouchEvent& e);
    bool OnSceneUITouch(engine::TapEvent& e);
    void BuildStickerPicker();
    void PlaceSticker(int n);
    void UndoSticker();
    // The definition's form: FileSaveToAlbum or CaptureSaveToAlbum. The alert shows only on
    // success; a failure logs a warning.
    void SaveToAlbum();
    bool FileSaveToAlbum();
    bool CaptureSaveToAlbum();

    // --- Tweens of this scene, by tag. The scene being left runs its exit after the next
    // scene's create, so these act on this scene's own tweens only. ---
    void PauseTag(const std::string& tag);
    void ResumeTag(const std::string& tag);
    void CancelTag(const std::string& tag);

    // Plays an effect of the profile's catalogue (nothing when the catalogue lacks it).
    void PlaySound(int index);
    Shell& shell() const { return shell_; }
    const ProcedureDefinition& definition() const { return def_; }
    const ModeProfile& profile() const { return profile_; }
    const ContentTable& content() const { return *table_; }
    // The patient number of this visit (see ModeProfile::PatientFor).
    int patient() const { return patient_; }
    // Gameplay button number `index` of GAMEPLAY_OBJ (INDEX_HOME, INDEX_RESTART), or null.
    engine::Obj GameplayButton(int index) const;

    // --- The frame's state for one visit, read and written by the step branches. ---
    const Steps StepList;
    const Steps BannerList;
    int stepIndex = 1;   // 1-based, within phase phaseIndex
    int phaseIndex = 1;  // past the last phase once the procedure is done
    std::string currentToolName;
    struct SceneObjects {
        std::vector<engine::Obj> tools;  // in tool-table order
        std::vector<engine::Obj> care;   // decorations
    } sceneObjects;
    struct UiObjects {
        std::vector<engine::Obj> gameplayUI;       // GAMEPLAY_OBJ order (index - 1)
        std::vector<engine::Obj> stickerOption;    // sticker n at n - 1
        std::vector<engine::Obj> selectedSticker;  // slot n at n - 1; top at stickerShown
        engine::Obj stickerBG;
        std::shared_ptr<engine::ui::ScrollView> scrollSticker;
        engine::Obj stickerObj;
    } uiObjects;
    int stickerShown = 0;
    int gameplayPage = 1;
    engine::GroupRef baseGroup;
    engine::GroupRef overlayGroup;
    engine::GroupRef phaseLayer;
    std::vector<engine::GroupRef> toolPages;
    engine::GroupRef uiGroup;
    engine::GroupRef placedStickerGroup;
    engine::GroupRef StickerPicker;
    engine::GroupRef patientGroup;
    std::vector<engine::Obj> patientFrames;  // body, body2, body3 of patientGroup
    std::vector<engine::Obj> HintSparkle;
    std::vector<engine::Obj> CompletionSparkle;
    engine::Obj InstructionBanner;
    engine::Obj HintArrow;
    engine::TweenId HintArrowHandle;  // the arrow's running blink
    engine::Obj stickersButton;
    engine::Obj saveAlbumButton;
    engine::Obj swabTarget;
    engine::Obj bandTarget;
    std::map<std::string, engine::Obj, std::less<>> firstTargets;  // by FirstTarget name

  protected:
    // --- Hooks for the frames and scenes built on this one. ---
    // After the pop of a tool picked up by OnToolTouch; and after its "ended" handling.
    virtual void OnToolPickedUp(const engine::Obj& tool);
    virtual void OnToolReleased(const engine::Obj& tool);
    // CompleteStep chose a new current step in the same phase (hint restarted, banner not
    // yet replaced).
    virtual void OnStepBegins();
    // The last step of a phase that is not the last one is done (stepIndex is 1 of the new
    // phase, its banner shown). The one-phase frame does nothing more.
    virtual void OnPhaseChange(const engine::Obj& obj);
    // The last step of the last phase is done: by default the definition's FinishAction.
    virtual void OnProcedureFinished(const engine::Obj& obj);
    // The tool-page part of SetGameplayPage: only page gameplayPage shows (none for 4).
    virtual void ApplyToolPages();
    engine::Group& HintArrowGroup();

  private:
    void RunStepBranch(const engine::Obj& tool, engine::TouchEvent& e);
    void MakeEndPageButtons();
    void RemoveEndPageButtons();
    bool OnStickerTouch(engine::TouchEvent& e);

    Shell& shell_;
    const ProcedureDefinition def_;
    const ModeProfile profile_;
    const ContentTable* table_;  // the profile's, or data() when it names none
    int patient_ = 1;
    std::map<std::string, StepBranch, std::less<>> branches_;
};

// The drop test: false when either object is missing or has no content bounds, or when a
// lies wholly left of, right of, above or below b; touching edges overlap. Visibility plays
// no part.
bool IsOverlapping(const engine::Obj& a, const engine::Obj& b);

// The object's reference point in content coordinates.
engine::Vec2 ContentPosition(const engine::DisplayObject& obj);
// Places the object's reference point on a content point.
void MoveToContent(engine::DisplayObject& obj, engine::Vec2 p);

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
