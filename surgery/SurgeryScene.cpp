// The surgery form of the multi-phase frame.
#include "surgery/SurgeryScene.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"
#include "line/HeartEffects.h"

namespace medplay {

using engine::Obj;

namespace {

// Assembles a surgery from four phases: preparation, chest opening, heart view and closing. The
// step lists here and the form's own heart view steps feed Definition and Settings, which
// configure the base frame before any member exists. The constructor then attaches the helpers
// that play the phases, and ShowHeartView builds the third phase itself, ending with the
// AimHeartView hook for subclasses. The heart and artery pictures are kept in fields so that a
// subclass can swap the artery during a step while the heart stays in front.
const std::vector<std::string> kPremedicationSteps = {"shot", "iv", "xray2", "mask"};
const std::vector<std::string> kChestOpeningSteps = {"betadine", "scalpel", "bonecutter", "prong1",
                                                     "prong2"};
const std::vector<std::string> kClosingSteps = {"gel", "sew", "bandage"};

// The position in this list is the phase number, counted from 1. Chest opening stays listed even
// when a form skips it, so the heart view is still phase 3 and closing phase 4, the numbers the
// constructor uses.
Steps StepsOf(const SurgeryForm& form) {
    return {kPremedicationSteps, kChestOpeningSteps, form.heartViewSteps, kClosingSteps};
}

}  // namespace

ToolTarget SurgeryScene::Spot(const char* name, double x, double y,
                              std::vector<std::string> tools) {
    const ContentTable& t = data();
    // The fractions become content units: on a 1000 x 800 content, 0.485 and 0.38 give (485, 304).
    return {.name = name, .at = Placement{x * t.W_, y * t.H_}, .tools = std::move(tools)};
}

ProcedureDefinition SurgeryScene::Definition(const SurgeryForm& form) {
    const Steps steps = StepsOf(form);
    std::map<std::string, ToolListener, std::less<>> listeners;
    // Every listed step is draggable, including those of a skipped phase; tools outside the lists
    // get no listener.
    for (const auto& phase : steps) {
        for (const std::string& name : phase) listeners[name] = ToolListener::Drag;
    }
    std::vector<ToolTarget> spots = {
        // The patient's places come from the profile.
        {.name = "shotSpot", .tools = {"shot"}},
        {.name = "ivSpot", .tools = {"iv"}},
        Spot("xray2Spot", 0.6, 0.4, {"xray2"}),
        Spot("maskSpot", 0.5, 0.26, {"mask"}),
        Spot("chestSpot", 0.45, 0.5, {"betadine", "bonecutter"}),
        Spot("incisionSpot", 0.5, 0.38),
        Spot("leftProngSpot", 0.45, 0.5),
        Spot("rightProngSpot", 0.6, 0.5),
        Spot("closeSpot", 0.485, 0.38),
    };
    // The heart view's spots join the first targets here, so AimHeartView can look them up by name
    // when its phase begins.
    spots.insert(spots.end(), form.heartViewSpots.begin(), form.heartViewSpots.end());
    return {
        .StepList = steps,
        .skippedPhases = form.playsChestOpening ? std::vector<int>{} : std::vector<int>{2},
        .toolTable = form.tools,
        .decorationTable = form.decorations,
        .decorationsBeneathPatient = true,
        .firstTargets = std::move(spots),
        .listeners = std::move(listeners),
        .unlistedTools = ToolListener::None,
        .toolPageCount = form.toolPageCount,
        .hintArrowLayer = HintArrowLayer::Interface,
        .finish = FinishAction::EndPage,
    };
}

ModeProfile SurgeryScene::Profile(const std::string& name) {
    const ContentTable& t = data();
    return {.sceneName = name,
            .content = &t,
            .sounds = &audiodata(),
            .patients = PremedicationPlaces(t.W_, t.H_)};
}

PhasedSettings SurgeryScene::Settings(const SurgeryForm& form) {
    // A drop is quiet unless PlacedDrops names it, so a newly added step is quiet by default.
    std::vector<std::string> quiet;
    for (const auto& phase : StepsOf(form)) {
        for (const std::string& name : phase) {
            if (!Listed(Premedication::PlacedDrops(), name)) quiet.push_back(name);
        }
    }
    return {.stethoscopeTools = {"shot", "scalpel"},
            .quietDrops = std::move(quiet),
            .phasePages = {1, 2, 3, form.closingOwnPage ? 4 : 0},
            .faces = FacesPatient{.background = form.background}};
}

// The base class is built first, which is why Definition, Profile and Settings are static and read
// `form` before it is moved into form_. The helpers receive a reference to this scene, and the
// numbers 2, 3 and 4 must match the order in StepsOf.
SurgeryScene::SurgeryScene(const engine::SceneContext& ctx, Shell& shell, const std::string& name,
                           SurgeryForm form)
    : PhasedProcedureScene(ctx, shell, Definition(form), Profile(name), Settings(form)),
      form_(std::move(form)),
      premedication_(*this),
      closing_(*this, 4) {
    if (form_.playsChestOpening) chest_.emplace(*this, 2);
    SetEnterPhase(3, [this](const Obj&) { ShowHeartView(); });
}

void SurgeryScene::OnToolOverTarget(const Obj& tool, engine::TouchEvent& e) {
    // Silencing comes before the base handler, since afterwards it would also cut any sound that
    // handler starts.
    if (form_.silenceOnTarget) shell().StopSoundEffect();
    PhasedProcedureScene::OnToolOverTarget(tool, e);
}

void SurgeryScene::OnPhaseChange(const Obj& obj) {
    // The pulse tag is cancelled before the base handler takes the change further;
    // OnProcedureFinished does the same for the end of the operation.
    CancelTag("heart_pulse");
    PhasedProcedureScene::OnPhaseChange(obj);
}

void SurgeryScene::OnProcedureFinished(const Obj& obj) {
    CancelTag("heart_pulse");
    PhasedProcedureScene::OnProcedureFinished(obj);
}

void SurgeryScene::ApplyToolPages(int page) {
    if (page == 3 && !form_.endPageShowsTray) {
        ShowToolPage(0);
        return;
    }
    PhasedProcedureScene::ApplyToolPages(page);
}

// Pictures are stacked in the order they are inserted: backdrop, arteries, the pinched artery,
// then the two hearts at the same point. The second heart starts hidden, and both are handed to
// HeartPulse. AimHeartView comes last, so a subclass finds the whole view in place.
void SurgeryScene::ShowHeartView() {
    engine::Group& view = MakePhaseView();
    const double W = content().W_, H = content().H_;
    auto picture = [&](const std::string& file, double w, double h, double x, double y) {
        auto pic = engine().newImage(file, w, h);
        view.insert(pic);
        MoveToContent(*pic, {x * W, y * H});
        return pic;
    };
    picture(kHeartBackdrop, W, H, 0.5, 0.5);
    picture(kArteries, W, H, 0.5, 0.5);
    artery_ = picture(form_.arteryPicture, kArteryWidth, kArteryHeight, 0.71, 0.16);
    heart1_ = picture(kHeart1, kHeartWidth, kHeartHeight, 0.505, 0.5365);
    heart1_->name = "heart";
    heart2_ = picture(kHeart2, kHeartWidth, kHeartHeight, 0.505, 0.5365);
    heart2_->name = "heart2";
    heart2_->isVisible = false;
    shell().PlayGameSound(HEART_LOOP_SOUND, true);
    HeartPulse(*this, heart1_, heart2_, form_.heartHitTestable);
    AimHeartView();
}

Obj SurgeryScene::ReplaceArtery(const std::string& file) {
    if (!phaseView()) return nullptr;
    // The old picture's place is read before it is removed. The new one is inserted on top and
    // would cover the heart, hence HeartToFront.
    const engine::Vec2 at = artery_ ? ContentPosition(*artery_) : engine::Vec2{};
    if (artery_) artery_->removeSelf();
    artery_ = engine().newImage(file, kArteryWidth, kArteryHeight);
    phaseView()->insert(artery_);
    MoveToContent(*artery_, at);
    HeartToFront();
    return artery_;
}

void SurgeryScene::HeartToFront() {
    // The handle can outlast its picture, so exists() is checked as well as null.
    if (heart1_ && heart1_->exists()) heart1_->toFront();
}

void SurgeryScene::FinishProcedure(const Obj& obj) {
    // The overlay holds the IV bag and the mask from the preparation, so removing it clears them
    // from the patient before the happy face is shown.
    if (overlayGroup()) overlayGroup()->removeSelf();
    PhasedProcedureScene::FinishProcedure(obj);
    ShowHappyFace(faces());
}

void SurgeryScene::ShowPointingArrow(engine::Vec2 at) {
    pointingArrow().Show(*this, view(), at, PointingArrowForm::Surgery(0.4 * content().H_));
}

void SurgeryScene::AddAssets(std::vector<AssetEntry>& out) {
    // form_.arteryPicture differs per scene and is not added here; the scene that names it has to
    // list it.
    const ContentTable& t = data();
    AddFacesAssets(FacesPatient{}, t.W_, t.H_, out);
    Premedication::AddAssets(out);
    ClosingPhase::AddAssets(out);
    ChestOpening::AddAssets(out);
    AddHeartEffectAssets(out);
    AddPicture(out, kHeartBackdrop, t.W_, t.H_);
    AddPicture(out, kArteries, t.W_, t.H_);
    AddPicture(out, kHeart1, kHeartWidth, kHeartHeight);
    AddPicture(out, kHeart2, kHeartWidth, kHeartHeight);
}

}  // namespace medplay
