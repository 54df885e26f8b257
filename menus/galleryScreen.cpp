// The gallery "galleryScreen": the saved pictures of the documents folder as thumbnails that
// enlarge and shrink on touch, with delete and back buttons.
#include <memory>
#include <string>

#include "content/audiodata.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"
#include "shell/AlbumRing.h"

namespace medplay::menus {

namespace {

// Shows each saved picture as a scaled-down image, four to a row, and lets a touch zoom it in or
// out. Each image carries its file name and its place in the grid, so shrinking can put it back,
// and its current scale decides which way a touch goes. The picture enlarged last stays in
// selected_, and the delete button acts on that one, first on the screen and then in the documents
// folder.
constexpr double kThumbScale = 0.2;
// A scale at most this is a thumbnail; at least kFullScale an enlarged picture; between, a
// tween still runs.
constexpr double kThumbMaxScale = 0.3;
constexpr double kFullScale = 0.9;
constexpr double kZoomMs = 200;
constexpr const char* kBackground = "Images/background/Trallis_BG.png";
constexpr const char* kBackPicture = "Images/GUI/button_back.png";
constexpr const char* kDeletePicture = "Images/GUI/button_delete.png";
constexpr double kButtonSize = 120;

// Kept in the image's own fields, so a touch or a delete finds the place and the file from the
// image alone.
struct Thumbnail {
    std::string path;  // file name in the documents folder
    double baseX = 0;
    double baseY = 0;
};

class GalleryScreen : public engine::Scene {
  public:
    GalleryScreen(const engine::SceneContext& ctx, Shell& shell) : Scene(ctx), shell_(shell) {}

    void create() override {
        // An existing counter, even an unreadable one, belongs to the saving pages.
        AlbumRingEnsureCounter(engine());

        const double W = engine().contentWidth(), H = engine().contentHeight();
        auto background = engine().newImage(kBackground, W, H);
        background->x = W / 2;
        background->y = H / 2;
        view().insert(background);

        auto buttons = engine().newGroup();
        view().insert(buttons);
        auto back = Button(kBackPicture, "backButton", 90);
        back->addTouchListener([this](engine::TouchEvent& e) {
            if (e.phase == engine::Phase::Began) {
                shell_.PlayGameSound(CLICK_SOUND);
                engine().scenes().gotoScene("mainmenu", engine::Transition::plainFade());
            }
            return true;
        });
        auto remove = Button(kDeletePicture, "deleteButton", 260);
        remove->addTouchListener([this](engine::TouchEvent& e) {
            // Acts once, when the touch begins; the other phases are left unanswered, unlike those
            // of the back button.
            if (e.phase != engine::Phase::Began) return false;
            shell_.PlayGameSound(CLICK_SOUND);
            DeleteSelected();
            return true;
        });
        buttons->insert(back);
        buttons->insert(remove);

        // Counts the thumbnails placed, not the picture numbers, so a gap in the numbering leaves
        // no hole in the grid.
        int k = 0;
        for (const int n : AlbumRingPictures(engine().files())) {
            const std::string path = AlbumRingPicture(n);
            // Created at the full content size and then scaled to 0.2, so that the zoom to scale 1
            // fills the screen.
            auto thumb = engine().newImage(path, W, H, engine::BaseDir::Documents);
            thumb->name = path;
            // Column and row come from k: the sixth picture has k = 5, so column 1 and row 1, at x
            // = 190 and y = 255.
            thumb->x = 90 + (k % 4) * 100;
            thumb->y = 190 + (k / 4) * 65;
            thumb->xScale = thumb->yScale = kThumbScale;
            thumb->fields<Thumbnail>() = {.path = path, .baseX = thumb->x, .baseY = thumb->y};
            // The listener belongs to the image, so it holds the image weakly; a strong pointer
            // would form a cycle and keep a deleted thumbnail alive.
            thumb->addTouchListener(
                [this, weak = std::weak_ptr<engine::Image>(thumb)](engine::TouchEvent& e) {
                    if (e.phase == engine::Phase::Began) {
                        if (auto t = weak.lock()) Touched(t);
                    }
                    return true;
                });
            view().insert(thumb);
            ++k;
        }
        // In front of every thumbnail.
        view().insert(buttons);
    }

    void enter() override { RemovePreviousScene(*this); }

  private:
    engine::Obj Button(const char* file, const char* name, double x) {
        auto img = engine().newImage(file, kButtonSize, kButtonSize);
        img->x = x;
        img->y = 90;
        img->name = name;
        return img;
    }

    // Zooms by the scale at the moment of the touch. At 0.6, halfway through a zoom, the touch
    // clicks and raises the picture but starts no new tween. Shrinking leaves selected_ alone, so
    // a picture can still be deleted once it is back in the grid.
    void Touched(const engine::Obj& thumb) {
        shell_.PlayGameSound(CLICK_SOUND);
        thumb->toFront();
        if (thumb->xScale <= kThumbMaxScale) {
            selected_ = thumb;
            tween(thumb, {.x = engine().contentWidth() / 2,
                          .y = engine().contentHeight() / 2,
                          .xScale = 1,
                          .yScale = 1,
                          .timeMs = kZoomMs});
        } else if (thumb->xScale >= kFullScale) {
            const Thumbnail& t = thumb->fields<Thumbnail>();
            tween(thumb, {.x = t.baseX,
                          .y = t.baseY,
                          .xScale = kThumbScale,
                          .yScale = kThumbScale,
                          .timeMs = kZoomMs});
        }
    }

    void DeleteSelected() {
        if (!selected_) return;
        // Copied before the image is let go, because the path lives in that image's fields.
        const std::string path = selected_->fields<Thumbnail>().path;
        selected_->removeSelf();
        selected_.reset();
        // The thumbnail is already gone at this point; if the file cannot be removed, that is only
        // logged.
        if (!engine().files().remove(path, engine::BaseDir::Documents)) {
            engine().log().warning("cannot delete " + path);
        }
    }

    Shell& shell_;
    engine::Obj selected_;  // the picture enlarged last, until deleted
};

}  // namespace

void RegisterGalleryScreen(Shell& shell) {
    shell.engine().scenes().registerScene("galleryScreen",
                                          [&shell](const engine::SceneContext& ctx) {
                                              return std::make_unique<GalleryScreen>(ctx, shell);
                                          });
}

// Lists the sizes that the buttons are created with. The saved pictures are not listed, as they
// come from the documents folder at run time.
void AddGalleryAssets(std::vector<AssetEntry>& out, double width, double height) {
    out.push_back({.path = kBackground, .W = width, .H = height});
    for (const char* file : {kBackPicture, kDeletePicture}) {
        out.push_back({.path = file, .W = kButtonSize, .H = kButtonSize});
    }
}

}  // namespace medplay::menus
