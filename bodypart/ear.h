// The ear, "ear": the oxygen mask on the blinking patient, the camera on the ear view, then the
// cleaning phase, which ends on the end page.
#pragma once

#include "bodypart/BodyPartScene.h"
#include "bodypart/CleaningPhase.h"

namespace medplay {

class Ear : public BodyPartScene {
  public:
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
