// The tool play of the tray frames: building the tray, its targets and listeners, the touch
// rules of dragged tools and copies, and the layers above the tray.
#include "procedures/ToolPlayScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"

namespace medplay {

// Runs the touch play of a tray scene: a press picks up a tool or makes a copy of it, and each
// move in which the held object's bounds meet its target's leads to the branch stored under its
// name. Building has an order: StartBuilding clears the target lists, MakeTargets fills them,
// AttachListeners matches them by table position to tools already on the tray, and InsertLayers
// puts the groups into the view. Target, listener and drag hold live in each object's ToolFields,
// which this scene shares with the tray and the drag helper.
bool IsOverlapping(const engine::Obj& a, const engine::Obj& b) {
    if (!a || !b) return false;
    const auto ba = a->contentBounds();
    const auto bb = b->contentBounds();
    if (!ba || !bb) return false;
    return !(ba->xMax < bb->xMin || ba->xMin > bb->xMax || ba->yMax < bb->yMin ||
             ba->yMin > bb->yMax);
}

ToolPlayScene::ToolPlayScene(const engine::SceneContext& ctx, Shell& shell,
                             const ContentTable& table, EndPageLayout endPage, ToolTouchRules rules)
    : Scene(ctx),
      shell_(shell),
      table_(&table),
      rules_(rules),
      tray_(engine(), shell),
      guidance_(*this),
      endPage_(*this, shell, std::move(endPage)),
      baseGroup_(std::make_shared<engine::Group>()) {
    baseGroup_->name = "baseGroup";
}

void ToolPlayScene::enter() {
    const std::string previous = engine().scenes().previousName();
    if (!previous.empty()) engine().scenes().removeScene(previous);
}

// --- Building ---

void ToolPlayScene::StartBuilding(int pageCount, engine::Group* arrowGroup,
                                  engine::Group* bannerGroup) {
    uiGroup_ = std::make_shared<engine::Group>();
    uiGroup_->name = "uiGroup";
    tray_.MakePages(pageCount);
    // MakeTargets appends to both lists, so entries left from an earlier build would shift
    // byEntry_ against the new target table.
    targets_.clear();
    byEntry_.clear();
    // uiGroup_ has to exist by now, because the hint arrow goes there when the caller gives no
    // group for it.
    guidance_.SetLayers(arrowGroup != nullptr ? arrowGroup : uiGroup_.get(), bannerGroup,
                        content().W_, content().H_);
}

std::vector<engine::Obj> ToolPlayScene::AddDecorations(const RecordList& records,
                                                       engine::Group& into, std::size_t layer) {
    std::vector<engine::Obj> made;
    for (const LayoutRecord& r : records) {
        auto obj = shell_.CreateImage(r);
        if (r.VALUE) obj->value = *r.VALUE;
        // The index grows with each insert, so the records keep their order: three records from
        // layer 2 on go in at 2, 3 and 4.
        into.insertAt(layer++, obj);
        made.push_back(obj);
    }
    return made;
}

// A place is sought in three steps: the fixed one, the one by number, then NamedPlace. An entry
// that finds none still adds a null to byEntry_ but nothing to targets_, so byEntry_ keeps the
// table's indices while targets_ holds real rectangles only.
void ToolPlayScene::MakeTargets(const std::vector<ToolTarget>& targets, int number, double alpha) {
    for (const ToolTarget& t : targets) {
        std::optional<Placement> at = t.at;
        if (!at && !t.byNumber.empty()) {
            // The number is clamped to the list: with three places, 0 and 1 both take index 0, 2
            // takes index 1, and 7 takes index 2. The max also keeps a negative number from
            // turning into a huge unsigned one.
            const std::size_t n = static_cast<std::size_t>(std::max(number, 1));
            const engine::Vec2 c = t.byNumber[std::min(n, t.byNumber.size()) - 1];
            at = Placement{c.x, c.y};
        }
        if (!at) at = NamedPlace(t.name);
        if (!at) {
            engine().log().warning("no place for target \"" + t.name + "\"");
            byEntry_.push_back(nullptr);
            continue;
        }
        auto rect = engine().newRect(t.w, t.h);
        rect->name = t.name;
        rect->x = at->x;
        rect->y = at->y;
        // The entry's own alpha wins even when it is 0, so one target can stay hidden in a frame
        // that shows the others.
        if (const double a = t.alpha.value_or(alpha); a > 0) {
            rect->alpha = a;
        } else {
            rect->isVisible = false;
        }
        baseGroup_->insert(rect);
        targets_.push_back(rect);
        byEntry_.push_back(rect);
    }
}

engine::Obj ToolPlayScene::Target(const std::string& name) const {
    for (const engine::Obj& t : targets_) {
        if (t->name == name) return t;
    }
    return nullptr;
}

// The targets must be the table that MakeTargets was given, as the two are matched by index alone.
// Tools added to the tray after this call get neither a listener nor a target here.
void ToolPlayScene::AttachListeners(const ListenerTable& listeners, ToolListener unlisted,
                                    const CopyTable& copies,
                                    const std::vector<ToolTarget>& targets) {
    for (const engine::Obj& tool : tray_.tools()) {
        auto kind = listeners.find(tool->name);
        const ToolListener form = kind == listeners.end() ? unlisted : kind->second;
        ToolFields& f = tool->fields<ToolFields>();
        std::optional<CopyArt> copy;
        switch (form) {
            case ToolListener::None:
                break;
            case ToolListener::Drag:
                ListenToTool(tool);
                break;
            case ToolListener::SwabCopy:
                copy = CopyArt::Swab();
                break;
            case ToolListener::CottonCopy:
                copy = CopyArt::Cotton();
                break;
            case ToolListener::Copy:
                if (auto it = copies.find(tool->name); it != copies.end()) {
                    copy = it->second;
                } else {
                    engine().log().warning("tool \"" + tool->name + "\" has no copy picture");
                }
                break;
        }
        // The picture is captured by value because the local copy is gone by the time a touch
        // arrives. The id is kept so that StopListening can take this listener off like a drag
        // listener.
        if (copy) {
            f.listener = tool->addTouchListener(
                [this, art = *copy](engine::TouchEvent& e) { return SpawnToolCopy(e, art); });
        }
        // There is no break on a match, so later entries overwrite earlier ones: a tool named by
        // entries 0 and 2 ends with the rectangle of entry 2. If entry 2 had no place, its null is
        // passed over and entry 0 stands.
        for (std::size_t i = 0; i < targets.size() && i < byEntry_.size(); ++i) {
            const auto& named = targets[i].tools;
            if (!targets[i].allTools &&
                std::find(named.begin(), named.end(), tool->name) == named.end()) {
                continue;
            }
            if (byEntry_[i]) f.targetArea = byEntry_[i];
        }
    }
}

// Later inserts lie above earlier ones, so this order decides what covers what. StartBuilding must
// have run, since uiGroup_ is null before it and is dereferenced for the end page.
void ToolPlayScene::InsertLayers(const engine::GroupRef& middle, int page) {
    view().insert(baseGroup_);
    if (middle) view().insert(middle);
    tray_.InsertHidden(view());
    view().insert(uiGroup_);
    endPage_.Build(
        content(), *uiGroup_, [this](int index) { PlaySound(index); },
        [this](int shown) { ApplyToolPages(shown); });
    endPage_.SetGameplayPage(page);
    endPage_.BuildStickerPicker();
    view().insert(endPage_.placedStickerGroup());
    view().insert(endPage_.StickerPicker());
}

void ToolPlayScene::EndVisit(const std::vector<std::string>& tags) {
    endPage_.RemovePlacedStickers();
    for (const std::string& tag : tags) CancelTag(tag);
}

// --- Dragging ---

void ToolPlayScene::SetBranch(const std::string& name, Branch branch) {
    branches_[name] = std::move(branch);
}

// An empty function counts as no branch, so SetBranch with an empty one switches a name off;
// OnToolOverTarget makes the same test.
bool ToolPlayScene::HasBranch(const std::string& name) const {
    auto it = branches_.find(name);
    return it != branches_.end() && it->second;
}

void ToolPlayScene::ListenToTool(const engine::Obj& tool) {
    // Objects that no longer exist are passed over, which matters for a copy that the tray has
    // just removed during ReturnToTray.
    if (!tool || !tool->exists()) return;
    // Taking the old listener off first keeps it to one per object, whether that was a drag
    // listener or one that hands out copies.
    StopListening(tool);
    tool->fields<ToolFields>().listener =
        tool->addTouchListener([this](engine::TouchEvent& e) { return OnToolTouch(e); });
}

void ToolPlayScene::StopListening(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    if (f.listener != 0) tool->removeListener(f.listener);
    f.listener = 0;
}

void ToolPlayScene::LetGo(const engine::Obj& tool) {
    if (!tool) return;
    engine::ui::LetGo(engine(), tool, tool->fields<ToolFields>());
}

bool ToolPlayScene::OnToolTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t || !t->exists()) return false;
    ToolFields& f = t->fields<ToolFields>();
    if (f.disabled) return false;
    if (IgnoresTouch(t, e)) {
        // Ignored, but never left held: the finger that held it is gone.
        if (e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled) LetGo(t);
        // True uses the touch up here, so objects beneath the tool do not see it unless the rules
        // let ignored touches pass.
        return !rules_.ignoredTouchesPass;
    }
    // isFocus is read before Drag handles the event, so it tells whether the tool was already held
    // when the event came.
    if (rules_.toFrontAlways || f.isFocus) t->toFront();
    return engine::ui::Drag(engine(), t, f, e,
                            {.follow = engine::ui::Follow::Centre,
                             .began =
                                 [&] {
                                     ShowHintArrow(t);
                                     OnToolPickedUp(t);
                                 },
                             .moved = [&] { OnToolMoved(t, e); },
                             // A cancelled touch (the app went to the background) must not
                             // leave the tool off its tray.
                             .ended = [&] { ReleaseTool(t); }});
}

void ToolPlayScene::OnToolPickedUp(const engine::Obj&) {
    PlaySound(POP_SOUND);
}

void ToolPlayScene::OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e) {
    // A tool without a targetArea fails the overlap test, so it can be dragged about but no branch
    // runs for it.
    if (IsOverlapping(tool, tool->fields<ToolFields>().targetArea)) OnToolOverTarget(tool, e);
}

// This runs at every overlapping move, not once per drop. A branch acts once by ending the drag
// with EndDrag or ReleaseTool, or by replacing itself through SetBranch.
void ToolPlayScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    auto it = branches_.find(tool->name);
    if (it == branches_.end() || !it->second) return;
    const Branch branch = it->second;  // the branch may replace itself
    branch(tool, e);
}

// The hold is let go before the tray takes over, because the tray may remove a copy for good.
// OnToolReleased comes last and can therefore receive an object that has already left the scene.
void ToolPlayScene::ReleaseTool(const engine::Obj& tool) {
    if (!tool) return;
    RemoveHintArrow();
    if (restingArrow_) guidance_.PlaceHintArrow(*restingArrow_);
    LetGo(tool);
    tray_.ReturnToTray(tool);
    OnToolReleased(tool);
}

// Unlike ReleaseTool, this leaves the object where it lies, does not put the resting arrow back
// and does not call OnToolReleased.
void ToolPlayScene::EndDrag(const engine::Obj& tool) {
    if (!tool) return;
    LetGo(tool);
    StopListening(tool);
    RemoveHintArrow();
}

void ToolPlayScene::ReturnToTray(const engine::Obj& tool) {
    if (!tool) return;
    LetGo(tool);
    tray_.ReturnToTray(tool);
    // Both steps are needed: OnToolTouch turns away a disabled tool even when its listener is on,
    // and EndDrag may have taken the listener off.
    tool->fields<ToolFields>().disabled = false;
    ListenToTool(tool);
}

// One press both makes the copy and drags it: Hold ties the new copy to the touch that began on
// the tray tool. That began event went to the tool and not to the copy's OnToolTouch, so the pop
// sound and the arrow are given here.
bool ToolPlayScene::SpawnToolCopy(engine::TouchEvent& e, const CopyArt& art) {
    const engine::Obj tool = e.target;
    if (!tool || IgnoresTouch(tool, e)) return true;
    if (e.phase != engine::Phase::Began) return true;
    PlaySound(POP_SOUND);
    const engine::Obj copy = tray_.MakeCopy(tool, art, {e.x, e.y}, topLayer());
    ListenToTool(copy);
    engine::ui::Hold(engine(), copy, copy->fields<ToolFields>(), e, engine::ui::Follow::None);
    OnCopyMade(tool, copy);
    ShowHintArrow(copy);
    return true;
}

engine::Obj ToolPlayScene::MakeTarget(const std::string& toolName, double x, double y, double w,
                                      double h, engine::Group* into) {
    return tray_.MakeTarget(toolName, x, y, w, h, into != nullptr ? *into : view());
}

// --- Guidance and sound ---

void ToolPlayScene::ShowHintArrow(const engine::Obj& tool, bool flip) {
    // An object that carries no ToolFields is treated like a tool without a target.
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    ShowHintArrowAt(f != nullptr ? f->targetArea : nullptr, flip);
}

void ToolPlayScene::ShowHintArrowAt(const engine::Obj& target, bool flip) {
    guidance_.ShowHintArrowAt(target, flip);
}

void ToolPlayScene::SetRestingHintArrow(std::optional<engine::Vec2> centre) {
    // Clearing the place moves nothing now, but the next ReleaseTool then removes the arrow
    // without putting it back.
    restingArrow_ = centre;
    if (centre) guidance_.PlaceHintArrow(*centre);
}

// The pop of a picked-up tool, the pop of a new copy and the end page's sounds all come through
// here, so an override affects them together.
void ToolPlayScene::PlaySound(int index) {
    shell_.PlayGameSound(index);
}

void ToolPlayScene::PauseTag(const std::string& tag) {
    engine().tweens().pause(tag, owner());
}

void ToolPlayScene::ResumeTag(const std::string& tag) {
    engine().tweens().resume(tag, owner());
}

void ToolPlayScene::CancelTag(const std::string& tag) {
    engine().tweens().cancel(tag, owner());
}

}  // namespace medplay
