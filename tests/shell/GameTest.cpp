// The whole start-up as the binary runs it, with the shipped settings and the stand-in networks.
#include <gtest/gtest.h>

#include "config.h"
#include "engine/headless/TestRig.h"
#include "game.h"
#include "shell/WaterfallSettings.h"
#include "tests/support/GameRig.h"

namespace medplay {
namespace {

// Starts the program on a headless rig and checks what start-up leaves behind: the waterfall's
// entries, a log free of ad identifiers, and the game's own content size and frame rate. The log
// level is raised before the game is constructed, so that detailed messages from its construction
// are searched too. The configuration test gives a plain rig and the game rig the same small
// settings to show that only the first obeys them.
TEST(Game, StartsWithTheShippedSettingsAndNeverLogsAnIdentifier) {
    engine::TestRig rig({.resourceDir = MEDPLAY_SOURCE_DIR});
    rig.engine().log().setLevel(engine::LogLevel::Trace);
    Game game(rig.engine());
    game.Start("noSuchScene");
    ASSERT_NE(game.waterfall(), nullptr);
    EXPECT_EQ(game.shell().WATERFALL_ORDER.size(), 2u);
    EXPECT_TRUE(rig.logged("--scene: no scene \"noSuchScene\""));
    // The ad events and five seconds of simulated time give the ad code occasion to log before the
    // lines are searched.
    rig.engine().send(engine::AppEvent{"showBannerAd", {{"isBottom", true}}});
    rig.engine().send("showInterstitial");
    rig.advance(5000);

    const auto ids = ParseWaterfallOrder(
                         *rig.engine().files().readText(kAdSettingsFile, engine::BaseDir::Resource))
                         .order;
    // Stops here on any other count, since ids[1] is used below.
    ASSERT_EQ(ids.size(), 2u);
    for (const std::string& line : rig.logLines()) {
        for (const std::string& id : {ids[0].INT_ID, ids[1].INT_ID, ids[1].BANNER_ID}) {
            EXPECT_EQ(line.find(id), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << line;
    }
}

TEST(Game, RunsOnItsContentConfiguration) {
    // The rig's engine runs on whatever it is given; the game rig gives it GameConfig() over
    // anything else asked for.
    const engine::EngineConfig small{.contentWidth = 100, .contentHeight = 50, .fps = 10};
    engine::TestRig other({.engine = small});
    EXPECT_EQ(other.engine().contentWidth(), 100);
    EXPECT_EQ(other.engine().frameMs(), 100);

    testing::GameRig g({.engine = small});
    g.start();
    const engine::Engine& e = g.rig.engine();
    EXPECT_EQ(e.contentWidth(), 768);
    EXPECT_EQ(e.contentHeight(), 1136);
    int frames = 0;
    g.rig.engine().events().add(engine::kEnterFrame,
                                [&frames](const engine::AppEvent&) { ++frames; });
    g.rig.advance(1000);
    // A frame lasts about 16.67 ms, and that fraction must not be lost: with frames of 17 ms only
    // 58 would fit into the second.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(GameConfig().fps, 60);
}

}  // namespace
}  // namespace medplay
