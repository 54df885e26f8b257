// The ear: the mask and camera phases, the cleaning under each tool's hit rectangle frame by
// frame, patient files that hold nothing to clean, leaving mid-cleaning, and play-throughs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bodypart/bodypart.h"
#include "bodypart/ear.h"
#include "content/data.h"
#include "line/Premedication.h"
#include "tests/bodypart/BodyPartRig.h"
#include "tests/support/EarCleaner.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using utility::FindKitFields;

// Plays the mask and the camera and waits for the cleaning to watch.
Ear* OpenCleaning(BodyPartRig& r, int patient) {
    // Null means that the scene did not open or a step could not be played, so callers check the
    // result before using it.
    auto* ear = dynamic_cast<Ear*>(r.Open("ear", patient));
    if (ear == nullptr) return nullptr;
    // Phases 1 and 2 are the mask and the camera. A step that times out ends the loop, which would
    // otherwise never leave the phase.
    while (ear->phaseIndex() <= 2) {
        if (!r.PlayStep()) return nullptr;
    }
    // A patient file with nothing to clean goes straight to finished and may never be seen
    // watching, so either state ends the wait. A time-out is not reported here; the callers test
    // the state they need.
    r.rig().advanceUntil([&] { return ear->cleaning().watching() || ear->cleaning().finished(); },
                         3000);
    return ear;
}

// Null when no problem has this name, as for a record that was left out of the cleaning.
Obj Problem(const Ear& ear, const std::string& name) {
    auto it = ear.cleaning().problems().find(name);
    return it != ear.cleaning().problems().end() ? it->second : nullptr;
}

// Holds the tool so that its hit rectangle lies on the problem; the finger stays down.
void HoldOver(BodyPartRig& r, const Ear& ear, const std::string& tool, const Obj& problem) {
    // The hit rectangle lies at a fixed distance from the tool, so the finger is put that far from
    // the problem the other way: a rectangle 265 above the tool needs the finger 265 below the
    // problem. The distance is taken from the tray place, so the tool must be at home when this is
    // called.
    const Obj t = r.Tool(tool);
    const Obj rect = ear.cleaning().rectArea(tool);
    const ToolFields& f = t->fields<ToolFields>();
    const engine::Vec2 p = BoxCentre(problem);
    r.player.Press(t);
    r.player.Move({p.x - (rect->x - f.originalX), p.y - (rect->y - f.originalY)});
}

bool Disabled(const Obj& tool) {
    return tool->fields<ToolFields>().disabled;
}

class Cleaning : public ::testing::Test {
  protected:
    // Patient 2 is used throughout, and the names wax1, fluid1 and fluid2 in the tests come from
    // that patient's file.
    void SetUp() override {
        ear = OpenCleaning(r, 2);
        ASSERT_NE(ear, nullptr);
        ASSERT_TRUE(ear->cleaning().watching());
    }
    BodyPartRig r;
    Ear* ear = nullptr;
};

TEST_F(Cleaning, WaterTakesTwentyFramesAndSuctionOne) {
    EXPECT_TRUE(ear->toolPages()[1]->isVisible);
    EXPECT_FALSE(ear->toolPages()[0]->isVisible);
    const Obj wax = Problem(*ear, "wax1");
    ASSERT_TRUE(wax);
    HoldOver(r, *ear, "water_sprayer", wax);
    // Water takes 0.05 of the alpha a frame: after 19 frames 1 - 0.95 = 0.05 is left, and the
    // twentieth takes the rest and marks the problem as destroyed.
    r.rig().frames(19);
    EXPECT_NEAR(wax->alpha, 0.05, 1e-9);
    EXPECT_FALSE(FindKitFields(wax)->destroyed);
    r.rig().frames(1);
    EXPECT_TRUE(FindKitFields(wax)->destroyed);
    EXPECT_EQ(wax->alpha, 0);
    EXPECT_TRUE(wax->exists()) << "a removed problem stays, invisible";
    EXPECT_EQ(Problem(*ear, "fluid1")->alpha, 1) << "no other kind is touched";
    r.player.Lift();

    const Obj fluid = Problem(*ear, "fluid1");
    HoldOver(r, *ear, "suction", fluid);
    // Suction removes its problem in a single frame, with no fading to wait for.
    r.rig().frames(1);
    EXPECT_TRUE(FindKitFields(fluid)->destroyed);
    r.player.Lift();
    EXPECT_FALSE(ear->cleaning().laserBeam()->isVisible);
}

TEST_F(Cleaning, AClearedKindDisablesItsToolUnlessTheFingerLiftsFirst) {
    const Obj suction = r.Tool("suction");
    // One fluid is gone but fluid2 remains, so the suction must stay usable.
    ASSERT_TRUE(CleanProblem(r.rig(), *ear, Problem(*ear, "fluid1")));
    EXPECT_FALSE(Disabled(suction));
    // The last of the kind goes; the finger lifts before the next frame.
    HoldOver(r, *ear, "suction", Problem(*ear, "fluid2"));
    // The frame that removes the last fluid does not yet disable the tool; that comes in the next
    // frame in which the tool is held.
    r.rig().frames(1);
    EXPECT_TRUE(FindKitFields(Problem(*ear, "fluid2"))->destroyed);
    r.player.Lift();
    // Frames pass with nothing held, and the tool stays enabled: the check looks only at the tool
    // in hand.
    r.rig().frames(5);
    EXPECT_FALSE(Disabled(suction));
    EXPECT_DOUBLE_EQ(suction->x, suction->fields<ToolFields>().originalX);
    // Picked up again, it goes home disabled in the first frame.
    r.player.Press(suction);
    EXPECT_EQ(ear->cleaning().heldTool(), suction);
    r.rig().frames(1);
    EXPECT_TRUE(Disabled(suction));
    // The tool is taken from the finger by the frame, before any lift.
    EXPECT_FALSE(ear->cleaning().heldTool());
    EXPECT_DOUBLE_EQ(suction->y, suction->fields<ToolFields>().originalY);
    r.player.Lift();
    r.player.Press(suction);
    EXPECT_FALSE(ear->cleaning().heldTool()) << "a disabled tool takes no touch";
    r.player.Lift();

    // The beam shows only while burn is held.
    r.player.Press(r.Tool("burn"));
    EXPECT_TRUE(ear->cleaning().laserBeam()->isShownInTree());
    r.player.Lift();
    EXPECT_FALSE(ear->cleaning().laserBeam()->isVisible);
    // The growths and wax are judged apart from the fluids, so one cleared kind does not end the
    // cleaning.
    EXPECT_FALSE(ear->cleaning().finished());
}

TEST_F(Cleaning, AllClearedFadesIntoTheEndPage) {
    ASSERT_TRUE(CleanEar(r.rig(), *ear));
    // The watch stops as soon as the last problem goes, while the fade is still on its way to
    // black.
    EXPECT_FALSE(ear->cleaning().watching());
    EXPECT_TRUE(ear->fadeRect());
    EXPECT_NE(ear->gameplayPage(), 3) << "the end page waits for full black";
    ASSERT_TRUE(r.rig().advanceUntil([&] { return ear->gameplayPage() == 3; }, 3000));
    // By the time the end page shows, the phase's view and the problems are gone, so nothing of
    // the cleaning can show through when the picture returns.
    EXPECT_FALSE(ear->phaseView());
    EXPECT_EQ(r.rig().find("problemGroup"), nullptr);
    EXPECT_TRUE(ear->faces().happy_blink->isShownInTree());
    EXPECT_FALSE(ear->faces().body->isShownInTree());
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(ear->toolPages()[page - 1]->isVisible, page == 3) << page;
    }
}

TEST_F(Cleaning, LeavingMidCleaningRemovesTheFrameWatch) {
    // Counted while the cleaning watches, so that the count after the exit can be compared with
    // it.
    const std::size_t watching = r.rig().engine().events().count(engine::kEnterFrame);
    HoldOver(r, *ear, "water_sprayer", Problem(*ear, "wax1"));
    // Two frames of water leave the wax half done and the tool in hand, so the exit comes in the
    // middle of a removal.
    r.rig().frames(2);
    // A scene that keeps the ear alive after its exit.
    r.rig().registerScene("blank", engine::SceneHooks{});
    r.rig().gotoScene("blank");
    r.rig().settle();
    r.rig().frames(30);
    EXPECT_EQ(r.rig().current(), "blank");
    EXPECT_FALSE(ear->cleaning().watching());
    // Exactly one frame listener fewer: the watch is gone and no other listener was lost or added.
    EXPECT_EQ(r.rig().engine().events().count(engine::kEnterFrame), watching - 1);
    EXPECT_LT(Problem(*ear, "wax1")->alpha, 1);
}

// A resource folder with the shipped settings and one patient file of this text (none for
// nullptr).
struct FileCase {
    // Also becomes part of the folder's name and of the test's name, so it must be unique and made
    // of letters or digits.
    const char* label;
    const char* text;
    bool cleanable;  // holds one problem a tool removes
    // Records left out as out of reach, each with one console line.
    std::vector<std::string> skipped = {};
};
// GoogleTest finds this by its name and prints the label in a failure message instead of the raw
// bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.label;
}

class BadPatientFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(BadPatientFile, NeverCrashesNorHoldsThePlayer) {
    const FileCase& c = GetParam();
    // The label and the process number keep cases that run at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("medplay_ear_" + std::string(c.label) + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Data");
    // The rig reads its resources from this folder instead of the usual one, so the settings must
    // be there too.
    std::filesystem::copy(std::filesystem::path(MEDPLAY_SOURCE_DIR) / "Settings", dir / "Settings");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the game starts. With no text the file is not written at all, which is the
    // missing-file case.
    if (c.text != nullptr) std::ofstream(dir / "Data" / "ear_patient1.json") << c.text;
    {
        // The inner block ends the game before its folder is deleted below.
        BodyPartRig r({.resourceDir = dir});
        // The patient must be 1, to match the name of the file written above.
        Ear* ear = OpenCleaning(r, 1);
        ASSERT_NE(ear, nullptr);
        // A record no tool can reach must not count as a problem, or the cleaning could never
        // finish. One line in the console tells of each.
        for (const std::string& name : c.skipped) {
            EXPECT_EQ(
                r.rig().timesLogged("\"Data/ear_patient1.json\" record \"" + name + "\" skipped"),
                1u)
                << name;
            EXPECT_FALSE(ear->cleaning().problems().count(name)) << name;
        }
        // With something to clean, the ear must wait for the player. Otherwise it has to be
        // finished already, with no tool used.
        if (c.cleanable) {
            EXPECT_FALSE(ear->cleaning().finished());
            EXPECT_TRUE(CleanEar(r.rig(), *ear));
        }
        EXPECT_TRUE(ear->cleaning().finished());
        // Whatever the file held, the player still gets to the end page and can go home.
        ASSERT_TRUE(r.rig().advanceUntil([&] { return ear->gameplayPage() == 3; }, 3000));
        r.player.Tap(ear->GameplayButton(ear->content().INDEX_HOME));
        r.rig().settle();
        EXPECT_EQ(r.rig().current(), "mainmenu");
    }
    std::filesystem::remove_all(dir);
}

constexpr const char* kUnknownAndWater = R"({"display_objects": [
  {"type": "image", "name": "a", "filename": "Images/problems/Trallis_Ear_Bump.png",
   "width": 80, "height": 80, "xPos": 300, "yPos": 500, "tool": "hammer"},
  {"type": "text", "name": "b", "text": "x", "xPos": 300, "yPos": 600},
  {"type": "image", "name": "c", "filename": "Images/problems/Trallis_Ear_Wax1.png",
   "width": 110, "height": 90, "xPos": 420, "yPos": 600, "tool": "water_sprayer"}]})";

// Off the screen; on it, but where the laser's hit rectangle never comes (it rides 265 above
// the finger); and one the water reaches.
constexpr const char* kOutOfReach = R"({"display_objects": [
  {"type": "image", "name": "far", "filename": "Images/problems/Trallis_Ear_Wax1.png",
   "width": 110, "height": 90, "xPos": 5000, "yPos": 600, "tool": "water_sprayer"},
  {"type": "image", "name": "low", "filename": "Images/problems/Trallis_Ear_Growth.png",
   "width": 90, "height": 90, "xPos": 384, "yPos": 1100, "tool": "laser"},
  {"type": "image", "name": "near", "filename": "Images/problems/Trallis_Ear_Wax1.png",
   "width": 110, "height": 90, "xPos": 420, "yPos": 600, "tool": "water_sprayer"}]})";

// From no file at all, through broken or empty ones, to records with an unknown tool or out of
// reach. In the two files that mix such records with a reachable wax, that wax alone is left to
// clean, so one bad record must not spoil the rest.
INSTANTIATE_TEST_SUITE_P(
    Ear, BadPatientFile,
    ::testing::Values(FileCase{"missing", nullptr, false}, FileCase{"broken", "{\"display_", false},
                      FileCase{"nolist", "{\"objects\": 3}", false},
                      FileCase{"empty", "{\"display_objects\": []}", false},
                      FileCase{"unknown",
                               R"({"display_objects": [{"type": "image", "name": "a",
                                  "filename": "Images/problems/Trallis_Ear_Bump.png",
                                  "xPos": 300, "yPos": 500, "tool": "hammer"}]})",
                               false},
                      FileCase{"mixed", kUnknownAndWater, true},
                      FileCase{"offscreen",
                               R"({"display_objects": [{"type": "image", "name": "far",
                                  "filename": "Images/problems/Trallis_Ear_Wax1.png",
                                  "width": 110, "height": 90, "xPos": 5000, "yPos": 500,
                                  "tool": "water_sprayer"}]})",
                               false,
                               {"far"}},
                      FileCase{"outofreach", kOutOfReach, true, {"far", "low"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EarTools, WithoutTheMaskRecordNothingSparklesAndNothingBreaks) {
    // A copy, so the shared table stays whole for the other tests. The scene is given its address,
    // and declaring it before the rig makes it outlive the scene.
    ContentTable table = data();
    std::erase_if(table.EAR_TOOLS, [](const LayoutRecord& rec) { return rec.NAME == "mask"; });
    BodyPartRig r;
    // Registered under a name of its own, so the ordinary ear scene keeps its full table.
    r.rig().registerScene("earNoMask", EarFactory(r.g.shell(), &table));
    r.g.shell().selectedChar = 1;
    r.rig().gotoScene("earNoMask");
    r.rig().settle();
    // Time enough for a hint to come up if one were going to.
    r.rig().advance(2000);
    auto* ear = dynamic_cast<Ear*>(r.rig().currentScene());
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(ShownHint(*ear), 0);
}

// The number the shell holds and the patient whose pictures and file are expected; unset gives
// patient 1.
struct EarCase {
    std::optional<int> selected;
    int patient;
};
void PrintTo(const EarCase& c, std::ostream* os) {
    *os << "selectedChar " << (c.selected ? std::to_string(*c.selected) : "unset");
}

class EarPlayThrough : public ::testing::TestWithParam<EarCase> {
  protected:
    BodyPartRig r;
};

TEST_P(EarPlayThrough, MaskCameraCleaningEndPageAndHome) {
    const EarCase& c = GetParam();
    auto* ear = dynamic_cast<Ear*>(r.Open("ear", c.selected));
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(r.rig().eventNames().front(), "showInterstitial");
    EXPECT_EQ(ear->faces().body->file,
              "Images/patient/Trallis_Patient" + std::to_string(c.patient) + "a.png");
    EXPECT_EQ(ear->backdrop()->file, ear->content().EAR_BG->IMG);
    // Until the mask is on, the camera has nowhere to be dropped, so the two steps cannot be
    // played the wrong way round.
    EXPECT_FALSE(BodyPartRig::TargetOf(r.Tool("camera"))) << "no camera target before phase 2";

    // Plays the mask step. The mask put on the child is a new object with its own name, apart from
    // the tool in the tray.
    ASSERT_TRUE(r.PlayStep());
    const Obj mask = r.rig().find("oxygenMask");
    ASSERT_TRUE(mask);
    // The same place on the same sitting child as in the operating scenes.
    const engine::Vec2 at = Premedication::MaskPlace(c.patient);
    EXPECT_DOUBLE_EQ(mask->x, at.x);
    EXPECT_DOUBLE_EQ(mask->y, at.y);
    EXPECT_EQ(ear->currentToolName(), "camera");

    // Plays the camera step, which goes through black to the view inside this patient's ear.
    ASSERT_TRUE(r.PlayStep());
    EXPECT_EQ(r.rig().find("oxygenMask"), nullptr) << "the mask went at the first full black";
    EXPECT_EQ(r.rig().find("earView")->file, Ear::EarView(c.patient));
    ASSERT_TRUE(r.rig().advanceUntil([&] { return ear->cleaning().watching(); }, 3000));
    // Each of the three patients' files gives five problems that tools can reach.
    EXPECT_EQ(ear->cleaning().problems().size(), 5u);
    EXPECT_EQ(ShownHint(*ear), 0);
    ASSERT_TRUE(CleanEar(r.rig(), *ear));
    ASSERT_TRUE(r.rig().advanceUntil([&] { return ear->gameplayPage() == 3; }, 3000));
    // Waits on the end page, since a hint might come up only after a while.
    r.rig().advance(1000);
    EXPECT_EQ(ShownHint(*ear), 0);
    EXPECT_TRUE(ear->faces().happy_blink->isShownInTree());

    r.player.Tap(ear->GameplayButton(ear->content().INDEX_HOME));
    r.rig().settle();
    EXPECT_EQ(r.rig().current(), "mainmenu");
}

INSTANTIATE_TEST_SUITE_P(Ear, EarPlayThrough,
                         ::testing::Values(EarCase{std::nullopt, 1}, EarCase{2, 2}, EarCase{3, 3}),
                         [](const auto& info) {
                             // Named after the expected patient and not the selected number, which
                             // may be unset; the three cases expect different patients, so the
                             // names do not clash.
                             return "patient" + std::to_string(info.param.patient);
                         });

}  // namespace
}  // namespace medplay::testing
