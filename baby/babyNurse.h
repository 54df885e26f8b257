// The nurse scene "babyNurse": a crying baby nursed with seven tools. A grabbed tool shows its
// marker on the baby; touching the marker takes the tool from the finger onto it, where the
// towel and the bandaid stay and every other tool acts for a while and flies back. The first
// injection makes the baby laugh and stop crying.
#pragma once

#include <memory>
#include <vector>

#include "baby/BabyCareScene.h"

namespace medplay {

// Fields of a marker.
struct MarkerFields {
    int sound = 0;
    double xToolOff = 0;
    double yToolOff = 0;
    bool isCure = false;  // only the injection's marker is ever cured
    double animSpeed = 0;
};

class BabyNurse : public BabyCareScene {
  public:
    static constexpr double kFlyMs = 200;

    BabyNurse(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table);

    // The crying sound comes before anything is built.
    void create() override;

    // Marker n at n - 1.
    const std::vector<std::shared_ptr<engine::FrameAnimation>>& injuries() const {
        return injuries_;
    }
    const std::vector<engine::Obj>& tear() const { return tear_; }
    const engine::Obj& heart() const { return heart_; }
    const std::shared_ptr<engine::FrameAnimation>& ekg() const { return ekg_; }
    const engine::Obj& towel() const { return towel_; }
    const engine::Obj& bandaid() const { return bandaid_; }
    int countHeart() const { return countHeart_; }
    int adder() const { return adder_; }
    // The heart as shown: its size at creation plus the pulse so far.
    double heartWidth() const { return heart_->width() + heartGrowth_; }

  protected:
    void BuildBabyParts() override;
    void BuildEffects() override;
    void OnGrab(const engine::Obj& tool) override;
    void OnRelease(const engine::Obj& tool) override;
    void CheckToolContacts() override;
    void UpdateBabyState() override;

  private:
    void ShowMarker(int p, bool show);
    void TouchMarker(const engine::Obj& tool, const std::shared_ptr<engine::FrameAnimation>& m);
    void StartToolEffect(const engine::Obj& tool);
    void EndToolEffect(const engine::Obj& tool);
    void PlaceCover(const engine::Obj& tool);
    void Laugh();
    void PulseHeart();

    std::vector<std::shared_ptr<engine::FrameAnimation>> injuries_;
    std::vector<engine::Obj> tear_;
    engine::Obj heart_;
    std::shared_ptr<engine::FrameAnimation> ekg_;
    engine::Obj towel_;
    engine::Obj bandaid_;
    int countHeart_ = 0;
    int adder_ = 1;
    int heartGrowth_ = 0;  // units the heart is shown above its size
};

}  // namespace medplay
