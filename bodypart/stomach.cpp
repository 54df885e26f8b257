// The stomach, "stomach": the shot, the IV, the EKG monitor and the oxygen mask on the blinking
// patient; the belly painted, cut and held open; the keys taken out on the second close-up; the
// cut sewn with a pause before each stitch point, and bandaged.
#include "bodypart/bodypart.h"
#include "content/data.h"
#include "content/manifest.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Defines the stomach scene in three parts: a form that holds the step lists, spots and treatment
// values, a scene class that hooks into the shared body-part frame, and the list of its pictures
// for the manifest. The form sets the order of the tools, while the class draws what the second,
// third and fourth phases need as they begin. The cut picture is the state handed between the
// steps: HoldOpen swaps it for the open one, and the fourth phase registers a fresh closed one
// before stitching starts.
constexpr const char* kBellyView = "Images/background/Trallis_Stomach_BG1.png";
constexpr const char* kKeysView = "Images/background/Trallis_Stomach_BG2.png";
constexpr const char* kKeysPicture = "Images/problems/Mirrowen_Keys.png";
// Used both for the picture in the scene and for its asset entry, so the two sizes cannot drift
// apart.
constexpr Vec2 kKeysSize{145, 110};
constexpr const char* kOpenCutPicture = "Images/problems/Trallis_Cut_Open.png";
constexpr const char* kArmPicture = "Images/tools/Trallis_Tool_MedScissors1.png";
constexpr Vec2 kArmSize{217, 514};
constexpr double kArmScale = 0.5;
struct Arm {
    Vec2 at;
    double rotation;
};
// The same picture serves both sides, turned by 90 and -90 degrees. The places are not mirror
// images: 0.335 lies 0.165 left of kCentre, 0.7 lies 0.2 right of it.
constexpr Arm kArms[] = {{{0.335, 0.5}, 90}, {{0.7, 0.5}, -90}};
constexpr Vec2 kCentre{0.5, 0.5};
constexpr double kStitchGapMs = 500;

class Stomach : public BodyPartScene {
  public:
    Stomach(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, StomachForm(), table) {
        // This branch has to finish the step itself, which is why HoldOpen ends with CompleteStep.
        SetDropBranch("prong", [this](const Obj& tool) { HoldOpen(tool); });
        SetBodyPartPhase(2, [this](const Obj&) { ShowView(kBellyView, "bellyView"); });
        SetBodyPartPhase(3, [this](const Obj&) {
            engine::Group& view = ShowView(kKeysView, "keysView");
            keys_ = Picture(view, kKeysPicture, kKeysSize, P(kCentre));
            keys_->name = "keys";
            // The form has no spot for the tweezer. Its target is the keys picture, which does not
            // exist until this phase builds it.
            toolTray().SetTarget("tweezer", keys_);
        });
        // Starts from a new view with the closed cut, so neither the open cut nor the arms are
        // drawn again for the sewing.
        SetBodyPartPhase(4, [this](const Obj&) {
            engine::Group& view = ShowView(kBellyView, "bellyView");
            const Obj cut = Picture(view, kCutPicture, kCutSize, P(kCentre));
            cut->name = "cutPicture";
            SetCutPicture(cut);
            stitching().Start();
        });
    }

    // Empty until the third phase has begun.
    const Obj& keys() const { return keys_; }

  private:
    // The open cut replaces the cut, held by the two retractor arms.
    void HoldOpen(const Obj& prong) {
        prong->isVisible = false;
        engine::Group& view = phaseView() ? *phaseView() : MakePhaseView();
        // The old picture must go before SetCutPicture replaces the reference to it. The test
        // covers a cut that was never made or is already removed.
        if (const Obj& cut = cutPicture(); cut && cut->exists()) cut->removeSelf();
        const Obj open = Picture(view, kOpenCutPicture, kCutSize, P(kCentre));
        open->name = "cutPicture";
        SetCutPicture(open);
        for (const Arm& arm : kArms) {
            Picture(view, kArmPicture, kArmSize, P(arm.at), kArmScale, arm.rotation)->name =
                "retractorArm";
        }
        CompleteStep(prong);
    }

    Obj keys_;
};

}  // namespace

// Starts from a copy of the foot's values, so a change to the foot form also reaches the stomach
// for each value not overwritten here.
BodyPartForm StomachForm() {
    using bodypart::Spot;
    // The foot's small upright syringe at the same spot.
    TreatmentValues v = FootForm().values;
    v.swabStart = {0.4, 0.45};
    // Five legs zigzag from swabStart: down to 0.65, up to {0.5, 0.45}, down, up to {0.6, 0.45}
    // and down again. The downward legs name y alone.
    v.swabLegs = {{.y = 0.65}, {0.5, 0.45}, {.y = 0.65}, {0.6, 0.45}, {.y = 0.65}};
    v.scalpelStart = {0.45, 0.5};
    v.cutAt = kCentre;
    v.slideDx = -20;
    v.slideEndY = 0.75;
    v.cutInView = true;
    v.bandageAt = kCentre;
    v.bandageScale = 1.4;
    v.ekgOnPatient = true;
    // The four step lists are the four phases, and phasePages has one entry for each, so both must
    // grow together. The shot and IV spots carry no position here; patientPlaces is worked out
    // from the shotSpot inherited from the foot.
    return {.scene = "stomach",
            .steps = {{"shot", "iv", "ekg", "mask"},
                      {"betadine", "scalpel", "prong"},
                      {"tweezer"},
                      {"sew", "bandage"}},
            .tools = &ContentTable::STOMACH_TOOLS,
            .decorations = &ContentTable::STOMACH_OBJ,
            .phasePages = {1, 2, 2, 2},
            .fadeClearsOverlay = true,
            .blinkingPatient = true,
            .spots = {{.name = "shotSpot", .tools = {"shot"}},
                      {.name = "ivSpot", .tools = {"iv"}},
                      Spot("ekgSpot", {0.6, 0.4}, {"ekg"}),
                      Spot("maskSpot", {0.5, 0.26}, {"mask"}),
                      Spot("siteSpot", {0.45, 0.5}, {"betadine", "scalpel", "prong"}),
                      Spot("bandageSpot", {0.45, 0.5}, {"bandage"})},
            .patientPlaces = bodypart::ShotAndIvPlaces(v.shotSpot),
            .stitchGapMs = kStitchGapMs,
            .values = v};
}

engine::SceneFactory StomachFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Stomach>(shell, table);
}

void AddStomachAssets(std::vector<AssetEntry>& out) {
    const ContentTable& t = data();
    AddPicture(out, kBellyView, t.W_, t.H_);
    AddPicture(out, kKeysView, t.W_, t.H_);
    AddPicture(out, kKeysPicture, kKeysSize.x, kKeysSize.y);
    AddPicture(out, kOpenCutPicture, BodyPartScene::kCutSize.x, BodyPartScene::kCutSize.y);
    AddPicture(out, kArmPicture, kArmSize.x, kArmSize.y);
}

}  // namespace medplay
