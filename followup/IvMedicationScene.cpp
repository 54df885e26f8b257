// The IV medication steps, and the saline and blood scenes of both modes.
#include "followup/IvMedicationScene.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "procedures/BothModes.h"
#include "procedures/CommonSteps.h"
#include "procedures/ProcedureAssets.h"

namespace medplay {

// Runs a five-step procedure in which a needle, a bag, an adapter and a medicine are placed on a
// patient's arm, then lifted off together and covered with cotton. The definition sets the order
// of the tools, and the scene adds a handler for each. The handlers collect their pictures in one
// group, IVSet, which the needle step creates and the later steps need. Each step also prepares
// the target of the next one. A table of two rows, saline and blood, feeds both the asset list and
// the scene registration.
ProcedureDefinition IvMedicationDefinition(const std::string& bagTool) {
    return {
        .StepList = {{"needle", bagTool, "adapter", "medicine", "cottonball"}},
        // The blood bag's step shows the saline banner too.
        .BannerList = {{"text_insertneedle2.png", "text_salinedrip.png", "text_IVtube.png",
                        "text_tubemeds.png", "text_bandaid.png"}},
        // The tray is the profile's: the saline and the blood scenes differ in it.
        .firstTargets = {{.name = "needleTarget", .tools = {"needle"}}},
        .listeners = {{"needle", ToolListener::Drag},
                      {bagTool, ToolListener::Drag},
                      {"adapter", ToolListener::Drag},
                      {"medicine", ToolListener::Drag},
                      {"cottonball", ToolListener::CottonCopy}},
        // The bag and the medicine lie hidden while their step finishes: no sparkle marks them.
        .sparkleHiddenTools = false,
    };
}

IvMedicationScene::IvMedicationScene(const engine::SceneContext& ctx, Shell& shell,
                                     ProcedureDefinition definition, ModeProfile profile,
                                     IvMedicationVariant variant)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)),
      rub(*this),
      variant_(std::move(variant)) {
    // Each tool in the step list gets its handler here. The bag's handler is keyed by the
    // variant's tool name, which must match the one given to IvMedicationDefinition; both are
    // taken from the same table row.
    SetBranch("needle",
              [this](const engine::Obj& needle, engine::TouchEvent&) { PlaceNeedle(needle); });
    SetBranch(variant_.bagTool,
              [this](const engine::Obj& bag, engine::TouchEvent&) { PlaceBag(bag); });
    SetBranch("adapter",
              [this](const engine::Obj& adapter, engine::TouchEvent&) { PlaceAdapter(adapter); });
    SetBranch("medicine", [this](const engine::Obj& medicine, engine::TouchEvent&) {
        EndDrag(medicine);
        MoveToContent(*medicine, At(0.282, 0.21));
        MedicineRub(medicine);
    });
    SetBranch("cottonball", [this](const engine::Obj& copy, engine::TouchEvent&) {
        PlaceCottonPatch(*this, copy, At(0.45, 0.62), kPatchScale);
        // A tween without target values serves as a delay: the step completes once the patch has
        // been visible for kCottonWaitMs.
        tween(copy, {.timeMs = kCottonWaitMs,
                     .onComplete = [this, copy] { CompleteStep(copy); },
                     .tag = "animations"});
    });
}

void IvMedicationScene::BuildPatient(engine::Group& group) {
    ProcedureScene::BuildPatient(group);
    // Without a patient group there is nothing to hang the vein on, and vein keeps its former
    // value.
    if (!patientGroup()) return;
    auto pic = engine().newImage(kVeinPicture, kVeinWidth, kVeinHeight);
    pic->name = "vein";
    pic->x = -0.015 * content().W_;
    patientGroup()->insert(pic);
    vein = pic;
}

engine::Obj IvMedicationScene::IntoSet(const std::string& file, double w, double h,
                                       engine::Vec2 at) {
    auto pic = engine().newImage(file, w, h);
    // Joins the set before it is placed, so that the content position is applied within this
    // parent. IVSet must exist by now, which holds because the needle is the first step.
    IVSet->insert(pic);
    MoveToContent(*pic, at);
    return pic;
}

void IvMedicationScene::PlaceNeedle(const engine::Obj& needle) {
    EndDrag(needle);
    needle->isVisible = false;
    IVSet = std::make_shared<engine::Group>();
    IVSet->name = "IVSet";
    view().insert(IVSet);
    IntoSet(kNeedlePicture, kNeedleWidth, kNeedleHeight,
            At(variant_.needleAt.x, variant_.needleAt.y))
        ->name = "ivNeedle";
    const engine::Vec2 bag = At(0.45, 0.45);
    // The definition lists only the needle's target, so each later target is made by the step
    // before it.
    MakeTarget(variant_.bagTool, bag.x, bag.y);
    CompleteStep(needle);
}

void IvMedicationScene::PlaceBag(const engine::Obj& bag) {
    EndDrag(bag);
    PlaySound(PLACE_SOUND);
    bag->isVisible = false;
    auto frame = [this](const std::string& file, const char* name) {
        const engine::Obj pic = IntoSet(file, kBagWidth, kBagHeight, At(0.645, 0.314));
        pic->name = name;
        pic->xScale = pic->yScale = kBagScale;
        // Placed again after scaling, so that the position holds for the final size.
        MoveToContent(*pic, At(0.645, 0.314));
        return pic;
    };
    bagFrameA = frame(variant_.bagFrameA, "bagFrameA");
    bagFrameB = frame(variant_.bagFrameB, "bagFrameB");
    bagFrameB->alpha = 0;
    // Both behind the needle, frame a lowest.
    bagFrameB->toBack();
    // Sent back after frame b and therefore ends up beneath it; the other order would put a on top
    // of b.
    bagFrameA->toBack();
    // Local copies let the delayed callbacks keep these two pictures, whatever the members hold by
    // then.
    const engine::Obj a = bagFrameA, b = bagFrameB;
    // Both fades start together, but only frame b's reports back: the step completes and the
    // adapter's target appears when b is fully visible.
    auto crossFade = [this, a, b, bag] {
        tween(a, {.alpha = 0, .timeMs = kBagOutMs, .tag = "animations"});
        tween(b, {.alpha = 1,
                  .timeMs = kBagInMs,
                  .onComplete =
                      [this, bag] {
                          CompleteStep(bag);
                          const engine::Vec2 at = At(0.45, 0.415);
                          MakeTarget("adapter", at.x, at.y);
                      },
                  .tag = "animations"});
    };
    // Frame a stands alone for kBagWaitMs before the fades begin; the tween changes nothing on b
    // and only measures the time.
    tween(b, {.timeMs = kBagWaitMs, .onComplete = crossFade, .tag = "animations"});
}

void IvMedicationScene::PlaceAdapter(const engine::Obj& adapter) {
    EndDrag(adapter);
    PlaySound(PLACE_SOUND);
    adapter->isVisible = false;
    const engine::Obj pic =
        IntoSet(kAdapterPicture, kAdapterWidth, kAdapterHeight, At(0.365, 0.365));
    pic->name = "ivAdapter";
    // Goes beneath everything placed so far, the bag frames included.
    pic->toBack();
    CompleteStep(adapter);
    const engine::Vec2 at = At(0.3, 0.3);
    MakeTarget("medicine", at.x, at.y);
}

// Starts a chain of callbacks: the rub gesture swaps the medicine for a picture, a short wait
// follows, then IVSetLift asks for a second gesture. The medicine step stays open through all of
// it and is completed at the end of the lift.
void IvMedicationScene::MedicineRub(const engine::Obj& medicine) {
    rub.Start(medicine, At(0.18, 0.22), PointingArrowForm::IvMedication(), [this, medicine] {
        // The replacement belongs to IVSet, so it rises and fades with the rest of the set; the
        // dragged tool itself is not part of that group.
        const engine::Obj pic = IntoSet(kMedNeedlePicture, kMedNeedleWidth, kMedNeedleHeight,
                                        ContentPosition(*medicine));
        pic->name = "medNeedle";
        pic->xScale = pic->yScale = kMedNeedleScale;
        pic->rotation = medicine->rotation;
        // Scale and rotation are set by now, so the picture is put on the medicine's position once
        // more.
        MoveToContent(*pic, ContentPosition(*medicine));
        medicine->isVisible = false;
        // No object is animated here; the tween is a plain timer tied to the "animations" tag.
        tween(nullptr, {.timeMs = kLiftWaitMs,
                        .onComplete = [this, medicine] { IVSetLift(medicine); },
                        .tag = "animations"});
    });
}

void IvMedicationScene::IVSetLift(const engine::Obj& medicine) {
    // The gesture is now made on the whole set. The medicine is carried along just to complete its
    // step later.
    rub.Start(IVSet, At(0.38, 0.55), PointingArrowForm::IvMedication(-100, 180), [this, medicine] {
        // The target height is relative to where the set is when the gesture succeeds. Fading the
        // group fades the needle, bag, adapter and medicine pictures at once.
        tween(IVSet, {.y = IVSet->y - kLift,
                      .alpha = 0,
                      .timeMs = kLiftMs,
                      .onComplete =
                          [this, medicine] {
                              const engine::Vec2 at = At(0.45, 0.6);
                              MakeTarget("cottonball", at.x, at.y);
                              CompleteStep(medicine);
                          },
                      .tag = "animations"});
    });
}

namespace {

// The arm of every patient of the mode, with the needle's target.
std::vector<PatientArt> IvArms(PlayMode mode, const ContentTable& t) {
    // Every arm gets the needle target at the same place, 0.4 of the width and 0.6 of the height
    // of the mode's content table.
    auto arm = [&t](std::string picture) {
        return PatientArt{.pictures = {std::move(picture)},
                          .places = {{"needleTarget", {0.4 * t.W_, 0.6 * t.H_}}}};
    };
    if (mode == PlayMode::Vaccine) return {arm("Vornel_Arm_BG2.png")};
    return {arm("Vornel_Arm_BG1.png"), arm("Vornel_Arm_BG2.png"), arm("Vornel_Arm_BG3.png")};
}

struct IvMedicationName {
    const char* scene;  // the standard name; the vaccine twin adds "_vaccine"
    // A pointer to a member rather than to a list, so one row serves both modes: each profile
    // looks the tools up in its own content table.
    const RecordList ContentTable::*toolTable;
    const char* bagTool;
    const char* bagPrefix;  // frames "a" and "b" follow
    // The two positions differ only for the blood row, 0.455, 0.59 against 0.45, 0.6.
    engine::Vec2 standardNeedle;
    engine::Vec2 vaccineNeedle;
};

// The rows last as long as the program, so the callbacks below can hold references to them.
const IvMedicationName kIvMedications[] = {
    {"iv_drip_procedure",
     &ContentTable::IVDRIP2_TOOLS,
     "saline",
     "Images/tools/Vornel_SalineIVBag1",
     {0.45, 0.6},
     {0.45, 0.6}},
    {"iv_donation_procedure",
     &ContentTable::IV_DONATE_TOOLS,
     "blood",
     "Images/tools/Vornel_BloodIVBag1",
     {0.455, 0.59},
     {0.45, 0.6}},
};

ModeProfile IvMedicationProfile(const IvMedicationName& n, PlayMode mode) {
    ModeProfile profile = MakeModeProfile(mode, n.scene, "lab");
    profile.toolTable = n.toolTable;
    // Needs the content table that MakeModeProfile has set, so it cannot come earlier.
    profile.patients = IvArms(mode, *profile.content);
    return profile;
}

IvMedicationVariant Variant(const IvMedicationName& n, PlayMode mode) {
    // The saline row gives Images/tools/Vornel_SalineIVBag1a.png and the same name ending in
    // b.png.
    return {.bagTool = n.bagTool,
            .bagFrameA = std::string(n.bagPrefix) + "a.png",
            .bagFrameB = std::string(n.bagPrefix) + "b.png",
            .needleAt = mode == PlayMode::Standard ? n.standardNeedle : n.vaccineNeedle};
}

}  // namespace

// The definition and the profiles do not name the pictures that the step handlers create, so these
// are added by hand, with the same size constants the scene uses. A picture newly created in a
// handler needs an entry here too. Those shared by both rows stand outside the loop.
void AddIvMedicationAssets(std::vector<AssetEntry>& out) {
    using S = IvMedicationScene;
    for (const IvMedicationName& n : kIvMedications) {
        AddDefinitionAssets(IvMedicationDefinition(n.bagTool), out);
        const auto profileOf = [&n](PlayMode mode) { return IvMedicationProfile(n, mode); };
        AddBothModesAssets(profileOf, out, [&n](const ModeProfile&, PlayMode mode, auto& into) {
            const IvMedicationVariant v = Variant(n, mode);
            for (const std::string& frame : {v.bagFrameA, v.bagFrameB}) {
                AddPicture(into, frame, S::kBagWidth, S::kBagHeight);
            }
        });
    }
    AddPicture(out, S::kVeinPicture, S::kVeinWidth, S::kVeinHeight);
    AddPicture(out, S::kNeedlePicture, S::kNeedleWidth, S::kNeedleHeight);
    AddPicture(out, S::kAdapterPicture, S::kAdapterWidth, S::kAdapterHeight);
    AddPicture(out, S::kMedNeedlePicture, S::kMedNeedleWidth, S::kMedNeedleHeight);
}

void RegisterIvMedicationScenes(Shell& shell) {
    for (const IvMedicationName& n : kIvMedications) {
        RegisterBothModes(
            shell, [&n](PlayMode mode) { return IvMedicationProfile(n, mode); },
            [&shell, &n](ModeProfile profile, PlayMode mode) -> engine::SceneFactory {
                // The factory owns its definition, profile and variant, as the arguments of the
                // enclosing call are gone when a scene is built. Only the shell is held by
                // reference and must outlive the factory.
                return [&shell, def = IvMedicationDefinition(n.bagTool),
                        profile = std::move(profile),
                        variant = Variant(n, mode)](const engine::SceneContext& ctx) {
                    // The three values are copied into the scene, not moved, so the same factory
                    // can build it again.
                    return std::make_unique<IvMedicationScene>(ctx, shell, def, profile, variant);
                };
            });
    }
}

}  // namespace medplay
