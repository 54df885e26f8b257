// The kit's JSON files: which folder each call reads and writes, the sound settings and their
// defaults, and files that are missing, broken or outside their folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/utility/KitRig.h"
#include "utility/fileParsing.h"

namespace medplay::utility {
namespace {

using engine::BaseDir;
using nlohmann::json;
using testing::KitRig;
using testing::WriteFile;

// gtest builds a new fixture for each test, so each starts with its own rig. The order of the
// members matters: files is a reference obtained through k, so k must be declared first.
class FileParsingTest : public ::testing::Test {
  protected:
    KitRig k;
    engine::Files& files = k.rig.engine().files();
    void writeResource(const std::string& path, const std::string& text) {
        WriteFile(k.rig.resourceDir() / path, text);
    }
};

// The same file name exists in both folders with different contents, so the value read tells which
// folder was used.
TEST_F(FileParsingTest, LoadReadsTheDocumentsFolderUnlessTold) {
    writeResource("x.json", R"({"from": "resources"})");
    k.writeDocument("x.json", R"({"from": "documents"})");
    EXPECT_EQ(loadData(files, "x.json")->at("from"), "documents");
    EXPECT_EQ(loadData(files, "x.json", BaseDir::Resource)->at("from"), "resources");
}

TEST_F(FileParsingTest, SaveAlwaysWritesTheDocumentsFolderAndLeavesNoTemporaryFile) {
    // The folder argument is ignored when saving: Resource is passed, yet the file turns up in the
    // documents folder, where the default load finds it.
    ASSERT_TRUE(saveData(files, json{{"a", 1}}, "s.json", BaseDir::Resource));
    EXPECT_FALSE(std::filesystem::exists(k.rig.resourceDir() / "s.json"));
    EXPECT_EQ(loadData(files, "s.json")->at("a"), 1);
    ASSERT_TRUE(saveData(files, json{{"a", 2}}, "s.json"));
    EXPECT_EQ(loadData(files, "s.json")->at("a"), 2);
    EXPECT_FALSE(std::filesystem::exists(k.rig.documentsDir() / "s.json.tmp"));
    // Text that is not UTF-8 does not throw.
    EXPECT_TRUE(saveData(files, json{{"bad", std::string("\xff\xfe")}}, "u.json"));
}

TEST_F(FileParsingTest, MissingBrokenAndOutsideFilesGiveNothing) {
    k.writeDocument("broken.json", "{\"a\": ");
    k.writeDocument("list.json", "[1, 2]");
    k.writeDocument("empty.json", "");
    // Besides the missing file there are three kinds of bad input: text that does not parse, a
    // valid list where an object is required, and names that are empty, absolute or climb out of
    // the folder. All give an empty result instead of throwing.
    for (const char* name : {"missing.json", "broken.json", "list.json", "empty.json", "../x.json",
                             "/etc/hostname", ""}) {
        EXPECT_EQ(loadData(files, name), std::nullopt) << name;
    }
    EXPECT_FALSE(saveData(files, json::object(), "../escape.json"));
    EXPECT_FALSE(saveData(files, json::object(), "/tmp/escape.json"));
    // This is where "../escape.json" would have landed had the save gone through.
    EXPECT_FALSE(std::filesystem::exists(k.rig.documentsDir().parent_path() / "escape.json"));

    // Only existence counts here, so a file that loadData rejects is still reported as present.
    EXPECT_TRUE(getIfFileExists(files, "broken.json"));
    EXPECT_FALSE(getIfFileExists(files, "missing.json"));
    EXPECT_FALSE(getIfFileExists(files, "broken.json", BaseDir::Resource));
    EXPECT_FALSE(getIfFileExists(files, "../broken.json"));
}

struct VolumeCase {
    const char* what;
    std::optional<std::string> file;  // userData.json; none: no file
    AudioSettings want;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds the parameter to the existing fixture, which TestWithParam could not do
// since it already derives from Test.
class VolumeTest : public FileParsingTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, ReadsBackWithinZeroToOne) {
    if (GetParam().file) k.writeDocument(kUserDataFile, *GetParam().file);
    const AudioSettings got = getAudioSettings(files);
    EXPECT_EQ(got.music, GetParam().want.music);
    EXPECT_EQ(got.sound, GetParam().want.sound);
}

// A volume falls back to 1 when it is absent or not a number, so false gives 1 and not 0. A stored
// 0 is a real value and is kept. Numbers out of range are clamped: 7 becomes 1 and -2 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, VolumeTest,
    ::testing::Values(
        VolumeCase{"no file", std::nullopt, {1, 1}},
        VolumeCase{"absent volumes", R"({"other": 3})", {1, 1}},
        VolumeCase{"zero stays zero", R"({"music_volume": 0, "sound_volume": 0.5})", {0, 0.5}},
        VolumeCase{"clamped", R"({"music_volume": 7, "sound_volume": -2})", {1, 0}},
        VolumeCase{"not numbers", R"({"music_volume": "loud", "sound_volume": false})", {1, 1}},
        VolumeCase{"not JSON", "music_volume=0", {1, 1}}));

TEST_F(FileParsingTest, CachingVolumesKeepsTheOtherKeys) {
    // No settings file exists yet, so this call also has to create it.
    ASSERT_TRUE(cacheSoundSettings(files, 0, 0.25));
    EXPECT_EQ(getAudioSettings(files).music, 0);
    k.writeDocument(kUserDataFile, R"({"music_volume": 1, "name": "Ada"})");
    ASSERT_TRUE(cacheSoundSettings(files, 3, -1));
    // Reads the raw file, because getAudioSettings clamps on reading and would hide unclamped
    // values. The 3 and -1 must already be stored as 1 and 0, and sound_volume is added where the
    // file had none.
    const json stored = *loadData(files, kUserDataFile);
    EXPECT_EQ(stored.at("name"), "Ada");
    EXPECT_EQ(stored.at("music_volume"), 1.0);
    EXPECT_EQ(stored.at("sound_volume"), 0.0);
}

TEST_F(FileParsingTest, StageReadersReadTheDataFolderOfTheResources) {
    // The stage number appears in both the folder and the file name. The item list's file ends in
    // the name passed to the reader, here "zen", where the stage file has "data".
    k.writeData("assetManager/stages/stage2/stage2data.json", R"({"background": {}})");
    k.writeData("assetManager/stages/stage2/stage2zen.json", R"({"items": []})");
    EXPECT_TRUE(loadStageData(files, 2)->contains("background"));
    EXPECT_TRUE(loadItemListData(files, 2, "zen")->contains("items"));
    EXPECT_EQ(loadStageData(files, 3), std::nullopt);
}

}  // namespace
}  // namespace medplay::utility
