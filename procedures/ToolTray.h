// The tool tray of the tray frames (see ToolPlayScene.h): tray pages, the tools on them with their
// tray places and targets, and the copies that some tools hand out.
#pragma once

#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/ui/Drag.h"
#include "shell/Shell.h"

namespace medplay {

// Fields the frames keep on every tool, copy and picture handed to CompleteStep, with
// obj->fields<ToolFields>(). Such objects carry no other field type. The drag state (isFocus,
// touchId) is the drag helper's.
struct ToolFields : engine::ui::DragHold {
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
    // The frame's touch listener on it, 0 when none.
    engine::ListenerId listener = 0;
};

// The picture a tool hands out as a copy, and where the copy goes.
struct CopyArt {
    enum class Layer {
        Top,       // above the whole scene view, and still the scene's
        ToolPage,  // in the tool's own tray page; its tool is its parentTool
    };
    std::string img;
    double w = 0;
    double h = 0;
    double scale = 1;
    Layer layer = Layer::Top;
    // The tool hides while its copy is out and is the copy's parentTool, shown again when the
    // copy goes (a ToolPage copy always has its tool as parentTool, and leaves it shown).
    bool hidesTool = false;

    // The alcohol swab and the cotton ball of the procedures share one picture.
    static CopyArt Swab();
    static CopyArt Cotton();
};

class ToolTray {
  public:
    ToolTray(engine::Engine& engine, Shell& shell);
    ToolTray(const ToolTray&) = delete;
    ToolTray& operator=(const ToolTray&) = delete;

    // Fresh, empty pages for a visit (at least one); the tool list is emptied.
    void MakePages(int count);
    // One tray tool per record, remembering its tray place, into the page its record names
    // (page 1, with a warning, when there is no such page).
    void AddTools(const RecordList& records);
    // Every page into `into`, hidden, in page order.
    void InsertHidden(engine::Group& into);
    // Only page `page` shows; none for a page the tray lacks.
    void ShowOnly(int page);

    // The last tool of that NAME, or null.
    engine::Obj Find(const std::string& name) const;
    // `replacement` takes the tool's entry in tools() (a tool wrapped in a group); nothing
    // when the tool is not listed.
    void Replace(const engine::Obj& tool, const engine::Obj& replacement);
    // Gives every tool of that NAME the target.
    void SetTarget(const std::string& name, const engine::Obj& target);
    // A hidden w x h rectangle at (x, y) in `into`, named toolName + "Target", given to every
    // tool of that NAME.
    engine::Obj MakeTarget(const std::string& toolName, double x, double y, double w, double h,
                           engine::Group& into);

    // The copy of `tool` at content point `at`, carrying its NAME and target, held by
    // nobody yet; topLayer receives copies of the Top layer.
    engine::Obj MakeCopy(const engine::Obj& tool, const CopyArt& art, engine::Vec2 at,
                         engine::Group& topLayer);
    // A released tool back on its tray place and shown (a copy shows its tray tool instead,
    // and goes when destroyOnEnd is set).
    void ReturnToTray(const engine::Obj& tool);

    const std::vector<engine::Obj>& tools() const { return tools_; }
    const std::vector<engine::GroupRef>& pages() const { return pages_; }

  private:
    engine::Engine& engine_;
    Shell& shell_;
    std::vector<engine::GroupRef> pages_;
    std::vector<engine::Obj> tools_;  // in tool-table order
};

}  // namespace medplay
