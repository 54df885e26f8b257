// The "bypass" scene: in the heart view two artery cuts, a graft tube between them, two
// stitches, then a small incision, the clot pulled out of it and one stitch to close it.
#pragma once

#include "surgery/ArteryWork.h"

namespace medplay {

class Bypass : public ArterySurgeryScene {
  public:
    static constexpr const char* kClot = "Images/problems/Kestrin_BloodClotBlockage.png";
    static constexpr engine::Vec2 kClotSize{139, 149};
    static constexpr double kTubeScale = 2.8;
    static constexpr double kFadeMs = 400;
    static constexpr double kMoveMs = 400;
    static constexpr double kCloseWaitMs = 400;

    Bypass(const engine::SceneContext& ctx, Shell& shell);

    // The slice the second scalpel use leaves, until the closing stitch removes it.
    const engine::Obj& clotIncision() const { return clotIncision_; }
    const engine::Obj& clot() const { return clot_; }
    bool scalpelSecondPhase() const { return secondPhase_; }
    bool needleSecondUse() const { return secondUse_; }

    static void AddAssets(std::vector<AssetEntry>& out);

  protected:
    void AimHeartView() override;

  private:
    void ScalpelRearmed(const engine::Obj& scalpel);
    void NeedleWaits(const engine::Obj& needle);
    void PlaceGraft(const engine::Obj& tube);
    void OpenClotIncision(const engine::Obj& scalpel);
    void PullClot(const engine::Obj& tweezer);
    void CloseClotIncision(const engine::Obj& needle);

    bool secondPhase_ = false;
    bool secondUse_ = false;
    engine::Obj clotIncision_;
    engine::Obj clot_;
};

}  // namespace medplay
