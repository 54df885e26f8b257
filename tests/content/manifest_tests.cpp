// Checks the asset manifest built from the tables, the catalogues and the code-built paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/manifest.h"

namespace medplay {
namespace {

// Gives each test its own freshly built manifest and a lookup in it, since the test framework
// creates a new fixture object per test. The list is constant, so a test can read it but not alter
// it.
class Manifest : public ::testing::Test {
  protected:
    // Finds an entry by path, size and kind together. The search needs sorted entries, and on an
    // unsorted list it could miss one that is there, so a failure of the sorting test makes the
    // others unreliable.
    bool Has(const AssetEntry& wanted) const {
        return std::binary_search(entries.begin(), entries.end(), wanted);
    }
    const std::vector<AssetEntry> entries = BuildAssetManifest();
};

TEST_F(Manifest, SortedAndEachEntryOnce) {
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    // Looking at neighbours is enough to find duplicates because equal entries are adjacent once
    // sorted. The set below goes further and compares the printed lines, so two entries that
    // differ only in a way the text does not show would also fail.
    EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end());
    std::set<std::string> lines;
    for (const AssetEntry& e : entries) {
        EXPECT_TRUE(lines.insert(FormatAssetLine(e)).second) << FormatAssetLine(e);
    }
}

TEST_F(Manifest, PicturesListEverySizeTheyAreShownAt) {
    // The home button is 100 x 100 in play and 113 x 113 on the selection screens.
    EXPECT_TRUE(Has({.path = "Images/GUI/button_home2.png", .W = 100, .H = 100}));
    EXPECT_TRUE(Has({.path = "Images/GUI/button_home2.png", .W = 113, .H = 113}));
    EXPECT_EQ(FormatAssetLine({.path = "Images/GUI/button_home2.png", .W = 113, .H = 113}),
              "Images/GUI/button_home2.png\t113x113");
    EXPECT_EQ(FormatAssetLine({.path = "Images/modes/button_IVMEDS.png", .W = 204.8, .H = 204.8}),
              "Images/modes/button_IVMEDS.png\t204.8x204.8");
}

TEST_F(Manifest, HoldsSoundsAndCodeBuiltPictures) {
    const AssetEntry sounds[] = {
        {.path = "Audio/Heartbeat 2.mp3", .kind = AssetKind::Sound},
        {.path = "Audio/Stethescope pick up.mp3", .kind = AssetKind::Sound},
        {.path = "Audio/eat.mp3", .kind = AssetKind::Sound},
        {.path = "Audio/PlinthoryMusic.wav", .kind = AssetKind::Sound},
        {.path = "Audio/lullaby.mp3", .kind = AssetKind::Sound},
    };
    for (const AssetEntry& s : sounds) EXPECT_TRUE(Has(s)) << s.path;
    // A sound's line is its path alone, without the tab and size that a picture's line has.
    EXPECT_EQ(FormatAssetLine(sounds[0]), "Audio/Heartbeat 2.mp3");
    const auto soundCount = std::count_if(entries.begin(), entries.end(), [](const AssetEntry& e) {
        return e.kind == AssetKind::Sound;
    });
    // Every effect of the standard catalogue (the vaccine one is its prefix), the menu music
    // and the lullaby.
    EXPECT_EQ(soundCount, audiodata().EffectCount() + 2);
    // The first and last stickers stand for the whole range, and 81 below shows that the list
    // stops at 80, the TOTAL_STICKER of the tables.
    for (int i : {1, 80}) {
        EXPECT_TRUE(
            Has({.path = "Images/STICKERS/" + std::to_string(i) + ".png", .W = 115, .H = 115}));
    }
    EXPECT_FALSE(Has({.path = "Images/STICKERS/81.png", .W = 115, .H = 115}));
}

TEST_F(Manifest, ListsPicturesNotTheStemsTheirScenesComplete) {
    for (const AssetEntry& e : entries) {
        if (e.kind != AssetKind::Picture) continue;
        EXPECT_TRUE(std::filesystem::path(e.path).has_extension()) << e.path;
    }
    // The nursery draws its bed and blanket from these stems at each visit.
    for (const char* stem : {"Images/nursery/Tuvash_Bed", "Images/nursery/Tuvash_Blanket"}) {
        // The paths are searched directly instead of through Has, which would need a size as well
        // and so would miss a stem listed at some unexpected size.
        EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [&](const AssetEntry& e) {
            return e.path == stem;
        })) << stem;
    }
}

TEST(PictureSizes, TheLargestListedSizeInWholePixels) {
    const std::vector<AssetEntry> listed = {
        {.path = "Images/a.png", .W = 100, .H = 100},
        {.path = "Images/a.png", .W = 113, .H = 113},
        {.path = "Images/a.png", .W = 50, .H = 200},
        {.path = "Images/b.png", .W = 109, .H = 99.5},
        {.path = "Images/c.png", .W = 204.8, .H = 204.8},
        // A fraction of the screen that misses a whole number by a rounding error.
        {.path = "Images/d.png", .W = 768 * (0.1 + 0.2) / 0.3, .H = 1136},
        {.path = "Audio/pop.mp3", .kind = AssetKind::Sound},
    };
    // Each path comes out once. For a.png one listed size wins as a whole, so the result is
    // 113x113 and not 113x200 mixed from two entries. Fractions round up, 99.5 to 100 and 204.8 to
    // 205, yet d.png, a hair above 768, must stay 768. The sound is left out.
    const std::vector<PictureSize> sizes = PictureSizes(listed);
    std::ostringstream got;
    for (const PictureSize& p : sizes) got << p.path << " " << p.W << "x" << p.H << "\n";
    EXPECT_EQ(got.str(),
              "Images/a.png 113x113\nImages/b.png 109x100\nImages/c.png 205x205\n"
              "Images/d.png 768x1136\n");
}

TEST(AssetSources, DrawnSynthesisedOrMissing) {
    // The process number keeps test runs that share the temporary folder apart. Leftovers under
    // the same name are removed first, because a stray file would change the status of a case
    // below.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("medplay-sources-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const char* file : {"art/GUI/button play.svg", "Images/tools/dropped.png",
                             "Audio/recorded.mp3", "art/loose.svg"}) {
        std::filesystem::create_directories((root / file).parent_path());
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before any case looks for it.
        std::ofstream(root / file) << "x";
    }
    const AssetSources sources{
        .root = root,
        .recipes = RecipeNames("# comment\tline\npop.mp3\tsynth 0.1 sine 440\n\n"
                               "Heartbeat 2.mp3\tsynth 0.2 sine 60\nno recipe line\n"),
    };
    // A recipe's name is the text before the tab, spaces included. The comment line, the blank
    // line and the line without a tab yield no name.
    EXPECT_EQ(sources.recipes, (std::set<std::string>{"Heartbeat 2.mp3", "pop.mp3"}));
    struct Case {
        AssetEntry entry;
        std::string_view status;
    };
    // A picture counts as drawn if its art or a finished file exists, and is a placeholder
    // otherwise. A sound can also be synthesised from a recipe, and is silent without one. Names
    // must match exactly: "button play" does not serve "button_play".
    const Case cases[] = {
        {{.path = "Images/GUI/button play.png", .W = 9, .H = 9}, "drawn"},
        {{.path = "Images/tools/dropped.png", .W = 9, .H = 9}, "drawn"},
        {{.path = "Images/GUI/button_play.png", .W = 9, .H = 9}, "placeholder"},
        {{.path = "loose.png", .W = 9, .H = 9}, "placeholder"},
        {{.path = "Audio/pop.mp3", .kind = AssetKind::Sound}, "synthesised"},
        {{.path = "Audio/Heartbeat 2.mp3", .kind = AssetKind::Sound}, "synthesised"},
        {{.path = "Audio/recorded.mp3", .kind = AssetKind::Sound}, "drawn"},
        {{.path = "Audio/chime.mp3", .kind = AssetKind::Sound}, "silent"},
        {{.path = "Data/ear.json", .kind = AssetKind::Data}, "missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourceName(SourceOf(c.entry, sources), c.entry.kind), c.status) << c.entry.path;
    }
    // The art path comes from swapping the leading Images folder for art and the extension for
    // .svg, with the folders between kept.
    EXPECT_EQ(ArtSource("Images/modes/patient_1.png"), "art/modes/patient_1.svg");
    std::filesystem::remove_all(root);
}

// The shipped recipes make every sound the game plays, and only those.
TEST_F(Manifest, EverySoundHasARecipe) {
    // The path starts from a source folder fixed at build time, so the test does not depend on the
    // folder it is run from.
    std::ifstream in(std::filesystem::path(MEDPLAY_SOURCE_DIR) / "assets/sounds.txt");
    ASSERT_TRUE(in) << "no assets/sounds.txt";
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> recipes = RecipeNames(text.str());
    for (const AssetEntry& e : entries) {
        if (e.kind != AssetKind::Sound) continue;
        const std::string name = std::filesystem::path(e.path).filename().string();
        // Erasing returns 1 only when the name was still there. Recipes are named by file name
        // alone, so two sounds with the same name in different folders would fail at the second.
        // What remains after the loop belongs to no sound and is reported below.
        EXPECT_EQ(recipes.erase(name), 1u) << "no recipe for " << name;
    }
    for (const std::string& extra : recipes) ADD_FAILURE() << "a recipe for no sound: " << extra;
}

}  // namespace
}  // namespace medplay
