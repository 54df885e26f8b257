// The pamper "pamper": a mother dog fed, combed, dried with the towel, treated with ointment
// and rash spray, and fitted with a collar and a name tag from their pickers.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class PamperScene : public CareScene {
  public:
    static constexpr double kFadeMs = 500;
    static constexpr double kMotherVoiceMs = 500;
    static constexpr double kCollarWidth = 280;
    static constexpr double kCollarHeight = 100;
    static constexpr double kTagSide = 80;

    PamperScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    const engine::Obj& collar() const { return collar_; }
    const engine::Obj& tag() const { return tag_; }

  protected:
    // "water" shows its bowl.
    void PrepareToolRecord(LayoutRecord& r) override;
    // The focus goes first, but for the ointment; a food is eaten.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnAccessoryChosen(const std::string& cat, const std::string& file) override;

  private:
    void Eat(const engine::Obj& food);

    engine::Obj collar_;
    engine::Obj tag_;
};

// The tools of the pamper table that are not foods.
bool IsPamperTool(const std::string& name);

CareDefinition PamperDefinition();
void AddPamperAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
