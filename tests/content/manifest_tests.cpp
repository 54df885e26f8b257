// Checks the asset manifest built from the tables, the catalogues and the code-built paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/manifest.h"

namespace medplay {
namespace {

class Manifest : public ::testing::Test {
  protected:
    bool Has(const AssetEntry& wanted) const {
        return std::binary_search(entries.begin(), entries.end(), wanted);
    }
    const std::vector<AssetEntry> entries = BuildAssetManifest();
};

TEST_F(Manifest, SortedAndEachEntryOnce) {
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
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
    EXPECT_EQ(FormatAssetLine(sounds[0]), "Audio/Heartbeat 2.mp3");
    const auto soundCount = std::count_if(entries.begin(), entries.end(), [](const AssetEntry& e) {
        return e.kind == AssetKind::Sound;
    });
    // Every effect of the standard catalogue (the vaccine one is its prefix), the menu music
    // and the lullaby.
    EXPECT_EQ(soundCount, audiodata().EffectCount() + 2);
    for (int i : {1, 80}) {
        EXPECT_TRUE(
            Has({.path = "Images/STICKERS/" + std::to_string(i) + ".png", .W = 115, .H = 115}));
    }
    EXPECT_FALSE(Has({.path = "Images/STICKERS/81.png", .W = 115, .H = 115}));
}

}  // namespace
}  // namespace medplay
