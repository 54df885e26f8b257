// The dress-up scene: the choosers in the dress substate and the rules of what is worn.
#include "baby/babyDress.h"

#include "content/audiodata.h"

namespace medplay {

namespace {

using engine::Obj;

// About 0.39 opacity, so the black shade dims the scene while the play field still shows through.
constexpr double kOverlayAlpha = 100.0 / 255;

}  // namespace

// putItems_ starts with one null slot for each category, so slot c - 1 can be indexed before
// anything is worn. putGroups_ and categoryViews_ start empty and fill while the scene is built.
BabyDress::BabyDress(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table)
    : BabyCareScene(ctx, shell, table, {.sensorSize = 0}),
      currImg_(table.DIR_DRESS),
      putItems_(kCategories) {}

// Works on j - 1 so that a row ends after its fourth picture: 1 lands at (100, 200), 4 at (640,
// 200), and 5 starts the next row at (100, 380).
engine::Vec2 BabyDress::ThumbPlace(int j) {
    return {100 + kThumbPitch * ((j - 1) % kThumbsPerRow),
            200 + kThumbPitch * ((j - 1) / kThumbsPerRow)};
}

void BabyDress::BuildBelowPages() {
    // Groups are created in category order, because lookups use the category number, but inserted
    // in the table's order. The layering of clothes can therefore change without renumbering the
    // categories.
    for (int c = 1; c <= kCategories; ++c) {
        auto g = std::make_shared<engine::Group>();
        g->name = "putGroup" + std::to_string(c);
        putGroups_.push_back(g);
    }
    for (int c : table().PUT_GROUP_ORDER) {
        if (const engine::GroupRef* g = ItemAt(putGroups_, c)) playLayer()->insert(*g);
    }
}

void BabyDress::BuildOverlays() {
    const BabyContentTable& t = table();
    dressOverlay_ = std::make_shared<engine::Group>();
    dressOverlay_->name = "dressOverlay";
    auto shade = engine().newRect(t.W_, t.H_);
    shade->name = "dressBG";
    shade->fill = {0, 0, 0, 255};
    shade->alpha = kOverlayAlpha;
    shade->x = t.W_ / 2;
    shade->y = t.H_ / 2;
    dressOverlay_->insert(shade);
    if (const auto* page = ItemAt(t.TOOLS, t.IDX_TOOLS_DRESS)) {
        // Counts only the records that carry a category, so view numbers stay dense even when
        // other tools share the page. Each view must land at position c - 1 of categoryViews_,
        // which the lookups by number rely on.
        int c = 0;
        for (const BabyToolRecord& r : *page) {
            if (r.CATEGORY) BuildCategoryView(++c, *r.CATEGORY);
        }
    }
    engine::SetObjectShown(dressOverlay_, false);
    view().insert(dressOverlay_);
}

void BabyDress::BuildCategoryView(int c, const DressCategory& items) {
    const BabyContentTable& t = table();
    auto scroll = shell().CreateScrollview(t.ITEMS_CONTAINER);
    scroll->name = "categoryView" + std::to_string(c);
    scroll->isVisible = false;
    scroll->fields<DressViewFields>().bottomLimit = items.BOTTOM_LIMIT;
    dressOverlay_->insert(scroll);
    const Obj close = shell().CreateImage(t.DEL_DRESS);
    Listen(*close);
    scroll->insert(close);
    for (int j = 1; j <= items.ITEMS_NUM; ++j) {
        const engine::Vec2 at = ThumbPlace(j);
        const Obj thumb =
            shell().CreateImage({.IMG = currImg_ + items.ITEMS + std::to_string(j) + ".png",
                                 .W = DressThumbWidth(items),
                                 .H = DressThumbHeight(items),
                                 .X = at.x,
                                 .Y = at.y,
                                 .NAME = "scrollItems",
                                 .CLICKABLE = true});
        // The item number is kept because PutDressItem builds the picture's file name from it
        // again.
        thumb->value = j;
        // The full worn size travels with the thumbnail, whose own width and height are those of
        // the chooser.
        thumb->fields<DressThumbFields>() = {.scroll = c,
                                             .items = items.ITEMS,
                                             .w0 = items.ITEMS_W,
                                             .h0 = items.ITEMS_H,
                                             .xOffset = items.X_OFFSET,
                                             .yOffset = items.Y_OFFSET};
        Listen(*thumb);
        scroll->insert(thumb);
    }
    categoryViews_.push_back(scroll);
}

// Claims each phase of a touch on a category button but acts only when the touch ends. Other names
// return false and change nothing.
bool BabyDress::OnSceneName(const Obj& obj, engine::TouchEvent& e) {
    if (obj->name != "scrollDress") return false;
    if (e.phase != engine::Phase::Ended) return true;
    PlaySound(CLICK_SOUND);
    for (int c = 1; c <= static_cast<int>(categoryViews_.size()); ++c) {
        // Shows the view whose number equals the button's value and hides the rest, so two
        // choosers are never open together.
        engine::SetObjectShown(categoryViews_[static_cast<std::size_t>(c - 1)], c == obj->value);
    }
    ChangeSubstate(table().GAMEPLAY_SUBSTATE_DRESS);
    return true;
}

void BabyDress::SubstateDressUITouch(engine::TouchEvent& e) {
    const Obj o = e.target;
    if (o->name == "scrollItems") {
        const int c = o->fields<DressThumbFields>().scroll;
        if (e.phase == engine::Phase::Moved) {
            // A moving finger is handed to the scroll view, so a drag that starts on a picture
            // scrolls the list instead of choosing the item.
            if (const auto* view = ItemAt(categoryViews_, c)) (*view)->takeFocus(e);
            return;
        }
        if (e.phase != engine::Phase::Ended) return;
        PlaySound(CLICK_SOUND);
        PutDressItem(o);
        ChangeSubstate(table().GAMEPLAY_SUBSTATE_PLAY);
    } else if (o->name == "close" && e.phase == engine::Phase::Ended) {
        PlaySound(CLICK_SOUND);
        ChangeSubstate(table().GAMEPLAY_SUBSTATE_PLAY);
    }
}

// Empties one slot and removes its picture from the scene. An unworn category or a number outside
// 1 to 6 is ignored, so callers need no check.
void BabyDress::TakeOff(int c) {
    Obj* slot = c >= 1 && c <= kCategories ? &putItems_[static_cast<std::size_t>(c - 1)] : nullptr;
    if (slot == nullptr || !*slot) return;
    (*slot)->removeSelf();
    slot->reset();
}

// The group is looked up before anything is taken off, so an unknown category leaves the outfit as
// it was. Tapping the item already worn replaces it with a fresh picture; it does not undress the
// baby.
void BabyDress::PutDressItem(const Obj& thumb) {
    const DressThumbFields& f = thumb->fields<DressThumbFields>();
    const int c = f.scroll;
    const engine::GroupRef* group = ItemAt(putGroups_, c);
    if (group == nullptr) return;
    TakeOff(c);
    // A full outfit and a separate top or bottom exclude each other.
    if (c == 1) {
        // With a top and a bottom worn in 2 and 3, choosing from category 1 clears both. Choosing
        // from 2 later clears 1 but leaves 3 alone.
        TakeOff(2);
        TakeOff(3);
    } else if (c == 2 || c == 3) {
        TakeOff(1);
    }
    const engine::Vec2 at = BabyPosition();
    const Obj worn =
        shell().CreateImage({.IMG = currImg_ + f.items + std::to_string(thumb->value) + ".png",
                             .W = f.w0,
                             .H = f.h0,
                             .X = at.x + f.xOffset,
                             .Y = at.y + f.yOffset,
                             .NAME = "putItem"});
    (*group)->insert(worn);
    putItems_[static_cast<std::size_t>(c - 1)] = worn;
}

}  // namespace medplay
