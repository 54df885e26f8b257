// The closing page: its buttons, the sticker picker, placed stickers, undo and both saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/DisplayHelper.h"
#include "engine/FileIo.h"
#include "shell/AlbumRing.h"
#include "tests/procedures/TestProcedure.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// The tests tap fixed content points on the closing page of a procedure and check its buttons, the
// sticker picker, the placed stickers and undo. Saving comes in two forms: one writes numbered
// pictures into a ring of sixteen and keeps a counter both in the shell and in a file, the other
// captures the screen into the album. The fixture enters the page before each test body runs, and
// time moves only when a test advances the rig. The failure tests replace disk calls or put
// folders in the way, then compare alerts, counter and pictures with what was there before.
constexpr Vec2 kStickersButton{159, 1036};
constexpr Vec2 kSaveButton{659, 1036};
constexpr Vec2 kUndoButton{384, 80};
constexpr Vec2 kHomeButton{688, 80};

class EndPage : public ::testing::Test {
  protected:
    // The options reach the harness before the page is entered, which lets a derived fixture move
    // the documents folder.
    explicit EndPage(engine::RigOptions options = {}) : h(options) {}
    void Tap(Vec2 at) { h.rig.tap(at.x, at.y); }
    // Reads the counter from disk, apart from the shell's own copy. The result is empty when the
    // file cannot be read.
    std::optional<std::string> Counter() {
        return h.rig.engine().files().readText(kImagesSavedFile, engine::BaseDir::Documents);
    }
    bool Picture(int n) {
        return h.rig.engine().files().exists(AlbumRingPicture(n), engine::BaseDir::Documents);
    }
    // Taps save, closes the alert that follows, if any, and lets the clicks end.
    void Save() {
        Tap(kSaveButton);
        // A failed save shows no alert, so there may be nothing to answer. An alert that is shown
        // has to be closed before the next tap.
        if (h.rig.alert() != nullptr) h.rig.answerAlert(1);
        h.rig.advance(1000);
    }

    // Must stay declared before p, whose initialiser calls Enter on it.
    Harness h;
    // Points at the scene entered last. A test that enters another scene has to assign it again.
    TestProcedure* p = &h.Enter("end_page");
};

TEST_F(EndPage, ShowsHomeUndoStickersAndSave) {
    for (int index : {p->content().INDEX_HOME, p->content().INDEX_RESTART}) {
        EXPECT_TRUE(p->GameplayButton(index)->isVisible) << index;
    }
    ASSERT_TRUE(p->endPage().stickersButton() && p->endPage().saveAlbumButton());
    EXPECT_EQ(p->endPage().stickersButton()->parent(), p->uiGroup().get());
    EXPECT_DOUBLE_EQ(p->endPage().stickersButton()->x, kStickersButton.x);
    EXPECT_DOUBLE_EQ(p->endPage().saveAlbumButton()->x, kSaveButton.x);
    EXPECT_DOUBLE_EQ(p->endPage().saveAlbumButton()->y, kSaveButton.y);
    EXPECT_FALSE(p->StickerPicker()->isVisible);
    ASSERT_EQ(p->endPage().stickerOption().size(), 80u);
    struct Place {
        int n;
        Vec2 at;
    };
    // The options stand in four columns and twenty rows, 180 apart, starting at 90, 175. Sticker 5
    // begins the second row at 90, 355, and sticker 80 ends the last one at 630, 3595.
    for (const Place& s : {Place{1, {90, 175}}, Place{4, {630, 175}}, Place{5, {90, 355}},
                           Place{80, {630, 175 + 180 * 19}}}) {
        // Stickers are numbered from 1, the list from 0.
        const Obj& o = p->endPage().stickerOption()[static_cast<std::size_t>(s.n - 1)];
        EXPECT_EQ(o->value, s.n);
        EXPECT_DOUBLE_EQ(o->x, s.at.x) << s.n;
        EXPECT_DOUBLE_EQ(o->y, s.at.y) << s.n;
    }
}

TEST_F(EndPage, StickersButtonOpensThePicker50MsAfterTheTouchEndsAndKeepsTheTouch) {
    const Obj vial = h.Tool("vial");      // lies under the button
    // A hidden tray could not take the touch in any case. Shown, it makes the focus check below
    // prove that the button kept the touch from the vial.
    p->toolPages()[0]->isVisible = true;  // as on a closing page that keeps its tray
    h.rig.press(kStickersButton.x, kStickersButton.y);
    EXPECT_FALSE(vial->fields<ToolFields>().isFocus);
    EXPECT_EQ(h.Count("click.wav"), 0);
    h.rig.release(kStickersButton.x, kStickersButton.y);
    EXPECT_EQ(h.Count("click.wav"), 1);
    EXPECT_EQ(h.Count("pop.mp3"), 0);
    // One millisecond short of the delay, so the picker must still be hidden. The next step
    // completes the 50 ms.
    h.rig.advance(50 - 1);
    EXPECT_FALSE(p->StickerPicker()->isVisible);
    h.rig.advance(1);
    EXPECT_TRUE(p->StickerPicker()->isVisible);
    Tap({384, 55});  // "close"
    // Closing adds two clicks to the one from opening, and the picker is hidden without a delay.
    EXPECT_EQ(h.Count("click.wav"), 3);
    EXPECT_FALSE(p->StickerPicker()->isVisible);
}

TEST_F(EndPage, ChoosingAStickerClicksTwicePlacesItAtASeededPlaceAndClosesThePicker) {
    engine::SetObjectShown(p->StickerPicker(), true);
    // Third column of the second row: 90 + 2 * 180 = 450 and 175 + 180 = 355.
    Tap({450, 355});  // sticker 7
    EXPECT_EQ(h.Count("click.wav"), 2);
    ASSERT_EQ(p->endPage().stickerShown(), 1);
    const Obj s = p->endPage().selectedSticker().at(0);
    EXPECT_EQ(s->file, "Images/STICKERS/7.png");
    EXPECT_EQ(s->parent(), p->placedStickerGroup().get());
    // A second generator with the same seed repeats the page's draws. This holds only while x is
    // drawn before y and nothing else draws a number first; an added draw would shift both values.
    engine::Random seeded(1);
    EXPECT_DOUBLE_EQ(s->x, seeded.between(100, 668));
    EXPECT_DOUBLE_EQ(s->y, seeded.between(468, 668));
    EXPECT_TRUE(p->StickerPicker()->isVisible);
    h.rig.advance(50);
    EXPECT_FALSE(p->StickerPicker()->isVisible);
    // Fifty more placements test the limits beyond the one seeded place. The loop below checks the
    // first sticker again with them.
    for (int i = 0; i < 50; ++i) p->endPage().PlaceSticker(1);
    for (const Obj& o : p->endPage().selectedSticker()) {
        EXPECT_TRUE(o->x >= 100 && o->x <= 668 && o->y >= 468 && o->y <= 668)
            << o->x << "," << o->y;
    }
}

TEST_F(EndPage, APlacedStickerKeepsTheFingersOffsetAndSwallowsItsTouches) {
    p->endPage().PlaceSticker(3);
    const Obj s = p->endPage().selectedSticker().at(0);
    const Vec2 at{s->x, s->y};
    // The finger lands 10 right of and 7 above the sticker's position. Moved to 300, 300, it must
    // leave the sticker at 290, 307, not jump to the finger.
    h.rig.press(at.x + 10, at.y - 7);
    h.rig.move(300, 300);
    EXPECT_DOUBLE_EQ(s->x, 290);
    EXPECT_DOUBLE_EQ(s->y, 307);
    h.rig.release(300, 300);
    EXPECT_FALSE(s->fields<StickerFields>().isFocus);
    // Over the home button, a tap on the sticker stays with the sticker.
    h.rig.drag({290, 307}, kHomeButton);
    Tap(kHomeButton);
    EXPECT_EQ(h.rig.current(), "end_page");
    EXPECT_EQ(h.rig.countEvents("showInterstitial"), 0u);
}

TEST_F(EndPage, UndoTakesStickersBackNewestFirstAndIsSilentWhenNoneIsLeft) {
    for (int n : {1, 2, 3}) p->endPage().PlaceSticker(n);
    // A copy of the list, because undo shortens the page's own. It still holds the removed
    // stickers, so that exists can be asked of them.
    const auto placed = p->endPage().selectedSticker();
    Tap(kUndoButton);
    EXPECT_FALSE(placed[2]->exists());
    EXPECT_TRUE(placed[1]->exists() && placed[0]->exists());
    Tap(kUndoButton);
    Tap(kUndoButton);
    EXPECT_EQ(p->endPage().stickerShown(), 0);
    EXPECT_EQ(h.Count("undo.wav"), 3);
    // A fourth undo with three stickers placed: nothing is left to remove, so the sound count
    // stays at 3.
    Tap(kUndoButton);
    EXPECT_EQ(h.Count("undo.wav"), 3);
    EXPECT_EQ(h.Count("click.wav"), 0) << "undo plays only its own sound";
}

// The main menu is already current while the fade runs, and the interstitial is asked for at once,
// without the 50 ms wait of the patient screens.
TEST_F(EndPage, HomeGoesToTheMainMenuAndAsksForAnInterstitial) {
    Tap(kHomeButton);
    EXPECT_EQ(h.rig.current(), "mainmenu");
    EXPECT_TRUE(h.rig.inTransition());
    EXPECT_EQ(h.rig.countEvents("showInterstitial"), 1u);
    EXPECT_EQ(h.Count("click.wav"), 1);
}

TEST_F(EndPage, FileSavesRunRoundTheRingOfSixteen) {
    struct Mark {
        // The total number of saves at which to check, not the number to add. Since done carries
        // over, the three marks take 1, 15 and 1 further saves.
        int saves;
        const char* counter;
    };
    int done = 0;
    for (const Mark& m : {Mark{1, "1"}, Mark{16, "16"}, Mark{17, "1"}}) {
        if (m.saves == 17) {
            // Picture 1 exists from the first save. Only with it removed does finding it again
            // prove that save 17 wrote it.
            ASSERT_TRUE(h.rig.engine().files().remove("1.png", engine::BaseDir::Documents));
        }
        for (; done < m.saves; ++done) Save();
        // After 16 the number goes back to 1, in the file and in the shell alike.
        EXPECT_EQ(Counter(), m.counter) << m.saves;
        EXPECT_EQ(h.shell.imagesSaved, std::stoi(m.counter));
    }
    EXPECT_TRUE(Picture(1)) << "the seventeenth save writes picture 1 again";
    EXPECT_TRUE(Picture(16));
    // Each save must clear away whatever temporary file it used, so none may be left in the folder
    // after seventeen.
    for (const auto& e : std::filesystem::directory_iterator(h.rig.documentsDir())) {
        EXPECT_FALSE(engine::IsOwnTemporary(e.path().filename().string())) << e.path();
    }
    const auto& alerts = h.rig.engine().alerts().shown();
    ASSERT_EQ(alerts.size(), 17u);
    EXPECT_EQ(alerts.back().title, "");
    EXPECT_EQ(alerts.back().message, "Image Saved to Photo Album");
    EXPECT_EQ(alerts.back().buttons, std::vector<std::string>{"OK"});
    // Two clicks for each of the seventeen saves.
    EXPECT_EQ(h.Count("click.wav"), 34);
}

// What stops picture 2 from being written whole: nothing is reported saved or counted, and
// picture 1 stays.
TEST_F(EndPage, AFailedWriteShowsNoAlertAndLeavesTheCounterAsItWas) {
    Save();
    ASSERT_EQ(Counter(), "1");
    const std::filesystem::path docs = h.rig.documentsDir();
    struct Fault {
        const char* what;
        // Puts a folder under the picture's own name, so that the write fails without any change
        // to the disk calls.
        bool folderInTheWay;
        engine::DiskCalls disk;
    };
    // The three cases differ in how the write fails: the name is taken, the call reports an error,
    // or the call returns 0. The last is neither progress nor an error, so a writer that simply
    // tried again would never end.
    const Fault faults[] = {
        {"a folder named 2.png", true, {}},
        {"a full disk", false, {.write = [](int, const void*, std::size_t) -> long {
             errno = ENOSPC;
             return -1;
         }}},
        {"a disk that takes nothing", false, {.write = [](int, const void*, std::size_t) -> long {
             return 0;
         }}},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        // The inner folder keeps 2.png from being empty, so a plain remove cannot clear it out of
        // the way.
        if (f.folderInTheWay) std::filesystem::create_directories(docs / "2.png" / "keep");
        // In force for this turn of the loop only, so the next case and the last save start with
        // the usual disk calls.
        engine::ScopedDiskCalls disk(f.disk);
        Save();
        // Still the one alert from the first, successful save.
        EXPECT_EQ(h.rig.engine().alerts().shown().size(), 1u);
        EXPECT_EQ(h.shell.imagesSaved, 1);
        EXPECT_EQ(Counter(), "1");
        EXPECT_TRUE(h.rig.logged("picture not saved"));
        // Clears the folder away, so that the next case fails for its own reason.
        std::filesystem::remove_all(docs / "2.png");
    }
    EXPECT_TRUE(Picture(1));
    // Something standing where a writer might put its temporary file blocks nothing.
    std::filesystem::create_directories(docs / "2.png.tmp" / "keep");
    Save();
    EXPECT_EQ(Counter(), "2");
    EXPECT_EQ(h.rig.engine().alerts().shown().size(), 2u);
}

// Once the picture is in place the save has happened: the alert shows and the next save moves
// on, and the next launch finds the picture from the ring.
TEST_F(EndPage, ACounterThatCannotBeWrittenUndoesNoPicture) {
    Save();
    std::filesystem::remove(h.rig.documentsDir() / kImagesSavedFile);
    // A folder that is not empty now stands where the counter file belongs, so the number cannot
    // be written while pictures still can.
    std::filesystem::create_directories(h.rig.documentsDir() / kImagesSavedFile / "keep");
    Save();
    EXPECT_TRUE(Picture(2));
    // The shell's number moves on even though the file does not. Otherwise the next save would
    // write over picture 2.
    EXPECT_EQ(h.shell.imagesSaved, 2);
    EXPECT_EQ(h.rig.engine().alerts().shown().size(), 2u);
    EXPECT_TRUE(h.rig.logged("picture 2.png saved, but not imagesSaved.txt"));
    Save();
    EXPECT_TRUE(Picture(3));
    EXPECT_EQ(h.shell.imagesSaved, 3);
    // Each picture a minute apart, so the ring's order does not rest on a clock's resolution.
    const auto now = std::filesystem::file_time_type::clock::now();
    // Picture n is dated 10 - n minutes back: 9, 8 and 7 minutes. Picture 3 is the newest and is
    // the one the read-back must report.
    for (int n = 1; n <= 3; ++n) {
        std::filesystem::last_write_time(h.rig.documentsDir() / AlbumRingPicture(n),
                                         now - std::chrono::minutes(10 - n));
    }
    EXPECT_EQ(AlbumRingReadBack(h.rig.engine().files(), h.rig.engine().log()), 3);
}

class UnwritableDocuments : public EndPage {
  protected:
    // Static, because it runs before the base class is built. The temporary folder is static too,
    // so it stays in place for as long as the rig uses a path inside it.
    static engine::RigOptions UnderAFile() {
        static engine::TempDir dir("medplay-plain");
        const std::filesystem::path file = dir.path() / "plain";
        std::ofstream(file) << "not a folder";
        // A path below a plain file can never become a folder, whatever rights the test runs with.
        return {.documentsDir = file / "Documents"};
    }
    UnwritableDocuments() : EndPage(UnderAFile()) {}
};

TEST_F(UnwritableDocuments, SaveShowsNoSuccessAndCountsNothing) {
    Save();
    Save();
    EXPECT_TRUE(h.rig.engine().alerts().shown().empty());
    EXPECT_EQ(h.shell.imagesSaved, 0);
    EXPECT_FALSE(Counter());
    // Two saves were tried, but the message is logged once.
    EXPECT_EQ(h.rig.timesLogged("pictures are not saved"), 1u);
}

TEST_F(EndPage, CaptureFormPutsTheScreenInTheAlbumAndReportsOnlySuccess) {
    // Enters another scene, so p is pointed at it in place of the one the fixture opened.
    p = &h.Enter("end_page_capture");
    // The failure goes first, so the totals read 0 and then 1 without subtracting an earlier
    // success.
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "capture fails" : "capture works");
        h.rig.device().failCaptures = fail;
        Save();
        EXPECT_EQ(h.rig.device().captures.size(), fail ? 0u : 1u);
        EXPECT_EQ(h.rig.engine().alerts().shown().size(), fail ? 0u : 1u);
    }
    EXPECT_TRUE(h.rig.logged("capture"));
    // This form leaves the ring alone, so neither the shell's number nor the counter file changes.
    EXPECT_EQ(h.shell.imagesSaved, 0);
    EXPECT_FALSE(Counter()) << "the capture form keeps no counter";
}

}  // namespace
}  // namespace medplay::testing
