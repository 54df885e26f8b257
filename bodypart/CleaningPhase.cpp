// The cleaning phase: the problems read through the utility kit, the held tool's hit
// rectangle and beam, one pass a frame over the problems, and the closing fade.
#include "bodypart/CleaningPhase.h"

#include "content/audiodata.h"
#include "utility/assetManager.h"
#include "utility/collision.h"
#include "utility/utility.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Names are compared exactly and an unlisted name gives null, which is how Start passes over tray
// tools that don't clean.
const CleaningTool* CleaningToolNamed(const std::string& name) {
    for (const CleaningTool& t : kCleaningTools) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

}  // namespace

CleaningPhase::CleaningPhase(BodyPartScene& scene)
    : s_(scene),
      kit_(scene.engine(), {.owner = scene.owner(), .looseLayer = scene.topLayerRef()}) {}

void CleaningPhase::MakeBeam() {
    const engine::GroupRef& base = s_.baseGroup();
    if (!base) return;
    beam_ = s_.engine().newImage(BodyPartScene::kBeamPicture, BodyPartScene::kBeamSize.x,
                                 BodyPartScene::kBeamSize.y);
    beam_->name = "laserBeam";
    beam_->isVisible = false;
    const engine::GroupRef& overlay = s_.overlayGroup();
    // The overlay may be absent or lie outside baseGroup. Then there is no index, and the beam
    // goes in at the end instead.
    const auto at = overlay ? base->indexOf(overlay.get()) : std::nullopt;
    base->insertAt(at ? *at + 1 : base->numChildren(), beam_);
}

Obj CleaningPhase::rectArea(const std::string& name) const {
    auto it = rects_.find(name);
    return it != rects_.end() ? it->second : nullptr;
}

// The answer depends on rects_, so it is false for every problem until Start has made the
// rectangles. A problem whose tool is not on the tray has no rectangle and counts as scenery.
bool CleaningPhase::Cleanable(const Obj& problem) const {
    const utility::KitFields* f = utility::FindKitFields(problem);
    return f != nullptr && f->tool && rects_.count(*f->tool) != 0;
}

void CleaningPhase::Start() {
    const ContentTable& t = s_.content();
    engine::Group& view = s_.MakePhaseView();
    s_.ShowToolPage(2);
    auto bg = s_.engine().newImage(kBackdrop, t.W_, t.H_);
    bg->name = "cleaningView";
    view.insert(bg);
    MoveToContent(*bg, {0.5 * t.W_, 0.5 * t.H_});

    problemGroup_ = s_.engine().newGroup();
    problemGroup_->name = "problemGroup";
    problems_ =
        utility::getAssets(kit_, utility::EarPatientDescription(s_.patient()), *problemGroup_);
    view.insert(problemGroup_);

    // The rectangles must exist before the loop over the problems below, because Cleanable and
    // OutOfReach both look them up.
    rects_.clear();
    for (const Obj& tool : s_.tools()) {
        const CleaningTool* kind = CleaningToolNamed(tool->name);
        engine::Group* page = tool->parent();
        if (kind == nullptr || page == nullptr) continue;
        ToolFields& f = tool->fields<ToolFields>();
        auto rect = s_.engine().newRect(kRectSize, kRectSize);
        rect->name = tool->name + "Area";
        rect->isVisible = false;
        // The rectangle shares the tool's parent, so PlaceRect can add its offset straight to the
        // tool's own x and y.
        page->insert(rect);
        rects_[tool->name] = rect;
        PlaceRect(tool, f.originalX, f.originalY);
        // The listener already on the tool goes first, otherwise one touch would run both
        // handlers. The new id takes its place in the fields.
        if (f.listener != 0) tool->removeListener(f.listener);
        f.listener = tool->addTouchListener(
            [this](engine::TouchEvent& e) { return OnCleaningToolTouch(e); });
    }

    bool any = false;
    // The loop advances by hand because erase returns the next entry. The report reads the name
    // before the erase, which ends the life of that reference.
    for (auto it = problems_.begin(); it != problems_.end();) {
        const auto& [name, problem] = *it;
        // Such a problem stays in the picture but doesn't set `any`, and UpdateCleaning leaves it
        // out of its totals, so it can't hold up the end.
        if (!Cleanable(problem)) {
            s_.engine().log().warning("ear: no cleaning tool removes \"" + name + "\"");
        } else if (const char* why = OutOfReach(problem)) {
            // Left in, it could never be cleaned, and the phase has no other way out.
            kit_.report("\"" + utility::EarPatientFile(s_.patient()) + "\" record \"" + name +
                        "\" skipped: " + why);
            problem->removeSelf();
            it = problems_.erase(it);
            continue;
        } else {
            any = true;
        }
        ++it;
    }
    // A file with nothing to clean must not hold the player in the phase.
    if (!any) {
        End();
        return;
    }
    frameListener_ = s_.engine().events().add(
        engine::kEnterFrame, [this](const engine::AppEvent&) { UpdateCleaning(); }, s_.owner());
}

// The problem must have passed Cleanable, since its tool name is read without a check. The reach
// is the screen shifted by the rectangle's offset and widened by half its size. With the sprayer's
// offset (-23, -125) in an unscaled page, it runs from -38 to W - 8 across and from -140 to H -
// 110 down, so a problem wholly below H - 110 is refused.
const char* CleaningPhase::OutOfReach(const Obj& problem) const {
    const ContentTable& t = s_.content();
    const auto box = problem->contentBounds();
    if (!box || !engine::Bounds{0, 0, t.W_, t.H_}.contains(box->centre())) {
        return "it lies outside the screen";
    }
    const std::string& name = *utility::FindKitFields(problem)->tool;
    const Obj tool = s_.tray().Find(name), rect = rectArea(name);
    if (!tool || !rect) return nullptr;
    // The tool's reference point follows the finger; its rectangle keeps its offset.
    const Vec2 from = ContentPosition(*tool), to = ContentPosition(*rect);
    const double dx = to.x - from.x, dy = to.y - from.y, half = kRectSize / 2;
    const engine::Bounds reach{dx - half, dy - half, t.W_ + dx + half, t.H_ + dy + half};
    if (!reach.intersect(*box).isEmpty()) return nullptr;
    return "its tool cannot reach it from anywhere on the screen";
}

void CleaningPhase::Stop() {
    if (frameListener_ != 0) s_.engine().events().remove(frameListener_);
    // Zero means that no watch is running, so a second Stop does nothing and watching() turns
    // false.
    frameListener_ = 0;
}

// x and y are the tool's position in its page, not a content point. A sprayer at (100, 300) puts
// its rectangle at (77, 175).
void CleaningPhase::PlaceRect(const Obj& tool, double x, double y) {
    const Obj rect = rectArea(tool->name);
    const CleaningTool* kind = CleaningToolNamed(tool->name);
    if (!rect || kind == nullptr) return;
    rect->x = x + kind->mod.x;
    rect->y = y + kind->mod.y;
}

void CleaningPhase::ShowBeam(const Obj& tool) {
    const CleaningTool* kind = CleaningToolNamed(tool->name);
    engine::Group* page = tool->parent();
    if (!beam_ || kind == nullptr || !kind->beam || page == nullptr) return;
    const Vec2 at = ContentPosition(*tool);
    beam_->rotation = BodyPartScene::kBeamRotation;
    // The beam joins the tool's page before it is placed, because its position has to be worked
    // out for the parent it ends up in. A laser at (200, 400) puts it at (145, 230).
    page->insert(beam_);
    MoveToContent(*beam_, {at.x + kBeamFromTool.x, at.y + kBeamFromTool.y});
    beam_->isVisible = true;
}

bool CleaningPhase::OnCleaningToolTouch(engine::TouchEvent& e) {
    const Obj tool = e.target;
    if (!tool || !tool->exists()) return false;
    ToolFields& f = tool->fields<ToolFields>();
    if (f.disabled) return false;
    // The handlers capture this call's locals by reference, so they must not be kept beyond the
    // call to Drag.
    return engine::ui::Drag(s_.engine(), tool, f, e,
                            {.follow = engine::ui::Follow::Centre,
                             .began =
                                 [&] {
                                     held_ = tool;
                                     s_.PlaySound(POP_SOUND);
                                     ShowBeam(tool);
                                 },
                             .moved =
                                 [&] {
                                     ShowBeam(tool);
                                     PlaceRect(tool, tool->x, tool->y);
                                 },
                             .ended = [&] { Release(tool, false); }});
}

void CleaningPhase::Release(const Obj& tool, bool disable) {
    ToolFields& f = tool->fields<ToolFields>();
    engine::ui::LetGo(s_.engine(), tool, f);
    tool->x = f.originalX;
    tool->y = f.originalY;
    if (held_ == tool) held_.reset();
    // The rectangle goes home with the tool, so it isn't left lying over a problem.
    PlaceRect(tool, f.originalX, f.originalY);
    // From here OnCleaningToolTouch refuses the tool, so a finished kind can't be picked up again.
    if (disable) f.disabled = true;
    if (beam_) beam_->isVisible = false;
}

void CleaningPhase::UpdateCleaning() {
    if (!held_ || finished_) return;
    // This is a copy, not a reference to held_. Release resets held_ while still using the tool it
    // was passed.
    const Obj tool = held_;
    const CleaningTool* kind = CleaningToolNamed(tool->name);
    const Obj rect = rectArea(tool->name);
    if (kind == nullptr || !rect) return;
    int kindTotal = 0, kindDone = 0, total = 0, done = 0;
    for (const auto& [name, problem] : problems_) {
        if (!Cleanable(problem)) continue;
        utility::KitFields& f = utility::KitFieldsOf(problem);
        const bool ofKind = *f.tool == tool->name;
        ++total;
        // Counting comes before this frame's hit, so a problem cleared now is counted on the next
        // frame with a tool held.
        if (f.destroyed) ++done;
        if (!ofKind) continue;
        ++kindTotal;
        if (f.destroyed) ++kindDone;
        if (!IsOverlapping(rect, problem)) continue;
        // A cleared problem can still be overlapped on later frames. Comparing before and after
        // limits the chime and sparkle to the frame that clears it.
        const bool wasDestroyed = f.destroyed;
        utility::FadeHit(problem, f, kind->hits);
        if (f.destroyed && !wasDestroyed) {
            s_.PlaySound(CHIME_SOUND);
            s_.PlayCompletionSparkle(problem);
        }
    }
    // Without the test for zero, a tool that no problem names would match 0 with 0 and be disabled
    // as soon as it was held.
    if (kindTotal > 0 && kindTotal == kindDone) Release(tool, true);
    // The total spans every tool's problems, so finishing one kind only retires that tool. On the
    // last kind, the tool is released before the fade starts.
    if (total > 0 && total == done) End();
}

void CleaningPhase::End() {
    Stop();
    finished_ = true;
    // The problems are dropped in the fade's callback, not here, so they are still in the view
    // when the fade begins.
    s_.FadeToPhase(nullptr, [this](const Obj& obj) {
        problemGroup_.reset();
        problems_.clear();
        s_.FinishProcedure(obj);
    });
}

}  // namespace medplay
