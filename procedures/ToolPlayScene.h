// The tool play every tray frame shares: tray pages of tools that the player drags onto
// target rectangles, the listener table and the copies some tools hand out, the branches
// that run when a held tool lies on its target, the blinking hint arrow, the end page with
// its stickers, and the tags of the scene's tweens. The step-driven procedure frame and the
// free-play puppy-care frame both stand on it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "procedures/EndPage.h"
#include "procedures/Guidance.h"
#include "procedures/ModeProfile.h"
#include "procedures/ToolTray.h"
#include "shell/Shell.h"

namespace medplay {

// How a tray tool answers touches.
enum class ToolListener {
    None,        // a still picture
    Drag,        // OnToolTouch: the tool itself follows the finger
    SwabCopy,    // a swab copy above the whole scene (CopyArt::Swab)
    CottonCopy,  // a cotton copy in the tool's own tray page (CopyArt::Cotton)
    Copy,        // a copy of the frame's copy picture of its NAME
};

using ListenerTable = std::map<std::string, ToolListener, std::less<>>;
using CopyTable = std::map<std::string, CopyArt, std::less<>>;

// A target rectangle made with the tools, before the listeners are attached.
struct ToolTarget {
    std::string name;  // also the key of Target()
    double w = 30;
    double h = 30;
    // A fixed place. When absent: the place of the visit's patient or breed number n, entry
    // n - 1 of byNumber (the last one for higher numbers); when that is empty too, the
    // frame's place of that name (the profile's place for the patient).
    std::optional<Placement> at;
    std::vector<engine::Vec2> byNumber;
    std::vector<std::string> tools;  // tool NAMEs that get it as their first targetArea
    bool allTools = false;           // every tool of the tray gets it
    // 0: hidden (its bounds still count); none: the frame's own way.
    std::optional<double> alpha;
};

// How the touch handler treats the tools of a frame.
struct ToolTouchRules {
    // A tool comes to the front at every touch event; else only while it is held.
    bool toFrontAlways = false;
    // A touch the scene ignores (IgnoresTouch) goes on to what lies beneath.
    bool ignoredTouchesPass = false;
};

// The drop test: false when either object is missing or has no content bounds, or when a
// lies wholly left of, right of, above or below b; touching edges overlap. Visibility plays
// no part.
bool IsOverlapping(const engine::Obj& a, const engine::Obj& b);

class ToolPlayScene : public engine::Scene {
  public:
    // Runs inside the "moved" event in which the held tool (or copy) overlaps its target.
    using Branch = std::function<void(const engine::Obj& tool, engine::TouchEvent& e)>;

    ToolPlayScene(const engine::SceneContext& ctx, Shell& shell, const ContentTable& table,
                  EndPageLayout endPage, ToolTouchRules rules);

    // Removes the scene the player came from.
    void enter() override;

    // --- What branches call. ---
    void SetBranch(const std::string& name, Branch branch);
    bool HasBranch(const std::string& name) const;
    // The "ended" handling of OnToolTouch, also for branches that send a tool home: the arrow
    // gone (or back at its resting place), the hold let go, the tool on its tray place and
    // shown (a copy shows its tray tool and goes).
    void ReleaseTool(const engine::Obj& tool);
    // The hold and focus go; the listener stays.
    void LetGo(const engine::Obj& tool);
    // Gives the object OnToolTouch (again), replacing the frame's earlier listener on it.
    void ListenToTool(const engine::Obj& tool);
    // Takes the frame's listener off; the tool takes no touches until ListenToTool.
    void StopListening(const engine::Obj& tool);
    // What a branch does first when it takes the drop: the drag ends where the tool is,
    // without the "ended" handling (focus released, OnToolTouch removed, the arrow gone).
    void EndDrag(const engine::Obj& tool);
    // A tool that served its step goes back into play: on its tray place, shown, enabled and
    // with OnToolTouch again.
    void ReturnToTray(const engine::Obj& tool);
    // Makes a hidden w x h target at (x, y) in the group (the scene view when null) and gives
    // it to every tool of that NAME; returns it.
    engine::Obj MakeTarget(const std::string& toolName, double x, double y, double w = 30,
                           double h = 30, engine::Group* into = nullptr);
    // The arrow beside the tool's targetArea (mirrored with flip); no tool or no target:
    // only removes the arrow.
    virtual void ShowHintArrow(const engine::Obj& tool, bool flip = false);
    // The same for a bare target (any object with a place).
    void ShowHintArrowAt(const engine::Obj& target, bool flip = false);
    void RemoveHintArrow() { guidance_.RemoveHintArrow(); }
    void PlaceHintArrow(engine::Vec2 centre) { guidance_.PlaceHintArrow(centre); }
    // Where the arrow stands while no tool is held: put there now, and again each time a
    // tool is let go; none clears it (the arrow stays as it is).
    void SetRestingHintArrow(std::optional<engine::Vec2> centre);
    void SetGameplayPage(int page) { endPage_.SetGameplayPage(page); }
    // Plays an effect of the sound catalogue.
    virtual void PlaySound(int index);

    // --- Tweens of this scene, by tag. The scene being left runs its exit after the next
    // scene's create, so these act on this scene's own tweens only. ---
    void PauseTag(const std::string& tag);
    void ResumeTag(const std::string& tag);
    void CancelTag(const std::string& tag);

    // --- The visit's state. ---
    Shell& shell() const { return shell_; }
    const ContentTable& content() const { return *table_; }
    const ToolTray& tray() const { return tray_; }
    const std::vector<engine::Obj>& tools() const { return tray_.tools(); }
    const std::vector<engine::GroupRef>& toolPages() const { return tray_.pages(); }
    // The last tool of that NAME, or null.
    engine::Obj Tool(const std::string& name) const { return tray_.Find(name); }
    // The first target of that name made with the tools, or null.
    engine::Obj Target(const std::string& name) const;
    // The targets made with the tools, in their table's order.
    const std::vector<engine::Obj>& targets() const { return targets_; }
    const Guidance& guidance() const { return guidance_; }
    const engine::Obj& HintArrow() const { return guidance_.HintArrow(); }
    EndPage& endPage() { return endPage_; }
    const EndPage& endPage() const { return endPage_; }
    int gameplayPage() const { return endPage_.gameplayPage(); }
    // Gameplay button number `index` of GAMEPLAY_OBJ (INDEX_HOME, INDEX_RESTART), or null.
    engine::Obj GameplayButton(int index) const { return endPage_.GameplayButton(index); }
    const engine::GroupRef& StickerPicker() const { return endPage_.StickerPicker(); }
    const engine::GroupRef& placedStickerGroup() const { return endPage_.placedStickerGroup(); }
    const engine::GroupRef& baseGroup() const { return baseGroup_; }
    const engine::GroupRef& uiGroup() const { return uiGroup_; }

  protected:
    // --- Hooks of the touch handler. ---
    // True: the tool or copy ignores this touch (its hold is let go at the touch's end).
    virtual bool IgnoresTouch(const engine::Obj&, const engine::TouchEvent&) { return false; }
    // After the hold and the arrow on "began": by default POP_SOUND.
    virtual void OnToolPickedUp(const engine::Obj& tool);
    // Every "moved" event of a held tool, after it followed the finger: by default
    // OnToolOverTarget when it overlaps its target.
    virtual void OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e);
    // A held tool overlaps its target: by default the branch of its NAME runs.
    virtual void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e);
    // After the "ended" handling.
    virtual void OnToolReleased(const engine::Obj&) {}
    // A copy was made and is held.
    virtual void OnCopyMade(const engine::Obj& /*tool*/, const engine::Obj& /*copy*/) {}
    // The place of a target that has neither a fixed place nor places by number.
    virtual std::optional<Placement> NamedPlace(const std::string&) const { return std::nullopt; }
    // The tool-page part of a page change: only page `page` shows.
    virtual void ApplyToolPages(int page) { tray_.ShowOnly(page); }

    // Touch listener of dragged tools and copies. False (the touch passes on) for a disabled
    // object; "cancelled" is handled like "ended".
    bool OnToolTouch(engine::TouchEvent& e);
    // Touch listener of a tray tool that hands out a copy; acts on "began", answers true.
    bool SpawnToolCopy(engine::TouchEvent& e, const CopyArt& art);

    // --- Building, for the frames' create. ---
    // A fresh uiGroup and `pageCount` fresh tray pages; the hint arrow goes into the group
    // (uiGroup when null), the banner on top of `bannerGroup`.
    void StartBuilding(int pageCount, engine::Group* arrowGroup, engine::Group* bannerGroup);
    // One decoration per record into the group from layer `layer` on, in order.
    std::vector<engine::Obj> AddDecorations(const RecordList& records, engine::Group& into,
                                            std::size_t layer);
    // The targets into baseGroup at the places of patient or breed number `number`, each
    // at its alpha or else at `alpha` (0: hidden).
    void MakeTargets(const std::vector<ToolTarget>& targets, int number, double alpha);
    // Each tool's listener by its NAME (`unlisted` for NAMEs the table lacks) and its first
    // targetArea: the last of the targets that names it.
    void AttachListeners(const ListenerTable& listeners, ToolListener unlisted,
                         const CopyTable& copies, const std::vector<ToolTarget>& targets);
    // baseGroup, the layer between it and the tray (when given), the hidden tray pages and
    // uiGroup into the view; then the end page's buttons on page `page` and the sticker
    // picker above them.
    void InsertLayers(const engine::GroupRef& middle, int page);
    // The exit's shared part: the placed stickers go and the tags are cancelled.
    void EndVisit(const std::vector<std::string>& tags);

    Guidance& guidance() { return guidance_; }
    ToolTray& toolTray() { return tray_; }

  private:
    Shell& shell_;
    const ContentTable* table_;
    const ToolTouchRules rules_;
    ToolTray tray_;
    Guidance guidance_;
    EndPage endPage_;
    engine::GroupRef baseGroup_;
    engine::GroupRef uiGroup_;
    std::vector<engine::Obj> targets_;
    std::vector<engine::Obj> byEntry_;  // targets_ by table entry, null where one had no place
    std::map<std::string, Branch, std::less<>> branches_;
    std::optional<engine::Vec2> restingArrow_;
};

}  // namespace medplay
