// The "pacemaker" scene: after the preparation and the chest opening, a lead goes to the still
// heart, a monitor shows its beat, and the device slides into place before the closing.
#pragma once

#include "surgery/SurgeryScene.h"

namespace medplay {

class Pacemaker : public SurgeryScene {
  public:
    static constexpr double kLeadScale = 2;
    static constexpr double kLeadSlideMs = 400;
    static constexpr engine::Vec2 kLeadSlide{150, -150};
    static constexpr double kMonitorScale = 2;
    static constexpr double kMonitorSlideMs = 500;
    static constexpr double kIconScale = 2;
    static constexpr double kDeviceScale = 1.25;
    static constexpr double kDeviceWaitMs = 400;
    static constexpr double kDeviceSlideMs = 600;

    Pacemaker(const engine::SceneContext& ctx, Shell& shell);

    // The monitor's beating icon once the monitor has arrived, else null.
    const engine::Obj& heartIcon() const { return icon_; }

  protected:
    void AimHeartView() override;

  private:
    // The tool at `at` on top of the heart view, at `scale`.
    void IntoHeartView(const engine::Obj& tool, double scale, engine::Vec2 at);
    void Lead(const engine::Obj& lead);
    void Monitor(const engine::Obj& monitor);
    void Device(const engine::Obj& device);

    engine::Obj icon_;
};

}  // namespace medplay
