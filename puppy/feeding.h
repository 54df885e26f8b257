// The puppy feeding "feeding": a thought bubble shows the one food the puppy wants; only that
// food, brought to its mouth, is eaten or drunk, and the next wish follows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/data.h"
#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class FeedingScene : public CareScene {
  public:
    static constexpr double kWishWaitMs = 2700;
    static constexpr int kMostCandidates = 6;
    static constexpr double kWishSide = 75;
    static constexpr double kLaughGateMs = 8000;
    static constexpr double kFadeMs = 500;
    static constexpr double kBarkMs = 1500;

    FeedingScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // Opens the next wish 2700 ms from now, unless a wish waits or is open.
    void DesireCycle();
    // True while a wish is open for a food of that NAME.
    bool IsWantedItem(const std::string& name) const;

    const engine::Obj& thoughtBubble() const { return thoughtBubble_; }
    // The picture of the open wish, or null.
    const engine::Obj& desire() const { return desire_; }
    // The position in the tool table of the wished food.
    std::optional<int> wantedIndex() const { return wantedIndex_; }
    bool wishPending() const { return wishPending_; }
    bool laughGateOpen() const { return laughGateOpen_; }

  protected:
    // Kibble and water show the breed's bowls.
    void PrepareToolRecord(LayoutRecord& r) override;
    // The bubble, hidden, above the tools' pages' records in baseGroup.
    void OnToolsBuilt() override;
    void OnToolPickedUp(const engine::Obj& tool) override;
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    // The end page hides an open wish; page 1 shows it again.
    void OnPageShown(int page) override;
    void OnCreated() override;

  private:
    void OpenWish();
    void Feed(const engine::Obj& food);
    // The food is gone: the next wish is on its way.
    void WishFed();
    void ShowWish(bool shown);

    engine::Obj thoughtBubble_;
    engine::Obj desire_;
    bool enable_ = false;
    std::optional<int> wantedIndex_;
    bool wishPending_ = false;
    bool laughGateOpen_ = true;
};

// The bowl picture a breed shows for "kibble" or "water"; empty for any other food.
std::string BreedBowl(const std::string& food, int breed);

// Its foods are the records of the table's FEED_TOOLS.
CareDefinition FeedingDefinition(const ContentTable& table = data());
void AddFeedingAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
