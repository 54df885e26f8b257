// The heart, "heart": the monitor, the EKG, the shot, the IV and an X-ray on the blinking
// patient; the chest opened with one cut; the damaged valve clamped, cut out and replaced by
// a tube with gel; the cut sewn and bandaged.
#include "bodypart/bodypart.h"
#include "content/audiodata.h"
#include "content/data.h"
#include "content/manifest.h"
#include "line/HeartEffects.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;

// Plays the heart treatment in four phases: examination on the patient, the cut on the chest, the
// valve replacement on a view of its own, and sewing back on the chest. Tool drops run the
// branches set in the constructor, each ending in CompleteStep so that the next step can begin.
// The valve picture is the common anchor of phase 3, and the cut picture is carried from phase 2
// to phase 4. Tools and pictures that outlast their phase are hidden by the handler of a later
// one.
constexpr const char* kChestView = "Images/background/Trallis_Heart_BG1.png";
constexpr const char* kValveView = "Images/background/Mirrowen_HeartBG.png";
constexpr const char* kValvePicture = "Images/tools/Mirrowen_HeartValveDamaged.png";
constexpr Vec2 kValveSize{123, 246};
constexpr Vec2 kValveAt{0.705, 0.279};
constexpr const char* kClampPicture = "Images/tools/Mirrowen_HeartClamp1.png";
constexpr Vec2 kClampSize{146.5, 71.5};
constexpr Vec2 kClampAt{0.58, 0.18};
constexpr Vec2 kProngAt{0.78, 0.38};
constexpr double kProngScale = 2;
constexpr double kTubeScale = 2;

class Heart : public BodyPartScene {
  public:
    Heart(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table)
        : BodyPartScene(ctx, shell, HeartForm(), table) {
        SetDropBranch("prong", [this](const Obj& tool) { Clamp(tool); });
        SetDropBranch("scissors", [this](const Obj& tool) {
            // The scissors are moved onto the valve before the step completes, so CompleteStep
            // receives them at the place of the work even though they are hidden.
            OntoValve(tool);
            tool->isVisible = false;
            // The valve is hidden and not removed, because the tube and the gel still read its
            // position.
            if (valve_) valve_->isVisible = false;
            CompleteStep(tool);
        });
        SetDropBranch("tube", [this](const Obj& tool) {
            PlaySound(PLACE_SOUND);
            // The tube stays visible at double size in place of the valve until phase 4 hides it.
            tool->xScale = tool->yScale = kTubeScale;
            OntoValve(tool);
            CompleteStep(tool);
        });
        SetDropBranch("gel", [this](const Obj& tool) {
            PlaySound(GEL_SOUND);
            tool->isVisible = false;
            OntoValve(tool);
            CompleteStep(tool);
        });
        SetBodyPartPhase(2, [this](const Obj& device) {
            ShowSecondView();
            if (device) device->isVisible = false;
            // The form lists siteSpot without tools, so the scalpel gets its target only when the
            // chest is shown.
            toolTray().SetTarget("scalpel", Target("siteSpot"));
        });
        SetBodyPartPhase(3, [this](const Obj&) {
            engine::Group& view = ShowView(kValveView, "valveView");
            if (cutPicture()) cutPicture()->isVisible = false;
            // The valve is created here and not earlier, which is why the tools that aim at it are
            // given their target in this handler.
            valve_ = Picture(view, kValvePicture, kValveSize, P(kValveAt));
            valve_->name = "damagedValve";
            toolTray().SetTarget("prong", Target("clampSpot"));
            // The valve stays the target once it is cut out and hidden.
            for (const char* name : {"scissors", "tube", "gel"}) toolTray().SetTarget(name, valve_);
        });
        // The chest returns for the sewing: the cut goes into the new view first, then the
        // stitching is set up around it, and the bandage gets its spot.
        SetBodyPartPhase(4, [this](const Obj&) {
            engine::Group& view = ShowSecondView();
            MoveInto(view, cutPicture());
            stitching().Start();
            toolTray().SetTarget("bandage", Target("bandageSpot"));
            // The scissors and the gel hid themselves when used, but the prong and the tube were
            // left in sight and would show over the chest.
            for (const char* name : {"prong", "tube"}) {
                if (const Obj tool = tray().Find(name)) tool->isVisible = false;
            }
            // The clamp was made with StagePicture and not in the valve view, so it is hidden by
            // hand.
            if (clamp_) clamp_->isVisible = false;
        });
    }

    const Obj& valve() const { return valve_; }
    const Obj& clamp() const { return clamp_; }

  protected:
    // The heart has no nail or pus sac.
    void MakeProblemPictures() override {}

  private:
    // Takes the valve's position in content coordinates, so it does not matter that tool and valve
    // may sit in different groups. Without a valve the tool stays where it was dropped.
    void OntoValve(const Obj& tool) {
        if (valve_) MoveToContent(*tool, ContentPosition(*valve_));
    }

    // Straightens and enlarges the prong, sets it at its fixed place and adds the clamp picture
    // beside it.
    void Clamp(const Obj& prong) {
        prong->rotation = 0;
        prong->xScale = prong->yScale = kProngScale;
        MoveToContent(*prong, P(kProngAt));
        PlaySound(PLACE_SOUND);
        clamp_ = StagePicture(kClampPicture, kClampSize);
        clamp_->name = "clampPicture";
        // The clamp copies the prong's scale so the two match: at 2, its 146.5 by 71.5 picture
        // shows as 293 by 143.
        clamp_->xScale = clamp_->yScale = prong->xScale;
        MoveToContent(*clamp_, P(kClampAt));
        CompleteStep(prong);
    }

    // Null until phase 3 begins; OntoValve and the scissors branch test for it.
    Obj valve_;
    // Null until the prong has been dropped on its spot.
    Obj clamp_;
};

}  // namespace

BodyPartForm HeartForm() {
    using bodypart::Spot;
    TreatmentValues v = bodypart::HandValues();
    v.siteSpot = {0.55, 0.38};
    v.shotSpot = {0.3, 0.55};
    v.xraySpot = {0.45, 0.5};
    v.bandageSpot = {0.485, 0.38};
    // Drops the hand's shot settings for the type's defaults.
    v.shot = {};
    v.scalpelStart = {0.45, 0.4};
    v.cutAt = {0.5, 0.4};
    v.slideDx = -20;
    v.slideEndY = 0.7;
    v.cutOnStage = true;
    v.xrayEnd = {0.7, 0.5};
    v.bandageAt = {0.52, 0.4};
    v.ekgScale = 1.35;
    // The monitor and the EKG share one spot. The shot and IV spots carry no position, since
    // patientPlaces supplies one for each patient. Spots without tools are handed out by the phase
    // handlers, so their names must match the Target calls there.
    return {.scene = "heart",
            .steps = {{"xray2", "ekg", "shot", "iv", "xray"},
                      {"scalpel"},
                      {"prong", "scissors", "tube", "gel"},
                      {"sew", "bandage"}},
            .tools = &ContentTable::HEART_TOOLS,
            .decorations = &ContentTable::HEART_OBJ,
            .phasePages = {1, 1, 2, 2},
            .blinkingPatient = true,
            .spots = {Spot("ekgSpot", {0.6, 0.4}, {"xray2", "ekg"}),
                      {.name = "shotSpot", .tools = {"shot"}},
                      {.name = "ivSpot", .tools = {"iv"}},
                      Spot("xraySpot", v.xraySpot, {"xray"}),
                      Spot("siteSpot", v.siteSpot),
                      Spot("clampSpot", {0.7, 0.2}),
                      Spot("bandageSpot", v.bandageSpot)},
            .patientPlaces = bodypart::ShotAndIvPlaces(v.shotSpot),
            .secondView = kChestView,
            .values = v};
}

engine::SceneFactory HeartFactory(Shell& shell, const ContentTable* table) {
    return BodyPartFactory<Heart>(shell, table);
}

void AddHeartAssets(std::vector<AssetEntry>& out) {
    const ContentTable& t = data();
    AddFacesAssets(FacesPatient{}, t.W_, t.H_, out);
    AddHeartEffectAssets(out);
    AddPicture(out, kChestView, t.W_, t.H_);
    AddPicture(out, kValveView, t.W_, t.H_);
    // The size is the same constant the scene draws with, so one change serves both.
    AddPicture(out, kValvePicture, kValveSize.x, kValveSize.y);
    AddPicture(out, kClampPicture, kClampSize.x, kClampSize.y);
}

}  // namespace medplay
