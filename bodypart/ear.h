// The ear, "ear": the oxygen mask on the blinking patient, the camera on the ear view, then the
// cleaning phase, which ends on the end page.
#pragma once

#include "bodypart/BodyPartScene.h"
#include "bodypart/CleaningPhase.h"

namespace medplay {

class Ear : public BodyPartScene {
  public:
    static constexpr const char* kMaskPicture = "Images/tools/Trallis_Tool_Oxygen.png";
    static constexpr engine::Vec2 kMaskSize{528, 539};
    static constexpr engine::Vec2 kMaskAt{0.745, 0.45};
    // Patients 2 and 3 wear the mask this much further left.
    static constexpr double kMaskLeft = 10;
    static constexpr engine::Vec2 kCameraSpot{0.3, 0.5};

    Ear(const engine::SceneContext& ctx, Shell& shell, const ContentTable* table);

    // The cleaning's per-frame watch goes first, then the frame's exit.
    void exit() override;

    const CleaningPhase& cleaning() const { return cleaning_; }
    CleaningPhase& cleaning() { return cleaning_; }
    // The ear picture of patient n.
    static std::string EarView(int n);

  protected:
    void AttachToolListeners() override;
    // After the camera no scene change: the fade runs into the cleaning phase.
    void OnProcedureFinished(const engine::Obj& obj) override;

  private:
    void ShowEarView();

    CleaningPhase cleaning_;
};

}  // namespace medplay
