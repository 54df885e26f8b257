// The end page of the procedure frames: the gameplay buttons and their pages, the sticker
// picker, placed stickers with undo, and saving the picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "engine/DisplayObject.h"
#include "engine/Scene.h"
#include "engine/ui/Drag.h"
#include "engine/ui/ScrollView.h"
#include "shell/Shell.h"

namespace medplay {

// Fields of a placed sticker.
struct StickerFields : engine::ui::DragHold {};

enum class SaveForm {
    File,     // the next numbered picture of the picture ring
    Capture,  // a screen capture into the photo album
};

// How a scene's end page differs from the frame's.
struct EndPageLayout {
    // The "stickers" and "saveAlbumButton" buttons; absent: the frame's places at the
    // bottom of the content area.
    std::optional<LayoutRecord> stickersButton;
    std::optional<LayoutRecord> saveButton;
    // How long the picker stays open after a sticker is chosen.
    double pickerCloseDelayMs = 50;
    SaveForm saveForm = SaveForm::File;
    // Sticker n is the picture stickerFolder + stickerPrefix + n + ".png".
    std::string stickerFolder = "Images/STICKERS/";
    std::string stickerPrefix;
};

// One per scene visit. Pages 1 and 2 are play pages (home and undo hidden), page 3 is the
// end page (home, undo, "stickers" and "saveAlbumButton" shown); 4 shows no tool page.
class EndPage {
  public:
    static constexpr const char* kSavedMessage = "Image Saved to Photo Album";
    static constexpr double kStickerSize = 115;
    static constexpr double kStickerPitch = 180;
    static constexpr int kStickersPerRow = 4;
    static constexpr double kPickerDelayMs = 50;  // before the picker opens

    // The "stickers" and "saveAlbumButton" records when the layout names none.
    static std::vector<LayoutRecord> DefaultButtons(const ContentTable& table);

    using SoundPlayer = std::function<void(int index)>;
    // Runs after every page change with the new page: the tool pages that show.
    using PageHook = std::function<void(int page)>;
    // Takes every touch of the objects the page makes, in place of the page's own listeners.
    using TouchRoute = std::function<bool(engine::TouchEvent&)>;

    EndPage(const engine::Scene& scene, Shell& shell, EndPageLayout layout);
    EndPage(const EndPage&) = delete;
    EndPage& operator=(const EndPage&) = delete;

    // Set before Build: the gameplay buttons, the picker's close button and options and every
    // placed sticker send their touches (not taps) to the route, and the scene calls the
    // page's steps itself (a frame that routes every touch by its own state).
    void RouteTouches(TouchRoute route) { route_ = std::move(route); }

    // The gameplay buttons of GAMEPLAY_OBJ into uiGroup, and fresh groups for stickers.
    void Build(const ContentTable& table, engine::Group& uiGroup, SoundPlayer playSound,
               PageHook onPage);
    // The picker is built hidden; the caller inserts placedStickerGroup, then the picker.
    void BuildStickerPicker();

    void SetGameplayPage(int page);
    int gameplayPage() const { return page_; }

    bool OnSceneUITouch(engine::TapEvent& e);
    bool OnSceneUITouch(engine::TouchEvent& e);
    // A placed sticker's touch: it keeps the finger's offset and comes to the front.
    bool DragSticker(engine::TouchEvent& e);
    void PlaceSticker(int n);
    std::string StickerPicture(int n) const;
    void UndoSticker();
    // The layout's form. The alert shows only on success; a failure logs a warning.
    bool SaveToAlbum();
    // The stickers placed on the picture go (the exit handler's work).
    void RemovePlacedStickers();

    // Gameplay button number `index` of GAMEPLAY_OBJ (INDEX_HOME, INDEX_RESTART), or null.
    engine::Obj GameplayButton(int index) const;
    const std::vector<engine::Obj>& gameplayUI() const { return gameplayUI_; }
    const engine::GroupRef& StickerPicker() const { return picker_; }
    const engine::GroupRef& placedStickerGroup() const { return placed_; }
    const engine::Obj& stickersButton() const { return stickersButton_; }
    const engine::Obj& saveAlbumButton() const { return saveButton_; }
    const std::vector<engine::Obj>& stickerOption() const { return options_; }
    // Slot n at n - 1; the top one at stickerShown - 1.
    const std::vector<engine::Obj>& selectedSticker() const { return placedStickers_; }
    int stickerShown() const { return static_cast<int>(placedStickers_.size()); }
    const std::shared_ptr<engine::ui::ScrollView>& scrollSticker() const { return scroll_; }

  private:
    void MakeEndPageButtons();
    void RemoveEndPageButtons();
    // The route when one is set, else the page's touch listener; taps end on the object.
    void ListenToTouches(engine::DisplayObject& obj);
    bool FileSave();
    bool CaptureSave();
    void Sound(int index) const;

    const engine::Scene& scene_;
    Shell& shell_;
    const EndPageLayout layout_;
    const ContentTable* table_ = nullptr;
    engine::Group* uiGroup_ = nullptr;
    SoundPlayer playSound_;
    PageHook onPage_;
    TouchRoute route_;
    int page_ = 1;
    std::vector<engine::Obj> gameplayUI_;  // GAMEPLAY_OBJ order (index - 1)
    engine::Obj stickersButton_;
    engine::Obj saveButton_;
    engine::GroupRef picker_;
    engine::GroupRef placed_;
    std::shared_ptr<engine::ui::ScrollView> scroll_;
    std::vector<engine::Obj> options_;         // sticker n at n - 1
    std::vector<engine::Obj> placedStickers_;  // in placing order
};

}  // namespace medplay
