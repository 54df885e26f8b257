// The injection and butterfly steps at their edges: the wipe's count across copies, the
// parked needle, drops out of turn, the hint on a hidden tool, the hand area and the
// release; and the pointing arrow's forms.
#include <gtest/gtest.h>

#include "procedures/InjectionScene.h"
#include "procedures/PointingArrow.h"
#include "procedures/Tourniquet.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

TEST(PatientNumber, UnsetIsOneAndVaccineModeCountsEveryHigherNumberAsTwo) {
    engine::TestRig rig;
    Shell shell(rig.engine());
    ModeProfile profile{.mode = PlayMode::Vaccine, .patients = {{}, {}, {}}};
    struct Case {
        std::optional<int> chosen;
        PlayMode mode;
        int patient;
    };
    for (const Case& c : {Case{std::nullopt, PlayMode::Vaccine, 1}, Case{1, PlayMode::Vaccine, 1},
                          Case{2, PlayMode::Vaccine, 2}, Case{3, PlayMode::Vaccine, 2},
                          Case{std::nullopt, PlayMode::Standard, 1}, Case{3, PlayMode::Standard, 3},
                          Case{9, PlayMode::Standard, 1}}) {
        shell.selectedChar = c.chosen;
        profile.mode = c.mode;
        EXPECT_EQ(profile.PatientFor(shell), c.patient) << c.chosen.value_or(0);
    }
    EXPECT_EQ(shell.selectedChar, 9) << "read, never written";
}

class Injection : public ::testing::Test {
  protected:
    ProcedureWorld w;
    ProcedurePlayer& player = w.player;
    InjectionScene* p = dynamic_cast<InjectionScene*>(w.Reach(false, 5, 1));

    void Wipe() {
        player.Rub("alcohol", SwabWipe::kGoal);
        player.Lift();
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
    }
};

TEST_F(Injection, ScrubCountCarriesOverCopiesAndCountsOnlyOnTheTarget) {
    ASSERT_NE(p, nullptr);
    player.Rub("alcohol", SwabWipe::kGoal - 1);
    player.Lift();
    EXPECT_EQ(p->wipe.scrubCount, 124);
    EXPECT_EQ(w.rig().findAll("alcohol").size(), 1u) << "the copy goes on release";
    // Moves off the target add nothing.
    player.Press(player.Tool("alcohol"));
    for (int i = 0; i < 20; ++i) player.Move({700, 100.0 + i});
    player.Lift();
    w.Run(1000);
    EXPECT_EQ(p->wipe.scrubCount, 124);
    EXPECT_EQ(p->stepIndex(), 1);
    // One counted move with a new copy completes the wipe.
    player.Rub("alcohol", 1);
    EXPECT_EQ(p->wipe.scrubCount, 0);
    EXPECT_EQ(p->stepIndex(), 1) << "the copy fades first";
    w.Run(300);
    EXPECT_EQ(p->stepIndex(), 2);
    player.Lift();
}

TEST_F(Injection, TheParkedNeedleDrawsOnlyAtTheFirstMoveOfANewTouch) {
    ASSERT_NE(p, nullptr);
    Wipe();
    ASSERT_TRUE(player.DragToTarget("needle"));
    const Obj needle = player.Tool("needle");
    // The finger that dropped the needle moves on over it: no draw.
    player.Move(ProcedurePlayer::Centre(needle));
    player.Move({ProcedurePlayer::Centre(needle).x, ProcedurePlayer::Centre(needle).y - 20});
    player.Lift();
    EXPECT_FALSE(w.rig().find("syringe"));
    // A tap without a move: no draw, the arrow keeps looping.
    player.Tap(needle);
    EXPECT_FALSE(w.rig().find("syringe"));
    EXPECT_TRUE(needle->isVisible);
    EXPECT_TRUE(p->arrow.shown());
    const auto tags = w.rig().liveTweenTags();
    EXPECT_NE(std::find(tags.begin(), tags.end(), "uparrow"), tags.end());
    player.Swipe(needle, 30, 0);  // any direction draws
    EXPECT_TRUE(w.rig().find("syringe"));
    EXPECT_FALSE(p->arrow.shown());
    const auto after = w.rig().liveTweenTags();
    EXPECT_EQ(std::find(after.begin(), after.end(), "uparrow"), after.end());
}

TEST_F(Injection, TheSyringeLetGoAwayFromTheSiteGoesBackToRest) {
    ASSERT_NE(p, nullptr);
    Wipe();
    ASSERT_TRUE(player.Drop("needle"));
    player.Swipe(player.Tool("needle"));
    const Obj syringe = w.rig().find("syringe");
    ASSERT_TRUE(syringe);
    const Vec2 rest = ContentPosition(*syringe);
    const std::size_t steth = w.Played("Stethescope pick up.mp3").size();
    player.Press(syringe);
    player.Move({600, 300});
    EXPECT_DOUBLE_EQ(syringe->x, 600);
    player.Lift();
    EXPECT_DOUBLE_EQ(syringe->x, rest.x);
    EXPECT_DOUBLE_EQ(syringe->y, rest.y);
    ASSERT_TRUE(p->HintArrow());
    EXPECT_DOUBLE_EQ(p->HintArrow()->x, rest.x - 50) << "the arrow back beside the syringe";
    EXPECT_EQ(w.Played("Stethescope pick up.mp3").size(), steth + 1);
}

// The current step's tool is marked even while it lies hidden: the hint resumed by another
// tool's release shows on it.
struct HiddenCase {
    const char* name;
    int procedure;
};
void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenTool : public ::testing::TestWithParam<HiddenCase> {
  protected:
    ProcedureWorld w;
    ProcedurePlayer& player = w.player;
};

TEST_P(HiddenTool, TheHintStillMarksIt) {
    ProcedureScene* p = w.Reach(false, GetParam().procedure, 1);
    ASSERT_NE(p, nullptr);
    Obj hidden, other;
    if (GetParam().procedure == 1) {
        ASSERT_TRUE(player.Drop("band"));  // the pump waits; the band lies hidden
        hidden = player.Tool("band");
        other = player.Tool("needle");
    } else {
        player.Rub("alcohol", SwabWipe::kGoal);
        player.Lift();
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
        ASSERT_TRUE(player.Drop("needle"));
        player.Swipe(player.Tool("needle"));  // the syringe shows; the needle lies hidden
        hidden = player.Tool("needle");
        other = player.Tool("vial");
    }
    ASSERT_FALSE(hidden->isVisible);
    EXPECT_EQ(p->currentToolName(), hidden->name);
    w.Run(200);
    EXPECT_EQ(ShownHint(*p), 0) << "paused since the drop";
    player.Tap(other);
    w.Run(50);
    const int shown = ShownHint(*p);
    ASSERT_NE(shown, 0);
    const Vec2 at = ContentPosition(*p->HintSparkle()[static_cast<std::size_t>(shown - 1)]);
    EXPECT_NEAR(at.x, ContentPosition(*hidden).x, 1e-6);
    EXPECT_NEAR(at.y, ContentPosition(*hidden).y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HiddenTool,
                         ::testing::Values(HiddenCase{"butterflyBandDuringThePump", 1},
                                           HiddenCase{"injectionNeedleWhileTheSyringeShows", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class Butterfly : public ::testing::Test {
  protected:
    ProcedureWorld w;
    ProcedurePlayer& player = w.player;
    ProcedureScene* p = w.Reach(false, 1, 2);

    Obj Hand() { return w.rig().find("handArea"); }
    // Plays every step before the tourniquet's release: band, pump, swab, needle, three
    // vials, cotton.
    void PlayToTheRelease() {
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(player.Drop("band"));
        player.Tap(Hand());
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 2000));
        player.Rub("alcohol", SwabWipe::kGoal);
        player.Lift();
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
        ASSERT_TRUE(player.Drop("needle"));
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 4; }, 2000));
        for (int v = 0; v < 3; ++v) {
            ASSERT_TRUE(player.Drop("vial"));
            ASSERT_TRUE(w.Until([&] { return !player.Tool("vial")->isVisible; }, 1000));
            ASSERT_TRUE(w.Until(
                [&] { return player.Tool("vial")->isVisible || p->stepIndex() == 5; }, 6000));
        }
        ASSERT_TRUE(player.Drop("cottonball"));
    }
    int Frame() const {
        for (std::size_t i = p->patientFrames().size(); i > 0; --i) {
            if (p->patientFrames()[i - 1]->isVisible) return static_cast<int>(i);
        }
        return 0;
    }
};

TEST_F(Butterfly, BuildPatientReplacesThePatientGroup) {
    ASSERT_NE(p, nullptr);
    const engine::GroupRef first = p->patientGroup();
    p->BuildPatient(*p->baseGroup());
    EXPECT_FALSE(first->exists());
    EXPECT_EQ(w.rig().findAll("patientGroup").size(), 1u);
    EXPECT_EQ(p->baseGroup()->indexOf(p->patientGroup().get()), 0u) << "still the bottom layer";
    EXPECT_EQ(p->patientFrames().size(), 3u);
}

TEST_F(Butterfly, ASwabOnItsTargetOutOfTurnCountsNothing) {
    ASSERT_NE(p, nullptr);
    player.Rub("alcohol", SwabWipe::kGoal + 10);
    player.Lift();
    w.Run(1000);
    EXPECT_EQ(p->stepIndex(), 1);
    EXPECT_EQ(w.rig().findAll("alcohol").size(), 1u);
    // The needle has no target yet: it comes back to the tray.
    const Obj needle = player.Tool("needle");
    const Vec2 tray = ContentPosition(*needle);
    player.Press(needle);
    player.Move({0.5 * 768, 0.25 * 1136});
    player.Lift();
    EXPECT_DOUBLE_EQ(ContentPosition(*needle).y, tray.y);
    // After the pump the wipe needs its full count: nothing was carried from before.
    ASSERT_TRUE(player.Drop("band"));
    player.Tap(Hand());
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 2000));
    player.Rub("alcohol", SwabWipe::kGoal - 1);
    player.Lift();
    w.Run(1000);
    EXPECT_EQ(p->stepIndex(), 2);
}

TEST_F(Butterfly, OnlyAFingerLiftedOverTheHandPumps) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Hand()) << "no hand area before the band";
    ASSERT_TRUE(player.Drop("band"));  // lifted on the band target, off the hand
    const Obj hand = Hand();
    ASSERT_TRUE(hand);
    // Begun on the hand, ended off it.
    player.Press(hand);
    player.Move({100, 600});
    player.Lift();
    w.Run(1000);
    EXPECT_EQ(Frame(), 1);
    // Begun elsewhere, lifted over the hand.
    player.Press({100, 600});
    player.Move(ProcedurePlayer::Centre(hand));
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 2000));
    EXPECT_EQ(Frame(), 3);
    const std::size_t chimes = w.Played("chime.mp3").size();
    player.Tap(hand);
    w.Run(1000);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes) << "the area is inert after the pump";
    EXPECT_EQ(p->stepIndex(), 2);
}

TEST_F(Butterfly, OnlyAMoveOfATouchBegunOnTheTourniquetReleasesIt) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheRelease());
    const Obj tourniquet = w.rig().find("tourniquet");
    const std::size_t chimes = w.Played("chime.mp3").size();
    player.Tap(tourniquet);
    player.Press({100, 600});
    player.Move(ProcedurePlayer::Centre(tourniquet));
    player.Move(
        {ProcedurePlayer::Centre(tourniquet).x + 10, ProcedurePlayer::Centre(tourniquet).y});
    player.Lift();
    w.Run(1000);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes);
    EXPECT_DOUBLE_EQ(tourniquet->alpha, 1);
    EXPECT_EQ(p->stepIndex(), 5);
    player.Swipe(tourniquet);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes + 1);
    EXPECT_FALSE(p->HintArrow());
    w.Run(400);
    EXPECT_DOUBLE_EQ(tourniquet->alpha, 0);
    EXPECT_EQ(p->phaseIndex(), 1);
    w.Run(400);
    EXPECT_EQ(p->phaseIndex(), 2);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes + 2);
}

// Found by the soak (seed 11, visit 9000436451791027958): a touch begun on the tourniquet
// whose first move already left it was never heard of again, so the tourniquet stayed marked
// held after the finger was up, for a later touch begun elsewhere to release.
TEST_F(Butterfly, ATouchBegunOnTheTourniquetIsHeardWhereverItGoes) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheRelease());
    const Obj tourniquet = w.rig().find("tourniquet");
    const std::size_t chimes = w.Played("chime.mp3").size();
    player.Press(tourniquet);
    const engine::Bounds b = *tourniquet->contentBounds();
    player.Move({b.xMax + 40, b.yMax + 40});  // one frame's move, off the picture
    player.Lift();
    EXPECT_FALSE(tourniquet->fields<ToolFields>().isFocus);
    EXPECT_EQ(w.rig().engine().touch().focus(), nullptr);
    EXPECT_EQ(w.Played("chime.mp3").size(), chimes + 1) << "released by its own touch";
    w.Run(400 + 400);  // the band's fade, then the wait
    EXPECT_EQ(p->phaseIndex(), 2);
}

// The arrow's forms: where one pass puts it, and that Remove ends the loop.
struct ArrowCase {
    const char* name;
    PointingArrowForm form;
    // (time since shown, expected offset from the start in y, expected alpha)
    std::vector<std::tuple<double, double, double>> samples;
};
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowForms : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowForms, OnePassAndRemove) {
    engine::TestRig rig;
    rig.registerScene("s", engine::SceneHooks{});
    rig.gotoScene("s");
    PointingArrow arrow;
    const PointingArrowForm& form = GetParam().form;
    arrow.Show(*rig.currentScene(), rig.currentScene()->view(), {200, 500}, form);
    const Obj pic = arrow.picture();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->file, PointingArrow::kPicture);
    EXPECT_DOUBLE_EQ(pic->xScale, form.scale);
    EXPECT_DOUBLE_EQ(pic->rotation, form.rotation);
    double t = 0;
    for (const auto& [at, dy, alpha] : GetParam().samples) {
        rig.advance(at - t);
        t = at;
        EXPECT_NEAR(pic->y - 500, dy, 1e-6) << "at " << at;
        EXPECT_NEAR(pic->alpha, alpha, 1e-6) << "at " << at;
        EXPECT_DOUBLE_EQ(pic->x, 200) << "at " << at;
    }
    arrow.RemovePointingArrow();
    EXPECT_FALSE(pic->exists());
    const auto tags = rig.liveTweenTags();
    EXPECT_EQ(std::find(tags.begin(), tags.end(), form.tag), tags.end());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ArrowForms,
    ::testing::Values(
        // 200 up in 300 ms, 500 ms fade, back, and the next pass at once.
        ArrowCase{"injection",
                  PointingArrowForm::Injection(),
                  {{0, 0, 1},
                   {150, -100, 1},
                   {300, -200, 1},
                   {550, -200, 0.5},
                   {800, 0, 1},
                   {1100, -200, 1}}},
        // 250 down in 400 ms, 400 ms fade, back, a 400 ms wait.
        ArrowCase{"line",
                  PointingArrowForm::Line(),
                  {{400, 250, 1}, {600, 250, 0.5}, {800, 0, 1}, {1200, 0, 1}, {1400, 125, 1}}},
        ArrowCase{"vialDraw",
                  PointingArrowForm::VialDraw(),
                  {{400, 250, 1}, {800, 0, 1}, {1400, 125, 1}}},
        // 0.4H down in 600 ms, 300 ms fade, back, and the next pass at once.
        ArrowCase{"surgery",
                  PointingArrowForm::Surgery(0.4 * 1136),
                  {{300, 0.2 * 1136, 1},
                   {600, 0.4 * 1136, 1},
                   {750, 0.4 * 1136, 0.5},
                   {900, 0, 1},
                   {1200, 0.2 * 1136, 1}}},
        // The IV set's lift: turned up, 100 up, in the line form's times.
        ArrowCase{"ivLift",
                  PointingArrowForm::IvMedication(-100, 180),
                  {{200, -50, 1}, {400, -100, 1}, {600, -100, 0.5}, {800, 0, 1}, {1400, -50, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// LoopPointingArrow starts the loop afresh from the recorded start with its own offsets.
TEST(PointingArrowLoop, RestartsFromTheStartWithNewOffsets) {
    engine::TestRig rig;
    rig.registerScene("s", engine::SceneHooks{});
    rig.gotoScene("s");
    PointingArrow arrow;
    arrow.Show(*rig.currentScene(), rig.currentScene()->view(), {200, 500},
               PointingArrowForm::Line());
    const Obj pic = arrow.picture();
    rig.advance(500);  // fading at the bottom of the first pass
    arrow.LoopPointingArrow(-200, 100);
    EXPECT_DOUBLE_EQ(pic->x, 200);
    EXPECT_DOUBLE_EQ(pic->y, 500);
    EXPECT_DOUBLE_EQ(pic->alpha, 1);
    for (int pass = 0; pass < 2; ++pass) {
        rig.advance(400);
        EXPECT_NEAR(pic->x, 300, 1e-6) << pass;
        EXPECT_NEAR(pic->y, 300, 1e-6) << pass;
        rig.advance(800);
        EXPECT_NEAR(pic->y, 500, 1e-6) << "every pass starts from the set-up's place";
    }
    arrow.RemovePointingArrow();
    EXPECT_TRUE(rig.liveTweenTags().empty());
}

}  // namespace
}  // namespace medplay::testing
