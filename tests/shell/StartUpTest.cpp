// Start-up order, advertising settings and the app-wide listeners.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "content/audiodata.h"
#include "engine/headless/TestRig.h"
#include "shell/StartUp.h"
#include "shell/WaterfallSettings.h"
#include "tests/shell/StandIn.h"

namespace medplay {
namespace {

using engine::SoundCall;
using testing::StandIn;
using testing::StandInScene;

// Parent directories are made first because an output stream does not create them. The temporary
// stream closes at the end of its statement, so the text is on disk before a caller goes on to
// StartUp.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The file in the source tree, not one in a rig's resource directory, so the tests that read it
// check what is committed.
const std::filesystem::path kSettings =
    std::filesystem::path(MEDPLAY_SOURCE_DIR) / "Settings" / "ads.json";

// A file that cannot be opened gives an empty string, not an error. ParseWaterfallOrder reports a
// problem for empty text, so the callers' assertions on the problem or the order size still catch
// a missing file.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- Launch order ---

TEST(StartUp, RunsItsStepsInOrderAndReachesMainmenu) {
    engine::TestRig rig;
    // The waterfall sees the order only when the settings are read before it initialises.
    WriteFile(rig.resourceDir() / kAdSettingsFile,
              R"([{"adType":"applovin","INT_ID":"first"},)"
              R"({"adType":"admob","INT_ID":"second","BANNER_ID":"third"}])");
    // Declared after the rig, so destroyed before it: the shell is built on the rig's engine and
    // its listeners must go while that engine still exists.
    Shell shell{rig.engine()};
    // Filled inside the hook, because looking at the shell after StartUp returns could not tell
    // whether the order was set before or after the waterfall initialised.
    std::vector<std::string> orderAtInitialize;
    StartHooks hooks{
        .registerScenes =
            [&](Shell& s) {
                // The hooks and the scene write console lines only to leave a trace; the expected
                // list below compares that trace as a whole, so an extra, missing or swapped step
                // fails.
                s.engine().log().console("register scenes");
                rig.registerScene(
                    "mainmenu",
                    StandInScene([&](StandIn&) { s.engine().log().console("mainmenu create"); },
                                 [&](StandIn&) {
                                     s.engine().log().console("mainmenu enter");
                                     // Puts a Play call on channel 1 into the mixer's record,
                                     // which serves below as the mark separating what ran before
                                     // the music from what ran after.
                                     s.PlayMusic();
                                 }));
            },
        .initializeWaterfall =
            [&](Shell& s) {
                for (const WaterfallEntry& e : s.WATERFALL_ORDER)
                    orderAtInitialize.push_back(e.adType);
                s.engine().log().console("waterfall initialize");
            },
    };
    StartUp(shell, hooks);

    EXPECT_TRUE(rig.device().statusBarHidden);
    EXPECT_EQ(rig.current(), "mainmenu");
    EXPECT_EQ(rig.consoleLines(),
              (std::vector<std::string>{"waterfall initialize", "register scenes",
                                        "mainmenu create", "mainmenu enter"}));
    EXPECT_EQ(orderAtInitialize, (std::vector<std::string>{"applovin", "admob"}));
    EXPECT_FALSE(shell.selectedChar);
    EXPECT_FALSE(shell.selectedProcedure);
    EXPECT_TRUE(shell.ENABLE_DEMO_GAME_BUTTON);
    EXPECT_FALSE(shell.MORE_GAMES_LINK.empty());
    EXPECT_FALSE(shell.DEMO_GAME_URL.empty());

    // The music (started by the main menu's enter) comes before the effect preload.
    const auto& calls = rig.mixer().calls();
    // Finds the first play on the music's channel. Loads are counted from there to the end, so an
    // effect loaded before the music would leave the count short of LAST_EFFECT.
    auto musicPlay = std::find_if(calls.begin(), calls.end(), [](const SoundCall& c) {
        return c.op == SoundCall::Op::Play && c.channel == 1;
    });
    // Must stop the test here: counting from the end iterator would only give a misleading zero.
    ASSERT_NE(musicPlay, calls.end());
    EXPECT_EQ(std::count_if(musicPlay, calls.end(),
                            [](const SoundCall& c) { return c.op == SoundCall::Op::Load; }),
              LAST_EFFECT);
    EXPECT_EQ(shell.soundHandles.size(), static_cast<std::size_t>(LAST_EFFECT));
}

// With empty hooks nothing registers a scene, so the change to the main menu cannot succeed. The
// test shows that this stops neither the effect preload nor the installing of the suspend and
// resume listeners.
TEST(StartUp, UnregisteredMainmenuOnlyLogsAndTheListenersStillRun) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    StartUp(shell, {});
    EXPECT_TRUE(rig.logged("scene not registered: \"mainmenu\""));
    EXPECT_EQ(rig.current(), "");
    EXPECT_EQ(shell.soundHandles.size(), static_cast<std::size_t>(LAST_EFFECT));

    rig.engine().suspend();
    rig.engine().resume();
    EXPECT_EQ(rig.consoleLines(), (std::vector<std::string>{"app suspend", "app resume"}));
    auto names = rig.eventNames();
    auto resumed = std::find(names.begin(), names.end(), "system");
    ASSERT_NE(resumed, names.end());
    EXPECT_EQ(names.back(), "checkCacheAd");
    // Suspend and resume together send one checkCacheAd, and the check above shows it to be the
    // last event.
    EXPECT_EQ(std::count(names.begin(), names.end(), "checkCacheAd"), 1);
}

TEST(StartUp, ListenersGoWithTheShell) {
    engine::TestRig rig;
    {
        // The inner block ends the shell's life while the engine lives on. Frames and a suspend
        // after it would reach any listener left behind, which would then work on a destroyed
        // shell.
        Shell shell{rig.engine()};
        StartUp(shell, {});
    }
    rig.frames(2);
    rig.engine().suspend();
    // The previous test gets "app suspend" on the console from the same call with a live shell, so
    // an empty console here means that the listener is gone.
    EXPECT_TRUE(rig.consoleLines().empty());
}

// --- Per-frame listener ---

TEST(StartUp, FrameListenerCallsTheHookOfTheCurrentScene) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    int menuCalls = 0, gameplayCalls = 0;
    // "babyBath" and "BabyBath" differ only in case, to pin down that the scene name is compared
    // exactly.
    const std::vector<std::string> names = {"mainmenu",  "modeSelect", "lab",          "babyBath",
                                            "babyNurse", "BabyBath",   "selectPatient"};
    StartUp(shell, {.registerScenes = [&](Shell& s) {
                for (const auto& n : names) {
                    // The factory runs after this hook has returned, so it captures just the shell
                    // and the counters, which outlive it, and not the loop variable.
                    rig.registerScene(n, StandInScene([&s, &menuCalls, &gameplayCalls](StandIn&) {
                                          // Every screen redefines the hooks when
                                          // loaded, as the menus and baby scenes do.
                                          s.UpdateMainmenu = [&] { ++menuCalls; };
                                          // Both hooks are set by every scene, so the counts
                                          // depend on which hook the listener picks for the
                                          // scene's name, not on which hooks happen to exist.
                                          s.UpdateGameplay = [&] { ++gameplayCalls; };
                                      }));
                }
            }});
    // Columns are the scene, then the expected UpdateMainmenu and UpdateGameplay calls over three
    // frames. For example, "babyBath" expects 0 and 3, one gameplay call per frame, while "lab"
    // expects neither although both hooks are set.
    const std::vector<std::tuple<std::string, int, int>> table = {
        {"mainmenu", 3, 0},  {"modeSelect", 0, 0}, {"lab", 0, 0},           {"babyBath", 0, 3},
        {"babyNurse", 0, 3}, {"BabyBath", 0, 0},   {"selectPatient", 0, 0},
    };
    for (const auto& [name, menu, gameplay] : table) {
        SCOPED_TRACE(name);
        // StartUp has already entered the main menu, so the first row needs no scene change.
        if (rig.current() != name) rig.gotoScene(name);
        // Reset after the scene change, so that calls made in earlier rows or during the change do
        // not count towards the three frames.
        menuCalls = gameplayCalls = 0;
        rig.frames(3);
        EXPECT_EQ(menuCalls, menu);
        EXPECT_EQ(gameplayCalls, gameplay);
    }
}

// --- Advertising settings ---

TEST(AdSettings, CommittedPlaceholdersHaveTheRealShape) {
    WaterfallSettings s = ParseWaterfallOrder(ReadFile(kSettings));
    ASSERT_EQ(s.problem, "");
    // The checks below index both entries, so a wrong size has to end the test.
    ASSERT_EQ(s.order.size(), 2u);
    EXPECT_EQ(s.order[0].adType, "applovin");
    EXPECT_TRUE(std::regex_match(s.order[0].INT_ID, std::regex("[A-Za-z0-9_-]{86}")));
    EXPECT_FALSE(IsPresent(s.order[0].BANNER_ID));
    EXPECT_EQ(s.order[1].adType, "admob");
    const std::regex unit("ca-app-pub-([0-9]{16})/[0-9]{10}");
    std::smatch a, b;
    // The match results point into the strings held by s.order, so those must stay alive and
    // unchanged until the groups are compared. Group 1 is the 16 digits before the slash.
    ASSERT_TRUE(std::regex_match(s.order[1].INT_ID, a, unit));
    ASSERT_TRUE(std::regex_match(s.order[1].BANNER_ID, b, unit));
    EXPECT_EQ(a[1], b[1]);  // one account for both units
}

TEST(AdSettings, MalformedFileGivesEmptyOrderAndAProblemWithoutValues) {
    const std::string secret = "ca-app-pub-1234567890123456/1234567890";
    const std::vector<std::string> table = {
        "",
        "{",
        "[{\"adType\":\"admob\",\"INT_ID\":\"" + secret + "\"",
        "{\"adType\":\"admob\",\"INT_ID\":\"" + secret + "\"}",
    };
    // The rows are empty text, a lone brace, a list that is never closed, and well-formed JSON
    // whose top level is an object instead of a list.
    for (const std::string& text : table) {
        SCOPED_TRACE(text);
        WaterfallSettings s = ParseWaterfallOrder(text);
        EXPECT_TRUE(s.order.empty());
        EXPECT_FALSE(s.problem.empty());
        // Searches for ten digits that occur in both halves of the identifier, so a message
        // quoting only a part of it fails too.
        EXPECT_EQ(s.problem.find("1234567890"), std::string::npos) << s.problem;
    }
    // Absent fields are simply not present; an empty list is a valid order.
    EXPECT_EQ(ParseWaterfallOrder("[{\"adType\":\"applovin\"}]").order.size(), 1u);
    // An empty order therefore does not mean failure by itself; the problem text is what tells the
    // two apart.
    EXPECT_EQ(ParseWaterfallOrder("[]").problem, "");
}

TEST(AdSettings, ABadEntryIsSkippedAndTheOthersKept) {
    const std::string secret = "ca-app-pub-1234567890123456/1234567890";
    const std::string good = "{\"adType\":\"applovin\",\"INT_ID\":\"key\"}";
    const std::vector<std::pair<std::string, std::string>> table = {
        {"\"" + secret + "\"", "entry 2: not an object"},
        {"{\"adType\":\"" + secret + "\"}", "entry 2: adType is neither"},
        {"{\"adType\":3,\"INT_ID\":\"" + secret + "\"}", "entry 2: adType is not a text"},
        {"{\"adType\":\"admob\",\"INT_ID\":[\"" + secret + "\"]}", "entry 2: INT_ID is not"},
        {"{\"adType\":\"admob\",\"INT_ID\":\"" + secret + "\",\"BANNER_ID\":7}",
         "entry 2: BANNER_ID is not"},
    };
    for (const auto& [bad, problem] : table) {
        SCOPED_TRACE(bad);
        // The bad entry sits between two good ones: the messages count from 1 and name it entry 2,
        // and order[1] below is the third entry, which proves that parsing went on past the bad
        // one.
        WaterfallSettings s = ParseWaterfallOrder("[" + good + "," + bad + "," + good + "]");
        EXPECT_EQ(s.problem, "");
        ASSERT_EQ(s.order.size(), 2u);
        EXPECT_EQ(s.order[1].INT_ID, "key");
        ASSERT_EQ(s.skipped.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the message begins with the expected text.
        EXPECT_EQ(s.skipped[0].rfind(problem, 0), 0u) << s.skipped[0];
        EXPECT_EQ(s.skipped[0].find("1234567890"), std::string::npos) << s.skipped[0];
    }
    // At start-up each skipped entry is one warning, and the good ones are the order.
    engine::TestRig rig;
    WriteFile(rig.resourceDir() / "Settings" / "ads.json", "[" + good + ",7]");
    Shell shell{rig.engine()};
    StartUp(shell, {});
    EXPECT_EQ(shell.WATERFALL_ORDER.size(), 1u);
    EXPECT_TRUE(rig.logged("entry 2: not an object; entry skipped"));
}

TEST(AdSettings, AFifoOrAHugeFileIsRefusedWithoutWaiting) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "huge file");
        engine::TestRig rig;
        const std::filesystem::path file = rig.resourceDir() / "Settings" / "ads.json";
        std::filesystem::create_directories(file.parent_path());
        if (fifo) {
            // Opening a FIFO for reading normally blocks until a writer appears, and none does
            // here, so a start-up that simply opened the file would hang.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            // 5u << 20 is 5,242,880 spaces, which with the brackets still form a valid empty list.
            // Only its length can be the reason for refusing it.
            WriteFile(file, "[" + std::string(5u << 20, ' ') + "]");
        }
        Shell shell{rig.engine()};
        StartUp(shell, {});
        EXPECT_TRUE(shell.WATERFALL_ORDER.empty());
        // The order would be empty for an accepted empty list as well, so the logged reason is
        // what proves the refusal.
        EXPECT_TRUE(rig.logged(fifo ? "not a regular file" : "longer than"));
    }
}

// Every line the start-up writes, at every level, with the real file and a broken one.
TEST(AdSettings, NoIdentifierReachesAnyLogLine) {
    const WaterfallSettings committed = ParseWaterfallOrder(ReadFile(kSettings));
    ASSERT_EQ(committed.order.size(), 2u);
    const std::vector<std::string> ids = {committed.order[0].INT_ID, committed.order[1].INT_ID,
                                          committed.order[1].BANNER_ID};
    auto expectClean = [&](const engine::TestRig& rig) {
        for (const std::string& line : rig.logLines()) {
            for (const std::string& id : ids) {
                EXPECT_EQ(line.find(id), std::string::npos) << line;
            }
            EXPECT_EQ(line.find("0000000000000000"), std::string::npos) << line;
        }
    };
    {
        // The source tree serves as the resource directory, so StartUp reads the committed file
        // itself.
        engine::TestRig rig({.resourceDir = MEDPLAY_SOURCE_DIR});
        rig.engine().log().setLevel(engine::LogLevel::Trace);
        Shell shell{rig.engine()};
        StartUp(shell, {});
        // Shows that the identifiers really were loaded; without this, a log free of them would
        // prove nothing.
        ASSERT_EQ(shell.WATERFALL_ORDER.size(), 2u);
        EXPECT_EQ(shell.WATERFALL_ORDER[1].BANNER_ID, committed.order[1].BANNER_ID);
        EXPECT_FALSE(rig.logged("advertising settings"));
        expectClean(rig);
    }
    {
        engine::TestRig rig;
        rig.engine().log().setLevel(engine::LogLevel::Trace);
        // Cutting the text just before its closing bracket leaves both entries whole, so the
        // parser meets every identifier before it finds the fault.
        std::string broken = ReadFile(kSettings);
        broken.pop_back();
        broken.pop_back();  // the closing bracket
        WriteFile(rig.resourceDir() / "Settings" / "ads.json", broken);
        Shell shell{rig.engine()};
        StartUp(shell, {});
        EXPECT_TRUE(shell.WATERFALL_ORDER.empty());
        const auto& lines = rig.logLines();
        // The broken file is reported in exactly one line, whereas the good file above gives none.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.find("advertising settings") != std::string::npos;
                                }),
                  1);
        expectClean(rig);
    }
}

// --- Patient number ---

TEST(PatientNumber, UnsetOrOutOfRangeIsTheFirstPatient) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    const std::vector<std::pair<std::optional<int>, int>> table = {
        {std::nullopt, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 1}, {-2, 1},
    };
    // Only 1 to 3 are kept. Other values fall back to 1 and are not clamped to the nearest end: 4
    // gives 1, not 3.
    for (const auto& [value, expected] : table) {
        shell.selectedChar = value;
        EXPECT_EQ(PatientNumber(shell), expected);
        EXPECT_EQ(shell.selectedChar, value);  // not written back
    }
}

}  // namespace
}  // namespace medplay
