// The body-part frame: its settings, the close-up patient, the full-black work of its table
// and the treatment branches the scenes share.
#include "bodypart/BodyPartScene.h"

#include <map>

#include "bodypart/bodypart.h"
#include "content/audiodata.h"
#include "engine/DisplayHelper.h"
#include "line/HeartEffects.h"
#include "line/Premedication.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Flattens the phases into one list in playing order and keeps the first mention of a name:
// {{"betadine", "shot"}, {"shot", "xray"}} gives betadine, shot, xray. Listeners and branches hang
// on a tool's name, so a step that returns in a later phase must not count twice.
std::vector<std::string> StepNames(const Steps& steps) {
    std::vector<std::string> names;
    for (const auto& phase : steps) {
        for (const std::string& name : phase) {
            if (!Listed(names, name)) names.push_back(name);
        }
    }
    return names;
}

// The premedication's steps that the scene plays its way (the mask is the frame's own).
std::vector<std::string> PremedicationSteps(const BodyPartForm& form) {
    std::vector<std::string> steps;
    for (const std::string& name : StepNames(form.steps)) {
        if (Listed({"shot", "iv", "xray2"}, name)) steps.push_back(name);
    }
    return steps;
}

PhasedSettings Settings(const BodyPartForm& form) {
    // The branches play their own sounds: only the premedication's placed drops get
    // PLACE_SOUND from the frame.
    const std::vector<std::string> premedication = PremedicationSteps(form);
    std::vector<std::string> quiet;
    for (const std::string& name : StepNames(form.steps)) {
        // A step stays loud only when it is in both lists. "betadine" is no premedication step, so
        // it is quiet; the mask is quiet too, whatever PlacedDrops() holds, because
        // PremedicationSteps leaves it out.
        if (!Listed(premedication, name) || !Listed(Premedication::PlacedDrops(), name)) {
            quiet.push_back(name);
        }
    }
    PhasedSettings settings{.onCreate = CreateRequest::Interstitial,
                            .stethoscopeTools = {"scalpel", "shot", "puss"},
                            .quietDrops = std::move(quiet),
                            .phasePages = form.phasePages};
    // BuildPatient and FinishProcedure test the same flag, so the face settings and the patient
    // that gets built have to agree.
    if (form.blinkingPatient) settings.faces = FacesPatient{.background = form.backdrop};
    return settings;
}

// The table is handed on by address, not copied here, so it has to outlive the scene that reads it
// through content().
ModeProfile Profile(const BodyPartForm& form, const ContentTable* table) {
    return {.sceneName = form.scene,
            .content = table,
            .sounds = &audiodata(),
            .patients = form.patientPlaces,
            .nextScene = "mainmenu"};
}

}  // namespace

// Spots are given as fractions of the content size: {0.5, 0.25} on a 768 by 1024 table lands at
// 384, 256. A form with its own spots replaces the four default ones altogether; the two sets are
// not merged.
ProcedureDefinition BodyPartDefinition(const BodyPartForm& form, const ContentTable& table) {
    const TreatmentValues& v = form.values;
    auto spot = [&](const char* name, Vec2 f, std::vector<std::string> tools) {
        return ToolTarget{.name = name,
                          .at = Placement{f.x * table.W_, f.y * table.H_},
                          .tools = std::move(tools)};
    };
    ProcedureDefinition def{
        .StepList = form.steps,
        .toolTable = form.tools,
        .decorationTable = form.decorations,
        // The backdrop, then the decorations, then the patient.
        .decorationsBeneathPatient = true,
        .firstTargets =
            !form.spots.empty()
                ? form.spots
                : std::vector<ToolTarget>{spot("siteSpot", v.siteSpot, {"betadine", "scalpel"}),
                                          spot("shotSpot", v.shotSpot, {"shot"}),
                                          spot("xraySpot", v.xraySpot, {"xray"}),
                                          spot("bandageSpot", v.bandageSpot, {"bandage"})},
        .unlistedTools = ToolListener::None,
        .toolPageCount = 3,
        .finish = FinishAction::EndPage,
    };
    // Only tools named in a step can be dragged; the rest fall under unlistedTools and get no
    // listener.
    for (const std::string& name : StepNames(form.steps)) {
        def.listeners[name] = ToolListener::Drag;
    }
    return def;
}

// The base class is built first and reads the parameter `form`, which is moved into form_ only
// afterwards; the members that follow must therefore read form_. The form must have its stitches
// set, since they are dereferenced here whatever the steps are.
BodyPartScene::BodyPartScene(const engine::SceneContext& ctx, Shell& shell, BodyPartForm form,
                             const ContentTable* table)
    : PhasedProcedureScene(ctx, shell, BodyPartDefinition(form, *table), Profile(form, table),
                           Settings(form)),
      form_(std::move(form)),
      premedication_(*this, PremedicationSteps(form_), form_.values.shot),
      stitching_(*this, *form_.stitches) {
    using Branch = void (BodyPartScene::*)(const Obj&);
    static const std::map<std::string, Branch> kBranches = {
        {"betadine", &BodyPartScene::SwabSite}, {"scalpel", &BodyPartScene::SliceCut},
        {"xray", &BodyPartScene::SlideXray},    {"tweezer", &BodyPartScene::TakeOut},
        {"puss", &BodyPartScene::DrainPusSac},  {"bandage", &BodyPartScene::LayBandage},
        {"ekg", &BodyPartScene::RunMonitor},    {"mask", &BodyPartScene::PutOnMask},
    };
    // Steps without an entry in the table, such as "shot" or "iv", get no drop branch here. Those
    // two belong to premedication_, which received them above.
    for (const std::string& name : StepNames(form_.steps)) {
        if (auto it = kBranches.find(name); it != kBranches.end()) {
            SetDropBranch(name,
                          [this, branch = it->second](const Obj& tool) { (this->*branch)(tool); });
        }
    }
    // The needle stays in the hand from point to point: the drag does not end.
    SetBranch("sew", [this](const Obj&, engine::TouchEvent&) { stitching_.Reached(); });
}

Vec2 BodyPartScene::P(double fx, double fy) const {
    return {fx * content().W_, fy * content().H_};
}

// --- Building ---

void BodyPartScene::BuildPatient(engine::Group& group) {
    // The blinking patient is wholly the base class's work. body_ and closeUp_ are not made on
    // this path, which is why FinishProcedure checks them before use.
    if (form_.blinkingPatient) {
        PhasedProcedureScene::BuildPatient(group);
        return;
    }
    const engine::GroupRef patient = StartPatient(group, RecordPicture(form_.backdrop));
    const ContentTable& t = content();
    // The local `patient` group hides the method of the same name, hence the `this->`. The full
    // body waits invisibly under the close-up until FinishProcedure swaps the two.
    body_ = engine().newImage(bodypart::FullBody(this->patient()), t.W_, t.H_);
    body_->name = "body";
    body_->isVisible = false;
    patient->insert(body_);
    closeUp_ = engine().newImage(form_.closeUp, t.W_, t.H_);
    closeUp_->name = form_.closeUpName;
    patient->insert(closeUp_);
    SetPatientFrames(patient, {body_});
}

void BodyPartScene::AttachToolListeners() {
    // The nail and the sac belong to the X-ray, so they are made only when the tray holds that
    // tool. They must exist before the lines below can make them the targets of the tweezer and
    // the syringe.
    if (tray().Find("xray")) MakeProblemPictures();
    PhasedProcedureScene::AttachToolListeners();
    if (nail_) toolTray().SetTarget("tweezer", nail_);
    if (sac_) toolTray().SetTarget("puss", sac_);
}

void BodyPartScene::MakeProblemPictures() {
    const TreatmentValues& v = form_.values;
    nail_ = Picture(*baseGroup(), kNailPicture, kNailSize, P(v.nailAt), 1, kNailRotation);
    nail_->name = "nailPicture";
    sac_ = Picture(*baseGroup(), kPusSacPicture, kPusSacSize, P(v.pusSacAt));
    sac_->name = "pusSac";
    // The sac stays hidden until RaiseNailAndSac or MoveInto shows it; the nail is visible from
    // the start.
    sac_->isVisible = false;
}

// The picture joins its group before it is placed, because its own x and y count from the parent
// while `at` is in content coordinates.
Obj BodyPartScene::Picture(engine::Group& into, const std::string& path, Vec2 size, Vec2 at,
                           double scale, double rotation) {
    auto pic = engine().newImage(path, size.x, size.y);
    pic->xScale = pic->yScale = scale;
    pic->rotation = rotation;
    into.insert(pic);
    MoveToContent(*pic, at);
    return pic;
}

// These pictures sit on the top layer, outside the scene's own groups, so they are noted for
// exit() to remove. The caller sets the position.
Obj BodyPartScene::StagePicture(const std::string& path, Vec2 size) {
    auto pic = engine().newImage(path, size.x, size.y);
    topLayer().insert(pic);
    stagePictures_.push_back(pic);
    return pic;
}

void BodyPartScene::exit() {
    PhasedProcedureScene::exit();
    for (const Obj& pic : stagePictures_) {
        // A picture may be gone already: Drain removes its own after the fade but leaves it in the
        // list.
        if (pic->exists()) pic->removeSelf();
    }
    stagePictures_.clear();
    premedication_.RemoveSyringe();
    if (stitching_.stitchPoint() && stitching_.stitchPoint()->exists()) {
        stitching_.stitchPoint()->removeSelf();
    }
}

// --- Phases ---

void BodyPartScene::SetBodyPartPhase(int phase, EnterPhase enter) {
    // Wraps the phase's own entry so that the overlay is cleared before `enter` runs and can build
    // anything new.
    SetEnterPhase(phase, [this, enter](const Obj& finisher) {
        AtFullBlack();
        enter(finisher);
    });
}

// Does nothing unless the form asks for it. Otherwise everything laid on the overlay goes at once,
// such as the oxygen mask, a cut placed there or a monitor moved onto the patient; the "ekg"
// animations are cancelled before their surroundings vanish.
void BodyPartScene::AtFullBlack() {
    if (!form_.fadeClearsOverlay) return;
    CancelTag("ekg");
    if (overlayGroup() && overlayGroup()->exists()) overlayGroup()->removeSelf();
}

void BodyPartScene::FinishProcedure(const Obj& obj) {
    // The finish does not pass through SetBodyPartPhase's wrapper, so it clears the overlay
    // itself.
    AtFullBlack();
    PhasedProcedureScene::FinishProcedure(obj);
    if (body_) body_->isVisible = true;
    if (closeUp_) closeUp_->isVisible = false;
    if (form_.blinkingPatient) ShowHappyFace(faces());
}

void BodyPartScene::OnToolOverTarget(const Obj& tool, engine::TouchEvent& e) {
    // The sound stops before the base class handles the drop; the other way round it would cut off
    // a sound the drop has just started.
    shell().StopSoundEffect();
    PhasedProcedureScene::OnToolOverTarget(tool, e);
}

// Opens a new phase view with a picture filling the whole content area, and returns the view so
// the caller can add to it.
engine::Group& BodyPartScene::ShowView(const std::string& picture, const std::string& name) {
    engine::Group& view = MakePhaseView();
    Picture(view, picture, {content().W_, content().H_}, P(0.5, 0.5))->name = name;
    return view;
}

// The order matters: the sac is raised last and so ends up above the nail.
void BodyPartScene::RaiseNailAndSac() {
    MoveToTop(nail_);
    MoveToTop(sac_);
    if (sac_) sac_->isVisible = true;
}

void BodyPartScene::MoveInto(engine::Group& view, const Obj& obj) {
    if (!obj) return;
    // The position is read before the insert, since a new parent changes what x and y mean, and is
    // restored after it. Scale and rotation are not corrected. A hidden object becomes visible.
    const Vec2 at = ContentPosition(*obj);
    view.insert(obj);
    MoveToContent(*obj, at);
    obj->isVisible = true;
}

void BodyPartScene::Wait(double ms, std::function<void()> then) {
    // A tween without an object serves as a timer. It shares the "animations" tag with the
    // branches' tweens, so cancelling that tag covers a pending wait as well.
    tween(nullptr, {.timeMs = ms, .onComplete = std::move(then), .tag = "animations"});
}

// --- Treatment branches ---

void BodyPartScene::SwabSite(const Obj& bottle) {
    bottle->xScale = bottle->yScale = kSwabScale;
    MoveToContent(*bottle, P(form_.values.swabStart));
    WalkLegs(bottle, form_.values.swabLegs, [this, bottle] {
        tween(bottle, {.alpha = 0,
                       .timeMs = kSwabFadeMs,
                       .onComplete =
                           [this, bottle] {
                               bottle->xScale = bottle->yScale = 1;
                               ReleaseTool(bottle);
                               // Opacity returns only after ReleaseTool, so whatever the release
                               // does to the bottle happens while it is invisible.
                               bottle->alpha = 1;
                               CompleteStep(bottle);
                           },
                       .tag = "animations"});
    });
}

void BodyPartScene::WalkLegs(const Obj& tool, const std::vector<SwabLeg>& legs,
                             std::function<void()> done, std::size_t i) {
    // Each leg starts the next from its onComplete; two legs run as i = 0 and 1, and i = 2 calls
    // `done`. An empty list calls it at once. `legs` is captured by reference, so it must outlive
    // the walk, as the list in form_ does.
    if (i >= legs.size()) {
        done();
        return;
    }
    engine::TweenParams p{
        .timeMs = kLegMs,
        .onComplete = [this, tool, &legs, done, i] { WalkLegs(tool, legs, done, i + 1); },
        .tag = "animations"};
    // A leg may set just one axis; the other then keeps its value. The goal goes straight into the
    // tool's x and y, without MoveToContent.
    if (legs[i].x) p.x = *legs[i].x * content().W_;
    if (legs[i].y) p.y = *legs[i].y * content().H_;
    tween(tool, p);
}

void BodyPartScene::SliceCut(const Obj& scalpel) {
    const TreatmentValues& v = form_.values;
    PlaySound(DRAG_SOUND);
    scalpel->xScale = scalpel->yScale = kScalpelScale;
    const Vec2 start = P(v.scalpelStart);
    MoveToContent(*scalpel, start);
    // A second cut replaces the first instead of lying on top of it.
    if (cut_ && cut_->exists()) cut_->removeSelf();
    // The first matching flag wins: stage, then phase view, then the scalpel's own page. The
    // overlay takes the cut when no flag is set, or when the page was asked for but the scalpel
    // has no parent.
    if (v.cutOnStage) {
        cut_ = StagePicture(kCutPicture, kCutSize);
        MoveToContent(*cut_, P(v.cutAt));
    } else if (v.cutInView) {
        cut_ = Picture(phaseView() ? *phaseView() : MakePhaseView(), kCutPicture, kCutSize,
                       P(v.cutAt));
    } else if (engine::Group* page = scalpel->parent(); v.cutOnToolPage && page != nullptr) {
        cut_ = Picture(*page, kCutPicture, kCutSize, P(v.cutAt));
    } else {
        cut_ = Picture(*overlayGroup(), kCutPicture, kCutSize, P(v.cutAt));
    }
    cut_->name = "cutPicture";
    cut_->alpha = 0;
    // The callbacks hold this very picture, so they still fade in the right one if cut_ is changed
    // meanwhile.
    const Obj cut = cut_;
    // The slide is relative to the scalpel's current x and y. With a height of 1000, a start at
    // 0.4 and slideEndY 0.55, y grows by 550 - 400 = 150.
    tween(scalpel, {.x = scalpel->x + v.slideDx,
                    .y = scalpel->y + (v.slideEndY * content().H_ - start.y),
                    .timeMs = kSliceMs,
                    .onComplete =
                        [this, scalpel, cut] {
                            ReleaseTool(scalpel);
                            scalpel->xScale = scalpel->yScale = 1;
                            tween(cut, {.alpha = 1,
                                        .timeMs = kCutFadeMs,
                                        .onComplete = [this, scalpel] { CompleteStep(scalpel); },
                                        .tag = "animations"});
                        },
                    .tag = "animations"});
}

void BodyPartScene::SlideXray(const Obj& device) {
    const Vec2 end = P(form_.values.xrayEnd);
    const Vec2 now = ContentPosition(*device);
    // The distance is measured in content coordinates and added to the device's own x and y, so
    // the parent's offset drops out.
    tween(device, {.x = device->x + (end.x - now.x),
                   .y = device->y + (end.y - now.y),
                   .timeMs = kXraySlideMs,
                   .onComplete = [this, device] { CompleteStep(device); },
                   .tag = "animations"});
}

void BodyPartScene::TakeOut(const Obj& tweezer) {
    tweezer->isVisible = false;
    // Hides whatever the tweezer was aimed at, which AttachToolListeners makes the nail when there
    // is one. The step completes at once, without animation.
    if (const Obj& taken = tweezer->fields<ToolFields>().targetArea) taken->isVisible = false;
    CompleteStep(tweezer);
}

void BodyPartScene::RunMonitor(const Obj& monitor) {
    const TreatmentValues& v = form_.values;
    const Obj spot = Target("ekgSpot");
    // Without an "ekgSpot" the monitor is placed relative to where it was dropped. The point is
    // read before the monitor may change parents below.
    const Vec2 c = spot ? ContentPosition(*spot) : ContentPosition(*monitor);
    // A scale of zero or less means the monitor keeps its present size.
    if (v.ekgScale > 0) monitor->xScale = monitor->yScale = v.ekgScale;
    if (v.ekgOnPatient && overlayGroup()) overlayGroup()->insert(monitor);
    MoveToContent(*monitor, {c.x + kEkgFromSpot.x, c.y + kEkgFromSpot.y});
    trace_ = ShowEkgTrace(*this, monitor);
    PlaySound(EKG_SOUND);
    Wait(kEkgMs, [this, monitor] {
        shell().StopSoundEffect();
        CancelTag("ekg");
        if (trace_) trace_->removeSelf();
        trace_.reset();
        // A monitor on the patient is hidden when done; otherwise it returns to its original place
        // at full size, undoing the scale set above.
        if (form_.values.ekgOnPatient) {
            monitor->isVisible = false;
        } else {
            const ToolFields& f = monitor->fields<ToolFields>();
            monitor->xScale = monitor->yScale = 1;
            monitor->x = f.originalX;
            monitor->y = f.originalY;
            monitor->isVisible = true;
        }
        CompleteStep(monitor);
    });
}

void BodyPartScene::PutOnMask(const Obj& mask) {
    mask->isVisible = false;
    const Obj pic = Picture(*overlayGroup(), Premedication::kMask, Premedication::kMaskSize,
                            Premedication::MaskPlace(patient()));
    pic->name = "oxygenMask";
    CompleteStep(mask);
}

void BodyPartScene::DrainPusSac(const Obj& syringe) {
    // With no sac to drain, the syringe is released and listened to again, and the step stays
    // open.
    if (!sac_) {
        ReleaseTool(syringe);
        ListenToTool(syringe);
        return;
    }
    Drain(syringe, sac_, [this, syringe] { CompleteStep(syringe); });
}

// Runs in a chain: the syringe waits above the sac, both vanish, a picture of the filled syringe
// takes their place, and `drained` is called only once that has faded and been removed. The sac is
// a parameter, so the routine is not tied to sac_.
void BodyPartScene::Drain(const Obj& syringe, const Obj& sac, std::function<void()> drained) {
    const Vec2 at = ContentPosition(*sac);
    MoveToContent(*syringe, {at.x, at.y - kDrainAbove});
    Wait(kDrainWaitMs, [this, syringe, sac, drained] {
        syringe->isVisible = false;
        sac->isVisible = false;
        const Obj pic = StagePicture(kDrainedPicture, kDrainedSize);
        pic->name = "drainedSyringe";
        pic->rotation = 180;
        // The hidden syringe still has its position, which the new picture takes over.
        MoveToContent(*pic, ContentPosition(*syringe));
        PlaySound(PLACE_SOUND);
        Wait(kDrainedWaitMs, [this, pic, drained] {
            tween(pic, {.alpha = 0,
                        .timeMs = kDrainedFadeMs,
                        .onComplete =
                            [pic, drained] {
                                pic->removeSelf();
                                drained();
                            },
                        .tag = "animations"});
        });
    });
}

void BodyPartScene::LayBandage(const Obj& bandage) {
    PlaySound(BANDAGE_SOUND);
    bandage->isVisible = false;
    // The bandage goes into the current phase view, and one is made if there is none.
    engine::Group& into = phaseView() ? *phaseView() : MakePhaseView();
    const Obj pic = Picture(into, kBandagePicture, kBandageSize, P(form_.values.bandageAt),
                            form_.values.bandageScale);
    pic->name = "bandagePicture";
    CompleteStep(bandage);
}

}  // namespace medplay
