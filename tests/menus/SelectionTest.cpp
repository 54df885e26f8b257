// The mode, procedure and patient screens: where each choice leads, what it sets, which
// advertising events go out, and how a touch that slides between buttons is read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/menus/MenuWorld.h"

namespace medplay {
namespace {

using testing::At;
using testing::MenuWorld;
using testing::On;
using testing::Spot;

// Three parameterised suites walk the menus by touch and check the scene reached, the choices kept
// in the shell, the clicks and the advertising events. Walk goes from the main menu to a procedure
// scene, Slide presses on one spot and lifts on another, and WayOut leaves by home or back. Each
// fixture is itself a MenuWorld, so a case gets its own rig and shell and its body can call Open,
// Tap and Find directly. Case descriptions pass through Printable, because a test name may hold
// only letters, digits and underscores. The single tests at the end reach patient screens by less
// usual routes.
std::string Printable(std::string s) {
    for (char& c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return s;
}

// --- From the main menu to a procedure scene ---

// Patients are touched by place, so the sides swapped between the modes are part of the case.
const Spot kTopLeft = At(0.25 * 768, 420), kTopRight = At(0.75 * 768, 420), kBottom = At(384, 820);

struct WalkCase {
    // Becomes the test's name by way of Printable, so it has to stay distinct within the suite
    // even after spaces and commas turn into underscores.
    const char* what;
    // The value of the "play" button to tap: 1 for vaccine, 2 for standard, 3 for line.
    int mode;
    const char* procedureScreen;
    int procedure;
    std::optional<Spot> patient;  // none in line mode
    const char* scene;
    // The patient expected in the shell at the end, empty in line mode, where nobody is chosen.
    std::optional<int> selectedChar;
};
// GoogleTest finds this overload by the argument's type and prints the description in place of the
// raw bytes of the case.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.what;
}

class Walk : public MenuWorld, public ::testing::TestWithParam<WalkCase> {};

// In the standard and vaccine modes the way leads through four screens, each asking for a banner,
// and the interstitial follows the choice of a patient. In line mode there are three screens, and
// the interstitial is already asked for when the third is built.
TEST_P(Walk, ReachesTheProcedureWithItsStateAndAdvertising) {
    const WalkCase& c = GetParam();
    Open("mainmenu");
    Tap(On("menuplay"));
    ASSERT_EQ(rig.current(), "modeSelect");
    Tap(On("play", c.mode));
    ASSERT_EQ(rig.current(), c.procedureScreen);
    Tap(On("select", c.procedure));
    EXPECT_EQ(shell.selectedProcedure, c.procedure);

    // One banner each for the main menu, the mode screen, the procedure screen and the patient
    // screen.
    std::vector<std::string> expected(4, "showBannerAd");
    if (c.patient) {
        // The std::string makes this a comparison of text. Two char pointers would be compared by
        // address.
        ASSERT_EQ(rig.current(), c.procedureScreen == std::string("selectProcedure")
                                     ? "selectPatient"
                                     : "selectPatientVaccine");
        // Press and Release are called one by one because Tap also waits for the fade to end,
        // which would run past the 50 ms moment checked next.
        Press(*c.patient);
        Release(*c.patient);
        // One interstitial, 50 ms after the finger is lifted, during the fade.
        rig.advance(49);
        EXPECT_EQ(rig.countEvents("showInterstitial"), 0u);
        rig.advance(1);
        EXPECT_EQ(rig.countEvents("showInterstitial"), 1u);
        // The request goes out while the change of scene is still running, so it must not depend
        // on the fade having ended.
        EXPECT_TRUE(rig.inTransition());
        expected.push_back("showInterstitial");
    } else {
        // The line screen asks for its interstitial when it is created, after its banner.
        expected = {"showBannerAd", "showBannerAd", "showBannerAd", "showInterstitial"};
    }
    rig.settle();
    // Extra time in which a second, late interstitial would appear and break the exact list below.
    rig.advance(1000);
    EXPECT_EQ(rig.current(), c.scene);
    // Checked a second time, since the choice of a patient and the change of scene must leave the
    // procedure as it was.
    EXPECT_EQ(shell.selectedProcedure, c.procedure);
    EXPECT_EQ(shell.selectedChar, c.selectedChar);
    // Compares the whole list in order, so a missing, repeated or misplaced request fails too.
    EXPECT_EQ(rig.eventNames(), expected);
    for (const auto& e : rig.events()) {
        if (e.name == "showBannerAd") {
            EXPECT_EQ(e.getBool("isBottom"), true);
        } else {
            EXPECT_TRUE(e.fields.empty()) << e.describe();
        }
    }
    EXPECT_EQ(rig.leakedSceneWork(), 0u);
}

// The same place stands for different patients: top left is 2 in standard mode and 1 in vaccine
// mode, top right is 1 and 2. The cases cover both sides in both modes, so a mix-up of the two
// layouts shows in selectedChar.
INSTANTIATE_TEST_SUITE_P(
    Menus, Walk,
    ::testing::Values(WalkCase{"standard arm injection, top left patient", 2, "selectProcedure", 5,
                               kTopLeft, "arm_inject", 2},
                      WalkCase{"standard butterfly, bottom patient", 2, "selectProcedure", 1,
                               kBottom, "butterfly", 3},
                      WalkCase{"standard IV medication, top right patient", 2, "selectProcedure", 4,
                               kTopRight, "iv_donation", 1},
                      WalkCase{"vaccine syringe, top left patient", 1, "selectProcedureVaccine", 2,
                               kTopLeft, "syringe_vaccine", 1},
                      WalkCase{"vaccine buttock injection, top right patient", 1,
                               "selectProcedureVaccine", 6, kTopRight, "butt_inject_vaccine", 2},
                      WalkCase{"line central", 3, "selectProcedureLine", 1, std::nullopt, "central",
                               std::nullopt},
                      WalkCase{"line PICC", 3, "selectProcedureLine", 2, std::nullopt, "picc",
                               std::nullopt}),
    [](const auto& info) { return Printable(info.param.what); });

// --- A touch read by where it begins (click) and where it ends (action) ---

struct SlideCase {
    const char* what;
    const char* screen;
    // Put straight into the shell before the screen opens, in place of the walk that would have
    // set it. Empty means that no procedure has been chosen.
    std::optional<int> procedureBefore;
    Spot from, to;
    // Decided by the spot pressed: a button gives 1 even when the finger is lifted elsewhere, the
    // logo and the background give 0.
    int clicks;
    const char* scene;  // current once the touch and any fade are over
    // Expected afterwards. It equals procedureBefore unless the touch ends on a procedure button.
    std::optional<int> procedure;
    std::optional<int> selectedChar;
    // The full list of links the device was asked to open, so an empty list also proves that none
    // was opened.
    std::vector<std::string> urls;
    std::size_t interstitials = 0;  // after the screen was built
};
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.what;
}

class Slide : public MenuWorld, public ::testing::TestWithParam<SlideCase> {};

// The click belongs to the press and the action to the release. Both spots are looked up on the
// screen that is open at that moment, so the press itself must not leave the screen.
TEST_P(Slide, ClicksWhereItBeginsAndActsWhereItEnds) {
    const SlideCase& c = GetParam();
    shell.selectedProcedure = c.procedureBefore;
    Open(c.screen);
    // Drops the events sent while the screen was being built, so that only those caused by the
    // touch are counted.
    rig.clearEvents();
    Press(c.from);
    Release(c.to);
    rig.settle();
    // Goes past the 50 ms delay of the patient screens' interstitial, so a request that should not
    // come would be seen.
    rig.advance(100);
    EXPECT_EQ(Clicks(), c.clicks);
    EXPECT_EQ(rig.current(), c.scene);
    EXPECT_EQ(shell.selectedProcedure, c.procedure);
    EXPECT_EQ(shell.selectedChar, c.selectedChar);
    EXPECT_EQ(rig.device().urls, c.urls);
    EXPECT_EQ(rig.countEvents("showInterstitial"), c.interstitials);
}

// Background points that no button covers.
const Spot kMenuBackground = At(300, 1050), kLowerBackground = At(384, 1100),
           kModeBackground = At(40, 1120);

// Empty braces mean no procedure, no patient or no link, according to their place. Two cases end
// with a count of 1: sliding onto line mode, whose screen asks for an interstitial when it is
// built, and lifting on a patient. Sliding from central to PICC expects none, because the request
// of the line screen was cleared before the touch.
INSTANTIATE_TEST_SUITE_P(
    Menus, Slide,
    ::testing::Values(
        SlideCase{"play lifted on more games",
                  "mainmenu",
                  {},
                  On("menuplay"),
                  On("moreGames"),
                  1,
                  "mainmenu",
                  {},
                  {},
                  {kMoreGamesLink}},
        SlideCase{"play lifted on the background",
                  "mainmenu",
                  {},
                  On("menuplay"),
                  kMenuBackground,
                  1,
                  "mainmenu",
                  {},
                  {},
                  {}},
        SlideCase{
            "logo touched", "mainmenu", {}, On("logo"), On("logo"), 0, "mainmenu", {}, {}, {}},
        SlideCase{"demo button",
                  "mainmenu",
                  {},
                  On("demoGame"),
                  On("demoGame"),
                  1,
                  "mainmenu",
                  {},
                  {},
                  {kDemoGameUrl}},
        SlideCase{"vaccine mode lifted on line mode",
                  "modeSelect",
                  {},
                  On("play", 1),
                  On("play", 3),
                  1,
                  "selectProcedureLine",
                  {},
                  {},
                  {},
                  1},
        SlideCase{"background only",
                  "modeSelect",
                  {},
                  kModeBackground,
                  kModeBackground,
                  0,
                  "modeSelect",
                  {},
                  {},
                  {}},
        SlideCase{"procedure 1 lifted on 6",
                  "selectProcedure",
                  {},
                  On("select", 1),
                  On("select", 6),
                  1,
                  "selectPatient",
                  6,
                  {},
                  {}},
        SlideCase{"procedure lifted on the background",
                  "selectProcedure",
                  {},
                  On("select", 1),
                  kLowerBackground,
                  1,
                  "selectProcedure",
                  {},
                  {},
                  {}},
        SlideCase{"central lifted on PICC",
                  "selectProcedureLine",
                  {},
                  On("select", 1),
                  On("select", 2),
                  1,
                  "picc",
                  2,
                  {},
                  {}},
        SlideCase{"patient 1 lifted on 3",
                  "selectPatient",
                  5,
                  On("select", 1),
                  On("select", 3),
                  1,
                  "arm_inject",
                  5,
                  3,
                  {},
                  1},
        SlideCase{"patient lifted on the background",
                  "selectPatientVaccine",
                  1,
                  On("select", 3),
                  kLowerBackground,
                  1,
                  "selectPatientVaccine",
                  1,
                  {},
                  {}}),
    [](const auto& info) { return Printable(info.param.what); });

// --- Home and back ---

struct WayOutCase {
    const char* screen;
    const char* button;
    // The scene that must be current after the fade. Back from a patient screen leads to the
    // procedure screen of the same mode.
    const char* scene;
};
void PrintTo(const WayOutCase& c, std::ostream* os) {
    *os << c.screen << " " << c.button;
}

class WayOut : public MenuWorld, public ::testing::TestWithParam<WayOutCase> {};

// Home and back share the screens with the choices, so the test also makes sure that leaving
// neither picks a patient nor asks for an interstitial.
TEST_P(WayOut, LeadsBackWithoutAdvertising) {
    const WayOutCase& c = GetParam();
    // Gives the patient screens a procedure, so that a button wrongly read as a patient would have
    // somewhere to go.
    shell.selectedProcedure = 1;
    Open(c.screen);
    rig.clearEvents();
    Tap(On(c.button));
    rig.advance(100);
    EXPECT_EQ(rig.current(), c.scene);
    EXPECT_EQ(rig.countEvents("showInterstitial"), 0u);
    EXPECT_EQ(shell.selectedChar, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, WayOut,
    ::testing::Values(WayOutCase{"selectProcedure", "homeButton", "mainmenu"},
                      WayOutCase{"selectProcedure", "backButton", "modeSelect"},
                      WayOutCase{"selectProcedureVaccine", "backButton", "modeSelect"},
                      WayOutCase{"selectProcedureLine", "homeButton", "mainmenu"},
                      WayOutCase{"selectProcedureLine", "backButton", "modeSelect"},
                      WayOutCase{"selectPatient", "homeButton", "mainmenu"},
                      WayOutCase{"selectPatient", "backButton", "selectProcedure"},
                      WayOutCase{"selectPatientVaccine", "backButton", "selectProcedureVaccine"}),
    [](const auto& info) {
        // No two cases share both screen and button, so the joined names stay distinct, as
        // GoogleTest requires.
        return Printable(std::string(info.param.screen) + "_" + info.param.button);
    });

// --- Patient screens off the usual road ---

TEST(PatientScreen, TheProcedureChosenLastDecides) {
    MenuWorld w;
    w.shell.selectedProcedure = 1;  // a standard run before
    w.Open("selectProcedure");
    // Opens the patient screen for procedure 3. Back returns to the procedure list, where 6
    // replaces it.
    w.Tap(On("select", 3));
    w.Tap(On("backButton"));
    w.Tap(On("select", 6));
    // On the patient screen by now, so this picks patient 1 and not procedure 1. The scene must
    // follow from the 6 before it, not from the 3 or the earlier 1.
    w.Tap(On("select", 1));
    EXPECT_EQ(w.rig.current(), "butt_inject");
}

// With no procedure there is no scene to go to, so the choice must change nothing: no patient
// kept, no interstitial, only a log line. The click still sounds, as it belongs to the press.
TEST(PatientScreen, OpenedByNameWithoutAProcedureOnlyLogsAChoice) {
    MenuWorld w;
    w.Open("selectPatient");
    w.Tap(On("select", 2));
    w.rig.advance(500);
    EXPECT_EQ(w.rig.current(), "selectPatient");
    EXPECT_EQ(w.shell.selectedChar, std::nullopt);
    EXPECT_EQ(w.rig.countEvents("showInterstitial"), 0u);
    EXPECT_TRUE(w.rig.logged("no procedure selected"));
    EXPECT_EQ(w.Clicks(), 1);
}

TEST(PatientScreen, AProcedureSceneNotYetThereIsLoggedAndNotReached) {
    MenuWorld w(/*withProcedures=*/false);
    w.shell.selectedProcedure = 1;
    w.Open("selectPatient");
    w.Tap(On("select", 3));
    EXPECT_TRUE(w.rig.logged("scene not registered: \"butterfly\""));
    EXPECT_EQ(w.rig.current(), "selectPatient");
}

}  // namespace
}  // namespace medplay
