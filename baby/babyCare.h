// The care scene "babyCare": a calm baby cries after eight seconds for the bottle or a fresh
// diaper; the wanted tool calms it, the pacifier keeps it calm until it is tapped out of the
// mouth, and the powder puffs on the body in any state.
#pragma once

#include <string>
#include <vector>

#include "baby/BabyCareScene.h"

namespace medplay {

class BabyCare : public BabyCareScene {
  public:
    static constexpr double kDiaperFadeMs = 500;
    static constexpr double kPuffMs = 500;
    static constexpr double kMouthWidth = 160;
    static constexpr double kMouthHeight = 40;
    static constexpr double kBodyWidth = 400;
    static constexpr double kBodyHeight = 550;

    BabyCare(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table);

    int countCry() const { return countCry_; }
    // "FEED", "DIAPER", or empty for none.
    const std::string& wantWhat() const { return wantWhat_; }
    const engine::Obj& mouthSensor() const { return mouthSensor_; }
    const engine::Obj& bodySensor() const { return bodySensor_; }
    const engine::Obj& soiledDiaper() const { return soiledDiaper_; }
    const engine::Obj& newDiaper() const { return newDiaper_; }
    const engine::Obj& thought() const { return thought_; }
    const std::vector<engine::Obj>& thoughtIcon() const { return thoughtIcon_; }
    const std::vector<engine::Obj>& tear() const { return tear_; }
    const std::shared_ptr<engine::FrameAnimation>& spriteBottle() const { return spriteBottle_; }
    const engine::Obj& mouthPacifier() const { return mouthPacifier_; }
    const std::vector<engine::Obj>& powderPuff() const { return powderPuff_; }

  protected:
    void BuildBabyParts() override;
    void BuildEffects() override;
    void CheckToolContacts() override;
    void UpdateBabyState() override;
    bool OnSceneName(const engine::Obj& obj, engine::TouchEvent& e) override;

  private:
    // Each success stops the effects, pops, hides the tool and calms the baby.
    void Calm(const engine::Obj& tool);
    void ChangeDiaper(const engine::Obj& diaper);
    void Puff(const engine::Obj& powder);
    void EndDrink();
    void ShowWant(int icon);
    void resetBaby();

    int countCry_ = 0;
    std::string wantWhat_;
    engine::Obj mouthSensor_;
    engine::Obj bodySensor_;
    engine::Obj soiledDiaper_;
    engine::Obj newDiaper_;
    engine::Obj thought_;
    std::vector<engine::Obj> thoughtIcon_;
    std::vector<engine::Obj> tear_;
    std::shared_ptr<engine::FrameAnimation> spriteBottle_;
    engine::Obj mouthPacifier_;
    std::vector<engine::Obj> powderPuff_;
};

}  // namespace medplay
