// The whole start-up as the binary runs it, with the shipped settings and the stand-in networks.
#include <gtest/gtest.h>

#include "engine/headless/TestRig.h"
#include "game.h"
#include "shell/WaterfallSettings.h"

namespace medplay {
namespace {

TEST(Game, StartsWithTheShippedSettingsAndNeverLogsAnIdentifier) {
    engine::TestRig rig({.resourceDir = MEDPLAY_SOURCE_DIR});
    rig.engine().log().setLevel(engine::LogLevel::Trace);
    Game game(rig.engine());
    game.Start("noSuchScene");
    ASSERT_NE(game.waterfall(), nullptr);
    EXPECT_EQ(game.shell().WATERFALL_ORDER.size(), 2u);
    EXPECT_TRUE(rig.logged("--scene: no scene \"noSuchScene\""));
    rig.engine().send(engine::AppEvent{"showBannerAd", {{"isBottom", true}}});
    rig.engine().send("showInterstitial");
    rig.advance(5000);

    const auto ids = ParseWaterfallOrder(
                         *rig.engine().files().readText(kAdSettingsFile, engine::BaseDir::Resource))
                         .order;
    ASSERT_EQ(ids.size(), 2u);
    for (const std::string& line : rig.logLines()) {
        for (const std::string& id : {ids[0].INT_ID, ids[1].INT_ID, ids[1].BANNER_ID}) {
            EXPECT_EQ(line.find(id), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace medplay
