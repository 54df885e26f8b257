// The puppy's bedtime "nursery": a bed and a blanket drawn at each visit, a bottle, a treat,
// a pacifier, a toy and a reward for the puppy, and a lullaby player that puts it to sleep.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class NurseryScene : public CareScene {
  public:
    static constexpr int kBeds = 6;
    static constexpr int kBlankets = 5;
    static constexpr double kCoverWidth = 700;
    static constexpr double kCoverHeight = 300;
    static constexpr double kTreatFadeMs = 500;
    static constexpr double kTreatVoiceMs = 800;
    static constexpr double kToySide = 150;
    static constexpr double kPacifierSide = 200;
    static constexpr double kRewardScale = 0.5;
    static constexpr double kWobbleMs = 300;  // a quarter of one swing
    static constexpr double kWobbleDegrees = 10;

    NurseryScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // Asleep: the player wobbles on the music spot, the lullaby plays on its own channel and
    // the puppy's eyes stay closed.
    void StartLullaby(const engine::Obj& player);
    // Awake again, with the menu music.
    void StopLullaby();

    bool asleep() const { return asleep_; }
    const engine::GroupRef& toyLayer() const { return toyLayer_; }
    const engine::GroupRef& blanketLayer() const { return blanketLayer_; }
    const engine::Obj& bed() const { return bed_; }
    const engine::Obj& toy() const { return toy_; }
    const engine::Obj& reward() const { return reward_; }
    const engine::Obj& pacifier() const { return pacifier_; }
    const engine::Obj& cover() const { return cover_; }

  protected:
    // The bed's and blanket's pictures are drawn.
    void PrepareToolRecord(LayoutRecord& r) override;
    // The toy layer, the bed beneath the puppy and the blanket layer above it.
    void OnToolsBuilt() override;
    bool IgnoresTouch(const engine::Obj& tool, const engine::TouchEvent& e) override;
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnAccessoryChosen(const std::string& cat, const std::string& file) override;

  private:
    void Wobble(const engine::Obj& player, int step);
    void TapPlayer(const engine::Obj& player);
    void CoverPuppy(const engine::Obj& blanket);
    // A new picture of the category, replacing `worn`, scaled so its longer side is `side`
    // (or by `scale` when side is 0), at `at` in `into`.
    engine::Obj Replace(engine::Obj& worn, const std::string& cat, const std::string& file,
                        double side, double scale, engine::Vec2 at, engine::Group& into);
    bool PacifierWorn() const { return pacifier_ && pacifier_->exists(); }

    bool asleep_ = false;
    engine::GroupRef toyLayer_;
    engine::GroupRef blanketLayer_;
    engine::Obj bed_;
    engine::Obj toy_;
    engine::Obj reward_;
    engine::Obj pacifier_;
    engine::Obj cover_;
};

CareDefinition NurseryDefinition();
void AddNurseryAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
