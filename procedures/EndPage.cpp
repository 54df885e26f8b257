// Gameplay pages, stickers and saving.
#include "procedures/EndPage.h"

#include <algorithm>

#include "content/audiodata.h"
#include "engine/Alerts.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "shell/AlbumRing.h"

namespace medplay {

namespace {

// A tap listener for objects that answer touches only: the tap ends there instead of
// reaching a button that lies beneath.
bool SwallowTap(engine::TapEvent&) {
    return true;
}

}  // namespace

EndPage::EndPage(const engine::Scene& scene, Shell& shell, EndPageLayout layout)
    : scene_(scene), shell_(shell), layout_(std::move(layout)) {}

// Silent until Build has supplied a player, or when it was given an empty one.
void EndPage::Sound(int index) const {
    if (playSound_) playSound_(index);
}

// Starts a visit from a clean state, then makes the gameplay buttons. The table and the group are
// kept as pointers and must outlive the page. No page is shown or hidden yet: that is the work of
// SetGameplayPage, and BuildStickerPicker must come after this call because it uses the table and
// the picker group set here.
void EndPage::Build(const ContentTable& table, engine::Group& uiGroup, SoundPlayer playSound,
                    PageHook onPage) {
    table_ = &table;
    uiGroup_ = &uiGroup;
    playSound_ = std::move(playSound);
    onPage_ = std::move(onPage);
    page_ = 1;
    gameplayUI_.clear();
    stickersButton_.reset();
    saveButton_.reset();
    placedStickers_.clear();
    placed_ = std::make_shared<engine::Group>();
    placed_->name = "placedStickerGroup";
    picker_ = std::make_shared<engine::Group>();
    picker_->name = "StickerPicker";
    // The table's records come first, so its INDEX_ numbers still find their buttons when the
    // layout adds more.
    std::vector<const LayoutRecord*> buttons;
    for (const LayoutRecord& r : table.GAMEPLAY_OBJ) buttons.push_back(&r);
    for (const LayoutRecord& r : layout_.pageButtons) buttons.push_back(&r);
    for (const LayoutRecord* r : buttons) {
        auto button = shell_.CreateImage(*r);
        uiGroup.insert(button);
        gameplayUI_.push_back(button);
        // Without a route, undo is handled by the touch overload of OnSceneUITouch and the other
        // buttons by the tap overload, so each gets the matching listener.
        if (route_ || button->name == "undoSticker") {
            ListenToTouches(*button);
        } else {
            button->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        }
    }
}

void EndPage::ListenToTouches(engine::DisplayObject& obj) {
    if (route_) {
        obj.addTouchListener(route_);
    } else {
        obj.addTouchListener([this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
    }
    obj.addTapListener(SwallowTap);
}

std::string EndPage::StickerPicture(int n) const {
    return layout_.stickerFolder + layout_.stickerPrefix + std::to_string(n) + ".png";
}

// Gives null when ItemAt finds nothing at the index; SetGameplayPage passes such a result straight
// on to SetObjectShown.
engine::Obj EndPage::GameplayButton(int index) const {
    const engine::Obj* b = ItemAt(gameplayUI_, index);
    return b != nullptr ? *b : nullptr;
}

// If several buttons share a name, the first in building order is returned.
engine::Obj EndPage::ButtonNamed(const std::string& name) const {
    for (const engine::Obj& b : gameplayUI_) {
        if (b->name == name) return b;
    }
    return nullptr;
}

// Shows what belongs to a page and then tells the hook. With an end page of 3, page 1 shows
// forward, page 2 both arrows and page 3 backward only. A page outside 1 to 3 hides both arrows
// but leaves home, undo and the closing buttons as they were.
void EndPage::SetGameplayPage(int page) {
    page_ = page;
    // Before Build there are no buttons to switch: the number is kept, but the hook does not run.
    if (table_ == nullptr) return;
    const engine::Obj home = GameplayButton(table_->INDEX_HOME);
    const engine::Obj undo = GameplayButton(table_->INDEX_RESTART);
    const int end = layout_.endPageNumber;
    if (page_ >= 1 && page_ < end) {
        engine::SetObjectShown(home, false);
        engine::SetObjectShown(undo, false);
        engine::SetObjectShown(picker_, false);
        RemoveEndPageButtons();
    } else if (page_ == end) {
        if (layout_.interstitialOnEntry) scene_.engine().send("showInterstitial");
        engine::SetObjectShown(home, true);
        engine::SetObjectShown(undo, true);
        MakeEndPageButtons();
    }
    if (const engine::Obj forward = ButtonNamed("forward")) {
        engine::SetObjectShown(forward, page_ >= 1 && page_ < end);
    }
    if (const engine::Obj backward = ButtonNamed("backward")) {
        engine::SetObjectShown(backward, page_ > 1 && page_ <= end);
    }
    // Last, so the hook finds the buttons already in their state for the new page.
    if (onPage_) onPage_(page_);
}

// The order matters: MakeEndPageButtons takes entry 0 for the stickers button and entry 1 for the
// album button. With WMID_ 384 and H_ 1024 they are placed at (159, 924) and (659, 924).
std::vector<LayoutRecord> EndPage::DefaultButtons(const ContentTable& t) {
    return {{.IMG = t.DIR_GUI + "button_stickers.png",
             .W = 229,
             .H = 94,
             .X = t.WMID_ - 225,
             .Y = t.H_ - 100,
             .NAME = "stickers",
             .CLICKABLE = true},
            {.IMG = t.DIR_GUI + "button_gallery.png",
             .W = 128,
             .H = 128,
             .X = t.WMID_ + 275,
             .Y = t.H_ - 100,
             .NAME = "saveAlbumButton",
             .CLICKABLE = true}};
}

void EndPage::MakeEndPageButtons() {
    const std::vector<LayoutRecord> defaults = DefaultButtons(*table_);
    // The page is the closing one: entering it again keeps the pair it made.
    if (!stickersButton_) {
        stickersButton_ = shell_.CreateImage(layout_.stickersButton.value_or(defaults[0]));
        // Listens to the page directly even when a route is set, as does the save button below.
        stickersButton_->addTouchListener(
            [this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
        stickersButton_->addTapListener(SwallowTap);
        uiGroup_->insert(stickersButton_);
    }
    if (!saveButton_) {
        saveButton_ = shell_.CreateImage(layout_.saveButton.value_or(defaults[1]));
        saveButton_->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        uiGroup_->insert(saveButton_);
    }
}

// Clearing the pointers is what lets the next entry to the end page make a new pair.
void EndPage::RemoveEndPageButtons() {
    if (stickersButton_) stickersButton_->removeSelf();
    if (saveButton_) saveButton_->removeSelf();
    stickersButton_.reset();
    saveButton_.reset();
}

// Handles the taps of the buttons and of the picker. True ends the tap here, false lets it go on
// to what lies beneath.
bool EndPage::OnSceneUITouch(engine::TapEvent& e) {
    // A closed gate swallows the tap before any sound or action.
    if (gate_ && !gate_()) return true;
    Sound(CLICK_SOUND);
    if (!e.target) return false;
    const std::string& n = e.target->name;
    if (n == "homeButton") {
        scene_.engine().scenes().gotoScene("mainmenu", engine::Transition::plainFade());
        if (layout_.homeSendsInterstitial) scene_.engine().send("showInterstitial");
        return true;
    }
    if (n == "close") {
        Sound(CLICK_SOUND);
        engine::SetObjectShown(picker_, false);
        return true;
    }
    if (n == "stickerOption") {
        Sound(CLICK_SOUND);
        PlaceSticker(e.target->value);
        // Zero or less hides the picker in this same call; a positive delay leaves it open that
        // long after the sticker appears.
        if (layout_.pickerCloseDelayMs <= 0) {
            engine::SetObjectShown(picker_, false);
        } else {
            scene_.after(layout_.pickerCloseDelayMs,
                         [this] { engine::SetObjectShown(picker_, false); });
        }
        return true;  // never on to a button or a tool beneath
    }
    if (n == "saveAlbumButton") {
        SaveToAlbum();
        return true;
    }
    if (n == "backward" || n == "forward") {
        // The clamp keeps the arrows within the pages: forward on the last page and backward on
        // page 1 yield the current page again, and the steps below still run for it.
        const int to = std::clamp(page_ + (n == "forward" ? 1 : -1), 1, layout_.endPageNumber);
        // Called while page_ still holds the old page, so the hook sees both ends of the step.
        if (beforeStep_) beforeStep_(page_, to);
        SetGameplayPage(to);
        return true;
    }
    return false;
}

// Handles the objects that need phases: the stickers button, undo and the placed stickers. The
// close button and the options are not handled here, so a route must deal with their touches
// itself.
bool EndPage::OnSceneUITouch(engine::TouchEvent& e) {
    if (!e.target) return false;
    if (gate_ && !gate_()) {
        // A sticker held when the gate closed is still let go: nothing may stay held.
        const bool ending = e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled;
        if (ending && e.target->name == "selectedSticker") {
            engine::ui::LetGo(scene_.engine(), e.target, e.target->fields<StickerFields>());
        }
        return true;
    }
    const std::string& n = e.target->name;
    if (n == "stickers") {
        // Acts on release but consumes the other phases too, so nothing beneath sees part of the
        // touch.
        if (e.phase == engine::Phase::Ended) {
            Sound(CLICK_SOUND);
            scene_.after(kPickerDelayMs, [this] { engine::SetObjectShown(picker_, true); });
        }
        return true;
    }
    if (n == "selectedSticker") return DragSticker(e);
    if (n == "undoSticker") {
        // One release removes one sticker.
        if (e.phase == engine::Phase::Ended) UndoSticker();
        return true;
    }
    return false;
}

bool EndPage::DragSticker(engine::TouchEvent& e) {
    const engine::Obj s = e.target;
    if (!s) return false;
    StickerFields& f = s->fields<StickerFields>();
    return engine::ui::Drag(
        scene_.engine(), s, f, e,
        {.follow = engine::ui::Follow::GrabOffset, .began = [&s] { s->toFront(); }});
}

void EndPage::BuildStickerPicker() {
    const ContentTable& t = *table_;
    auto bg = scene_.engine().newRect(t.W_, t.H_);
    bg->name = "stickerBG";
    bg->fill = {0, 0, 0, 100};
    bg->x = t.W_ / 2;
    bg->y = t.H_ / 2;
    // Inserted before the scroll view, so it lies behind it.
    picker_->insert(bg);

    auto scroll = shell_.CreateScrollview(t.SCROLL_STICKER);
    scroll->name = "scrollSticker";
    picker_->insert(scroll);
    scroll_ = scroll;

    // Follows the same split as Build: touches go to the route if there is one, otherwise taps go
    // to the page.
    const auto listen = [this](engine::DisplayObject& obj) {
        if (route_) {
            ListenToTouches(obj);
        } else {
            obj.addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        }
    };
    for (const LayoutRecord& r : t.SCROLL_STICKER_OBJECT) {
        auto obj = shell_.CreateImage(r);
        listen(*obj);
        scroll->insert(obj);
    }
    options_.clear();
    for (int i = 1; i <= t.TOTAL_STICKER; ++i) {
        // Numbers start at 1 but the grid at 0. With four per row, sticker 6 gets column 1 and row
        // 1, which puts it at X 270 and Y 355.
        const int col = (i - 1) % kStickersPerRow;
        const int row = (i - 1) / kStickersPerRow;
        auto obj = shell_.CreateImage({.IMG = StickerPicture(i),
                                       .W = kStickerSize,
                                       .H = kStickerSize,
                                       .X = 90 + kStickerPitch * col,
                                       .Y = 175 + kStickerPitch * row,
                                       .NAME = "stickerOption",
                                       .CLICKABLE = true});
        // The number travels with the option: OnSceneUITouch hands it to PlaceSticker, which
        // builds the same picture path from it.
        obj->value = i;
        listen(*obj);
        options_.push_back(obj);
        scroll->insert(obj);
    }
    engine::SetObjectShown(picker_, false);
}

void EndPage::PlaceSticker(int n) {
    const ContentTable& t = *table_;
    const int w = static_cast<int>(t.W_), h = static_cast<int>(t.H_);
    // The sticker lands near the middle height, 100 or more from either side. On a 768 by 1024
    // content area x lies between 100 and 668 and y between 412 and 612.
    const int x = scene_.engine().random().between(100, w - 100);
    const int y = scene_.engine().random().between(h / 2 - 100, h / 2 + 100);
    auto sticker = shell_.CreateImage({.IMG = StickerPicture(n),
                                       .W = kStickerSize,
                                       .H = kStickerSize,
                                       .X = static_cast<double>(x),
                                       .Y = static_cast<double>(y),
                                       .NAME = "selectedSticker",
                                       .CLICKABLE = true});
    sticker->fields<StickerFields>();
    // A tap on a sticker dragged over the home button must not go home.
    ListenToTouches(*sticker);
    // This list keeps the placing order. Dragging brings a sticker to the front of the group but
    // does not reorder the list, so undo takes the one placed last, not the one on top.
    placedStickers_.push_back(sticker);
    placed_->insert(sticker);
}

void EndPage::UndoSticker() {
    // With nothing placed, undo makes no sound either.
    if (placedStickers_.empty()) return;
    Sound(UNDO_SOUND);
    placedStickers_.back()->removeSelf();
    placedStickers_.pop_back();
}

// Removing the group takes all its stickers off the picture at once. Before Build there is no
// group and nothing happens.
void EndPage::RemovePlacedStickers() {
    if (placed_) placed_->removeSelf();
}

bool EndPage::SaveToAlbum() {
    return layout_.saveForm == SaveForm::Capture ? CaptureSave() : FileSave();
}

bool EndPage::FileSave() {
    Sound(CLICK_SOUND);
    // The ring gets the present count and returns the new one. It is stored only after a
    // successful write, so a failed save does not advance the count.
    const std::optional<int> n = AlbumRingWrite(scene_.engine(), scene_.view(), shell_.imagesSaved);
    if (!n) return false;
    shell_.imagesSaved = *n;
    scene_.engine().alerts().show({.title = "", .message = kSavedMessage, .buttons = {"OK"}});
    return true;
}

// Leaves imagesSaved alone, since the capture does not use the picture ring.
bool EndPage::CaptureSave() {
    Sound(CLICK_SOUND);
    if (!scene_.engine().device().captureToAlbum()) {
        scene_.engine().log().warning("screen capture into the photo album failed");
        return false;
    }
    scene_.engine().alerts().show({.title = "", .message = kSavedMessage, .buttons = {"OK"}});
    return true;
}

}  // namespace medplay
