// Tray pages, tools, targets and copies.
#include "procedures/ToolTray.h"

#include <algorithm>

#include "engine/DisplayHelper.h"

namespace medplay {

// Keeps the pages and tools of one visit's tray and makes the copies that tools hand out.
// MakePages has to run before AddTools, which needs at least one page even for its fallback. Home
// place, target and parent tool are stored in each object's ToolFields: AddTools and MakeCopy
// write them, and ReturnToTray reads them to decide whether to move, show or remove. Names may
// repeat, in which case Find gives the last tool while SetTarget reaches them all.
CopyArt CopyArt::Swab() {
    return {.img = "Images/tools/Vornel_AlcoholSwab.png", .w = 360, .h = 297, .scale = 0.5};
}

CopyArt CopyArt::Cotton() {
    return {.img = "Images/tools/Vornel_AlcoholSwab.png",
            .w = 360,
            .h = 297,
            .scale = 0.35,
            .layer = Layer::ToolPage};
}

ToolTray::ToolTray(engine::Engine& engine, Shell& shell) : engine_(engine), shell_(shell) {}

void ToolTray::MakePages(int count) {
    pages_.clear();
    tools_.clear();
    for (int i = 1; i <= std::max(1, count); ++i) {
        auto page = std::make_shared<engine::Group>();
        page->name = "toolPage" + std::to_string(i);
        pages_.push_back(page);
    }
}

void ToolTray::AddTools(const RecordList& records) {
    for (const LayoutRecord& r : records) {
        auto tool = shell_.CreateImage(r);
        ToolFields& f = tool->fields<ToolFields>();
        // The place is recorded before any drag changes x and y, as it is where ReturnToTray puts
        // the tool.
        f.originalX = tool->x;
        f.originalY = tool->y;
        f.hasTrayPlace = true;
        int page = r.page.value_or(1);
        if (page < 1 || page > static_cast<int>(pages_.size())) {
            engine_.log().warning("tool \"" + r.NAME + "\" names tray page " +
                                  std::to_string(page) + ", which the scene lacks");
            page = 1;
        }
        pages_[static_cast<std::size_t>(page - 1)]->insert(tool);
        tools_.push_back(tool);
    }
}

void ToolTray::InsertHidden(engine::Group& into) {
    for (const auto& page : pages_) {
        page->isVisible = false;
        into.insert(page);
    }
}

void ToolTray::ShowOnly(int page) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Pages count from 1 and the vector from 0, so page 2 shows index 1 and page 0 hides them
        // all.
        pages_[i]->isVisible = static_cast<int>(i) + 1 == page;
    }
}

engine::Obj ToolTray::Find(const std::string& name) const {
    for (auto it = tools_.rbegin(); it != tools_.rend(); ++it) {
        if ((*it)->name == name) return *it;
    }
    return nullptr;
}

void ToolTray::Replace(const engine::Obj& tool, const engine::Obj& replacement) {
    std::replace(tools_.begin(), tools_.end(), tool, replacement);
}

void ToolTray::SetTarget(const std::string& name, const engine::Obj& target) {
    for (const engine::Obj& tool : tools_) {
        if (tool->name == name) tool->fields<ToolFields>().targetArea = target;
    }
}

engine::Obj ToolTray::MakeTarget(const std::string& toolName, double x, double y, double w,
                                 double h, engine::Group& into) {
    auto rect = engine_.newRect(w, h);
    rect->name = toolName + "Target";
    rect->x = x;
    rect->y = y;
    rect->isVisible = false;
    into.insert(rect);
    SetTarget(toolName, rect);
    return rect;
}

engine::Obj ToolTray::MakeCopy(const engine::Obj& tool, const CopyArt& art, engine::Vec2 at,
                               engine::Group& topLayer) {
    auto copy = engine_.newImage(art.img, art.w, art.h);
    copy->name = tool->name;
    copy->xScale = copy->yScale = art.scale;
    ToolFields& f = copy->fields<ToolFields>();
    // A tool that sits in no group cannot take the copy beside it, so its copy goes to the top
    // layer, and without hidesTool it then gets no parentTool.
    if (art.layer == CopyArt::Layer::ToolPage && tool->parent() != nullptr) {
        tool->parent()->insert(copy);
        f.parentTool = tool;
    } else {
        topLayer.insert(copy);
    }
    if (art.hidesTool) {
        f.parentTool = tool;
        engine::SetObjectShown(tool, false);
    }
    // The copy is placed only after it is in its group, because the content point has to be turned
    // into that group's coordinates.
    engine::MoveToContent(*copy, at);
    // The copy is not listed in tools_, so a later SetTarget does not reach it and it keeps the
    // target its tool had at this moment.
    f.targetArea = tool->fields<ToolFields>().targetArea;
    f.destroyOnEnd = true;
    return copy;
}

void ToolTray::ReturnToTray(const engine::Obj& tool) {
    ToolFields& f = tool->fields<ToolFields>();
    // Copies leave hasTrayPlace false; without the test they would jump to the default place (0,
    // 0).
    if (f.hasTrayPlace) {
        tool->x = f.originalX;
        tool->y = f.originalY;
    }
    // Showing comes before removal, since f belongs to the object that removeSelf takes away.
    engine::SetObjectShown(f.parentTool ? f.parentTool : tool, true);
    if (f.destroyOnEnd) tool->removeSelf();
}

}  // namespace medplay
