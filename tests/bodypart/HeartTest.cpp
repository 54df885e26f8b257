// The heart's own steps: the EKG waiting for the monitor, the shot and IV spots of each
// patient, the valve swap on the hidden valve picture, and leaving in the middle.
#include <gtest/gtest.h>

#include "bodypart/bodypart.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

class Heart : public BodyPartSceneTest {
  protected:
    // The base call has to be qualified: this one-argument Open hides the two-argument one, so a
    // plain call with the scene name would not compile.
    void Open(int patient = 1) { BodyPartSceneTest::Open("heart", patient); }
};

TEST_F(Heart, ItsToolsStandClearOfEveryTargetAboveTheBannerAndNoNailShows) {
    for (int patient : {1, 3}) {
        Open(patient);
        EXPECT_FALSE(s->nailPicture());
        EXPECT_FALSE(s->pusSac());
        for (const Obj& tool : s->tools()) {
            SCOPED_TRACE(tool->name);
            const auto b = tool->contentBounds();
            ASSERT_TRUE(b);
            // y grows downwards, so yMin is the tool's upper edge. It has to start above the
            // bottom 64 units; the lower edge is not checked here.
            EXPECT_LT(b->yMin, H - 64);
            for (const char* spot : {"ekgSpot", "shotSpot", "ivSpot", "xraySpot", "siteSpot",
                                     "clampSpot", "bandageSpot"}) {
                // The overlap check below needs a real target, so a missing spot ends the test
                // here and is reported by name.
                ASSERT_TRUE(s->Target(spot)) << spot;
                EXPECT_FALSE(IsOverlapping(tool, s->Target(spot))) << spot;
            }
        }
    }
}

TEST_F(Heart, TheEkgWaitsForTheMonitorThenShowsItsTraceFor4500Ms) {
    Open();
    ASSERT_TRUE(r.WaitReady());
    ASSERT_TRUE(r.player.Drop("xray2"));
    const Obj ekg = r.Tool("ekg");
    const ToolFields& f = ekg->fields<ToolFields>();
    // The monitor beats: another tool over its own target silences the heartbeat.
    r.rig().advance(1000);
    // The shot belongs to a later step, so holding it over its own target completes nothing and
    // the x-ray step is still running when it is lifted.
    EXPECT_TRUE(r.Silences([&] { r.player.DragOnto(r.Tool("shot"), r.TargetOf(r.Tool("shot"))); }));
    r.player.Lift();
    // The 1000 ms already spent are taken off the monitor's 5400 ms, and three frames are held
    // back, so the EKG is dropped just before its turn comes.
    r.rig().advance(5400 - 1000 - 3 * kFrame);
    ASSERT_TRUE(r.player.Drop("ekg"));
    EXPECT_EQ(s->CurrentStepName(), "xray2") << "not yet the EKG's turn";
    EXPECT_DOUBLE_EQ(ekg->x, f.originalX) << "it snapped back";
    EXPECT_EQ(r.rig().find("EkgTrace"), nullptr);
    // The rest of the monitor's time is a few frames, so 500 ms is ample. The step must change by
    // itself, without another touch.
    ASSERT_TRUE(r.rig().advanceUntil([&] { return s->CurrentStepName() == "ekg"; }, 500));
    EXPECT_EQ(r.rig().find("heartIcon"), nullptr);

    ASSERT_TRUE(r.player.Drop("ekg"));
    // The clock is read straight after the drop, because the 4500 ms below count from there.
    const double t0 = r.rig().engine().now();
    EXPECT_DOUBLE_EQ(ekg->xScale, 1.35);
    // Tool and trace are both measured from this spot. The tool stands 60 right and 60 below, the
    // trace 138.5 right and 20 below, so the trace lies 78.5 right of the tool and 40 above it.
    const Vec2 spot{0.6 * W, 0.4 * H};
    const Vec2 tool = ContentPosition(*ekg);
    EXPECT_NEAR(tool.x, spot.x + 60, 1e-6);
    EXPECT_NEAR(tool.y, spot.y + 60, 1e-6);
    const Obj trace = r.rig().find("EkgTrace");
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->parent(), ekg->parent()) << "in the tool's tray page";
    const Vec2 at = ContentPosition(*trace);
    EXPECT_NEAR(at.x, spot.x + 138.5, 1e-6);
    EXPECT_NEAR(at.y, spot.y + 20, 1e-6);
    // The limit is well above 4500 ms, so a trace that runs somewhat too long fails on the
    // measured time below and not on this wait.
    ASSERT_TRUE(r.rig().advanceUntil([&] { return s->CurrentStepName() != "ekg"; }, 6000));
    EXPECT_NEAR(r.rig().engine().now() - t0, 4500, kFrame);
    // The test still holds its handle to the trace, so it can ask whether the object was removed
    // from the scene.
    EXPECT_FALSE(trace->exists());
    EXPECT_DOUBLE_EQ(ekg->xScale, 1);
    EXPECT_DOUBLE_EQ(ekg->x, f.originalX);
    EXPECT_DOUBLE_EQ(ekg->y, f.originalY);
    // The used EKG goes back to its tray place and stays in sight, but disabled. The IV tool, by
    // contrast, is hidden after use.
    EXPECT_TRUE(ekg->isShownInTree());
    EXPECT_TRUE(f.disabled);
    EXPECT_EQ(s->CurrentStepName(), "shot");
}

TEST_F(Heart, TheShotAndIvSpotsFollowThePatientAndTheSyringeAndBagFollowThem) {
    struct Case {
        int patient;
        // Offsets from patient 1's places. For patients 2 and 3 the shot spot moves 30 to the
        // right and the IV spot 50 up, so the IV spot is at 0.72 H - 50.
        double shotDx, ivDy;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 30, -50}, Case{3, 30, -50}}) {
        SCOPED_TRACE(c.patient);
        // Going through the main menu makes the heart open anew for the next patient, with no
        // syringe or bag left from the case before.
        r.Open("mainmenu");
        Open(c.patient);
        // Both spots are read before any step is played, and the syringe and the bag are later
        // measured from these values. A picture that ignored the patient's offset would fail for
        // patients 2 and 3.
        const Vec2 shot = ContentPosition(*s->Target("shotSpot"));
        const Vec2 iv = ContentPosition(*s->Target("ivSpot"));
        EXPECT_NEAR(shot.x, 0.3 * W + c.shotDx, 1e-6);
        EXPECT_NEAR(shot.y, 0.55 * H, 1e-6);
        EXPECT_NEAR(iv.x, 0.35 * W, 1e-6);
        EXPECT_NEAR(iv.y, 0.72 * H + c.ivDy, 1e-6);
        r.PlayTo(1, 3);
        ASSERT_TRUE(r.player.Drop("shot"));
        const Obj syringe = r.rig().find("shotPicture1");
        ASSERT_TRUE(syringe);
        EXPECT_DOUBLE_EQ(syringe->xScale, 0.25);
        EXPECT_DOUBLE_EQ(syringe->rotation, 0);
        EXPECT_NEAR(ContentPosition(*syringe).x, shot.x, 1e-6);
        // The syringe hangs 50 below the spot, at 0.55 H + 50 for all three patients, since the
        // shot spot moves sideways only.
        EXPECT_NEAR(ContentPosition(*syringe).y, shot.y + 50, 1e-6);
        // By the fifth step the IV has been placed, so the bag must exist.
        r.PlayTo(1, 5);
        const Obj bag = r.rig().find("ivBag");
        ASSERT_TRUE(bag);
        // The bag belongs to the overlay group, not to a tool page, so changing pages does not
        // hide it.
        EXPECT_EQ(bag->parent(), s->overlayGroup().get());
        EXPECT_NEAR(ContentPosition(*bag).x, iv.x - 10, 1e-6);
        // For patient 3 this comes to 0.72 H - 50 + 150, which is 0.72 H + 100.
        EXPECT_NEAR(ContentPosition(*bag).y, iv.y + 150, 1e-6);
        EXPECT_FALSE(r.Tool("iv")->isVisible);
    }
}

TEST_F(Heart, TubeAndGelGoOnTheHiddenValveAndTheCutComesIntoThePhaseFourView) {
    Open();
    r.PlayTo(2, 1);
    ASSERT_TRUE(r.PlayStep());
    // The same cut picture is followed through three states: on the top layer in phase 2, hidden
    // in phase 3, and shown inside the phase view in phase 4.
    const Obj cut = s->cutPicture();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->parent(), &s->topLayer()) << "on the stage above the view";
    // Phase 3 turns from the first tool page to the second. The cut is hidden, not removed,
    // because phase 4 needs it again.
    r.PlayTo(3, 2);
    EXPECT_FALSE(s->toolPages()[0]->isVisible);
    EXPECT_TRUE(s->toolPages()[1]->isVisible);
    EXPECT_FALSE(cut->isVisible);
    const Obj clamp = r.rig().find("clampPicture");
    ASSERT_TRUE(clamp);
    EXPECT_DOUBLE_EQ(clamp->xScale, 2);
    const Obj valve = r.rig().find("damagedValve");
    ASSERT_TRUE(valve);
    // The valve's place is kept now, since the scissors hide the valve and the tube must still
    // land exactly there.
    const Vec2 v = ContentPosition(*valve);
    EXPECT_NEAR(v.x, 0.705 * W, 1e-6);
    EXPECT_NEAR(v.y, 0.279 * H, 1e-6);
    ASSERT_TRUE(r.PlayStep());  // scissors
    // Hiding must not remove the valve or move the point it stands for: the tube is placed by it
    // in the next step.
    EXPECT_FALSE(valve->isVisible);
    EXPECT_FALSE(r.Tool("scissors")->isVisible);
    ASSERT_TRUE(r.PlayStep());  // tube
    const Obj tube = r.Tool("tube");
    EXPECT_TRUE(tube->isShownInTree());
    EXPECT_DOUBLE_EQ(tube->xScale, 2);
    EXPECT_NEAR(ContentPosition(*tube).x, v.x, 1e-6);
    EXPECT_NEAR(ContentPosition(*tube).y, v.y, 1e-6);
    EXPECT_TRUE(clamp->isShownInTree()) << "the clamp stays through phase 3";
    ASSERT_TRUE(r.PlayStep());  // gel
    ASSERT_TRUE(r.rig().advanceUntil([&] { return s->phaseIndex() == 4; }, 3000));
    // Time for the change of view to end before visibility is checked; the same change takes about
    // 1700 ms in the sinus scene.
    r.rig().advance(2000);
    EXPECT_FALSE(tube->isVisible);
    EXPECT_FALSE(r.Tool("prong")->isVisible);
    EXPECT_FALSE(clamp->isVisible);
    EXPECT_TRUE(clamp->exists()) << "hidden, not removed";
    // Once it is a child of the phase view, the cut shares that view's life and is no longer above
    // it on the stage.
    EXPECT_EQ(s->cutPicture()->parent(), s->phaseView().get());
    EXPECT_TRUE(s->cutPicture()->isShownInTree());
    EXPECT_NEAR(ContentPosition(*s->cutPicture()).x, 0.5 * W, 1e-6);
    EXPECT_NEAR(ContentPosition(*s->cutPicture()).y, 0.4 * H, 1e-6);
    EXPECT_EQ(s->CurrentStepName(), "sew");
    // The sewing starts at the first stitch point, whose object is named by its number.
    EXPECT_EQ(BodyPartRig::TargetOf(r.Tool("sew"))->name, "1");
}

TEST_F(Heart, LeavingMidStepRemovesTheTraceTheClampAndTheCut) {
    Open();
    r.PlayTo(1, 2);
    ASSERT_TRUE(r.player.Drop("ekg"));
    // 1000 ms into the 4500 ms trace, so the scene is left while the trace is showing and its end
    // is still to come.
    r.rig().advance(1000);
    r.rig().gotoScene("mainmenu");
    r.rig().settle();
    EXPECT_EQ(r.rig().find("EkgTrace"), nullptr);
    // About 3500 ms of the trace were left. Running 5000 ms in the menu would bring out a timer
    // that outlived the scene and touched a removed object.
    r.rig().advance(5000);

    Open(3);
    // At this point the clamp is showing and the cut is hidden, so the exit has to remove a hidden
    // picture as well as a visible one.
    r.PlayTo(3, 2);
    ASSERT_TRUE(r.rig().find("clampPicture"));
    ASSERT_TRUE(s->cutPicture());
    r.rig().gotoScene("mainmenu");
    r.rig().settle();
    EXPECT_EQ(r.rig().find("clampPicture"), nullptr);
    EXPECT_EQ(r.rig().find("cutPicture"), nullptr);
    EXPECT_EQ(r.rig().current(), "mainmenu");
    r.rig().advance(3000);
}

}  // namespace
}  // namespace medplay::testing
