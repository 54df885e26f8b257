// The "angio" scene: a balloon pump widens a pinched heart artery, between the preparation
// and the closing.
#pragma once

#include <array>

#include "surgery/SurgeryScene.h"

namespace medplay {

// Adds the balloon pump steps to the shared surgery frame through its AimHeartView, PendingTap and
// SubSteps hooks. The drop branches set in the constructor lead from the magnifier's slide to the
// pump taps, and the tap count and listener id carry the progress between them.
class Angio : public SurgeryScene {
  public:
    // The artery goes through 1a, 1b after the slide, the two kPumped pictures and finally 3a.
    static constexpr const char* kArtery1a = "Images/problems/Kestrin_PinchedArtery1a.png";
    static constexpr const char* kArtery1b = "Images/problems/Kestrin_PinchedArtery1b.png";
    static constexpr const char* kArtery3a = "Images/problems/Kestrin_PinchedArtery3a.png";
    // The pictures after pump taps 1 and 2.
    static constexpr std::array<const char*, 2> kPumped = {
        "Images/problems/Kestrin_PinchedArtery2b.png",
        "Images/problems/Kestrin_PinchedArtery3b.png"};
    static constexpr const char* kBanner = "Images/tools/Kestrin_BalloonPumpText.png";
    static constexpr double kBannerWidth = 382;
    static constexpr double kBannerHeight = 154;
    static constexpr double kPumpScale = 2;
    static constexpr double kMagnifierScale = 2.8;
    static constexpr double kSlideMs = 400;
    static constexpr double kOpenMs = 300;

    Angio(const engine::SceneContext& ctx, Shell& shell);

    int pumpTaps() const { return pumpTaps_; }
    const engine::Obj& pumpBanner() const { return banner_; }
    engine::Obj PendingTap() const override;
    // The tap count is kept after the balloon is done, so the finished pump still adds 2.
    int SubSteps() const override { return SurgeryScene::SubSteps() + pumpTaps_; }

    static void AddAssets(std::vector<AssetEntry>& out);

  protected:
    void AimHeartView() override;

  private:
    void Magnifier(const engine::Obj& magnifier);
    bool PumpBalloon(engine::TapEvent& e);

    int pumpTaps_ = 0;
    // Zero means that the pump is not waiting for taps.
    engine::ListenerId pumpListener_ = 0;
    engine::Obj banner_;
};

}  // namespace medplay
