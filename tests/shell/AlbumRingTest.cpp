// The saved-picture ring: its counter's text, the read-back at launch (rebuilt from the ring
// when the counter cannot be trusted), and the start-up that clears unfinished saves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileIo.h"
#include "engine/headless/TestRig.h"
#include "shell/AlbumRing.h"
#include "shell/StartUp.h"

namespace medplay {
namespace {

namespace fs = std::filesystem;

// Prepares documents folders on disk and checks which picture number a launch continues after.
// Most tests seed a counter file, numbered pictures or leftovers, call StartUp on a shell, and
// then look at imagesSaved, the log or the remaining files. The seeding has to come first, because
// StartUp is what reads the folder. The counter's parser is also tested alone, and so is saving
// when no documents folder can exist.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Stream-buffer iterators keep whitespace, so the content comes back exactly; a file that cannot
// be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImagesSaved, ReadsAWholeNumberZeroToSixteenElseNone) {
    // Whitespace around the number is ignored, but a sign, a point or a second number makes the
    // whole text invalid: " 3\n" gives 3, while "+3", "3.5" and "7 7" give none. The row of nines
    // does not fit an int and must give none, not a wrapped value.
    const std::vector<std::pair<std::string, std::optional<int>>> table = {
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-1", std::nullopt},
        {"17", std::nullopt},
        {"7", 7},
        {" 3\n", 3},
        {"16", 16},
        {"0", 0},
        {"3.5", std::nullopt},
        {"+3", std::nullopt},
        {"1e1", std::nullopt},
        {"7 7", std::nullopt},
        {"\t12\r\n", 12},
        {"0x3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : table) {
        EXPECT_EQ(ParseImagesSaved(text), expected) << '"' << text << '"';
    }
}

TEST(ImagesSaved, StartUpReadsTheCounterBack) {
    {
        engine::TestRig rig;
        Shell shell{rig.engine()};
        // A start other than 0 shows that StartUp assigns the counter even when there is no file
        // to read.
        shell.imagesSaved = 5;
        StartUp(shell, {});
        EXPECT_EQ(shell.imagesSaved, 0);  // no file yet
    }
    engine::TestRig rig;
    // With no pictures beside it, a valid counter is taken as it stands.
    WriteFile(rig.documentsDir() / "imagesSaved.txt", "12");
    Shell shell{rig.engine()};
    StartUp(shell, {});
    EXPECT_EQ(shell.imagesSaved, 12);
}

struct CounterCase {
    const char* what;
    // Called after the pictures are written, so a case can leave a text, nothing at all or even a
    // folder under the counter's name.
    std::function<void(const fs::path& docs)> counter;
    bool ring;     // the sixteen pictures exist, 9 written last
    int readBack;  // what a launch continues after
    bool told;     // a line says that the ring decided
};
// GoogleTest finds this by argument-dependent lookup and shows the case's words instead of raw
// bytes.
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.what;
}

// The closure keeps the pointer, not a copy of the text, so the argument must outlive it; string
// literals do.
auto Text(const char* t) {
    return [t](const fs::path& docs) { WriteFile(docs / kImagesSavedFile, t); };
}

class CounterReadBack : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterReadBack, NeverLetsTheNextSaveOverwriteANewerPicture) {
    const CounterCase& c = GetParam();
    engine::TestRig rig;
    const fs::path docs = rig.documentsDir();
    if (c.ring) {
        // A ring gone round once and then up to 9: 10 to 16 are the oldest.
        const auto base = fs::file_time_type::clock::now() - std::chrono::hours(48);
        for (int n = 1; n <= kMaxSavedImages; ++n) {
            WriteFile(docs / AlbumRingPicture(n), "png");
            // Pictures 1 to 9 get minutes 17 to 25 and 10 to 16 keep minutes 10 to 16, so 9 is the
            // newest and 10 the oldest. Times are set by hand because files written in quick
            // succession could share one.
            fs::last_write_time(docs / AlbumRingPicture(n),
                                base + std::chrono::minutes(n <= 9 ? 16 + n : n));
        }
    }
    c.counter(docs);
    Shell shell{rig.engine()};
    StartUp(shell, {});
    EXPECT_EQ(shell.imagesSaved, c.readBack);
    const auto& lines = rig.logLines();
    // The file name and the picture number must stand in the same line; two separate lines would
    // not count.
    const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(kImagesSavedFile) != std::string::npos &&
               l.find("picture 9") != std::string::npos;
    });
    EXPECT_EQ(told, c.told);
}

// With the ring present, picture 9 decides whatever the counter says: continuing after 4 would
// overwrite picture 5, which is newer than 10. Without pictures a valid counter stands, and an
// unreadable one becomes 0 with no line about the ring.
INSTANTIATE_TEST_SUITE_P(
    AlbumRing, CounterReadBack,
    ::testing::Values(CounterCase{"agrees", Text("9"), true, 9, false},
                      CounterCase{"garbage", Text("garbage"), true, 9, true},
                      CounterCase{"negative", Text("-3"), true, 9, true},
                      CounterCase{"beyond the ring", Text("17"), true, 9, true},
                      CounterCase{"empty", Text(""), true, 9, true},
                      CounterCase{"behind the ring", Text("4"), true, 9, true},
                      CounterCase{"zero", Text("0"), true, 9, true},
                      CounterCase{"missing", [](const fs::path&) {}, true, 9, true},
                      CounterCase{
                          "a folder",
                          [](const fs::path& d) { fs::create_directory(d / kImagesSavedFile); },
                          true, 9, true},
                      CounterCase{"no pictures", Text("5"), false, 5, false},
                      CounterCase{"no pictures, garbage", Text("x"), false, 0, false}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "a folder" becomes
        // a_folder. The cast matters because isalnum is undefined for negative char values.
        std::string n = info.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(AlbumRing, StartUpRemovesUnfinishedSavesAndKeepsThePictures) {
    engine::TestRig rig;
    // The writer of these was killed: its process is gone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit leaves at once, without running the test program's exit handlers or flushing its
    // copied buffers.
    if (child == 0) _exit(0);
    // Until it is waited for, a finished child stays in the process table and its id would still
    // look alive.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string leftover = ".medplay-" + std::to_string(child) + "-0.tmp";
    const fs::path album = rig.device().albumFolder();
    WriteFile(rig.documentsDir() / leftover, "half a picture");
    WriteFile(album / leftover, "half a capture");
    WriteFile(rig.documentsDir() / "1.png", "the picture");
    WriteFile(album / "capture.png", "the capture");
    Shell shell{rig.engine()};
    StartUp(shell, {});
    EXPECT_FALSE(fs::exists(rig.documentsDir() / leftover));
    EXPECT_FALSE(fs::exists(album / leftover));
    EXPECT_EQ(ReadFile(rig.documentsDir() / "1.png"), "the picture");
    EXPECT_EQ(ReadFile(album / "capture.png"), "the capture");
    // There is no counter file here, so the 1 comes from the picture 1.png.
    EXPECT_EQ(shell.imagesSaved, 1);
}

TEST(AlbumRing, WithoutADocumentsFolderSavingIsOffWithOneWarning) {
    engine::TempDir dir("medplay-plain");
    // A regular file in the place of a parent folder means that no Documents folder can be created
    // below it.
    WriteFile(dir.path() / "plain", "not a folder");
    engine::TestRig rig({.documentsDir = dir.path() / "plain" / "Documents"});
    Shell shell{rig.engine()};
    StartUp(shell, {});
    auto obj = rig.engine().newRect(10, 10);
    EXPECT_FALSE(AlbumRingWrite(rig.engine(), *obj, 0));
    // The second attempt fails as well but must not add another warning.
    EXPECT_FALSE(AlbumRingWrite(rig.engine(), *obj, 0));
    EXPECT_TRUE(rig.device().saves.empty());
    EXPECT_EQ(rig.timesLogged("pictures are not saved"), 1u);
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "1.png.tmp"));
}

}  // namespace
}  // namespace medplay
