// The procedure frame: layers in their order, the step rules on top of the tool play, and the
// step driver's effects on guidance and pages.
#include "procedures/ProcedureScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"

namespace medplay {

namespace {

// Runs a procedure from its first hint to its finish, with the step driver's position as the
// shared state behind drags, hints and banners. create chooses the patient, builds the layers from
// the patient upwards and then starts guidance. A held tool over its target gets through only if
// its name is the current step; step branches call CompleteStep, which advances the driver and
// passes control to the hook for a new step, a new phase or the end.
const ContentTable& TableOf(const ModeProfile& profile) {
    return profile.content != nullptr ? *profile.content : data();
}

}  // namespace

ProcedureScene::ProcedureScene(const engine::SceneContext& ctx, Shell& shell,
                               ProcedureDefinition definition, ModeProfile profile)
    : ToolPlayScene(ctx, shell, TableOf(profile), definition.endPage, {}),
      def_(std::move(definition)),
      profile_(std::move(profile)),
      steps_(def_.StepList, def_.BannerList, def_.skippedPhases) {
    // Only logged: the scene still runs, on the standard table that TableOf falls back to.
    if (profile_.content == nullptr) {
        engine().log().error("procedure \"" + name() + "\": profile names no content table");
    }
}

void ProcedureScene::create() {
    steps_.Reset();
    StartBuilding(def_.toolPageCount,
                  def_.hintArrowLayer == HintArrowLayer::SceneView ? &view() : nullptr, &view());
    care_.clear();
    // Chosen before anything is built, because the pictures, the named places and the first
    // targets all depend on patient_.
    patient_ = ChoosePatient();
    guidance().SetToolFinder([this](const std::string& name) { return tray().Find(name); });
    guidance().SetSparkleHiddenTools(def_.sparkleHiddenTools);

    // The patient comes first because BuildTools may look up its layer to put decorations beneath
    // it.
    BuildPatient(*baseGroup());
    BuildTools();

    phaseLayer_ = std::make_shared<engine::Group>();
    phaseLayer_->name = "phaseLayer";
    InsertLayers(phaseLayer_, def_.startPage);

    if (def_.sparkles) guidance().MakeSparkles(view());
    LogPhase(steps_.phaseIndex());
    // PlayHintSparkle is given no tool name, so the current one is set beforehand.
    guidance().currentToolName = CurrentStepName();
    guidance().PlayHintSparkle();
    if (const std::string banner = steps_.CurrentBanner(); !banner.empty()) ShowBanner(banner);
}

void ProcedureScene::exit() {
    EndVisit(def_.exitTags);
    if (def_.stopSoundsOnExit) shell().StopSoundEffect();
}

void ProcedureScene::SetPatientFrames(engine::GroupRef group, std::vector<engine::Obj> frames) {
    patientGroup_ = std::move(group);
    patientFrames_ = std::move(frames);
}

void ProcedureScene::BuildPatient(engine::Group& group) {
    // A replacement keeps the old group's layer: the patient stays beneath the tools.
    std::size_t layer = group.numChildren();
    if (patientGroup_) {
        // The index is taken while the old group is still a child. If it is at 1, the new group
        // goes in at 1 and what lay above stays above.
        if (auto at = group.indexOf(patientGroup_.get())) layer = *at;
        patientGroup_->removeSelf();
    }
    // Cleared ahead of the early return, so a patient without pictures leaves no reference to the
    // removed group or its frames.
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
    engine::Group& base = *baseGroup();
    if (def_.decorationTable != nullptr) {
        std::size_t layer = base.numChildren();
        // Without a patient group the decorations go on top of whatever the base group already
        // holds.
        if (def_.decorationsBeneathPatient && patientGroup_) {
            layer = base.indexOf(patientGroup_.get()).value_or(layer);
        }
        care_ = AddDecorations(t.*def_.decorationTable, base, layer);
    }
    overlayGroup_ = std::make_shared<engine::Group>();
    overlayGroup_->name = "overlayGroup";
    base.insert(overlayGroup_);

    const RecordList ContentTable::*table =
        profile_.toolTable != nullptr ? profile_.toolTable : def_.toolTable;
    if (table != nullptr) toolTray().AddTools(t.*table);
    // Targets are made before the listeners are attached, since attaching gives each tool its
    // first target by name.
    MakeTargets(def_.firstTargets, patient_, 0);
    AttachToolListeners();
}

std::optional<Placement> ProcedureScene::NamedPlace(const std::string& name) const {
    return profile_.PlaceFor(patient_, name);
}

void ProcedureScene::AttachToolListeners() {
    AttachListeners(def_.listeners, def_.unlistedTools, def_.copies, def_.firstTargets);
}

// --- Dragging in turn ---

void ProcedureScene::OnToolPickedUp(const engine::Obj& tool) {
    ToolPlayScene::OnToolPickedUp(tool);
    // OnToolReleased resumes this same tag; if the two differed, the hint would stay paused after
    // a drop.
    PauseTag("next");
    HideHintSparkle();
}

void ProcedureScene::OnToolReleased(const engine::Obj&) {
    ResumeTag("next");
}

void ProcedureScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    if (IsCurrentStep(tool->name)) ToolPlayScene::OnToolOverTarget(tool, e);
}

// --- Step driver ---

void ProcedureScene::CompleteStep(const engine::Obj& obj) {
    // A call after the last step does nothing, so the finish action cannot run twice from here.
    if (steps_.Finished()) return;
    // Read before Next(), which moves the driver on; afterwards the name would be that of the
    // following step.
    const std::string done = CurrentStepName();
    PlaySound(CHIME_SOUND);
    const StepDriver::Advance advance = steps_.Next();
    if (engine().log().wants(engine::LogLevel::Trace)) engine().log().trace("step " + done);
    engine::Obj target;
    // A step may end without an object: no tool is disabled then, and the sparkle receives a null
    // target.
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
            guidance().StopHint();
            break;
        case StepDriver::Advance::NextStep:
            RestartHint();
            OnStepBegins();
            break;
        // The hint is not restarted for a new phase here; OnPhaseChange runs further down, once
        // the banner has been replaced.
        case StepDriver::Advance::NextPhase:
        case StepDriver::Advance::Ignored:
            break;
    }

    RemoveBanner();
    if (const std::string banner = steps_.CurrentBanner(); !banner.empty()) ShowBanner(banner);
    // These hooks run last, so a scene or page change starts only after the sparkle, hint and
    // banner are settled.
    if (advance == StepDriver::Advance::Finished) {
        OnProcedureFinished(obj);
    } else if (advance == StepDriver::Advance::NextPhase) {
        OnPhaseChange(obj);
    }
}

void ProcedureScene::OnStepBegins() {}
void ProcedureScene::OnPhaseChange(const engine::Obj&) {
    LogPhase(steps_.phaseIndex());
}

void ProcedureScene::LogPhase(int phase) const {
    // The level is checked first so that the text is not built when tracing is off.
    if (engine().log().wants(engine::LogLevel::Trace)) {
        engine().log().trace("phase " + std::to_string(phase));
    }
}

void ProcedureScene::OnProcedureFinished(const engine::Obj&) {
    switch (def_.finish) {
        case FinishAction::NextScene:
            // With no scene to go to, the procedure stays on its finished state and leaves a
            // warning.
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
    ToolPlayScene::ApplyToolPages(page == 4 ? 0 : page);
}

void ProcedureScene::PlaySound(int index) {
    // Only a catalogue that lacks the effect silences it; with no catalogue at all, the call goes
    // on to the base class.
    if (profile_.sounds != nullptr && profile_.sounds->EffectFile(index) == nullptr) return;
    ToolPlayScene::PlaySound(index);
}

}  // namespace medplay
