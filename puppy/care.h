// The puppy care "care": nine tools, three of them opening a picker of pacifiers, diapers or
// leashes that the puppy then wears, the others powder puffs, an ointment dab, a rash-spray
// burst, a jerky treat, the bottle and the comb.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class PuppyCareScene : public CareScene {
  public:
    static constexpr double kPuffWaitMs = 600;
    static constexpr double kPuffFlightMs = 500;
    static constexpr double kPowderGateMs = 500;
    static constexpr double kFadeMs = 500;
    static constexpr double kJerkyBarkMs = 1500;
    static constexpr double kPacifierSide = 160;

    PuppyCareScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // Puffs when no wait or burst is pending: a burst 600 ms later.
    void QueuePowderPuff(const engine::Obj& powder);
    // One burst of every puff from the powder, POWDER at most once in 500 ms.
    void PlayPowderPuffs(const engine::Obj& powder);

    const std::vector<engine::Obj>& puffs() const { return puffs_; }
    bool puffPending() const { return puffPending_; }
    const engine::Obj& wornPacifier() const { return wornPacifier_; }
    const engine::Obj& wornDiaper() const { return wornDiaper_; }
    const engine::GroupRef& leashGroup() const { return leashGroup_; }

  protected:
    // Every effect stops first, but for the powder and the ointment.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    // Letting go of the powder ends its wait; puffs in flight finish.
    void OnToolReleased(const engine::Obj& tool) override;
    void OnAccessoryChosen(const std::string& cat, const std::string& file) override;
    // The puffs, hidden, on top of baseGroup.
    void OnCreated() override;

  private:
    void WearLeash(const std::string& file);
    // The chosen picture on the puppy, replacing `worn`; a tap takes it off.
    void Wear(engine::Obj& worn, const std::string& file, double w, double h, double scale,
              engine::Vec2 at, const char* name);

    std::vector<engine::Obj> puffs_;
    bool puffPending_ = false;
    bool powderGateOpen_ = true;
    engine::Obj wornPacifier_;
    engine::Obj wornDiaper_;
    engine::GroupRef leashGroup_;
};

CareDefinition CareSceneDefinition();
void AddCareAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
