// The dress-up scene "babyDress": six category buttons each open a chooser of item pictures;
// the item tapped is worn by the baby, one per category, a full outfit excluding a separate
// top or bottom.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "baby/BabyCareScene.h"
#include "engine/ui/ScrollView.h"

namespace medplay {

// Fields of a thumbnail: its category and what wearing it makes (value is its item number).
struct DressThumbFields {
    int scroll = 0;
    std::string items;
    double w0 = 0;
    double h0 = 0;
    double xOffset = 0;
    double yOffset = 0;
};

// Fields of a category view.
struct DressViewFields {
    double bottomLimit = 0;
};

class BabyDress : public BabyCareScene {
  public:
    static constexpr int kCategories = 6;
    static constexpr double kThumbPitch = 180;
    static constexpr int kThumbsPerRow = 4;

    BabyDress(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table);

    // Centre of thumbnail j (from 1) in its view's content.
    static engine::Vec2 ThumbPlace(int j);

    // The worn item of category c at c - 1, null when none.
    const std::vector<engine::Obj>& putItems() const { return putItems_; }
    // Group of category c at c - 1.
    const std::vector<engine::GroupRef>& putGroups() const { return putGroups_; }
    const std::vector<std::shared_ptr<engine::ui::ScrollView>>& categoryViews() const {
        return categoryViews_;
    }
    void PutDressItem(const engine::Obj& thumb);

  protected:
    void BuildBelowPages() override;
    void BuildOverlays() override;
    bool OnSceneName(const engine::Obj& obj, engine::TouchEvent& e) override;
    void SubstateDressUITouch(engine::TouchEvent& e) override;

  private:
    void BuildCategoryView(int c, const DressCategory& items);
    void TakeOff(int c);

    std::string currImg_;
    std::vector<engine::Obj> putItems_;
    std::vector<engine::GroupRef> putGroups_;
    std::vector<std::shared_ptr<engine::ui::ScrollView>> categoryViews_;
};

}  // namespace medplay
