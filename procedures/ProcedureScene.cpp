// The procedure frame: layers in their order, the tools' touch rules and the step driver's
// effects on guidance and pages.
#include "procedures/ProcedureScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"

namespace medplay {

bool IsOverlapping(const engine::Obj& a, const engine::Obj& b) {
    if (!a || !b) return false;
    const auto ba = a->contentBounds();
    const auto bb = b->contentBounds();
    if (!ba || !bb) return false;
    return !(ba->xMax < bb->xMin || ba->xMin > bb->xMax || ba->yMax < bb->yMin ||
             ba->yMin > bb->yMax);
}

ProcedureScene::ProcedureScene(const engine::SceneContext& ctx, Shell& shell,
                               ProcedureDefinition definition, ModeProfile profile)
    : Scene(ctx),
      shell_(shell),
      def_(std::move(definition)),
      profile_(std::move(profile)),
      table_(profile_.content != nullptr ? profile_.content : &data()),
      steps_(def_.StepList, def_.BannerList, def_.skippedPhases),
      tray_(engine(), shell),
      guidance_(*this),
      endPage_(*this, shell, def_.endPage),
      baseGroup_(std::make_shared<engine::Group>()) {
    if (profile_.content == nullptr) {
        engine().log().error("procedure \"" + name() + "\": profile names no content table");
    }
    baseGroup_->name = "baseGroup";
}

void ProcedureScene::create() {
    steps_.Reset();
    uiGroup_ = std::make_shared<engine::Group>();
    uiGroup_->name = "uiGroup";
    tray_.MakePages(def_.toolPageCount);
    care_.clear();
    firstTargets_.clear();
    patient_ = ChoosePatient();
    guidance_.SetToolFinder([this](const std::string& name) { return tray_.Find(name); });
    guidance_.SetSparkleHiddenTools(def_.sparkleHiddenTools);
    guidance_.SetLayers(&HintArrowGroup(), &view(), content().W_, content().H_);

    BuildPatient(*baseGroup_);
    BuildTools();

    view().insert(baseGroup_);
    phaseLayer_ = std::make_shared<engine::Group>();
    phaseLayer_->name = "phaseLayer";
    view().insert(phaseLayer_);
    tray_.InsertHidden(view());
    view().insert(uiGroup_);

    endPage_.Build(
        content(), *uiGroup_, [this](int index) { PlaySound(index); },
        [this](int page) { ApplyToolPages(page); });
    endPage_.SetGameplayPage(def_.startPage);
    endPage_.BuildStickerPicker();
    view().insert(endPage_.placedStickerGroup());
    view().insert(endPage_.StickerPicker());

    if (def_.sparkles) guidance_.MakeSparkles(view());
    LogPhase(steps_.phaseIndex());
    guidance_.currentToolName = CurrentStepName();
    guidance_.PlayHintSparkle();
    if (const std::string banner = steps_.CurrentBanner(); !banner.empty()) ShowBanner(banner);
}

void ProcedureScene::enter() {
    const std::string previous = engine().scenes().previousName();
    if (!previous.empty()) engine().scenes().removeScene(previous);
}

void ProcedureScene::exit() {
    endPage_.RemovePlacedStickers();
    for (const std::string& tag : def_.exitTags) CancelTag(tag);
    if (def_.stopSoundsOnExit) shell_.StopSoundEffect();
}

engine::Obj ProcedureScene::firstTarget(const std::string& name) const {
    auto it = firstTargets_.find(name);
    return it != firstTargets_.end() ? it->second : nullptr;
}

void ProcedureScene::SetPatientFrames(engine::GroupRef group, std::vector<engine::Obj> frames) {
    patientGroup_ = std::move(group);
    patientFrames_ = std::move(frames);
}

void ProcedureScene::BuildPatient(engine::Group& group) {
    // A replacement keeps the old group's layer: the patient stays beneath the tools.
    std::size_t layer = group.numChildren();
    if (patientGroup_) {
        if (auto at = group.indexOf(patientGroup_.get())) layer = *at;
        patientGroup_->removeSelf();
    }
    SetPatientFrames(nullptr, {});
    const PatientArt* art = profile_.ArtFor(patient_);
    if (art == nullptr || art->pictures.empty()) return;
    auto patient = std::make_shared<engine::Group>();
    patient->name = "patientGroup";
    const ContentTable& t = content();
    std::vector<engine::Obj> frames;
    for (std::size_t i = 0; i < art->pictures.size(); ++i) {
        auto pic = engine().newImage(profile_.artFolder + art->pictures[i], t.W_, t.H_);
        pic->name = i == 0 ? "body" : "body" + std::to_string(i + 1);
        pic->isVisible = i == 0;
        patient->insert(pic);
        frames.push_back(pic);
    }
    patient->x = 0.5 * t.W_;
    patient->y = 0.5 * t.H_;
    group.insertAt(layer, patient);
    SetPatientFrames(patient, std::move(frames));
}

void ProcedureScene::BuildTools() {
    const ContentTable& t = content();
    if (def_.decorationTable != nullptr) {
        std::size_t layer = baseGroup_->numChildren();
        if (def_.decorationsBeneathPatient && patientGroup_) {
            layer = baseGroup_->indexOf(patientGroup_.get()).value_or(layer);
        }
        for (const LayoutRecord& r : t.*def_.decorationTable) {
            auto obj = shell_.CreateImage(r);
            if (r.VALUE) obj->value = *r.VALUE;
            baseGroup_->insertAt(layer++, obj);
            care_.push_back(obj);
        }
    }
    overlayGroup_ = std::make_shared<engine::Group>();
    overlayGroup_->name = "overlayGroup";
    baseGroup_->insert(overlayGroup_);

    const RecordList ContentTable::*table =
        profile_.toolTable != nullptr ? profile_.toolTable : def_.toolTable;
    if (table != nullptr) tray_.AddTools(t.*table);

    for (const FirstTarget& ft : def_.firstTargets) {
        const std::optional<Placement> at = ft.at ? ft.at : profile_.PlaceFor(patient_, ft.name);
        if (!at) {
            engine().log().warning("no place for target \"" + ft.name + "\"");
            continue;
        }
        auto rect = engine().newRect(ft.w, ft.h);
        rect->name = ft.name;
        rect->x = at->x;
        rect->y = at->y;
        if (ft.alpha > 0) {
            rect->alpha = ft.alpha;
        } else {
            rect->isVisible = false;
        }
        baseGroup_->insert(rect);
        firstTargets_[ft.name] = rect;
    }
    AttachToolListeners();
}

void ProcedureScene::AttachToolListeners() {
    for (const engine::Obj& tool : tray_.tools()) {
        auto kind = def_.listeners.find(tool->name);
        const ToolListener form = kind == def_.listeners.end() ? def_.unlistedTools : kind->second;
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
                if (auto it = def_.copies.find(tool->name); it != def_.copies.end()) {
                    copy = it->second;
                } else {
                    engine().log().warning("tool \"" + tool->name + "\" has no copy picture");
                }
                break;
        }
        if (copy) {
            f.listener = tool->addTouchListener(
                [this, art = *copy](engine::TouchEvent& e) { return SpawnToolCopy(e, art); });
        }
        for (const FirstTarget& ft : def_.firstTargets) {
            const bool named =
                std::find(ft.tools.begin(), ft.tools.end(), tool->name) != ft.tools.end();
            if (!named && !ft.allTools) continue;
            if (auto target = firstTarget(ft.name)) f.targetArea = target;
        }
    }
}

// --- Dragging ---

void ProcedureScene::ListenToTool(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    if (f.listener != 0) tool->removeListener(f.listener);
    f.listener = tool->addTouchListener([this](engine::TouchEvent& e) { return OnToolTouch(e); });
}

bool ProcedureScene::OnToolTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t || !t->exists()) return false;
    ToolFields& f = t->fields<ToolFields>();
    if (f.disabled) return false;
    if (f.isFocus) t->toFront();
    return engine::ui::Drag(engine(), t, f, e,
                            {.follow = engine::ui::Follow::Centre,
                             .began =
                                 [&] {
                                     ShowHintArrow(t);
                                     PlaySound(POP_SOUND);
                                     OnToolPickedUp(t);
                                     PauseTag("next");
                                     HideHintSparkle();
                                 },
                             .moved = [&] { OnToolMoved(t, e); },
                             // A cancelled touch (the app went to the background) must not
                             // leave the tool off its tray with the hint frozen.
                             .ended = [&] { ReleaseTool(t); }});
}

void ProcedureScene::OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e) {
    if (IsOverlapping(tool, tool->fields<ToolFields>().targetArea)) OnToolOverTarget(tool, e);
}

void ProcedureScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    if (HasStepBranch(tool->name) && IsCurrentStep(tool->name)) RunStepBranch(tool, e);
}

void ProcedureScene::LetGo(const engine::Obj& tool) {
    if (!tool) return;
    engine::ui::LetGo(engine(), tool, tool->fields<ToolFields>());
}

void ProcedureScene::ReleaseTool(const engine::Obj& tool) {
    if (!tool) return;
    ShowHintArrow(nullptr);
    if (restingArrow_) guidance_.PlaceHintArrow(*restingArrow_);
    LetGo(tool);
    tray_.ReturnToTray(tool);
    OnToolReleased(tool);
    ResumeTag("next");
}

void ProcedureScene::ReturnToTray(const engine::Obj& tool) {
    if (!tool) return;
    LetGo(tool);
    tray_.ReturnToTray(tool);
    tool->fields<ToolFields>().disabled = false;
    ListenToTool(tool);
}

void ProcedureScene::EndDrag(const engine::Obj& tool) {
    if (!tool) return;
    LetGo(tool);
    ToolFields& f = tool->fields<ToolFields>();
    if (f.listener != 0) {
        tool->removeListener(f.listener);
        f.listener = 0;
    }
    ShowHintArrow(nullptr);
}

bool ProcedureScene::SpawnToolCopy(engine::TouchEvent& e, const CopyArt& art) {
    if (e.phase != engine::Phase::Began || !e.target) return true;
    PlaySound(POP_SOUND);
    const engine::Obj copy = tray_.MakeCopy(e.target, art, {e.x, e.y}, topLayer());
    ListenToTool(copy);
    engine::ui::Hold(engine(), copy, copy->fields<ToolFields>(), e, engine::ui::Follow::None);
    ShowHintArrow(copy);
    return true;
}

void ProcedureScene::SetStepBranch(const std::string& name, StepBranch branch) {
    branches_[name] = std::move(branch);
}

bool ProcedureScene::HasStepBranch(const std::string& name) const {
    auto it = branches_.find(name);
    return it != branches_.end() && it->second;
}

void ProcedureScene::RunStepBranch(const engine::Obj& tool, engine::TouchEvent& e) {
    auto it = branches_.find(tool->name);
    if (it == branches_.end()) return;
    const StepBranch branch = it->second;  // the branch may replace itself
    branch(tool, e);
}

engine::Obj ProcedureScene::MakeTarget(const std::string& toolName, double x, double y, double w,
                                       double h, engine::Group* into) {
    return tray_.MakeTarget(toolName, x, y, w, h, into != nullptr ? *into : view());
}

// --- Step driver ---

void ProcedureScene::CompleteStep(const engine::Obj& obj) {
    if (steps_.Finished()) return;
    const std::string done = CurrentStepName();
    PlaySound(CHIME_SOUND);
    const StepDriver::Advance advance = steps_.Next();
    if (engine().log().wants(engine::LogLevel::Trace)) engine().log().trace("step " + done);
    engine::Obj target;
    if (obj) {
        ToolFields& f = obj->fields<ToolFields>();
        const auto& keep = def_.keepEnabledOnComplete;
        if (std::find(keep.begin(), keep.end(), obj->name) == keep.end()) f.disabled = true;
        target = f.targetArea;
    }
    PlayCompletionSparkle(target);

    switch (advance) {
        case StepDriver::Advance::Finished:
            // A swab copy's drag does not pause the hint: its last picture would stay lit.
            guidance_.StopHint();
            break;
        case StepDriver::Advance::NextStep:
            RestartHint();
            OnStepBegins();
            break;
        case StepDriver::Advance::NextPhase:
        case StepDriver::Advance::Ignored:
            break;
    }

    RemoveBanner();
    if (const std::string banner = steps_.CurrentBanner(); !banner.empty()) ShowBanner(banner);
    if (advance == StepDriver::Advance::Finished) {
        OnProcedureFinished(obj);
    } else if (advance == StepDriver::Advance::NextPhase) {
        OnPhaseChange(obj);
    }
}

void ProcedureScene::OnToolPickedUp(const engine::Obj&) {}
void ProcedureScene::OnToolReleased(const engine::Obj&) {}
void ProcedureScene::OnStepBegins() {}
void ProcedureScene::OnPhaseChange(const engine::Obj&) {
    LogPhase(steps_.phaseIndex());
}

void ProcedureScene::LogPhase(int phase) const {
    if (engine().log().wants(engine::LogLevel::Trace)) {
        engine().log().trace("phase " + std::to_string(phase));
    }
}

void ProcedureScene::OnProcedureFinished(const engine::Obj&) {
    switch (def_.finish) {
        case FinishAction::NextScene:
            if (profile_.nextScene.empty()) {
                engine().log().warning("procedure \"" + name() + "\" has no next scene");
                return;
            }
            engine().scenes().gotoScene(profile_.nextScene, engine::Transition::plainFade());
            break;
        case FinishAction::EndPage:
            SetGameplayPage(3);
            break;
    }
}

void ProcedureScene::ApplyToolPages(int page) {
    tray_.ShowOnly(page == 4 ? 0 : page);
}

// --- Guidance ---

engine::Group& ProcedureScene::HintArrowGroup() {
    return def_.hintArrowLayer == HintArrowLayer::SceneView ? view() : *uiGroup_;
}

void ProcedureScene::ShowHintArrow(const engine::Obj& tool, bool flip) {
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    ShowHintArrowAt(f != nullptr ? f->targetArea : nullptr, flip);
}

void ProcedureScene::ShowHintArrowAt(const engine::Obj& target, bool flip) {
    guidance_.ShowHintArrowAt(target, flip);
}

void ProcedureScene::SetRestingHintArrow(std::optional<engine::Vec2> centre) {
    restingArrow_ = centre;
    if (centre) guidance_.PlaceHintArrow(*centre);
}

// --- Sound and tags ---

void ProcedureScene::PlaySound(int index) {
    if (profile_.sounds != nullptr && profile_.sounds->EffectFile(index) == nullptr) return;
    shell_.PlayGameSound(index);
}

void ProcedureScene::PauseTag(const std::string& tag) {
    engine().tweens().pause(tag, owner());
}

void ProcedureScene::ResumeTag(const std::string& tag) {
    engine().tweens().resume(tag, owner());
}

void ProcedureScene::CancelTag(const std::string& tag) {
    engine().tweens().cancel(tag, owner());
}

}  // namespace medplay
