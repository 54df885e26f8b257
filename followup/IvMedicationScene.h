// The IV medication scene that follows the IV draws: an IV needle, a bag, the tube adapter,
// the medicine rubbed in, the IV set lifted away, then the cotton ball and its patch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/manifest.h"
#include "procedures/Gestures.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// What the saline and the blood scenes differ in beyond their profile.
struct IvMedicationVariant {
    std::string bagTool;    // "saline" or "blood": the second step's NAME
    std::string bagFrameA;  // shown first, then faded out
    std::string bagFrameB;  // faded in over it
    engine::Vec2 needleAt;  // the IV needle picture, as fractions of the content area
};

// "iv_drip_procedure", "iv_donation_procedure" and their "_vaccine" twins.
class IvMedicationScene : public ProcedureScene {
  public:
    static constexpr const char* kVeinPicture = "Images/tools/Vornel_Vein2.png";
    static constexpr double kVeinWidth = 190;
    static constexpr double kVeinHeight = 378;
    static constexpr const char* kNeedlePicture = "Images/tools/Vornel_IVNeedle2.png";
    static constexpr double kNeedleWidth = 165;
    static constexpr double kNeedleHeight = 279;
    static constexpr const char* kAdapterPicture = "Images/tools/Vornel_IVMedAdapter.png";
    static constexpr double kAdapterWidth = 198;
    static constexpr double kAdapterHeight = 234;
    static constexpr const char* kMedNeedlePicture = "Images/tools/Vornel_MedNeedle3.png";
    static constexpr double kMedNeedleWidth = 133;
    static constexpr double kMedNeedleHeight = 685;
    static constexpr double kBagWidth = 432;
    static constexpr double kBagHeight = 780;
    static constexpr double kBagScale = 0.8;
    static constexpr double kMedNeedleScale = 0.3;
    static constexpr double kPatchScale = 0.7;

    static constexpr double kBagWaitMs = 600;
    static constexpr double kBagOutMs = 600;
    static constexpr double kBagInMs = 400;
    static constexpr double kLiftWaitMs = 600;
    static constexpr double kLiftMs = 600;
    static constexpr double kLift = 200;
    static constexpr double kCottonWaitMs = 400;

    IvMedicationScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                      ModeProfile profile, IvMedicationVariant variant);

    // The profile's arm, with the vein on it.
    void BuildPatient(engine::Group& group) override;

    engine::Vec2 At(double fx, double fy) const { return {fx * content().W_, fy * content().H_}; }
    const IvMedicationVariant& variant() const { return variant_; }

    // The medicine rub and the lift of the IV set, on one count.
    CountedRub rub;
    engine::GroupRef IVSet;  // the placed equipment, on top of the scene view
    engine::Obj vein;
    engine::Obj bagFrameA;
    engine::Obj bagFrameB;

  private:
    void PlaceNeedle(const engine::Obj& needle);
    void PlaceBag(const engine::Obj& bag);
    void PlaceAdapter(const engine::Obj& adapter);
    void MedicineRub(const engine::Obj& medicine);
    void IVSetLift(const engine::Obj& medicine);
    engine::Obj IntoSet(const std::string& file, double w, double h, engine::Vec2 at);

    const IvMedicationVariant variant_;
};

// The steps, banners, first target and listeners of the scene whose bag tool is `bagTool`.
ProcedureDefinition IvMedicationDefinition(const std::string& bagTool);

// The pictures the four scenes build in code.
void AddIvMedicationAssets(std::vector<AssetEntry>& out);

// Registers the four scene names on the shell's scene manager.
void RegisterIvMedicationScenes(Shell& shell);

}  // namespace medplay
