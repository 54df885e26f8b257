// The mother-and-puppy "mombaby": a mother dog and her puppy groomed, examined and fed with
// eleven tools, and given a bow, a reward, a toy or a collar and leash from four pickers.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class MomBabyScene : public CareScene {
  public:
    static constexpr const char* kBrushCopy = "brush_inuse.png";
    static constexpr double kBrushCopyWidth = 80;
    static constexpr double kBrushCopyHeight = 160;
    static constexpr const char* kStethoscopeCopy = "Images/tools/Tuvash_Tools_Stetho2.png";
    static constexpr double kBrushStrokeMs = 500;
    static constexpr double kFadeMs = 500;
    static constexpr double kStethoscopeRestMs = 2000;
    static constexpr double kStethoscopeFadeMs = 300;
    static constexpr double kDrinkSize = 128;
    static constexpr double kWornScale = 0.5;
    static constexpr double kToySide = 120;
    static constexpr double kCollarWidth = 230;
    static constexpr double kCollarHeight = 100;

    MomBabyScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // The collar and leash of the chosen leash picture on the puppy, replacing the old ones.
    void WearLeash(const std::string& file);

    const engine::Obj& bow() const { return bow_; }
    const engine::Obj& reward() const { return reward_; }
    const engine::Obj& toy() const { return toy_; }
    const engine::GroupRef& leashGroup() const { return leashGroup_; }

  protected:
    // A pop and the focus gone before every branch.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnAccessoryChosen(const std::string& cat, const std::string& file) override;

  private:
    void BrushStroke(const std::weak_ptr<engine::DisplayObject>& copy, int stroke);
    // The chosen picture at `scale` at `at` on top of baseGroup, replacing `worn`.
    engine::Obj Wear(engine::Obj& worn, const std::string& cat, const std::string& file,
                     double scale, engine::Vec2 at);

    engine::Obj bow_;
    engine::Obj reward_;
    engine::Obj toy_;
    engine::GroupRef leashGroup_;
};

CareDefinition MomBabyDefinition();
void AddMomBabyAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
