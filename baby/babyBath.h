// The bath scene "babyBath": the baby in a tub, soaped into suds that the towel and the shower
// take off again, newest first; the shower sprays water drops.
#pragma once

#include <vector>

#include "baby/BabyCareScene.h"

namespace medplay {

class BabyBath : public BabyCareScene {
  public:
    static constexpr double kDropFallMs = 300;

    BabyBath(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table);

    const engine::Obj& bodySensor() const { return bodySensor_; }
    // The suds on the baby, oldest first (the soap's parIndex counts them).
    const std::vector<engine::Obj>& particle() const { return particle_; }
    const std::vector<engine::Obj>& sprinkle() const { return sprinkle_; }

  protected:
    void BuildBabyParts() override;
    void BuildEffects() override;
    void OnRelease(const engine::Obj& tool) override;
    void CheckToolContacts() override;

  private:
    void CountToolFrame(const engine::Obj& tool);
    void UpdateSuds(const engine::Obj& tool);
    void Spray(const engine::Obj& shower);

    engine::Obj bodySensor_;
    std::vector<engine::Obj> particle_;
    std::vector<engine::Obj> sprinkle_;
};

}  // namespace medplay
