// The stomach: played through for patients 1 and 3 (step order, the fades, the pages, the bare
// end page), tools out of turn, the monitor's trace and the mask's silence, the pause before
// each stitch point, and leaving mid-phase.
#include <gtest/gtest.h>

#include "bodypart/bodypart.h"
#include "line/HeartEffects.h"
#include "line/Premedication.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Pins the shared scene fixture to the stomach and adds two checks that several phases need. Open
// has to run first in each test, because both helpers read the scene through s.
class Stomach : public BodyPartSceneTest {
  protected:
    // Hides the base class's Open, so a test names only the patient and gets patient 1 by default.
    void Open(int patient = 1) { BodyPartSceneTest::Open("stomach", patient); }
    // Only page `page` of the three shows.
    void ExpectPage(int page) {
        // Pages are numbered from 1 but stored from index 0. The hidden pages are compared as
        // well, so two pages showing at once would fail.
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(s->toolPages()[p - 1]->isVisible, p == page) << "page " << p;
        }
    }
    // The fade after a phase's last step: 500 ms of nothing, 600 ms to black, where `built`
    // comes true, and 600 ms back (to the millisecond: the drop came between frames).
    void ExpectFade(const std::function<bool()>& built) {
        // A handle of its own, so that exists() can still be asked once the fade has removed the
        // rectangle. The ASSERT below leaves only this helper; the calling test runs on.
        const Obj rect = s->fadeRect();
        ASSERT_TRUE(rect);
        r.rig().advance(500);
        EXPECT_NEAR(rect->alpha, 0, 1e-9);
        // Counted from the drop, the checks fall at 500, 1099, 1101, 1699 and 1701 ms. They
        // bracket full black at 1100 and the end at 1700 by one millisecond on either side. The
        // caller must not let time pass between the drop and this call.
        r.rig().advance(599);
        EXPECT_FALSE(built());
        EXPECT_GT(rect->alpha, 0.99);
        r.rig().advance(2);
        EXPECT_TRUE(built());
        r.rig().advance(598);
        EXPECT_TRUE(rect->exists());
        r.rig().advance(2);
        EXPECT_FALSE(rect->exists());
    }
};

// The parameter is the patient number. Stomach is already a test fixture, so only the parameter
// interface is mixed in, not a second fixture base.
class StomachPlayThrough : public Stomach, public ::testing::WithParamInterface<int> {};

TEST_P(StomachPlayThrough, StepsInOrderUnderTheFadesToABareEndPage) {
    const int patient = GetParam();
    // Switches the patient offsets on or off. With W 768, patient 1 has the shot spot at x =
    // 230.4, and patient 3 at 260.4. With H 1136, the iv spot's y goes from 817.92 to 767.92.
    const double shift = patient > 1 ? 1 : 0;
    Open(patient);
    EXPECT_EQ(r.rig().eventNames().front(), "showInterstitial");
    EXPECT_EQ(s->faces().body->file, FacePicture(FacesPatient{}, patient, 'a'));
    ExpectAt(s->Target("shotSpot"), {0.3 * W + 30 * shift, 0.55 * H});
    ExpectAt(s->Target("ivSpot"), {0.35 * W, 0.72 * H - 50 * shift});

    // One row per phase, in the order the steps must come; phase n is row n - 1.
    const std::vector<std::vector<std::string>> order = {{"shot", "iv", "ekg", "mask"},
                                                         {"betadine", "scalpel", "prong"},
                                                         {"tweezer"},
                                                         {"sew", "bandage"}};
    for (int phase = 1; phase <= 4; ++phase) {
        SCOPED_TRACE(phase);
        const auto& steps = order[static_cast<std::size_t>(phase - 1)];
        // Stops one short of the row's end, because the last step also ends the phase and starts
        // the fade, which is checked below. Phase 3 has a single step, so this loop does not run
        // for it.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            // Phase 1 uses tray page 1 and phases 2 to 4 use page 2. Page 3 is left for the end
            // page.
            ExpectPage(phase == 1 ? 1 : 2);
            ASSERT_EQ(s->CurrentStepName(), steps[i]);
            if (steps[i] == "shot") {
                // The syringe pictures follow the shot target; the voice is the patient's.
                ASSERT_TRUE(r.WaitReady());
                ASSERT_TRUE(r.player.Drop("shot"));
                // Both syringe pictures are measured from this one point. For patient 1 it is
                // (230.4, 624.8), so the first picture stands at y = 724.8 and the second, 1500 ms
                // later, at 714.8.
                const Vec2 at = ContentPosition(*s->Target("shotSpot"));
                ExpectAt(r.rig().find("shotPicture1"), {at.x, at.y + 100});
                r.rig().advance(1500);
                ExpectAt(r.rig().find("shotPicture2"), {at.x, at.y + 90});
                const auto played = r.rig().playedSounds();
                const char* voice = patient == 1 ? "painfree_male.mp3" : "painfree_female.mp3";
                EXPECT_NE(std::find(played.begin(), played.end(), voice), played.end());
                // The shot was dropped by hand, so the rest of its step has to run out here. The
                // continue then skips PlayStep, which would otherwise play the iv step before its
                // own checks.
                ASSERT_TRUE(r.rig().advanceUntil([&] { return s->stepIndex() == 2; }, 1000));
                continue;
            }
            ASSERT_TRUE(r.PlayStep());
        }
        ASSERT_EQ(s->CurrentStepName(), steps.back());
        ASSERT_TRUE(r.WaitReady());
        ExpectPage(phase == 1 ? 1 : 2);
        ASSERT_TRUE(r.player.Drop(steps.back()));
        // The index moves at once, before any fade time has passed, which is what lets ExpectFade
        // count from the drop. After phase 4 it stands at 5, past the table.
        ASSERT_EQ(s->phaseIndex(), phase + 1) << "the phase ends on the drop";
        if (phase == 1) {
            // The bag hangs 10 left of the iv spot and 150 below it, so it follows the patient's
            // offset: (258.8, 917.92) for patient 3. These pictures are checked before the fade
            // because they go at full black.
            ExpectAt(r.rig().find("ivBag"), {0.35 * W - 10, 0.72 * H - 50 * shift + 150});
            ExpectAt(r.rig().find("oxygenMask"), Premedication::MaskPlace(patient));
            EXPECT_FALSE(r.Tool("ekg")->isVisible) << "the monitor hid before the mask";
        }
        if (phase == 4) {
            const Obj bandage = r.rig().find("bandagePicture");
            ASSERT_TRUE(bandage);
            EXPECT_DOUBLE_EQ(bandage->xScale, 1.4);
            ExpectAt(bandage, {0.5 * W, 0.5 * H});
        }
        const engine::GroupRef before = s->phaseView();  // held: no new view at its address
        // What counts as built differs by phase. Phases 1 to 3 must swap in a new phase view, and
        // a null view does not count; phase 4 has no next view, so the turn to page 3 is the sign.
        ExpectFade(phase < 4 ? std::function<bool()>(
                                   [&] { return s->phaseView() && s->phaseView() != before; })
                             : std::function<bool()>([&] { return s->gameplayPage() == 3; }));
        // The iv bag, the mask and the trace belong to phase 1 alone, so none may be found once
        // the screen has gone black.
        if (phase == 1) {
            EXPECT_FALSE(s->overlayGroup()->exists()) << "removed at the first full black";
            for (const char* name : {"ivBag", "oxygenMask", "EkgTrace"}) {
                EXPECT_EQ(r.rig().find(name), nullptr) << name;
            }
        }
    }

    // The end page (its faces, pages and sparkles are the frame's play-through's): nothing the
    // steps laid on the patient, and its buttons.
    r.rig().advance(1000);
    // Pictures from several phases are looked up together, so one that outlived its own phase
    // shows up here.
    for (const char* name : {"ivBag", "oxygenMask", "bandagePicture", "cutPicture", "keys"}) {
        EXPECT_EQ(r.rig().find(name), nullptr) << name;
    }
    EXPECT_TRUE(s->faces().happy_blink->isShownInTree());
    for (const int index : {s->content().INDEX_HOME, s->content().INDEX_RESTART}) {
        EXPECT_TRUE(s->GameplayButton(index)->isShownInTree()) << index;
    }
    EXPECT_TRUE(s->endPage().saveAlbumButton());
    EXPECT_TRUE(r.rig().find("stickers"));
}

// Patients 1 and 3 cover both values of shift and both voices. The generator gives readable test
// names such as patient1.
INSTANTIATE_TEST_SUITE_P(Stomach, StomachPlayThrough, ::testing::Values(1, 3),
                         [](const auto& info) { return "patient" + std::to_string(info.param); });

// A tool out of turn, or one without a target yet, completes nothing and goes home.
struct OutOfTurn {
    // Where the scene stands when the tool is tried, both counted from 1.
    int phase, step;
    const char* tool;
    const char* over;  // a first target, or nullptr for the tool's own (none: the centre)
};

TEST_F(Stomach, ToolsOutOfTurnOrWithoutATargetCompleteNothing) {
    Open();
    // One scene serves all the rows, so they must stay in playing order: PlayTo only has to go
    // forward. This works because a wrong tool leaves phase and step alone, which is checked after
    // each drag.
    for (const OutOfTurn c :
         {OutOfTurn{1, 1, "mask", nullptr}, OutOfTurn{1, 2, "ekg", nullptr},
          OutOfTurn{1, 3, "mask", nullptr}, OutOfTurn{2, 1, "prong", nullptr},
          OutOfTurn{2, 1, "scalpel", nullptr}, OutOfTurn{2, 2, "tweezer", "siteSpot"},
          OutOfTurn{2, 3, "sew", "siteSpot"}, OutOfTurn{3, 1, "bandage", nullptr}}) {
        SCOPED_TRACE(c.tool);
        r.PlayTo(c.phase, c.step);
        const Obj tool = r.Tool(c.tool);
        // A reference to the live fields, so the checks after the drag see the focus and target as
        // they are then, not as they were here.
        const ToolFields& f = tool->fields<ToolFields>();
        // The tool is dragged to the place where it would most likely count: its own target if it
        // has one, else the named spot that another tool uses.
        const Obj over = c.over ? s->Target(c.over) : f.targetArea;
        ASSERT_TRUE(over);
        // Keeps the table honest: a row names a spot exactly when the tool has no target of its
        // own at that moment, as with the tweezer and sew in phase 2.
        EXPECT_EQ(f.targetArea == nullptr, c.over != nullptr);
        r.player.DragOnto(tool, over);
        EXPECT_TRUE(f.isFocus);
        if (!f.targetArea) {
            EXPECT_FALSE(s->HintArrow()) << "no arrow without a target";
        }
        r.player.Lift();
        // Neither index may move, and the tool must be back on its tray place and still enabled,
        // or it could not be used when its turn comes.
        EXPECT_EQ(s->phaseIndex(), c.phase);
        EXPECT_EQ(s->stepIndex(), c.step);
        EXPECT_DOUBLE_EQ(tool->x, f.originalX);
        EXPECT_DOUBLE_EQ(tool->y, f.originalY);
        EXPECT_FALSE(f.disabled);
    }
    // A finished step's tool takes no touch.
    const Obj shot = r.Tool("shot");
    r.player.Press(shot);
    EXPECT_FALSE(shot->fields<ToolFields>().isFocus);
    r.player.Lift();
}

// Times are taken from the drop and compared as absolute moments, so the drag in the middle does
// not shift the later samples.
TEST_F(Stomach, TheMonitorTracesFor4500MsOnThePatientAndTheMaskSilencesIt) {
    Open();
    r.PlayTo(1, 3);
    const Obj monitor = r.Tool("ekg");
    ASSERT_TRUE(r.player.Drop("ekg"));
    const double t0 = r.rig().engine().now();
    // The monitor leaves the tray for the overlay group, at full scale. With W 768 and H 1136 it
    // stands at (520.8, 514.4) and the trace at (599.3, 474.4).
    EXPECT_EQ(monitor->parent(), s->overlayGroup().get());
    EXPECT_DOUBLE_EQ(monitor->xScale, 1);
    ExpectAt(monitor, {0.6 * W + 60, 0.4 * H + 60});
    const engine::GroupRef trace = s->ekgTrace();
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->parent(), s->overlayGroup().get());
    ExpectAt(trace, {0.6 * W + 60 + 78.5, 0.4 * H + 60 - 40});
    // The channel is not known beforehand, so it is read from the mixer's call log, where the last
    // matching play wins. It stays 0 when no such sound was played, which the ASSERT below
    // catches.
    int channel = 0;
    for (const auto& call : r.rig().mixer().calls()) {
        if (call.op == engine::SoundCall::Op::Play && call.path.ends_with("heart_monitor.mp3")) {
            channel = call.channel;
        }
    }
    ASSERT_NE(channel, 0);
    ASSERT_TRUE(r.rig().mixer().isPlaying(channel));

    // One frame after the other every 80 ms, the monitor shown throughout.
    for (int k = 0; (k + 1) * 80 <= 4500; ++k) {
        r.rig().advance(t0 + k * 80 + 40 - r.rig().engine().now());
        // The visible children are written as digits: only the third gives 3, while the second and
        // third together give 23. One comparison thus proves both the right frame and that no
        // other is showing.
        int shown = 0;
        for (std::size_t i = 0; i < trace->numChildren(); ++i) {
            if (trace->children()[i]->isVisible) shown = shown * 10 + static_cast<int>(i) + 1;
        }
        // The frames repeat, so the expected one is k modulo kEkgFrames, plus 1 because the digits
        // count from 1.
        ASSERT_EQ(shown, k % kEkgFrames + 1) << k;
        ASSERT_TRUE(monitor->isShownInTree()) << k;
        // This is 1640 ms into the trace, so the sound is cut well before the step's end. The
        // remaining rounds prove that the trace itself runs on.
        if (k == 20) {
            // The mask over its own target: every effect stops, and nothing completes.
            r.player.DragOnto(r.Tool("mask"), s->Target("maskSpot"));
            EXPECT_FALSE(r.rig().mixer().isPlaying(channel));
            r.player.Lift();
        }
    }
    EXPECT_EQ(s->CurrentStepName(), "ekg");
    // The loop left the clock at 4440 ms. This goes to 4499, where the step must still be running,
    // and one more millisecond ends it.
    r.rig().advance(t0 + 4500 - 1 - r.rig().engine().now());
    EXPECT_EQ(s->CurrentStepName(), "ekg");
    EXPECT_TRUE(trace->exists());
    r.rig().advance(1);
    EXPECT_EQ(s->CurrentStepName(), "mask");
    // The local handle shows that the trace was removed, and the next line that the scene has
    // dropped its own reference too.
    EXPECT_FALSE(trace->exists());
    EXPECT_FALSE(s->ekgTrace());
    EXPECT_FALSE(monitor->isVisible);
    EXPECT_TRUE(monitor->fields<ToolFields>().disabled);
}

TEST_F(Stomach, EachStitchPointWaits500MsAndTheTenthFinishesInTheHand) {
    Open();
    r.PlayTo(4, 1);
    const Obj sew = r.Tool("sew");
    // TargetOf gives what the needle would react to now, while stitchPoint() gives the point that
    // has been laid out. The two differ during the pause, and the checks below rely on that.
    const Obj first = BodyPartRig::TargetOf(sew);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "1") << "the first point comes at once";
    EXPECT_EQ(s->cutPicture()->parent(), s->phaseView().get());
    ExpectAt(s->cutPicture(), {0.5 * W, 0.5 * H});

    r.player.Press(sew);
    // Read before the move, because the stitch removes the point and its place is needed again
    // below.
    const Vec2 old = BodyPartRig::Centre(first);
    r.player.Move(old);
    const double t0 = r.rig().engine().now();
    // The stitch is made as the needle moves onto the point; the finger is still down and nothing
    // has been let go.
    EXPECT_FALSE(first->exists());
    const Obj second = s->stitching().stitchPoint();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "2");
    EXPECT_EQ(s->cutPicture()->file, Stitching::StitchPicture(1));
    // The gap: neither the removed point nor the new one takes the needle.
    EXPECT_FALSE(BodyPartRig::TargetOf(sew));
    EXPECT_FALSE(s->HintArrow());
    // Goes onto the new point, back to the old place and onto the new one again, so a fresh entry
    // is tried as well. The count must stay at 2 throughout.
    for (const Vec2 at : {BodyPartRig::Centre(second), old, BodyPartRig::Centre(second)}) {
        r.player.Move(at);
        EXPECT_EQ(s->stitching().point(), 2);
    }
    // Bracketed to the millisecond: no target 499 ms after the stitch, and point 2 is the target
    // at 500. The needle is resting on it by then, yet no stitch is made without another move.
    r.rig().advance(t0 + 499 - r.rig().engine().now());
    EXPECT_FALSE(BodyPartRig::TargetOf(sew));
    r.rig().advance(1);
    EXPECT_EQ(BodyPartRig::TargetOf(sew), second);
    EXPECT_TRUE(s->HintArrow());
    r.player.Lift();

    // Split over drags: two more points, let go, then the rest with the finger down.
    r.Sew(2);
    EXPECT_EQ(s->stitching().point(), 4);
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX);
    r.player.Press(sew);
    // Goes from point 4 through the tenth without lifting. Each round must first wait out the 500
    // ms pause, which the 600 ms limit covers; a move made sooner would be ignored and the loop
    // would not advance.
    while (s->stitching().point() <= 10) {
        ASSERT_TRUE(
            r.rig().advanceUntil([&] { return BodyPartRig::TargetOf(sew) != nullptr; }, 600));
        r.player.Move(BodyPartRig::Centre(BodyPartRig::TargetOf(sew)));
    }
    // All of this must hold before the finger is lifted: the step has moved on and the needle has
    // gone home by itself.
    EXPECT_EQ(s->CurrentStepName(), "bandage");
    EXPECT_EQ(s->currentToolName(), "bandage");
    EXPECT_TRUE(sew->fields<ToolFields>().disabled);
    EXPECT_FALSE(sew->fields<ToolFields>().isFocus) << "released while the finger is down";
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX);
    EXPECT_FALSE(BodyPartRig::TargetOf(sew)) << "no hold on the removed last point";
    EXPECT_FALSE(s->stitching().stitchPoint());
    EXPECT_EQ(r.rig().find("10"), nullptr);
    const Obj sparkle = s->CompletionSparkle()[0];
    EXPECT_TRUE(sparkle->isVisible);
    ExpectAt(sparkle, {0.5 * W, 0.5 * H});
    r.player.Lift();
    // The bandage and its hint are looked at half a second after the finger is lifted, not at
    // once.
    r.rig().advance(500);
    const Obj bandage = r.Tool("bandage");
    EXPECT_TRUE(bandage->isShownInTree());
    // The hint number counts from 1, hence the - 1 below. Zero has to be ruled out first or the
    // index would run below the array.
    const int hint = ShownHint(*s);
    ASSERT_GT(hint, 0);
    ExpectAt(s->HintSparkle()[static_cast<std::size_t>(hint - 1)], ContentPosition(*bandage));
}

// Leaving in the middle of a running step removes what it made; nothing fires afterwards.
struct LeaveCase {
    const char* label;
    int phase, step;
    double after;      // ms from the drop (or the stitch) to leaving
    const char* gone;  // made by the step, gone after leaving
};
// Lets the test framework print the label when a case fails, instead of the raw bytes of the
// struct.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.label;
}

class StomachLeaving : public Stomach, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(StomachLeaving, RemovesWhatTheStepMade) {
    const LeaveCase& c = GetParam();
    Open(3);
    r.PlayTo(c.phase, c.step);
    // Sewing has no single drop. One stitch is made by moving onto the point, and the finger stays
    // down, so this case also leaves in the middle of a drag.
    if (s->CurrentStepName() == "sew") {
        r.player.Press(r.Tool("sew"));
        r.player.Move(BodyPartRig::Centre(BodyPartRig::TargetOf(r.Tool("sew"))));
    } else {
        ASSERT_TRUE(r.player.Drop(s->CurrentStepName()));
    }
    r.rig().advance(c.after);
    // The object must be there before leaving, or the check that it is gone would pass for a step
    // that never made it.
    const Obj made = r.rig().find(c.gone);
    ASSERT_TRUE(made && made->exists()) << c.gone;
    r.rig().gotoScene("mainmenu");
    r.rig().settle();
    EXPECT_EQ(r.rig().find(c.gone), nullptr);
    // Longer than the monitor's 4500 ms, so a timer left over from one of these steps would have
    // fired by now.
    r.rig().advance(6000);
    EXPECT_EQ(r.rig().current(), "mainmenu");
}

// Each moment falls inside its step: 200 of the first syringe picture's 1500 ms, 1000 of the
// trace's 4500, 500 of the scalpel's 1300 and 200 of the stitch pause's 500.
INSTANTIATE_TEST_SUITE_P(Stomach, StomachLeaving,
                         ::testing::Values(LeaveCase{"shot", 1, 1, 200, "shotPicture1"},
                                           LeaveCase{"monitor", 1, 3, 1000, "EkgTrace"},
                                           LeaveCase{"scalpel", 2, 2, 500, "cutPicture"},
                                           LeaveCase{"stitchGap", 4, 1, 200, "2"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace medplay::testing
