// The vial-draw procedure: band and fist pump, the alcohol wipe, three draws of a needle
// pushed in and a vial pushed onto it, then the cotton ball and the tourniquet's release.
#pragma once

#include <string_view>

#include "procedures/CommonSteps.h"
#include "procedures/Gestures.h"
#include "procedures/ProcedureScene.h"
#include "procedures/Tourniquet.h"

namespace medplay {

// One scene for the syringe draw, the IV start and the IV medication draw of both modes; the
// names differ in their profile only (tool table, patients, next scene).
class VialDrawScene : public ProcedureScene {
  public:
    static constexpr const char* kNeedlePrefix = "Images/tools/Vornel_BloodNeedle1";
    static constexpr double kNeedleWidth = 133;
    static constexpr double kNeedleHeight = 744;
    static constexpr double kNeedleScale = 0.6;
    static constexpr const char* kFullVialPicture = "Images/tools/Vornel_BloodVial1e.png";
    static constexpr double kVialWidth = 159;
    static constexpr double kVialHeight = 349;
    static constexpr double kFullVialScale = 0.5;
    static constexpr double kPatchScale = 0.7;

    static constexpr double kNeedleWaitMs = 500;
    static constexpr double kNeedleFadeMs = 600;
    static constexpr double kSwingWaitMs = 800;
    static constexpr double kNeedleDownMs = 400;
    static constexpr double kNeedleDown = 50;
    static constexpr double kSwingMs = 400;
    static constexpr double kSwingRight = 280;
    static constexpr double kSwingRotation = 180;
    static constexpr double kVialBelowNeedle = 160;  // the vial target, below the swung needle
    static constexpr double kFullWaitMs = 600;
    static constexpr double kNeedleOutMs = 400;
    static constexpr double kVialLeaveMs = 400;
    static constexpr double kVialLeave = 350;

    VialDrawScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                  ModeProfile profile);

    // The fixed places, in content units.
    engine::Vec2 At(double fx, double fy) const { return {fx * content().W_, fy * content().H_}; }
    engine::Vec2 NeedleTargetPlace() const { return At(0.5, 0.25); }
    engine::Vec2 NeedlePlace() const { return At(0.528, 0.35); }  // the inserted needle
    engine::Vec2 ParkedVialPlace() const { return At(0.894, 0.57); }
    engine::Vec2 CottonTargetPlace() const { return At(0.485, 0.3); }
    engine::Vec2 CottonPlace() const { return At(0.525, 0.3); }
    engine::Vec2 NeedleArrowPlace() const { return At(0.4, 0.33); }
    engine::Vec2 VialArrowPlace() const { return At(0.85, 0.33); }

    Tourniquet tourniquet;
    SwabWipe wipe;
    // NeedlePush and VialPush, one after the other, on one count.
    CountedRub rub;
    engine::GroupRef needleGroup;  // the pictures of the current insertion
    engine::Obj insertedNeedle;    // the 1c picture that NeedlePush acts on
    engine::Obj swungNeedle;       // the 1d picture, from NeedlePush to the end of VialPush
    engine::Obj vialTarget;
    int draws = 0;  // vials filled

  protected:
    // The cotton step gets its target as it becomes current.
    void OnStepBegins() override;

  private:
    void InsertNeedle(const engine::Obj& needle);
    void NeedlePush(const engine::Obj& needle);
    void SwingNeedle(const engine::Obj& needle);
    void VialPush(const engine::Obj& vial);
    void VialFull(const engine::Obj& vial, const engine::Obj& needleBack,
                  const engine::Obj& fullVial);
    engine::Obj NeedlePicture(const char* letter, engine::Group& into);
};

// The steps, banners, targets and listeners that every vial-draw scene shares.
ProcedureDefinition VialDrawDefinition();
// The profile of "syringe", "iv_drip" or "iv_donation" in the mode (the vaccine twin's name
// and next scene add "_vaccine"); an empty profile for any other name.
ModeProfile VialDrawProfile(PlayMode mode, std::string_view standardScene);

}  // namespace medplay
