// The gallery over the documents folder's numbered pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "tests/menus/MenuWorld.h"

namespace medplay {
namespace {

namespace fs = std::filesystem;
using testing::At;
using testing::MenuWorld;
using testing::On;

// Tests first put files into the rig's documents folder and then open the scene, which lays out
// its thumbnails from what it finds there.
class Gallery : public MenuWorld, public ::testing::Test {
  protected:
    void Pictures(std::initializer_list<int> numbers) {
        // The content is just the text "png", not a real image. The tests look at names, places
        // and sizes, never at pixels.
        for (int n : numbers) Write(std::to_string(n) + ".png", "png");
    }
    void Write(const std::string& file, const std::string& text) {
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before a scene can look for it.
        std::ofstream(rig.documentsDir() / file) << text;
    }
    std::string Read(const std::string& file) {
        std::ifstream in(rig.documentsDir() / file);
        // Reads the file unchanged, white space included. A file that cannot be opened gives an
        // empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Null when that picture has no thumbnail. The built name lives until the whole expression
    // ends, so it is still valid while Find runs.
    engine::Obj Thumb(int n) { return Find(On((std::to_string(n) + ".png").c_str())); }
};

TEST_F(Gallery, AnEmptyFolderShowsTheButtonsAndGetsACounter) {
    Open("galleryScreen");
    EXPECT_EQ(rig.currentScene()->view().numChildren(), 2u);  // background, button group
    EXPECT_TRUE(Find(On("backButton")));
    EXPECT_TRUE(Find(On("deleteButton")));
    EXPECT_EQ(Read("imagesSaved.txt"), "0");
}

TEST_F(Gallery, AnExistingCounterIsLeftAloneEvenWhenUnreadable) {
    Write("imagesSaved.txt", "5");
    Open("galleryScreen");
    EXPECT_EQ(Read("imagesSaved.txt"), "5");

    MenuWorld other;
    // A folder under the counter's name exists but cannot be read as a file. It must still be a
    // folder afterwards, not replaced by a new counter.
    fs::create_directory(other.rig.documentsDir() / "imagesSaved.txt");
    other.Open("galleryScreen");
    EXPECT_TRUE(fs::is_directory(other.rig.documentsDir() / "imagesSaved.txt"));
}

TEST_F(Gallery, PicturesTakeTheGridInNumberOrderWithoutGaps) {
    // Given out of order on purpose. Sorted as text, 12 would come before 3; the grid expects 3,
    // 7, 9, 12, 14, 16.
    Pictures({16, 7, 3, 12, 9, 14, 17});  // 17 is beyond the ring
    Write("0.png", "png");
    Open("galleryScreen");
    struct Place {
        int n;
        double x, y;
    };
    // Four to a row, so the fifth picture starts the second row.
    for (const Place& p : {Place{3, 90, 190}, Place{7, 190, 190}, Place{9, 290, 190},
                           Place{12, 390, 190}, Place{14, 90, 255}, Place{16, 190, 255}}) {
        const engine::Obj t = Thumb(p.n);
        ASSERT_TRUE(t) << p.n;
        EXPECT_EQ(t->x, p.x) << p.n;
        EXPECT_EQ(t->y, p.y) << p.n;
    }
    engine::Obj seven = Thumb(7);
    EXPECT_EQ(seven->xScale, 0.2);
    // 0.2 of a full width of 768.
    EXPECT_NEAR(seven->contentBounds()->width(), 153.6, 1e-9);
    EXPECT_FALSE(Thumb(17));
    EXPECT_FALSE(Thumb(0));
    const auto& kids = rig.currentScene()->view().children();
    auto index = [&](int n) {
        return std::find(kids.begin(), kids.end(), Thumb(n)) - kids.begin();
    };
    EXPECT_GT(index(14), index(3)) << "a later thumbnail lies above an earlier one";
    // The buttons lie above the thumbnails.
    auto& view = rig.currentScene()->view();
    EXPECT_EQ(view.child(view.numChildren() - 1)->asGroup()->numChildren(), 2u);
}

TEST_F(Gallery, EnlargeShrinkAndDelete) {
    Pictures({3, 7});
    Open("galleryScreen");
    engine::Obj seven = Thumb(7);
    // The zoom takes 200 ms. The tap halfway through must neither stop nor reverse it, so the
    // picture is at full scale after the second 100 ms.
    Tap(On("7.png"));
    rig.advance(100);
    // Mid-zoom a touch changes nothing.
    rig.tap(384, 568);
    rig.advance(100);
    EXPECT_DOUBLE_EQ(seven->xScale, 1);
    EXPECT_DOUBLE_EQ(seven->x, 384);
    EXPECT_DOUBLE_EQ(seven->y, 568);

    // Enlarged, it covers the buttons: the back button's place shrinks it back.
    rig.tap(90, 90);
    rig.advance(200);
    EXPECT_EQ(rig.current(), "galleryScreen");
    EXPECT_DOUBLE_EQ(seven->xScale, 0.2);
    EXPECT_DOUBLE_EQ(seven->x, 190);

    // Delete, clear of the thumbnail that now lies over part of the button.
    const int clicks = Clicks();
    // Picture 7 has shrunk back but is still the selected one, so delete removes both its
    // thumbnail and its file.
    rig.tap(310, 90);
    EXPECT_FALSE(seven->exists());
    EXPECT_FALSE(fs::exists(rig.documentsDir() / "7.png"));
    EXPECT_TRUE(fs::exists(rig.documentsDir() / "3.png"));
    EXPECT_EQ(Thumb(3)->x, 90);
    // A second delete only clicks.
    rig.tap(310, 90);
    EXPECT_TRUE(fs::exists(rig.documentsDir() / "3.png"));
    EXPECT_EQ(Clicks(), clicks + 2);
    // The counter was created as 0 beside two pictures and is still 0 after a delete, so it does
    // not follow the number of files.
    EXPECT_EQ(Read("imagesSaved.txt"), "0");

    Tap(On("backButton"));
    EXPECT_EQ(rig.current(), "mainmenu");
}

TEST_F(Gallery, DeleteWithNothingSelectedOnlyClicks) {
    Pictures({1});
    Open("galleryScreen");
    Tap(On("deleteButton"));
    EXPECT_TRUE(Thumb(1));
    EXPECT_TRUE(fs::exists(rig.documentsDir() / "1.png"));
    EXPECT_EQ(Clicks(), 1);
}

// Without a documents folder there is nothing of the game's to show, and nothing to create.
TEST(GalleryWithoutDocuments, ShowsOnlyItsButtons) {
    engine::TempDir dir("medplay-plain");
    // A plain file stands where the parent folder should be, so the documents folder below it
    // neither exists nor can be created.
    std::ofstream(dir.path() / "plain") << "not a folder";
    engine::TestRig rig({.documentsDir = dir.path() / "plain" / "Documents"});
    Shell shell{rig.engine()};
    shell.InitSoundGame();
    RegisterMenuScenes(shell);
    rig.gotoScene("galleryScreen");
    rig.settle();
    EXPECT_EQ(rig.current(), "galleryScreen");
    EXPECT_EQ(rig.currentScene()->view().numChildren(), 2u);
    // Opening the gallery must not leave a complaint about a folder or file it could not create.
    EXPECT_FALSE(rig.logged("cannot create"));
}

}  // namespace
}  // namespace medplay
