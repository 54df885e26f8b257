// The dress-up scene: what a choice puts on and takes off, the choosers' views and their
// scroll positions.
#include <gtest/gtest.h>

#include "baby/babyDress.h"
#include "tests/baby/BabyRig.h"

namespace medplay::testing {
namespace {

// Numbered from 1 in the order of the scene's lists, so a category's tool, view, group and item
// all stand at index c - 1. The enum is unscoped, which lets its values pass as int.
enum Category { kFull = 1, kTop, kBottom, kHat, kShoes, kToy };

class BabyDressTest : public ::testing::Test {
  protected:
    // Each test starts in a new visit. The members are initialised before this body runs, so the
    // null default can't overwrite what Enter sets.
    BabyDressTest() { Enter(); }
    // Also called inside a test to start again with a baby that wears nothing.
    BabyDress& Enter() {
        dress = &b.Enter<BabyDress>("babyDress");
        return *dress;
    }
    // Category kHat is 4, so its view is at index 3.
    const std::shared_ptr<engine::ui::ScrollView>& View(int c) const {
        return dress->categoryViews()[static_cast<std::size_t>(c - 1)];
    }
    // Thumbnail j of category c (the close button comes first in the view).
    Obj Thumb(int c, int j) const { return View(c)->content().child(static_cast<std::size_t>(j)); }
    // The first six tools are the category buttons, in enum order. The button must be on the page
    // shown, and the check stops a missed tap from being blamed on the chooser.
    void Open(int c) {
        b.Tap(dress->tools()[static_cast<std::size_t>(c - 1)]);
        EXPECT_EQ(dress->substate(), dress->table().GAMEPLAY_SUBSTATE_DRESS);
    }
    // Opens the chooser of category c and taps item j, as a finger would.
    void Choose(int c, int j) {
        Open(c);
        b.rig().advance(100);
        b.Tap(Thumb(c, j));
        b.rig().advance(100);
        // Picking an item closes the chooser, with no tap on its close button.
        EXPECT_EQ(dress->substate(), dress->table().GAMEPLAY_SUBSTATE_PLAY);
    }
    // The item number worn in each category (0: none), in category order; each worn once.
    std::vector<int> Worn() const {
        std::vector<int> out;
        for (int c = 1; c <= BabyDress::kCategories; ++c) {
            const Obj& item = dress->putItems()[static_cast<std::size_t>(c - 1)];
            const auto& group = dress->putGroups()[static_cast<std::size_t>(c - 1)];
            // Each call also checks that the group holds exactly the item worn: a replaced item
            // left behind would make it 2.
            EXPECT_EQ(group->numChildren(), item ? 1u : 0u) << "category " << c;
            int j = 0;
            if (item) {
                const std::string& f = item->file;
                // Takes the number from the file name: Images/GAMEPLAY/DRESS/hat2.png is cut to
                // 2.png, and stoi stops at the dot and gives 2. This needs a path with no digit
                // before the item's number.
                j = std::stoi(f.substr(f.find_first_of("0123456789")));
            }
            out.push_back(j);
        }
        return out;
    }

    BabyRig b;
    // Set by Enter; after another Enter it points to the new visit.
    BabyDress* dress = nullptr;
};

TEST_F(BabyDressTest, AChoicePutsOnOneItemPerCategoryAndAnOutfitExcludesTopAndBottom) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> choices;  // (category, item) in order
        std::vector<int> worn;                     // full, top, bottom, hat, shoes, toy
    };
    // The fifth case, traced: hat 1, shoes 2 and toy 3 go on, then outfit 1; top 2 takes the
    // outfit off, bottom 3 joins the top, and outfit 4 removes both. That leaves 4, 0, 0, 1, 2, 3.
    const Case cases[] = {
        {"a full outfit over a top and a bottom removes both",
         {{kTop, 2}, {kBottom, 4}, {kFull, 5}},
         {5, 0, 0, 0, 0, 0}},
        {"a top over a full outfit removes it and leaves no bottom",
         {{kFull, 5}, {kTop, 2}},
         {0, 2, 0, 0, 0, 0}},
        {"a bottom over a full outfit likewise", {{kFull, 5}, {kBottom, 3}}, {0, 0, 3, 0, 0, 0}},
        {"a top and a bottom are worn together", {{kTop, 2}, {kBottom, 4}}, {0, 2, 4, 0, 0, 0}},
        {"hat, shoes and toy stay through every other change",
         {{kHat, 1}, {kShoes, 2}, {kToy, 3}, {kFull, 1}, {kTop, 2}, {kBottom, 3}, {kFull, 4}},
         {4, 0, 0, 1, 2, 3}},
        {"each replaces only its own category's item",
         {{kHat, 1}, {kToy, 3}, {kHat, 2}, {kShoes, 5}, {kToy, 7}},
         {0, 0, 0, 2, 5, 7}},
        {"choosing the worn item again leaves one copy",
         {{kToy, 3}, {kToy, 3}},
         {0, 0, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new visit per case, so that neither clothes nor clicks carry over from the case
        // before.
        Enter();
        for (const auto& [category, item] : c.choices) Choose(category, item);
        EXPECT_EQ(Worn(), c.worn);
        // One click opens the chooser and one picks the item, so three choices make 6. Taking the
        // excluded clothes off adds no sound.
        EXPECT_EQ(b.Count("click.wav"), 2 * static_cast<int>(c.choices.size())) << "clicks only";
    }
}

TEST_F(BabyDressTest, WornItemsSitOnTheBabyInTheFixedStacking) {
    struct Case {
        int category;
        Vec2 at;
        Vec2 size;
    };
    // Worn sizes differ from the thumbnails' in the next test: a hat is 567 by 378 here and 189 by
    // 126 in its view, three times as large, while a toy is 128 by 128 in both.
    const Case cases[] = {{kFull, {369, 749}, {450, 448}},
                          {kHat, {369, 299}, {567, 378}},
                          {kShoes, {376, 979}, {350, 150}},
                          {kToy, {604, 724}, {128, 128}}};
    // The items pile up in one visit. That works because these four categories don't exclude one
    // another; a top or a bottom would take the outfit off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Choose(c.category, 1);
        const Obj item = dress->putItems()[static_cast<std::size_t>(c.category - 1)];
        EXPECT_DOUBLE_EQ(item->x, c.at.x);
        EXPECT_DOUBLE_EQ(item->y, c.at.y);
        EXPECT_DOUBLE_EQ(item->width(), c.size.x);
        EXPECT_DOUBLE_EQ(item->height(), c.size.y);
        // A worn item takes no touches of its own.
        EXPECT_FALSE(item->hasTouchListener());
    }
    // Hat, bottom, top, full outfit, shoes, toy from the bottom up, all above the baby and
    // below the tool pages.
    const engine::Group& layer = *dress->playLayer();
    // A group's place among the layer's children gives its place in the stack, a higher index
    // lying in front. The result is dereferenced, so the object must be a direct child of the
    // layer.
    const auto at = [&](const engine::DisplayObject* o) { return *layer.indexOf(o); };
    std::size_t last = at(dress->babyGroup().get());
    // Listed in stacking order, not in category order. Each index must exceed the one before, and
    // the first must exceed the baby's.
    for (int c : {kHat, kBottom, kTop, kFull, kShoes, kToy}) {
        const std::size_t i = at(dress->putGroups()[static_cast<std::size_t>(c - 1)].get());
        EXPECT_GT(i, last) << c;
        last = i;
    }
    EXPECT_LT(last, at(dress->toolPages()[0].get()));
}

TEST_F(BabyDressTest, ViewsHoldTheirThumbnailsAndKeepTheirScrollPosition) {
    // The number of items and the thumbnail size of each category.
    const struct {
        int category, items;
        Vec2 size;
    } views[] = {{kFull, 22, {150, 149}}, {kTop, 16, {150, 149}}, {kBottom, 16, {150, 149}},
                 {kHat, 15, {189, 126}},  {kShoes, 5, {140, 60}}, {kToy, 20, {128, 128}}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.category);
        // One more than the items, for the close button at child 0. The loop below needs at least
        // one thumbnail.
        ASSERT_EQ(View(v.category)->content().numChildren(), static_cast<std::size_t>(v.items + 1));
        EXPECT_DOUBLE_EQ(Thumb(v.category, 1)->width(), v.size.x);
        EXPECT_DOUBLE_EQ(Thumb(v.category, 1)->height(), v.size.y);
    }
    // Four to a row, item 21 opens the sixth row and item 22 stands 180 to its right. The heights
    // fit rows 180 apart starting at 200: 200 + 5 * 180 = 1100, and shoe 5 in the second row is at
    // 380.
    EXPECT_DOUBLE_EQ(Thumb(kFull, 21)->x, 100);
    EXPECT_DOUBLE_EQ(Thumb(kFull, 22)->x, 280);
    EXPECT_DOUBLE_EQ(Thumb(kFull, 22)->y, 1100);
    EXPECT_DOUBLE_EQ(Thumb(kShoes, 5)->y, 380);

    Open(kFull);
    EXPECT_TRUE(View(kFull)->isShownInTree());
    EXPECT_FALSE(View(kTop)->isShownInTree());
    // A drag that begins on a thumbnail scrolls, here to the end of the six rows, and puts
    // nothing on.
    const auto& full = View(kFull);
    // With no room to scroll, the position would equal maxScroll at zero and the check below would
    // prove nothing.
    ASSERT_GT(full->maxScroll().y, 30);
    const Vec2 c = Centre(Thumb(kFull, 9));
    b.Press(c);
    // The small move lets the list take the touch from the thumbnail; the longer one scrolls.
    b.Move({c.x, c.y - 2});
    b.Move({c.x, c.y - 150});
    b.Release({c.x, c.y - 150});
    EXPECT_DOUBLE_EQ(full->scrollPosition().y, full->maxScroll().y);
    // Parentheses are needed: they make six zeros, where braces would make the two values 6 and 0.
    EXPECT_EQ(Worn(), std::vector<int>(6, 0));
    EXPECT_EQ(dress->substate(), dress->table().GAMEPLAY_SUBSTATE_DRESS);
    // Item 22 is in the last row, brought up by the drag.
    b.Tap(Thumb(kFull, 22));
    EXPECT_EQ(Worn()[0], 22);

    Open(kTop);
    b.Tap(Centre(View(kTop)->content().child(0)));  // its "close"
    EXPECT_EQ(dress->substate(), dress->table().GAMEPLAY_SUBSTATE_PLAY);
    // Opening the top chooser leaves the outfit on; only a choice there would remove it.
    EXPECT_EQ(Worn(), (std::vector<int>{22, 0, 0, 0, 0, 0})) << "closed without a choice";
    Open(kFull);
    EXPECT_DOUBLE_EQ(full->scrollPosition().y, full->maxScroll().y) << "where it was left";
    EXPECT_FALSE(View(kTop)->isShownInTree());
}

}  // namespace
}  // namespace medplay::testing
