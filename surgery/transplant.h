// The "transplant" scene: in the heart view three bands round the arteries, three cuts, the
// old heart tapped out, the new heart dropped in, three stitches and the bands snipped off.
#pragma once

#include <array>

#include "surgery/ArteryWork.h"

namespace medplay {

class Transplant : public ArterySurgeryScene {
  public:
    struct Band {
        engine::Vec2 spot;  // fractions of the content size
        const char* file;
        engine::Vec2 size;
        engine::Vec2 at;
        bool mirrored;
    };
    static constexpr std::array<Band, 3> kBands = {{
        {{0.25, 0.22}, "Images/tools/Kestrin_ArteryBand1.png", {300, 246}, {0.222, 0.2}, false},
        {{0.6, 0.235}, "Images/tools/Kestrin_ArteryBand1.png", {300, 246}, {0.675, 0.235}, true},
        {{0.95, 0.3}, "Images/tools/Kestrin_ArteryBand2.png", {264, 308}, {0.99, 0.407}, false},
    }};
    static constexpr double kHeartOutMs = 600;
    static constexpr double kHeartDrop = 300;
    static constexpr double kBandFallMs = 400;
    static constexpr double kBandDrop = 200;

    Transplant(const engine::SceneContext& ctx, Shell& shell);

    int bandSpotIndex() const { return bandSpotIndex_; }
    const std::vector<engine::Obj>& bandPictures() const { return bandPictures_; }
    int bandIndex() const { return bandIndex_; }
    // The old heart while it waits for its tap, else null.
    engine::Obj OldHeartWaiting() const { return heartTap_ != 0 ? heart1() : nullptr; }
    engine::Obj PendingTap() const override;
    int SubSteps() const override;

    static void AddAssets(std::vector<AssetEntry>& out);

  protected:
    void AimHeartView() override;

  private:
    void AdvanceBandSpot(const engine::Obj& rubberband);
    void PlaceArteryBands(const engine::Obj& rubberband);
    void ScalpelDone(const engine::Obj& scalpel);
    void RemoveOldHeart(const engine::Obj& scalpel);
    void PlaceNewHeart(const engine::Obj& heart);
    void CutArteryBands(const engine::Obj& scissors);

    int bandSpotIndex_ = 0;
    std::vector<engine::Obj> bandPictures_;
    int bandIndex_ = 0;
    engine::ListenerId heartTap_ = 0;
};

}  // namespace medplay
