// The multi-phase frame: the fade between phases, the phase views and tray pages, the held
// tools' scale and sounds, and the needle group.
#include "line/PhasedProcedureScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"

namespace medplay {

// The match is exact and case-sensitive. An empty list matches nothing, so a scene that leaves its
// tool lists empty gets no stethoscope sound and no silent drops.
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// gesture_ is built from arrow_, so arrow_ must stay declared before it in the header: members are
// constructed in declaration order, whatever order is written here.
PhasedProcedureScene::PhasedProcedureScene(const engine::SceneContext& ctx, Shell& shell,
                                           ProcedureDefinition definition, ModeProfile profile,
                                           PhasedSettings settings)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)),
      settings_(std::move(settings)),
      gesture_(*this, arrow_) {}

void PhasedProcedureScene::create() {
    switch (settings_.onCreate) {
        case CreateRequest::None:
            break;
        case CreateRequest::BannerBottom:
            engine().send(engine::AppEvent{"showBannerAd", {{"isBottom", true}}});
            break;
        case CreateRequest::BannerTop:
            // Without the field the banner goes to the top.
            engine().send("showBannerAd");
            break;
        case CreateRequest::Interstitial:
            engine().send("showInterstitial");
            break;
    }
    ProcedureScene::create();
}

// A fixed patient counts as number 1, so whatever is looked up by patient number uses the first
// entry.
int PhasedProcedureScene::ChoosePatient() const {
    return settings_.patient ? 1 : ProcedureScene::ChoosePatient();
}

// The faces are tested first, so they win when both are set; with neither, the base frame builds
// its own patient.
void PhasedProcedureScene::BuildPatient(engine::Group& group) {
    if (settings_.faces) {
        BuildFacesPatient(group);
        return;
    }
    if (!settings_.patient) {
        ProcedureScene::BuildPatient(group);
        return;
    }
    const PhasedPatient& p = *settings_.patient;
    const ContentTable& t = content();
    auto bg = engine().newImage(p.backdrop, t.W_, t.H_);
    bg->name = "backdrop";
    bg->x = 0.5 * t.W_;
    bg->y = 0.5 * t.H_;
    const engine::GroupRef patient = StartPatient(group, bg);
    auto body = engine().newImage(p.picture, p.w, p.h);
    body->name = "body";
    body->xScale = body->yScale = p.scale;
    // These count from patientGroup's origin, which StartPatient puts at the content centre, so an
    // inGroup of (0, 0) centres the body.
    body->x = p.inGroup.x;
    body->y = p.inGroup.y;
    patient->insert(body);
    SetPatientFrames(patient, {body});
}

void PhasedProcedureScene::BuildFacesPatient(engine::Group& group) {
    const engine::GroupRef patient =
        StartPatient(group, RecordPicture(settings_.faces->background));
    // The group must exist before the faces are built into it. The local `patient` hides the
    // method of that name, hence `this->patient()` for the number.
    faces_ =
        BuildFaces(*this, *patient, *settings_.faces, this->patient(), content().W_, content().H_);
    SetPatientFrames(patient, {faces_.body});
}

// The old pictures go first, so building a patient again does not stack a second one. The backdrop
// is inserted before the group and therefore lies beneath it. Callers hand the returned group to
// SetPatientFrames once it is filled.
engine::GroupRef PhasedProcedureScene::StartPatient(engine::Group& group, engine::Obj backdrop) {
    if (backdrop_) backdrop_->removeSelf();
    if (patientGroup()) patientGroup()->removeSelf();
    backdrop_ = std::move(backdrop);
    if (backdrop_) group.insert(backdrop_);
    auto patient = engine().newGroup();
    patient->name = "patientGroup";
    patient->x = 0.5 * content().W_;
    patient->y = 0.5 * content().H_;
    group.insert(patient);
    return patient;
}

engine::Obj PhasedProcedureScene::RecordPicture(
    const std::optional<LayoutRecord> ContentTable::*record) const {
    // Both a null member pointer and an empty record give null, which StartPatient accepts as "no
    // backdrop".
    if (record == nullptr || !(content().*record)) return nullptr;
    return shell().CreateImage(*(content().*record));
}

void PhasedProcedureScene::SetEnterPhase(int phase, EnterPhase enter) {
    enterPhases_[phase] = std::move(enter);
}

// The name and the branch are captured by value because the lambda outlives this call. The drag
// ends before the branch runs, so the branch is free to move, hide or tween the tool. The branch
// is called unchecked and must not be empty.
void PhasedProcedureScene::SetDropBranch(const std::string& name, DropBranch branch) {
    SetBranch(name, [this, name, branch](const engine::Obj& tool, engine::TouchEvent&) {
        EndDrag(tool);
        if (!Listed(settings_.quietDrops, name)) PlaySound(PLACE_SOUND);
        branch(tool);
    });
}

// --- Tools ---

void PhasedProcedureScene::AttachToolListeners() {
    // The wrap comes first, so the tray already holds the group in the tool's place when the base
    // class attaches its listeners.
    if (settings_.needleGroup) WrapNeedle();
    ProcedureScene::AttachToolListeners();
}

void PhasedProcedureScene::WrapNeedle() {
    const engine::Obj tool = tray().Find("needle");
    engine::Group* page = tool ? tool->parent() : nullptr;
    // Without a needle tool, or with one that is in no group, nothing is wrapped and needle_ stays
    // empty.
    if (page == nullptr) return;
    // The layer is read while the tool is still a child of the page; inserting the group there
    // later keeps the drawing order among the other tools.
    const std::size_t layer = page->indexOf(tool.get()).value_or(page->numChildren());
    auto group = engine().newGroup();
    group->name = "needle";
    group->x = tool->x;
    group->y = tool->y;
    auto needle = engine().newImage(kNeedlePicture, kNeedleWidth, kNeedleHeight);
    needle->name = "needleTip";
    needle->x = kNeedleOffset.x;
    needle->y = kNeedleOffset.y;
    // The group has taken over the name "needle" and the tool's place, so the body gets another
    // name and sits at the group's origin. Its x and y must be copied to the group before they are
    // zeroed here.
    tool->name = "needleBody";
    tool->x = tool->y = 0;
    group->insert(needle);
    group->insert(tool);
    // Centred on its content once: a body that later slides out must not drag the needle.
    if (const auto box = group->contentBox()) {
        const engine::Vec2 c = box->centre();
        for (const engine::Obj& child : group->children()) {
            child->x -= c.x;
            child->y -= c.y;
        }
    }
    page->insertAt(layer, group);
    ToolFields& f = group->fields<ToolFields>();
    // The group carries the tray place from now on, since it is the group that is dragged and
    // released, not the body.
    f.originalX = group->x;
    f.originalY = group->y;
    f.hasTrayPlace = true;
    toolTray().Replace(tool, group);
    needle_ = {.group = group, .body = tool, .needle = needle};
}

void PhasedProcedureScene::OnToolPickedUp(const engine::Obj& tool) {
    ProcedureScene::OnToolPickedUp(tool);
    // Set after the base class's pick-up work, so this scale is the one that holds. The
    // stethoscope sound likewise starts after StopSoundEffect, which would otherwise cut it off.
    if (settings_.heldScale > 0) tool->xScale = tool->yScale = settings_.heldScale;
    if (Listed(settings_.stethoscopeTools, tool->name)) {
        shell().StopSoundEffect();
        PlaySound(STETH_SOUND);
    }
}

void PhasedProcedureScene::OnToolReleased(const engine::Obj& tool) {
    ProcedureScene::OnToolReleased(tool);
    // The scale returns to 1, not to a remembered value, so heldScale suits tools that rest at
    // scale 1.
    if (settings_.heldScale > 0) tool->xScale = tool->yScale = 1;
}

void PhasedProcedureScene::MoveToTop(const engine::Obj& obj) {
    if (!obj || !obj->exists()) return;
    // x and y are relative to the parent, so the content position is read before the insert
    // changes the parent and is applied again afterwards.
    const engine::Vec2 at = ContentPosition(*obj);
    view().insert(obj);
    MoveToContent(*obj, at);
}

// --- Phases ---

engine::Group& PhasedProcedureScene::MakePhaseView() {
    // The returned reference holds until the next call or the next fade, both of which remove the
    // view.
    if (phaseView_) phaseView_->removeSelf();
    phaseView_ = engine().newGroup();
    phaseView_->name = "phaseView";
    phaseLayer()->insert(phaseView_);
    return *phaseView_;
}

// The callbacks are defined last step first, because each one captures the next. Counted from the
// call, black is reached after 500 + 600 = 1100 ms, where `enter` runs, and the rectangle is gone
// after 1700 ms.
void PhasedProcedureScene::FadeToPhase(const engine::Obj& obj, EnterPhase enter) {
    const ContentTable& t = content();
    // Twice the content size, centred, so the black also covers screen area beyond the content's
    // edges.
    auto rect = engine().newRect(2 * t.W_, 2 * t.H_);
    rect->name = "phaseFade";
    rect->fill = {0, 0, 0, 255};
    rect->x = 0.5 * t.W_;
    rect->y = 0.5 * t.H_;
    rect->alpha = 0;
    topLayer().insert(rect);
    fadeRect_ = rect;
    auto back = [this, rect] {
        tween(rect, {.alpha = 0, .timeMs = kFadeMs, .onComplete = [this, rect] {
                         rect->removeSelf();
                         // Another fade may have started meanwhile; its rectangle must stay in
                         // fadeRect_.
                         if (fadeRect_ == rect) fadeRect_.reset();
                     }});
    };
    auto black = [this, obj, enter, back] {
        // The old view goes before `enter` runs; the other way round, a view that `enter` makes
        // would be removed at once. An empty `enter` is allowed.
        if (phaseView_) phaseView_->removeSelf();
        phaseView_.reset();
        if (enter) enter(obj);
        back();
    };
    // The completion sparkle and the new hint play during the wait.
    tween(rect, {.timeMs = kFadeWaitMs, .onComplete = [this, rect, black] {
                     tween(rect, {.alpha = 1, .timeMs = kFadeMs, .onComplete = black});
                 }});
}

void PhasedProcedureScene::OnPhaseChange(const engine::Obj& obj) {
    RestartHint();
    // The phase is read now and captured, so the entry that runs 1100 ms later belongs to this
    // change even if the index moves on.
    const int phase = phaseIndex();
    FadeToPhase(obj, [this, phase](const engine::Obj& finisher) { Enter(phase, finisher); });
}

// With phasePages {1, 0, 2}, phase 1 gives page 1, phase 2 gives 0, phase 3 gives 2, and phase 4,
// past the list, gives 4.
int PhasedProcedureScene::PageOf(int phase) const {
    const auto& pages = settings_.phasePages;
    if (phase >= 1 && phase <= static_cast<int>(pages.size())) {
        return pages[static_cast<std::size_t>(phase - 1)];
    }
    return phase;
}

void PhasedProcedureScene::Enter(int phase, const engine::Obj& finisher) {
    LogPhase(phase);
    // The page is switched before the scene's own entry runs, so that entry can still choose
    // another page. A phase with no entry set just gets its page.
    if (const int page = PageOf(phase); page > 0) ShowToolPage(page);
    auto it = enterPhases_.find(phase);
    if (it != enterPhases_.end() && it->second) it->second(finisher);
}

void PhasedProcedureScene::OnProcedureFinished(const engine::Obj& obj) {
    if (definition().finish != FinishAction::EndPage) {
        ProcedureScene::OnProcedureFinished(obj);
        return;
    }
    // FinishProcedure is virtual, so a scene's override runs here, at full black.
    FadeToPhase(obj, [this](const engine::Obj& finisher) { FinishProcedure(finisher); });
}

void PhasedProcedureScene::FinishProcedure(const engine::Obj&) {
    ShowToolPage(0);
    SetGameplayPage(3);
}

}  // namespace medplay
