// The body-part frame and its sewing: the interstitial first, the clamped patient, sounds
// silenced on every overlap, the stitch points one per event, and a mid-phase exit.
#include <gtest/gtest.h>

#include "bodypart/bodypart.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;

// Opens body-part scenes in the whole game and plays them with a scripted finger, checking the
// opening, the sounds, the sewing and what is left after an exit. A test opens a scene by name,
// lets the rig play up to the phase and step it needs, then takes the step's tool and follows that
// tool's current target. The scene pointer and the objects taken from it belong to the visit, so
// they are fetched again after each opening. The sewing tests build on this fixture and start
// where the needle is ready.
class Frame : public ::testing::Test {
  protected:
    BodyPartRig r;
};

// The number the shell holds and the patient expected on the screen. A number out of range falls
// back to patient 1 and not to the nearest one, so 7 gives 1 and not 3.
struct PatientCase {
    std::optional<int> selected;
    int shown;
};

TEST_F(Frame, TheInterstitialComesFirstAndThePatientNumberIsClamped) {
    for (const PatientCase c :
         {PatientCase{std::nullopt, 1}, PatientCase{3, 3}, PatientCase{0, 1}, PatientCase{7, 1}}) {
        for (const char* scene : {"hand", "foot", "knee", "heart", "sinus", "stomach"}) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(c.selected.value_or(-1)));
            // Passing through the menu makes each pass a new entry, even after a failed one. The
            // result is ignored, since the menu is no body-part scene and the cast gives null.
            r.Open("mainmenu");
            BodyPartScene* s = r.Open(scene, c.selected);
            ASSERT_NE(s, nullptr);
            const auto names = r.rig().eventNames();
            ASSERT_FALSE(names.empty());
            // Opening a scene clears the event list first, so the count covers this entry alone:
            // the interstitial comes before every other event, and once.
            EXPECT_EQ(names.front(), "showInterstitial");
            EXPECT_EQ(std::count(names.begin(), names.end(), "showInterstitial"), 1);
            EXPECT_EQ(s->toolPages().size(), 3u);
            // Such scenes show the patient's face where the others show a close-up, so the
            // close-up checks below do not apply to them.
            if (s->form().blinkingPatient) {
                EXPECT_EQ(s->faces().body->file, FacePicture(FacesPatient{}, c.shown, 'a'));
                EXPECT_TRUE(s->faces().body->isShownInTree());
                EXPECT_FALSE(s->faces().happy_blink->isVisible);
                ASSERT_TRUE(s->backdrop());
                EXPECT_EQ(s->backdrop()->file, s->content().STOMACH_BG->IMG);
                continue;
            }
            EXPECT_EQ(s->body()->file, bodypart::FullBody(c.shown));
            // The full body is loaded for the right patient but stays hidden behind the close-up.
            EXPECT_FALSE(s->body()->isVisible);
            EXPECT_EQ(s->closeUpPicture()->name, scene);
            EXPECT_TRUE(s->closeUpPicture()->isShownInTree());
            ASSERT_TRUE(s->backdrop());
            EXPECT_EQ(s->backdrop()->file, s->content().STOMACH_BG->IMG);
        }
    }
}

TEST_F(Frame, EveryOverlappingMoveSilencesTheEffectsInTurnOrNot) {
    BodyPartScene* s = r.Open("hand");
    ASSERT_NE(s, nullptr);
    // Out of turn: the shot over its spot while the swab is the step.
    const Obj shot = r.Tool("shot");
    r.player.Press(shot);
    const engine::Vec2 at = BodyPartRig::Centre(BodyPartRig::TargetOf(shot));
    // Each small move is a new event over the target, and each must stop the held channel, not
    // just the one that first reaches it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.Silences([&] { r.player.Move({at.x + i, at.y}); })) << i;
    }
    // Far above the spot there is no overlap, so the held channel plays on. This shows that the
    // silence comes from the target and not from moving.
    EXPECT_FALSE(r.Silences([&] { r.player.Move({at.x, at.y - 300}); })) << "off the target";
    r.player.Lift();
    // A tool used out of turn goes back to the tray and the step does not advance.
    EXPECT_DOUBLE_EQ(shot->x, shot->fields<ToolFields>().originalX);
    EXPECT_EQ(s->stepIndex(), 1);
    // In turn: the drop itself silences too.
    const Obj bottle = r.Tool("betadine");
    r.player.Press(bottle);
    EXPECT_TRUE(
        r.Silences([&] { r.player.Move(BodyPartRig::Centre(BodyPartRig::TargetOf(bottle))); }));
    r.player.Lift();
    EXPECT_FALSE(bottle->fields<ToolFields>().isFocus);
}

TEST_F(Frame, PickingUpScalpelShotOrSyringePlaysTheStethoscope) {
    r.Open("knee");
    for (const char* name : {"scalpel", "shot", "puss", "betadine", "laser"}) {
        r.rig().mixer().clear();
        r.player.Press(r.Tool(name));
        r.player.Lift();
        const bool steth = std::string(name) == "scalpel" || std::string(name) == "shot" ||
                           std::string(name) == "puss";
        // The whole list is compared, so the order counts too: the pop first, then the second
        // sound for three of the five tools.
        std::vector<std::string> expected{"pop.mp3"};
        if (steth) expected.push_back("Stethescope pick up.mp3");
        EXPECT_EQ(r.rig().playedSounds(), expected) << name;
    }
}

// --- Stitching ---

class Sewing : public Frame {
  protected:
    void SetUp() override {
        s = r.Open("hand");
        ASSERT_NE(s, nullptr);
        // Plays every step before the sewing for real, and returns once the needle listens and has
        // its first point as target.
        r.PlayTo(3, 1);
        sew = r.Tool("sew");
    }
    BodyPartScene* s = nullptr;
    Obj sew;
};

TEST_F(Sewing, PointsFollowTheOffsetsAndEvenPointsSwapTheStitchPictures) {
    const Obj slice = s->cutPicture();
    ASSERT_TRUE(slice && slice->isShownInTree());
    const engine::Vec2 c = ContentPosition(*slice);
    EXPECT_NEAR(c.x, 0.48 * 768, 1e-9);
    EXPECT_NEAR(c.y, 0.6 * 1136, 1e-9);
    EXPECT_FALSE(s->HintArrow()) << "point 1 shows no arrow until the needle is held";
    r.player.Press(sew);
    // The needle's target is always the point to reach next, so asking for it anew in each pass
    // follows the sewing along.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const Obj point = BodyPartRig::TargetOf(sew);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->name, std::to_string(n));
        EXPECT_EQ(point->parent(), &s->topLayer());
        const engine::Vec2 p = ContentPosition(*point);
        EXPECT_NEAR(p.x, c.x + kStitchOffsets[n - 1].dx, 1e-9);
        EXPECT_NEAR(p.y, c.y + kStitchOffsets[n - 1].dy, 1e-9);
        // Whole-number division makes the picture change at every even point: points 2 and 3 show
        // picture 1, points 4 and 5 picture 2, and point 10 picture 5.
        const std::string picture =
            n == 1 ? BodyPartScene::kCutPicture : Stitching::StitchPicture(n / 2);
        EXPECT_EQ(s->cutPicture()->file, picture);
        r.player.Move(BodyPartRig::Centre(point));
    }
    EXPECT_EQ(s->cutPicture()->file, Stitching::StitchPicture(5));
    EXPECT_EQ(s->cutPicture()->parent(), s->phaseView().get());
    EXPECT_FALSE(s->stitching().stitchPoint());
    EXPECT_FALSE(s->HintArrow());
    // The finger is still down here. The last point itself takes the needle away, sends it home
    // and disables it, without waiting for the lift.
    EXPECT_FALSE(sew->fields<ToolFields>().isFocus);
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX);
    EXPECT_DOUBLE_EQ(sew->y, sew->fields<ToolFields>().originalY);
    EXPECT_TRUE(sew->fields<ToolFields>().disabled);
    EXPECT_EQ(s->CurrentStepName(), "bandage");
    r.player.Lift();
    r.player.Press(sew);
    EXPECT_FALSE(sew->fields<ToolFields>().isFocus) << "the needle does not react";
    r.player.Lift();
}

TEST_F(Sewing, ALetGoKeepsThePointAndAPointUnderTheNeedleWaitsForTheNextMove) {
    r.Sew(3);
    // The number names the point to reach next, so three points sewn leave it at 4.
    EXPECT_EQ(s->stitching().point(), 4);
    EXPECT_DOUBLE_EQ(sew->x, sew->fields<ToolFields>().originalX) << "back in the tray";
    r.player.Press(sew);
    ASSERT_TRUE(s->HintArrow()) << "the arrow at the point reached";
    // Holding the needle still over a spot that covers the next points: one point per event.
    const engine::Vec2 c = ContentPosition(*s->cutPicture());
    const int before = s->stitching().point();
    // The place is the same each time, so only the event can move the count on: three moves, three
    // points.
    for (int i = 1; i <= 3; ++i) {
        r.player.Move({c.x + 10, c.y - 25});
        EXPECT_EQ(s->stitching().point(), before + i);
    }
    r.player.Lift();
    // Goes on from the point kept, and stops after the tenth though fewer than ten were left to
    // sew.
    r.Sew();
    EXPECT_EQ(s->CurrentStepName(), "bandage");
}

TEST_F(Frame, LeavingMidPhaseRemovesEveryPictureOnTheStage) {
    BodyPartScene* s = r.Open("hand");
    ASSERT_NE(s, nullptr);
    r.PlayTo(1, 2);
    ASSERT_TRUE(r.player.Drop("shot"));
    ASSERT_TRUE(r.rig().find("shotPicture1"));
    r.rig().gotoScene("mainmenu");
    r.rig().settle();
    EXPECT_EQ(r.rig().find("shotPicture1"), nullptr);
    EXPECT_EQ(r.rig().current(), "mainmenu");
    // Gives anything the left scene had put off time to come due, when its pictures are already
    // gone.
    r.rig().advance(3000);

    s = r.Open("foot");
    r.PlayTo(3, 1);
    r.Sew(2);
    r.rig().gotoScene("mainmenu");
    r.rig().settle();
    // A stitch point is named by its number and hangs in the top layer, outside the phase's own
    // view, so its removal is checked by itself. Two points were sewn, so the third was waiting.
    EXPECT_EQ(r.rig().find("3"), nullptr) << "the stitch point goes";
    r.rig().advance(3000);
}

}  // namespace
}  // namespace medplay::testing
