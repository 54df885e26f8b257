// The surgery frame and "angio" on the virtual clock: the patient's places, the timings of
// the preparation and closing steps, the pump, the end page and the ways out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "content/data.h"
#include "line/HeartEffects.h"
#include "line/Premedication.h"
#include "shell/AlbumRing.h"
#include "tests/surgery/SurgeryWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Scripted play of the "angio" surgery on a virtual clock, checking places, pictures, sounds and
// step changes. A SurgeryWorld opens the scene for a chosen patient and plays forward to a named
// step; the test then makes the next move itself and advances the clock to just before and just
// after an expected change. Sound counts run from the last mixer clear, so a test clears the mixer
// before the part it measures. The leaving tests cut a step short and look for work left running.
constexpr double W = 768, H = 1136;

// One patient choice with what the scene must show for it. An unset choice and the out-of-range 9
// both expect patient 1, so the table covers the fallback as well as the three real patients.
struct PatientCase {
    std::optional<int> selected;
    int patient;
    Vec2 shot, iv;
    Vec2 mouth;  // where the feeding scene feeds this child, on the same sitting picture
    const char* voice;
};
// Found by GoogleTest through argument-dependent lookup, so a failing case prints its selection
// instead of the raw bytes of the struct.
void PrintTo(const PatientCase& c, std::ostream* os) {
    *os << "selectedChar " << (c.selected ? std::to_string(*c.selected) : "unset");
}

constexpr Vec2 kMouth1{0.35 * W, 0.43 * H}, kMouth2{0.51 * W, 0.46 * H},
    kMouth3{0.45 * W, 0.38 * H};

const PatientCase kPatients[] = {
    {std::nullopt, 1, {0.3 * W, 0.55 * H}, {0.35 * W, 0.72 * H}, kMouth1, "painfree_male.mp3"},
    {1, 1, {0.3 * W, 0.55 * H}, {0.35 * W, 0.72 * H}, kMouth1, "painfree_male.mp3"},
    {2, 2, {0.3 * W + 45, 0.55 * H}, {0.35 * W, 0.72 * H - 50}, kMouth2, "painfree_female.mp3"},
    {3, 3, {0.3 * W + 30, 0.55 * H}, {0.35 * W, 0.72 * H - 50}, kMouth3, "painfree_female.mp3"},
    {9, 1, {0.3 * W, 0.55 * H}, {0.35 * W, 0.72 * H}, kMouth1, "painfree_male.mp3"},
};

// The point of a placed mask picture that covers the nose and mouth.
Vec2 MaskCup(Vec2 maskAt) {
    // Placed pictures are centred on their point: taking off half the size gives the top left
    // corner, and kMaskCup is measured from there.
    return {maskAt.x - Premedication::kMaskSize.x / 2 + Premedication::kMaskCup.x,
            maskAt.y - Premedication::kMaskSize.y / 2 + Premedication::kMaskCup.y};
}

::testing::AssertionResult OnMouth(Vec2 cup, Vec2 mouth) {
    // The mouth target is a drop box; the cup need only sit on the lips.
    if (std::abs(cup.x - mouth.x) <= 5 && std::abs(cup.y - mouth.y) <= 5) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the mask's cup at (" << cup.x << ", " << cup.y << ") misses the mouth at ("
           << mouth.x << ", " << mouth.y << ")";
}

// Test names must be unique and hold no spaces or punctuation, hence "Unset" or "Selected9" rather
// than the PrintTo text.
std::string CaseName(const ::testing::TestParamInfo<PatientCase>& info) {
    return info.param.selected ? "Selected" + std::to_string(*info.param.selected) : "Unset";
}

class AngioPatients : public ::testing::TestWithParam<PatientCase> {};

// Plays one whole operation for each table row, in order: places and pictures, draw order, the
// shot to the millisecond, the overlays, then the end page. The later parts depend on the state
// the earlier ones leave, so the order of the blocks matters.
TEST_P(AngioPatients, SpotsFacesVoiceAndPicturesFollowTheClampedPatient) {
    const PatientCase& c = GetParam();
    SurgeryWorld w(c.selected);
    SurgeryScene* s = w.scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->patient(), c.patient);
    EXPECT_TRUE(Same(At(s->Target("shotSpot")), c.shot));
    EXPECT_TRUE(Same(At(s->Target("ivSpot")), c.iv));
    const std::string n = std::to_string(c.patient);
    EXPECT_EQ(s->faces().body->file, "Images/patient/Trallis_Patient" + n + "a.png");
    EXPECT_EQ(s->faces().normal_blink->file, "Images/patient/Trallis_Patient" + n + "b.png");
    EXPECT_EQ(s->faces().happy_blink->file, "Images/patient/Trallis_Patient" + n + "c.png");
    EXPECT_FALSE(s->faces().happy_blink->isVisible);
    // Background, decorations, patient, overlayGroup, then the spots.
    const engine::Group& base = *s->baseGroup();
    ASSERT_FALSE(s->care().empty());
    EXPECT_EQ(base.indexOf(s->backdrop().get()), std::optional<std::size_t>(0));
    EXPECT_LT(base.indexOf(s->care().back().get()), base.indexOf(s->patientGroup().get()));
    EXPECT_LT(base.indexOf(s->patientGroup().get()), base.indexOf(s->overlayGroup().get()));
    EXPECT_LT(base.indexOf(s->overlayGroup().get()), base.indexOf(s->Target("shotSpot").get()));

    // The shot: the first syringe for 1500 ms, then the voice and the second fading 800 ms.
    ASSERT_TRUE(w.ReadyToDrop());
    // Taken before the drop, because once the step changes the test still needs this tool and its
    // fields to see how it was put back.
    const Obj shot = w.Tool("shot");
    const ToolFields& f = shot->fields<ToolFields>();
    w.rig().mixer().clear();
    ASSERT_TRUE(w.hand.Drop("shot"));
    ASSERT_TRUE(s->premedication().syringe());
    EXPECT_EQ(s->premedication().syringe()->file, Premedication::kSyringe1);
    // The syringe hangs 50 below its spot: for patient 1 the spot is (230.4, 624.8) and the
    // syringe (230.4, 674.8).
    EXPECT_TRUE(Same(At(s->premedication().syringe()), (Vec2{c.shot.x, c.shot.y + 50})));
    EXPECT_EQ(s->premedication().syringe()->parent(), &s->topLayer());
    // The two checks stand at 1490 and 1510 ms, on either side of the 1500 ms change of picture.
    w.rig().advance(1490);
    EXPECT_EQ(s->premedication().syringe()->file, Premedication::kSyringe1);
    EXPECT_EQ(w.Played(c.voice), 0);
    w.rig().advance(20);
    EXPECT_EQ(s->premedication().syringe()->file, Premedication::kSyringe2);
    EXPECT_EQ(w.Played(c.voice), 1);
    w.rig().advance(780);  // 2290
    EXPECT_EQ(s->CurrentStepName(), "shot");
    // Now at 2310 ms, past the 1500 + 800 ms at which the step ends.
    w.rig().advance(20);
    EXPECT_EQ(s->CurrentStepName(), "iv");
    EXPECT_FALSE(s->premedication().syringe());
    // A used shot stays visible at its original place and is merely disabled, so it can't be
    // dropped a second time.
    EXPECT_TRUE(f.disabled);
    EXPECT_TRUE(shot->isShownInTree());
    EXPECT_TRUE(Same((Vec2{shot->x, shot->y}), (Vec2{f.originalX, f.originalY})));

    // The IV bag and the mask on the patient.
    ASSERT_TRUE(w.PlayUntil("xray2"));
    ASSERT_EQ(s->overlayGroup()->numChildren(), 1u);
    // The bag is the first overlay child and the mask joins it as the second, so the indexes below
    // depend on the iv step coming before the mask step.
    EXPECT_TRUE(Same(At(s->overlayGroup()->children()[0]), (Vec2{c.iv.x - 10, c.iv.y + 150})));
    ASSERT_TRUE(w.PlayUntil("pump"));
    ASSERT_EQ(s->overlayGroup()->numChildren(), 2u);
    EXPECT_TRUE(OnMouth(MaskCup(At(s->overlayGroup()->children()[1])), c.mouth));
    // The monitor beat beside the face, clear of the cheek, not on it.
    const Obj monitor = w.Tool("xray2");
    // Compares the left edge of the monitor, not its centre, with a point 100 to the right of the
    // mouth. The used monitor keeps its position, so it can still be measured here.
    EXPECT_GT(At(monitor).x - monitor->width() / 2, c.mouth.x + 100);
    EXPECT_LT(std::abs(At(monitor).y - c.mouth.y), 60);

    // On to the end page by touches alone; the chest opening never plays.
    ASSERT_TRUE(w.PlayUntil(""));
    EXPECT_EQ(s->gameplayPage(), 3);
    EXPECT_FALSE(s->overlayGroup()->exists());
    EXPECT_TRUE(s->faces().happy_blink->isShownInTree());
    EXPECT_FALSE(s->faces().body->isShownInTree());
    for (const auto& page : s->toolPages()) EXPECT_FALSE(page->isVisible);
    for (const Obj& frame : s->HintSparkle()) EXPECT_FALSE(frame->isShownInTree());
    // The hint is checked again after 3 seconds, so that one started by a late timer on the end
    // page is caught too.
    w.rig().advance(3000);
    for (const Obj& frame : s->HintSparkle()) EXPECT_FALSE(frame->isShownInTree());
    EXPECT_FALSE(s->phaseView());
    // Looping tweens would run on behind the end page, so their tags must be gone from the live
    // list.
    const auto tags = w.rig().liveTweenTags();
    for (const char* tag : {"heart_pulse", "heart", "ekg", "pointer"}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Surgery, AngioPatients, ::testing::ValuesIn(kPatients), CaseName);

// Checks the placement table without playing the scene. The table counts from 0 and patients from
// 1, so entry 0 belongs to patient 1.
TEST(SurgeryPlaces, TheMaskCupSitsOnEachChildsMouth) {
    const auto places = PremedicationPlaces(W, H);
    ASSERT_EQ(places.size(), 3u);
    const Vec2 mouths[] = {kMouth1, kMouth2, kMouth3};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const Placement at = places[i].places.at("oxygenMask");
        EXPECT_TRUE(OnMouth(MaskCup({at.x, at.y}), mouths[i]));
    }
    // Numbers outside 1 to 3 fall back to patient 1, not to the nearest one: 4 gives the place of
    // 1, not of 3.
    EXPECT_TRUE(Same(Premedication::MaskPlace(0), Premedication::MaskPlace(1)));
    EXPECT_TRUE(Same(Premedication::MaskPlace(4), Premedication::MaskPlace(1)));
}

class AngioSteps : public ::testing::Test {
  protected:
    // The world must be declared before the reference: members are initialised in this order, and
    // s is bound to the scene that w has just opened.
    SurgeryWorld w{1};
    Angio& s = *w.angio();
};

// Each boundary is bracketed by 10 ms: the heart icon appears between 490 and 510, goes between
// 4990 and 5010, and the step ends between 5390 and 5410.
TEST_F(AngioSteps, TheMonitorBeats500Plus4500Plus400Ms) {
    ASSERT_TRUE(w.PlayUntil("xray2"));
    w.rig().mixer().clear();
    ASSERT_TRUE(w.hand.Drop("xray2"));
    w.rig().advance(490);
    EXPECT_FALSE(s.premedication().heartIcon());
    w.rig().advance(20);
    ASSERT_TRUE(s.premedication().heartIcon());
    EXPECT_EQ(w.Played("Heartbeat 2.mp3"), 1);
    w.rig().advance(4480);  // 4990
    EXPECT_TRUE(s.premedication().heartIcon());
    w.rig().advance(20);
    EXPECT_FALSE(s.premedication().heartIcon());
    w.rig().advance(380);  // 5390
    EXPECT_EQ(s.CurrentStepName(), "xray2");
    w.rig().advance(20);
    EXPECT_EQ(s.CurrentStepName(), "mask");
    const Obj monitor = w.Tool("xray2");
    EXPECT_TRUE(Same(At(monitor), (Vec2{0.6 * W, 0.45 * H})));
    // The monitor is hidden by its alpha and stays where it was used, at (460.8, 511.2), instead
    // of going back to its tray place.
    EXPECT_EQ(monitor->alpha, 0);
}

TEST_F(AngioSteps, ThePumpSilencesTheHeartAndTakesTapsOnlyAfterTheMagnifier) {
    ASSERT_TRUE(w.PlayUntil("pump"));
    EXPECT_EQ(s.phaseIndex(), 3) << "the chest opening is skipped";
    ASSERT_TRUE(s.heart1() && s.heart2());
    EXPECT_EQ(s.arteryPicture()->file, Angio::kArtery1a);
    // Counts the stop calls since the last clear, whatever sound they were for; the clear just
    // before the drag ties them to the pump.
    auto stops = [&] {
        int n = 0;
        for (const auto& call : w.rig().mixer().calls())
            n += call.op == engine::SoundCall::Op::Stop;
        return n;
    };
    w.rig().mixer().clear();
    // Moves the pump to its spot with the finger still down, so the stops are counted before the
    // lift that completes the step.
    ASSERT_TRUE(w.hand.DragToTarget("pump"));
    EXPECT_GT(stops(), 0) << "the heart loop stops when the pump touches its spot";
    w.hand.Lift();
    EXPECT_EQ(s.CurrentStepName(), "magnifier");
    const Obj pump = w.Tool("pump");
    EXPECT_EQ(pump->xScale, Angio::kPumpScale);

    // Before the magnifier a tap on the pump does nothing.
    w.rig().mixer().clear();
    w.hand.Tap(pump);
    EXPECT_EQ(s.pumpTaps(), 0);
    EXPECT_EQ(w.Played("air_pump.mp3"), 0);
    // The heart keeps beating silently.
    w.rig().advance(1500);
    // Exactly one of the two heart pictures may show at a time; both or neither would mean the
    // beat has broken.
    EXPECT_TRUE(s.heart1()->isVisible != s.heart2()->isVisible);

    ASSERT_TRUE(w.ReadyToDrop());
    ASSERT_TRUE(w.hand.Drop("magnifier"));
    w.rig().advance(410);
    ASSERT_TRUE(s.pumpBanner());
    EXPECT_EQ(s.arteryPicture()->file, Angio::kArtery1b);
    // The first tap shows kPumped[0] and the second kPumped[1]. The sound count equals the tap
    // number because the mixer was cleared before the early tap, which played nothing.
    for (int tap = 1; tap <= 2; ++tap) {
        w.hand.Tap(pump);
        EXPECT_EQ(s.pumpTaps(), tap);
        EXPECT_EQ(w.Played("air_pump.mp3"), tap);
        EXPECT_EQ(s.arteryPicture()->file, Angio::kPumped[static_cast<std::size_t>(tap - 1)]);
    }
    EXPECT_FALSE(s.pumpBanner());
    // A third tap falls in the short wait before the next phase and must not count, or it would
    // ask for a picture after the second.
    w.hand.Tap(pump);
    EXPECT_EQ(s.pumpTaps(), 2);
    w.rig().advance(310);
    EXPECT_EQ(s.phaseIndex(), 4);
    EXPECT_EQ(w.Tool("magnifier")->alpha, 0);
    EXPECT_EQ(s.heart1()->parent()->children().back(), s.heart1());
}

// Walks the closing steps from the gel to the end page. stitchCount and tapeCount hold the number
// of the next stitch or tape, so they start at 1 and end one past the total.
TEST_F(AngioSteps, GelStitchesBandageAndTapesCloseTheChest) {
    ASSERT_TRUE(w.PlayUntil("gel"));
    ASSERT_TRUE(w.hand.Drop("gel"));
    // The gel takes 2000 ms, checked at 1990 and 2010.
    w.rig().advance(1990);
    EXPECT_EQ(s.CurrentStepName(), "gel");
    w.rig().advance(20);
    EXPECT_EQ(s.CurrentStepName(), "sew");
    EXPECT_EQ(s.closing().stitchCount(), 1);

    w.rig().mixer().clear();
    for (int stitch = 1; stitch <= ClosingPhase::kStitches; ++stitch) {
        // The bandage over its spot out of turn does nothing.
        ASSERT_TRUE(w.ReadyToDrop());
        ASSERT_TRUE(w.hand.Drop("bandage"));
        EXPECT_EQ(s.CurrentStepName(), "sew");
        EXPECT_TRUE(w.Tool("bandage")->isShownInTree());
        // One step covers all the stitches: the sew tool is dropped again for each, and the step
        // name changes to bandage after the last one.
        ASSERT_TRUE(w.hand.Drop("sew"));
        w.rig().advance(410);
        EXPECT_EQ(s.closing().stitchCount(), stitch + 1);
        EXPECT_EQ(s.CurrentStepName(), stitch < ClosingPhase::kStitches ? "sew" : "bandage");
    }
    // Cleared before the loop, the mixer would show more than one chime if single stitches
    // completed the step.
    EXPECT_EQ(w.Played("chime.mp3"), 1) << "one CompleteStep for the four stitches";
    EXPECT_FALSE(w.Tool("sew")->isShownInTree());
    EXPECT_EQ(s.closing().incision()->file, ClosingPhase::kIncisions.back());

    ASSERT_TRUE(w.hand.Drop("bandage"));
    for (int tape = 1; tape <= ClosingPhase::kTapes; ++tape) {
        const Obj spot = s.closing().tapeSpot();
        ASSERT_TRUE(spot);
        // Tape numbers start at 1 and the array at 0; the spots are fractions of the screen,
        // scaled here by W and H.
        const Vec2 f = ClosingPhase::kTapeSpots[static_cast<std::size_t>(tape - 1)];
        EXPECT_TRUE(Same(At(spot), (Vec2{f.x * W, f.y * H})));
        EXPECT_TRUE(s.HintArrow());
        w.rig().tap(10, 10);  // elsewhere: nothing
        EXPECT_EQ(s.closing().tapeCount(), tape);
        w.hand.Tap(spot);
        EXPECT_EQ(s.closing().tapeCount(), tape + 1);
    }
    EXPECT_FALSE(s.closing().tapeSpot());
    EXPECT_TRUE(s.steps().Finished());
    ASSERT_TRUE(w.rig().advanceUntil([&] { return s.gameplayPage() == 3; }, 3000));
}

TEST_F(AngioSteps, TheEndPageSavesAndItsHomeButtonGoesToTheMainMenuThenAsksForAnAd) {
    ASSERT_TRUE(w.PlayUntil(""));
    w.hand.Tap(s.endPage().stickersButton());
    w.rig().advance(100);
    ASSERT_TRUE(s.StickerPicker()->isVisible);
    w.rig().tap(450, 355);  // sticker 7
    w.rig().advance(100);
    EXPECT_EQ(s.endPage().stickerShown(), 1);
    w.hand.Tap(s.GameplayButton(s.content().INDEX_RESTART));
    // Restarting the end page takes off the placed sticker, so the picture saved below is without
    // it.
    EXPECT_EQ(s.endPage().stickerShown(), 0);
    const int saved = w.g.shell().imagesSaved;
    ASSERT_TRUE(s.endPage().saveAlbumButton());
    // The hidden sticker list and the magnifier reach past the screen; the picture is the
    // screen alone.
    const auto view = s.view().contentBounds();
    // A precondition for the area check below: if the view did fit the screen, saving its full
    // bounds would pass as well.
    ASSERT_TRUE(view && view->xMax > 768 && view->yMax > 1136);
    w.hand.Tap(s.endPage().saveAlbumButton());
    w.rig().settle();
    // The image number runs from 1 to 16 and wraps: 15 gives 16, and 16 gives 1.
    EXPECT_EQ(w.g.shell().imagesSaved, saved % 16 + 1);
    ASSERT_EQ(w.rig().device().saves.size(), 1u);
    const engine::Bounds area = w.rig().device().saves[0].area;
    EXPECT_EQ((std::array{area.xMin, area.yMin, area.xMax, area.yMax}),
              (std::array{0.0, 0.0, 768.0, 1136.0}));
    ASSERT_TRUE(w.rig().alert());
    w.rig().answerAlert(1);
    // Drops the earlier events so that the count below belongs to the home button alone.
    w.rig().clearEvents();
    w.hand.Tap(s.GameplayButton(s.content().INDEX_HOME));
    EXPECT_EQ(w.rig().countEvents("showInterstitial"), 1u);
    w.rig().settle();
    EXPECT_EQ(w.rig().current(), "mainmenu");
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
}

// Leaving in the middle of each kind of running step leaves nothing behind.
class AngioLeaving : public ::testing::TestWithParam<const char*> {};

TEST_P(AngioLeaving, MidPhase) {
    SurgeryWorld w(2);
    ASSERT_TRUE(w.PlayUntil(GetParam()));
    ASSERT_TRUE(w.hand.Drop(GetParam()));
    // 300 ms is inside the running step: the shot needs 1500 ms before its first change, the
    // monitor 500.
    w.rig().advance(300);
    w.rig().gotoScene("mainmenu");
    w.rig().settle();
    // Longer than the 5400 ms of the monitor step, so a timer that outlived the scene would have
    // fired by now.
    w.rig().advance(6000);
    EXPECT_EQ(w.rig().current(), "mainmenu");
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
}

// These are step names and tool names at once: the test plays until the step is current, then
// drops the tool of the same name.
INSTANTIATE_TEST_SUITE_P(Surgery, AngioLeaving,
                         ::testing::Values("shot", "xray2", "mask", "magnifier", "gel", "sew",
                                           "bandage"));

}  // namespace
}  // namespace medplay::testing
