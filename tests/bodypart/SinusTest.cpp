// The sinus: its four phases with their pages, close-ups and fades for patients 1 and 3, the
// nose bandage carried onto the end page, tools out of turn, the sewing over several drags, and
// leaving in the middle.
#include <gtest/gtest.h>

#include <map>

#include "bodypart/bodypart.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

class Sinus : public BodyPartSceneTest {
  protected:
    void Open(int patient = 1) { BodyPartSceneTest::Open("sinus", patient); }
};

// Sinus already derives from testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base.
class SinusPlayThrough : public Sinus, public ::testing::WithParamInterface<int> {};

// The close-up the phase shows, or "" for the full-body patient.
std::string HeadOf(const BodyPartScene& s) {
    // A missing view and an empty one both count as no close-up; front() on an empty list would be
    // undefined.
    if (!s.phaseView() || s.phaseView()->children().empty()) return "";
    return s.phaseView()->children().front()->file;
}

TEST_P(SinusPlayThrough, FourPhasesWithTheirPagesAndFadesToTheBandagedHappyPatient) {
    const int n = GetParam();
    Open(n);
    const std::string head = "Images/background/Trallis_PatientHead" + std::to_string(n);
    struct Phase {
        std::vector<std::string> steps;
        int page;
        std::string view;
    };
    // Neighbouring phases never share a view, although phases 2 and 4 use the same head picture.
    // The wait below relies on this: a changed picture means that the next phase has been built.
    const std::vector<Phase> phases{{{"shot", "iv"}, 1, ""},
                                    {{"scalpel", "xray"}, 1, head + "b.png"},
                                    {{"tweezer", "laser"}, 1, head + "c.png"},
                                    {{"sew", "bandage"}, 2, head + "b.png"}};
    for (std::size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(p + 1);
        for (const std::string& step : phases[p].steps) {
            // Waiting first lets the previous fade end, so the phase, page and view are checked in
            // their settled state.
            ASSERT_TRUE(r.WaitReady());
            EXPECT_EQ(s->phaseIndex(), static_cast<int>(p) + 1);
            EXPECT_EQ(s->CurrentStepName(), step);
            EXPECT_EQ(HeadOf(*s), phases[p].view);
            for (int page = 1; page <= 3; ++page) {
                EXPECT_EQ(s->toolPages()[page - 1]->isVisible, page == phases[p].page) << page;
            }
            ASSERT_TRUE(r.PlayStep()) << step;
        }
        // 500 ms of waiting, 600 ms to black where the next phase is built, 600 ms back.
        const double t0 = r.rig().engine().now();
        // The fade rectangle must already exist when the last step of a phase completes, although
        // it stays clear for another 500 ms. The handle is kept to see it removed later.
        const Obj fade = s->fadeRect();
        ASSERT_TRUE(fade);
        const auto built = [&] {
            // After the fourth phase there is no further close-up to compare with, so arriving at
            // the end page counts as built.
            return p + 1 < phases.size() ? HeadOf(*s) == phases[p + 1].view
                                         : s->gameplayPage() == 3;
        };
        ASSERT_TRUE(r.rig().advanceUntil([&] { return fade->alpha > 0; }, 2000));
        EXPECT_NEAR(r.rig().engine().now() - t0, 500, 2 * kFrame);
        // While the screen starts to darken, the old phase must still be in place.
        EXPECT_FALSE(built());
        ASSERT_TRUE(r.rig().advanceUntil(built, 2000));
        // 500 + 600 = 1100 ms. The fade must be fully opaque at this moment, or the player would
        // see the pictures being swapped.
        EXPECT_NEAR(r.rig().engine().now() - t0, 1100, 2 * kFrame);
        EXPECT_NEAR(fade->alpha, 1, 1e-9);
        ASSERT_TRUE(r.rig().advanceUntil([&] { return !fade->exists(); }, 2000));
        // 500 + 600 + 600 = 1700 ms, with two frames allowed for the steps of the clock.
        EXPECT_NEAR(r.rig().engine().now() - t0, 1700, 2 * kFrame);
    }

    // The happy face wears the nose bandage; the IV bag stays; nothing sparkles.
    EXPECT_EQ(s->phaseIndex(), 5);
    EXPECT_TRUE(s->faces().happy_blink->isShownInTree());
    EXPECT_FALSE(s->faces().body->isVisible);
    EXPECT_FALSE(s->faces().normal_blink->isVisible);
    const Obj bandage = r.rig().find("noseBandage");
    ASSERT_TRUE(bandage);
    // Index 2 is the third page, the one shown at the end. On page 2, where the bandage tool lies,
    // it would be hidden with that page.
    EXPECT_EQ(bandage->parent(), s->toolPages()[2].get());
    EXPECT_TRUE(bandage->isShownInTree());
    EXPECT_DOUBLE_EQ(bandage->xScale, 0.3);
    // Patient 1 has it at 0.525 W, patient 3 at 12 to the left of that; the height is the same for
    // both.
    ExpectAt(bandage, {0.525 * W - (n == 1 ? 0 : 12), 0.22 * H});
    const Obj bag = r.rig().find("ivBag");
    ASSERT_TRUE(bag);
    EXPECT_TRUE(bag->isShownInTree());
    EXPECT_EQ(bag->parent(), s->overlayGroup().get());
    // The hint needs time to appear, so its absence is checked after two quiet seconds and not at
    // once.
    r.rig().advance(2000);
    EXPECT_EQ(ShownHint(*s), 0);
    EXPECT_FALSE(s->phaseView());
    for (const char* gone : {"noseBone", "setNoseBone", "pusSac", "headb", "headc", "10"}) {
        EXPECT_EQ(r.rig().find(gone), nullptr) << gone;
    }
}

INSTANTIATE_TEST_SUITE_P(Patients, SinusPlayThrough, ::testing::Values(1, 3));

TEST_F(Sinus, TheScalpelsCutLiesInItsPageAndTheSetBoneBecomesTheTweezersTarget) {
    Open();
    r.PlayTo(2, 2);
    // Here the cut lies in the scalpel's own tool page, where the heart scene puts it on the top
    // layer.
    EXPECT_EQ(s->cutPicture()->parent(), r.Tool("scalpel")->parent());
    EXPECT_DOUBLE_EQ(r.Tool("scalpel")->xScale, 1);
    // Phase 3 still shows page 1, so a change of page would not hide the cut or the x-ray; they
    // have to be hidden themselves.
    r.PlayTo(3, 1);
    EXPECT_FALSE(s->cutPicture()->isVisible);
    EXPECT_FALSE(r.Tool("xray")->isVisible);
    // This handle is kept past the tweezer's step, to show that the first bone is removed and not
    // renamed.
    const Obj bone = BodyPartRig::TargetOf(r.Tool("tweezer"));
    ASSERT_TRUE(bone);
    EXPECT_EQ(bone->name, "noseBone");
    EXPECT_EQ(bone->parent(), s->phaseView().get());
    EXPECT_EQ(BodyPartRig::TargetOf(r.Tool("laser"))->name, "pusSac");
    ASSERT_TRUE(r.PlayStep());
    // The target is looked up again, because the step replaces the bone: the tweezer now points to
    // another object, at 0.57 H where the nose was at 0.55 H.
    const Obj set = BodyPartRig::TargetOf(r.Tool("tweezer"));
    EXPECT_EQ(set->name, "setNoseBone");
    ExpectAt(set, {0.475 * W, 0.57 * H}, "0.02 H lower");
    ASSERT_TRUE(r.WaitReady());
    // The sac's place is taken before the drop, so the laser is compared with where the sac stood
    // when it was treated.
    const Vec2 sac = ContentPosition(*r.rig().find("pusSac"));
    ASSERT_TRUE(r.player.Drop("laser"));
    ExpectAt(r.Tool("laser"), {sac.x + 40, sac.y + 70}, "beside the sac");
    EXPECT_FALSE(bone->exists());
    r.PlayTo(4, 1);
    // As in the heart scene, the hidden cut returns as a child of the phase view for the sewing.
    EXPECT_EQ(s->cutPicture()->parent(), s->phaseView().get());
    EXPECT_TRUE(s->cutPicture()->isShownInTree());
}

// What each drop plays, from the pick-up on; x-ray, tweezer and laser have no sound of their own.
TEST_F(Sinus, EachDropPlaysItsOwnSounds) {
    Open();
    // The lists are compared whole, so order and number count too: an extra sound fails like a
    // missing one. Sewing is played separately below, and a step name not listed here makes at()
    // throw.
    const std::map<std::string, std::vector<std::string>> sounds{
        {"shot", {"pop.mp3", "Stethescope pick up.mp3", "place_item.mp3"}},
        {"iv", {"pop.mp3", "place_item.mp3", "chime.mp3"}},
        {"scalpel", {"pop.mp3", "Stethescope pick up.mp3", "drag.mp3"}},
        {"xray", {"pop.mp3"}},
        {"tweezer", {"pop.mp3"}},
        {"laser", {"pop.mp3"}},
        {"bandage", {"pop.mp3", "gauzewrap.mp3", "chime.mp3"}}};
    while (s->phaseIndex() <= 4) {
        ASSERT_TRUE(r.WaitReady());
        const std::string name = s->CurrentStepName();
        if (name == "sew") {
            r.Sew();
            continue;
        }
        // Cleared just before the drop, so sounds from the step before are not counted.
        r.rig().mixer().clear();
        const int phase = s->phaseIndex(), step = s->stepIndex();
        ASSERT_TRUE(r.player.Drop(name));
        EXPECT_EQ(r.rig().playedSounds(), sounds.at(name)) << name;
        // Either number may show the progress: from shot to IV the step changes within phase 1,
        // while after the IV the phase changes. Both are compared with the values from before the
        // drop.
        ASSERT_TRUE(r.rig().advanceUntil(
                        [&] { return s->phaseIndex() != phase || s->stepIndex() != step; }, 5000) ||
                    s->phaseIndex() != phase || s->stepIndex() != step);
    }
}

// Phase 1: tools of later steps complete nothing, with or without a target, and one whose step
// is done takes no touch.
TEST_F(Sinus, ToolsOutOfTurnCompleteNothingAndGoBack) {
    Open();
    struct Case {
        const char* tool;
        bool hasTarget;
    };
    // In phase 1 the x-ray and the IV already have a target, but the others get theirs in later
    // phases. Both kinds must leave the current step alone.
    for (const Case c : {Case{"scalpel", false}, Case{"tweezer", false}, Case{"laser", false},
                         Case{"xray", true}, Case{"iv", true}}) {
        SCOPED_TRACE(c.tool);
        const Obj tool = r.Tool(c.tool);
        const Obj target = BodyPartRig::TargetOf(tool);
        EXPECT_EQ(static_cast<bool>(target), c.hasTarget);
        r.player.Press(tool);
        // The arrow points from a held tool to its target, so a tool without one shows no arrow.
        EXPECT_EQ(static_cast<bool>(s->HintArrow()), c.hasTarget);
        // Onto its target, or where the nose is.
        r.player.Move(target ? BodyPartRig::Centre(target) : Vec2{0.475 * W, 0.55 * H});
        r.player.Lift();
        // The tool needs time to travel back before its place is compared with the original one.
        r.rig().advance(2500);
        EXPECT_EQ(s->CurrentStepName(), "shot");
        EXPECT_DOUBLE_EQ(tool->x, tool->fields<ToolFields>().originalX);
        EXPECT_DOUBLE_EQ(tool->y, tool->fields<ToolFields>().originalY);
        // A failed try must not use the tool up, since its own step is still to come.
        EXPECT_FALSE(tool->fields<ToolFields>().disabled);
    }
    ASSERT_TRUE(r.PlayStep());
    const Obj shot = r.Tool("shot");
    r.player.Press(shot);
    // Once its step is complete, pressing the tool must not even pick it up.
    EXPECT_FALSE(shot->fields<ToolFields>().isFocus) << "its step is done";
    r.player.Lift();
}

TEST_F(Sinus, SewingGoesOnOverSeveralDragsAndTheTenthPointFinishesWhileHeld) {
    Open(3);
    r.PlayTo(4, 1);
    const Obj sew = r.Tool("sew");
    // Three points are touched and the finger is lifted. The next point is then 4, and the count
    // has to survive the tool's return to the tray.
    r.Sew(3);
    EXPECT_EQ(s->stitching().point(), 4);
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX) << "back in the tray";
    r.Sew(4);
    EXPECT_EQ(s->stitching().point(), 8);
    // Seven points are done at this moment, and the picture is the one for stitch number 4.
    EXPECT_EQ(s->cutPicture()->file, Stitching::StitchPicture(4));
    // The rest in one drag; the finger stays down after the tenth point.
    r.player.Press(sew);
    // The target is looked up anew for points 8, 9 and 10, because touching one makes the next the
    // target. There is no lift between the moves.
    for (int n = 8; n <= 10; ++n) r.player.Move(BodyPartRig::Centre(BodyPartRig::TargetOf(sew)));
    EXPECT_EQ(s->CurrentStepName(), "bandage");
    EXPECT_TRUE(sew->fields<ToolFields>().disabled);
    // The tool lets go by itself at the tenth point. Lifting the finger later must find nothing
    // held and change nothing.
    EXPECT_FALSE(sew->fields<ToolFields>().isFocus);
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX);
    EXPECT_FALSE(s->stitching().stitchPoint());
    EXPECT_FALSE(s->HintArrow());
    ExpectAt(s->CompletionSparkle()[0], {0.5 * W, 0.5 * H}, "the sewing's sparkle");
    r.player.Lift();
    // The hint marks the bandage on page 2.
    r.rig().advance(200);
    const int shown = ShownHint(*s);
    // ShownHint counts from 1 and gives 0 for none, so this guards the index shown - 1 below.
    ASSERT_GT(shown, 0);
    const Obj bandage = r.Tool("bandage");
    EXPECT_EQ(bandage->parent(), s->toolPages()[1].get());
    ExpectAt(s->HintSparkle()[shown - 1], ContentPosition(*bandage));
}

// Every moment a visit can be left at; afterwards nothing of it stays and nothing it started
// runs on a removed object.
TEST_F(Sinus, LeavingMidPhaseLeavesNothingBehind) {
    struct Case {
        int phase, step;
        double afterDropMs;
    };
    // The waits differ so that scenes are left with tools, pictures or fades at different stages.
    // Phase 4, step 1 is the sewing, left at once and half done.
    for (const Case c : {Case{1, 1, 1000}, Case{1, 2, 700}, Case{2, 1, 500}, Case{3, 1, 1200},
                         Case{3, 2, 200}, Case{4, 1, 0}, Case{4, 2, 900}}) {
        SCOPED_TRACE(std::to_string(c.phase) + std::to_string(c.step));
        // Each case begins from a fresh visit, so one exit cannot hide what another left behind.
        r.Open("mainmenu");
        Open(3);
        r.PlayTo(c.phase, c.step);
        if (s->CurrentStepName() == "sew") {
            // After five points the sixth is waiting, which is why an object named 6 is looked for
            // after leaving.
            r.Sew(5);
        } else {
            ASSERT_TRUE(r.player.Drop(s->CurrentStepName()));
        }
        r.rig().advance(c.afterDropMs);
        r.rig().gotoScene("mainmenu");
        r.rig().settle();
        EXPECT_EQ(r.rig().current(), "mainmenu");
        for (const char* name : {"shotPicture1", "shotPicture2", "cutPicture", "noseBandage",
                                 "phaseFade", "6", "noseBone"}) {
            EXPECT_EQ(r.rig().find(name), nullptr) << name;
        }
        // Time for timers or movements begun in the scene to come due while its objects are gone.
        r.rig().advance(3000);
    }
}

}  // namespace
}  // namespace medplay::testing
