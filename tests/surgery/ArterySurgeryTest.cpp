// "bypass" and "transplant" on the virtual clock: the artery cuts and stitches, the second
// scalpel and needle uses, the hearts, the bands and the ways through to the end page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "line/HeartEffects.h"
#include "surgery/bypass.h"
#include "surgery/transplant.h"
#include "tests/surgery/SurgeryWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Drives two artery operations by scripted touches and checks tool places, step names, sounds and
// leftover tweens. SurgeryWorld holds the scene, the hand and the rig. PlayUntil brings a scene to
// a named step; the test then drops or taps a tool itself and advances the clock just past the
// tween this starts. That order matters, because a check made before the clock moves sees the
// state from before the tween's end. The scene owns the step, phase and cut counters, and the
// tests only read them.
constexpr double W = 768, H = 1136;

// Turns a fraction of the 768 by 1136 screen into content pixels, so {0.3, 0.25} becomes (230.4,
// 284).
Vec2 Px(Vec2 fraction) {
    return {fraction.x * W, fraction.y * H};
}

// The cast to a reference throws std::bad_cast when the scene is not an artery scene. The pointer
// must not be null, and the result lives no longer than the scene does.
const ArteryWork& Arteries(SurgeryScene* s) {
    return dynamic_cast<ArterySurgeryScene&>(*s).arteries();
}

// Shown (in the tree) and not see-through.
bool Visible(const Obj& o) {
    // The null test has to come first, as the rest dereferences the handle. An object faded to
    // alpha 0 counts as hidden here even if it is still shown in the tree.
    return o && o->exists() && o->isShownInTree() && o->alpha > 0;
}

// --- Both scenes from their opening to the end page and home, by touches alone. ---

struct PlayCase {
    const char* scene;
    int patient;
};
// GoogleTest finds this by argument lookup and uses it to print the parameter in failure messages.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.scene << " patient " << c.patient;
}

class ArteryPlayThrough : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ArteryPlayThrough, OpensByNameAndPlaysToTheEndPageAndHome) {
    const PlayCase& c = GetParam();
    SurgeryWorld w(c.patient, c.scene);
    SurgeryScene* s = w.scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), c.scene);
    EXPECT_EQ(s->patient(), c.patient);
    ASSERT_TRUE(w.PlayUntil(""));
    EXPECT_EQ(s->gameplayPage(), 3);
    const ArteryWork& a = Arteries(s);
    // Both indexes start at 1 and end one past their table, so a scene with two cuts finishes at
    // 3.
    EXPECT_EQ(a.cutIndex(), static_cast<int>(a.table().cuts.size()) + 1);
    EXPECT_EQ(a.stitchIndex(), static_cast<int>(a.table().stitchSpots.size()) + 1);
    // Tool page 3 shows again, without any step tool to be seen.
    ASSERT_TRUE(s->toolPages()[2]->isVisible);
    // Pages are indexed from 0, so [2] is page 3. Tools without a touch listener are passed over,
    // since only those that can be dragged count as step tools.
    for (const Obj& t : s->tools()) {
        if (t->parent() == s->toolPages()[2].get() && t->hasTouchListener()) {
            EXPECT_FALSE(Visible(t)) << t->name;
        }
    }
    // HeartPulse runs under "heart_pulse" and PulseHeartIcon under "heart", so a count of 0 shows
    // that both beats have ended.
    const auto tags = w.rig().liveTweenTags();
    for (const char* tag : {"heart_pulse", "heart", "pointer"}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
    }
    const Obj home = s->GameplayButton(s->content().INDEX_HOME);
    ASSERT_TRUE(home && home->isShownInTree());
    w.hand.Tap(home);
    w.rig().settle();
    ASSERT_NE(w.rig().currentScene(), nullptr);
    EXPECT_EQ(w.rig().currentScene()->name(), "mainmenu");
}

INSTANTIATE_TEST_SUITE_P(Surgery, ArteryPlayThrough,
                         ::testing::Values(PlayCase{"bypass", 1}, PlayCase{"bypass", 3},
                                           PlayCase{"transplant", 1}, PlayCase{"transplant", 3}),
                         [](const auto& info) {
                             // Gives names such as "bypass1". GoogleTest needs unique suffixes
                             // made of letters, digits and underscores.
                             return std::string(info.param.scene) +
                                    std::to_string(info.param.patient);
                         });

// --- The cuts of either scene: each waits for its own press. ---

class ArteryCuts : public ::testing::TestWithParam<const char*> {};

// Walks the cut table in order. Each round finds the scalpel at the start of cut k, presses,
// waits, releases, and then needs the scalpel at the start of the next cut, or at the end of the
// last one.
TEST_P(ArteryCuts, EachCutNeedsAFreshPressAndTouchesDuringItsTweenAreIgnored) {
    SurgeryWorld w(1, GetParam());
    SurgeryScene* s = w.scene();
    ASSERT_TRUE(w.PlayUntil("scalpel2"));
    const ArteryWork& a = Arteries(s);
    const Obj scalpel = w.Tool("scalpel2");
    const Vec2 first = Px(a.table().firstScalpelTarget);
    EXPECT_TRUE(Same(At(w.hand.TargetOf(scalpel)), first));
    EXPECT_EQ(w.hand.TargetOf(scalpel)->parent(), scalpel->parent());

    // The dropping drag goes on moving and lifts: no cut starts.
    ASSERT_TRUE(w.hand.DragToTarget("scalpel2"));
    w.hand.Move(At(scalpel));
    w.hand.Lift();
    w.rig().advance(1000);
    for (std::size_t k = 0; k < a.table().cuts.size(); ++k) {
        const ArteryCut& cut = a.table().cuts[k];
        SCOPED_TRACE("cut " + std::to_string(k + 1));
        EXPECT_EQ(a.cutIndex(), static_cast<int>(k) + 1);
        EXPECT_TRUE(Same(At(scalpel), Px(cut.start)));
        EXPECT_DOUBLE_EQ(scalpel->xScale, 2);
        EXPECT_DOUBLE_EQ(scalpel->rotation, cut.rotation);
        EXPECT_EQ(s->PendingTap(), scalpel);
        // A press alone moves nothing; the lift cuts, and so does a cancelled touch.
        w.hand.Press(scalpel);
        w.rig().advance(600);
        EXPECT_TRUE(Same(At(scalpel), Px(cut.start)));
        // The last cut is released by a cancelled touch and the earlier ones by a lift, so one run
        // covers both ways to start a cut.
        if (k + 1 < a.table().cuts.size()) {
            w.hand.Lift();
        } else {
            w.rig().cancel(w.hand.finger.x, w.hand.finger.y);
        }
        // The release clears the pending tap at once, before the tween has moved far. This is why
        // the tap halfway through finds nothing to start.
        EXPECT_FALSE(s->PendingTap());
        w.rig().advance(200);
        // Midway: a whole tap on it is lost.
        w.hand.Tap(scalpel);
        // 200 + 210 = 410 ms, just past the 400 ms cut.
        w.rig().advance(210);
        if (k + 1 < a.table().cuts.size()) {
            EXPECT_TRUE(Same(At(scalpel), Px(a.table().cuts[k + 1].start)));
            // A tap that had been stored during the tween would start the next cut now and carry
            // the scalpel away from its start within this second.
            w.rig().advance(1000);
            EXPECT_TRUE(Same(At(scalpel), Px(a.table().cuts[k + 1].start)));
        } else {
            EXPECT_TRUE(Same(At(scalpel), Px(cut.end)));
        }
        // Slices grow by one per cut until the table's pictures run out: a table of three cuts and
        // two slices would give 1, 2, 2.
        EXPECT_EQ(a.slices().size(), std::min(k + 1, a.table().slices.size()));
    }
    EXPECT_EQ(a.cutIndex(), static_cast<int>(a.table().cuts.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Surgery, ArteryCuts, ::testing::Values("bypass", "transplant"));

// --- Bypass ---

class BypassSteps : public ::testing::Test {
  protected:
    // Null if the scene is of another type, so a wrong scene name fails at the first use.
    Bypass* b() const { return dynamic_cast<Bypass*>(w.scene()); }
    // Drops the scalpel and makes both cuts.
    void Cut() {
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(w.PlayUntil("scalpel2"));
        ASSERT_TRUE(w.hand.Drop("scalpel2"));
        for (int k = 0; k < 2; ++k) {
            w.hand.Tap(w.Tool("scalpel2"));
            // The extra 10 ms lets the end of the tween run before the next tap, which would be
            // ignored during the cut.
            w.rig().advance(400 + 10);  // the cut
        }
    }
    SurgeryWorld w{1, "bypass"};
};

TEST_F(BypassSteps, TheRearmedScalpelShowsAtScale1InTheTrayOnlyAfterItsFade) {
    Cut();
    const Obj scalpel = w.Tool("scalpel2");
    const ToolFields& f = scalpel->fields<ToolFields>();
    // Cut() returns about 10 ms into the fade, so this looks at 210 ms, part-way through. The
    // later 210 ms reaches 420 ms, when the fade is over and the tray state is back.
    w.rig().advance(200);
    EXPECT_EQ(b()->CurrentStepName(), "scalpel2");
    EXPECT_LT(scalpel->alpha, 1);
    EXPECT_TRUE(Same(At(scalpel), Px(b()->arteries().table().cuts[1].end)));
    EXPECT_FALSE(b()->scalpelSecondPhase());
    w.rig().advance(210);
    EXPECT_EQ(b()->CurrentStepName(), "tube");
    EXPECT_TRUE(b()->scalpelSecondPhase());
    EXPECT_TRUE(scalpel->isShownInTree());
    EXPECT_DOUBLE_EQ(scalpel->alpha, 1);
    EXPECT_DOUBLE_EQ(scalpel->xScale, 1);
    EXPECT_DOUBLE_EQ(scalpel->rotation, 0);
    // Tray places are compared in the parent's coordinates, as originalX and originalY are, while
    // At() values are compared with content pixels.
    EXPECT_TRUE(Same({scalpel->x, scalpel->y}, {f.originalX, f.originalY}));
    EXPECT_FALSE(f.disabled);
    EXPECT_TRUE(scalpel->hasTouchListener());
    EXPECT_TRUE(Same(At(f.targetArea), Px({0.3, 0.25})));
    // The first completion sparkle played at the first target.
    EXPECT_TRUE(Same(At(b()->CompletionSparkle()[0]), Px({0.18, 0.15})));

    // Dropped on its second target during the tube's step it does nothing.
    ASSERT_TRUE(w.hand.Drop("scalpel2"));
    w.rig().advance(50);
    EXPECT_EQ(b()->CurrentStepName(), "tube");
    EXPECT_TRUE(Same({scalpel->x, scalpel->y}, {f.originalX, f.originalY}));

    // The tube covers the cuts: both slices go at its drop.
    ASSERT_EQ(b()->arteries().slices().size(), 2u);
    // The handle is copied before the drop, because the list is empty afterwards and could not be
    // asked whether the picture is gone.
    const Obj slice = b()->arteries().slices()[0];
    ASSERT_TRUE(w.hand.Drop("tube"));
    EXPECT_TRUE(b()->arteries().slices().empty());
    EXPECT_FALSE(slice->exists());
    EXPECT_EQ(w.Tool("tube")->parent(), b()->phaseView().get());
    EXPECT_TRUE(Same(At(w.Tool("tube")), Px({0.3, 0.365})));
}

TEST_F(BypassSteps, ADoubleTapInTheSecondScalpelUseCompletesOnce) {
    // "scalpel2" names two steps. Playing to "tube" first passes the earlier use, so the next call
    // stops at the second one.
    ASSERT_TRUE(w.PlayUntil("tube"));
    ASSERT_TRUE(w.PlayUntil("scalpel2"));
    EXPECT_EQ(b()->stepIndex(), 4);
    // The needle waits in its tray without a target.
    EXPECT_FALSE(w.hand.TargetOf(w.Tool("sew2")));
    EXPECT_TRUE(w.Tool("sew2")->isShownInTree());
    ASSERT_TRUE(w.hand.Drop("scalpel2"));
    const Obj scalpel = w.Tool("scalpel2");
    EXPECT_TRUE(Same(At(scalpel), Px({0.385, 0.33})));
    // Clears earlier plays, so the chime count below covers the double tap alone.
    w.rig().mixer().clear();
    w.hand.Tap(scalpel);
    // The second tap comes 30 ms into the cut. The clock then stands at 430 ms, past the cut's end
    // at 400, and a second completion would show as another chime or as a step beyond 5.
    w.rig().advance(30);
    w.hand.Tap(scalpel);
    w.rig().advance(400);  // the second cut
    EXPECT_EQ(b()->CurrentStepName(), "tweezer");
    EXPECT_EQ(b()->stepIndex(), 5);
    EXPECT_EQ(w.Played("chime.mp3"), 1);
    EXPECT_FALSE(scalpel->isShownInTree());
    ASSERT_TRUE(b()->clotIncision());
    EXPECT_TRUE(Same(At(b()->clotIncision()), Px({0.315, 0.235})));
    EXPECT_EQ(w.hand.TargetOf(w.Tool("tweezer")), b()->clotIncision());
    // Waits long enough for a late second completion to show itself.
    w.rig().advance(2000);
    EXPECT_EQ(b()->stepIndex(), 5);
}

TEST_F(BypassSteps, TheClotShowsAtTheTweezerAndTheClosingStitchSparklesAtTheCentre) {
    ASSERT_TRUE(w.PlayUntil("tweezer"));
    ASSERT_TRUE(w.hand.Drop("tweezer"));
    EXPECT_FALSE(b()->clot());
    w.rig().advance(400 + 10);  // the tweezer's glide, and 10 ms of the clot's slide
    ASSERT_TRUE(b()->clot());
    // Made at the incision, and 10 ms into its slide right.
    EXPECT_NEAR(At(b()->clot()).x, At(b()->clotIncision()).x + 5, 1e-6);
    EXPECT_NEAR(At(b()->clot()).y, At(b()->clotIncision()).y, 1e-6);
    // The clock now stands at 1210 ms from the drop, 10 ms after the glide, slide and fade of 400
    // ms each.
    w.rig().advance(400 + 400);  // the clot's slide, then its fade
    EXPECT_EQ(b()->CurrentStepName(), "sew2");
    EXPECT_TRUE(b()->needleSecondUse());
    EXPECT_EQ(w.hand.TargetOf(w.Tool("sew2")), b()->clotIncision());

    const Obj incision = b()->clotIncision();
    w.rig().mixer().clear();
    ASSERT_TRUE(w.hand.Drop("sew2"));
    w.rig().advance(400 + 10);  // the needle's stroke
    EXPECT_FALSE(incision->exists());
    EXPECT_FALSE(w.Tool("sew2")->isShownInTree());
    // The stroke removes the incision and hides the needle at once, but the phase changes only
    // after the further wait: still 3 at 410 ms, 4 at 810 ms.
    EXPECT_EQ(b()->phaseIndex(), 3);
    w.rig().advance(400);  // the wait before the step ends
    EXPECT_EQ(b()->phaseIndex(), 4);
    EXPECT_EQ(w.Played("chime.mp3"), 1);
    EXPECT_TRUE(Same(At(b()->CompletionSparkle()[0]), {W / 2, H / 2}));
    EXPECT_TRUE(b()->CompletionSparkle()[0]->isVisible);
}

// --- Transplant ---

class TransplantSteps : public ::testing::Test {
  protected:
    Transplant* t() const { return dynamic_cast<Transplant*>(w.scene()); }
    SurgeryWorld w{1, "transplant"};
};

TEST_F(TransplantSteps, EachBandNeedsItsOwnDragAndBand2IsMirrored) {
    ASSERT_TRUE(w.PlayUntil("rubberband"));
    const Obj band = w.Tool("rubberband");
    // One tool serves all bands. After each drop it goes back to its tray and its target moves to
    // the next spot; after the last it is hidden.
    for (std::size_t n = 0; n < Transplant::kBands.size(); ++n) {
        SCOPED_TRACE("band " + std::to_string(n + 1));
        const Transplant::Band& b = Transplant::kBands[n];
        EXPECT_TRUE(Same(At(w.hand.TargetOf(band)), Px(b.spot)));
        ASSERT_TRUE(w.hand.Drop("rubberband"));
        ASSERT_EQ(t()->bandPictures().size(), n + 1);
        const Obj pic = t()->bandPictures().back();
        EXPECT_EQ(pic->file, b.file);
        EXPECT_TRUE(Same(At(pic), Px(b.at)));
        // n counts from 0, so n == 1 is band 2. A negative xScale flips the picture left to right.
        EXPECT_DOUBLE_EQ(pic->xScale, n == 1 ? -1 : 1);
        EXPECT_EQ(pic->parent(), t()->phaseView().get());
        const ToolFields& f = band->fields<ToolFields>();
        EXPECT_TRUE(Same({band->x, band->y}, {f.originalX, f.originalY}));
    }
    EXPECT_FALSE(band->isVisible);
    EXPECT_EQ(t()->CurrentStepName(), "scalpel2");
}

TEST_F(TransplantSteps, TheOldHeartAnswersOnlyAfterTheScalpelsFadeAndANewHeartWaitsForIt) {
    ASSERT_TRUE(w.PlayUntil("scalpel2"));
    ASSERT_TRUE(w.hand.Drop("scalpel2"));
    const Obj scalpel = w.Tool("scalpel2");
    const Obj old = t()->heart1();
    for (int k = 0; k < 3; ++k) {
        w.hand.Tap(scalpel);
        w.rig().advance(400 + 10);  // the cut
    }
    // The scalpel fades: taps on the heart and a new heart dropped on its spot do nothing.
    w.rig().advance(100);
    // This is 110 ms after the third cut ended. The checks that follow fall at 310 ms, still too
    // early, and at 460 ms, when the old heart waits for its tap.
    w.hand.Tap(old);
    ASSERT_TRUE(w.hand.Drop("heart"));
    const Obj heart = w.Tool("heart");
    const ToolFields& hf = heart->fields<ToolFields>();
    EXPECT_TRUE(Same({heart->x, heart->y}, {hf.originalX, hf.originalY}));
    EXPECT_TRUE(heart->isShownInTree());
    w.rig().advance(200);
    EXPECT_TRUE(old->exists());
    EXPECT_FALSE(t()->OldHeartWaiting());
    w.rig().advance(150);
    ASSERT_EQ(t()->OldHeartWaiting(), old);
    EXPECT_DOUBLE_EQ(scalpel->alpha, 0);
    EXPECT_TRUE(Same(At(w.hand.TargetOf(scalpel)), Px({0.88, 0.5})));
    ASSERT_TRUE(t()->HintArrow());
    // The heart stays tappable while heart2 shows: wait for the squeezed half.
    ASSERT_TRUE(w.rig().advanceUntil([&] { return !old->isVisible; }, 2000));
    w.hand.Tap(old);
    EXPECT_TRUE(old->isVisible);
    EXPECT_FALSE(t()->heart2()->isVisible);
    EXPECT_FALSE(t()->OldHeartWaiting());
    const double y = old->y;
    w.rig().advance(300);              // half the old heart's 600 ms slide
    EXPECT_NEAR(old->y, y + 150, 10);  // half its 300 drop
    EXPECT_TRUE(old->isVisible);
    w.rig().advance(300 + 10);
    EXPECT_FALSE(old->exists());
    EXPECT_EQ(t()->CurrentStepName(), "heart");
    EXPECT_FALSE(t()->HintArrow());

    // Now the new heart takes, above the bands, beating on the shared heart2.
    ASSERT_TRUE(w.ReadyToDrop());
    ASSERT_TRUE(w.hand.Drop("heart"));
    EXPECT_FALSE(heart->isVisible);
    const Obj fresh = t()->heart1();
    ASSERT_TRUE(fresh && fresh != old);
    EXPECT_EQ(fresh->parent(), t()->phaseView().get());
    // A higher index in the group lies above a lower one, so the heart must come after the last
    // band picture.
    EXPECT_GT(fresh->parent()->indexOf(fresh.get()),
              fresh->parent()->indexOf(t()->bandPictures().back().get()));
    EXPECT_EQ(t()->CurrentStepName(), "sew2");
    ASSERT_TRUE(w.rig().advanceUntil([&] { return t()->heart2()->isVisible; }, 2000));
    EXPECT_FALSE(fresh->isVisible);
}

TEST_F(TransplantSteps, TheScissorsStayHeldFromBand1ToBand3) {
    ASSERT_TRUE(w.PlayUntil("scissors"));
    EXPECT_EQ(t()->bandIndex(), 1);
    const Obj scissors = w.Tool("scissors");
    // A reference to the scene's own list, so later reads see its current content.
    const auto& bands = t()->bandPictures();
    ASSERT_EQ(bands.size(), 3u);
    w.hand.Press(scissors);
    for (std::size_t n = 0; n < bands.size(); ++n) {
        SCOPED_TRACE("band " + std::to_string(n + 1));
        w.hand.Move(ProcedurePlayer::Centre(bands[n]));
        // The target is taken away as soon as a band is snipped, which is what keeps the falling
        // band from being snipped twice.
        EXPECT_FALSE(w.hand.TargetOf(scissors));
        // A falling band is not snipped again.
        w.hand.Move(ProcedurePlayer::Centre(bands[n]));
        // Focus stays set between bands, so a single press serves all three.
        EXPECT_TRUE(scissors->fields<ToolFields>().isFocus);
        w.rig().advance(400 + 10);  // the band's fall
        EXPECT_DOUBLE_EQ(bands[n]->alpha, 0);
        // The index counts from 1 and has already moved on: 2 after the first band, 4 after the
        // third.
        EXPECT_EQ(t()->bandIndex(), static_cast<int>(n) + 2);
    }
    EXPECT_FALSE(scissors->isVisible);
    EXPECT_FALSE(scissors->fields<ToolFields>().isFocus);
    EXPECT_EQ(t()->phaseIndex(), 4);
    EXPECT_TRUE(Same(At(t()->CompletionSparkle()[0]), {W / 2, H / 2}));
    // The finger is lifted only here, so the phase ended while it was still down.
    w.hand.Lift();
}

// --- Leaving in the middle of phase 3 leaves nothing running. ---

struct LeaveCase {
    const char* scene;
    const char* step;
    int taps;  // presses on the waiting scalpel after its drop
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.scene << " at " << c.step << ", presses: " << c.taps;
}

class ArteryLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ArteryLeave, LeavingMidPhaseIsClean) {
    const LeaveCase& c = GetParam();
    SurgeryWorld w(1, c.scene);
    ASSERT_TRUE(w.PlayUntil(c.step));
    ASSERT_TRUE(w.hand.DragToTarget(c.step));
    // The first lift ends the dropping drag and cuts nothing; each tap then starts one cut. With 3
    // taps the scene is left 100 ms into the third cut, and with 0 the finger is still down on the
    // tool.
    for (int i = 0; i < c.taps; ++i) {
        w.hand.Lift();
        w.rig().advance(400 + 10);  // the cut
        w.hand.Tap(w.Tool("scalpel2"));
    }
    w.rig().advance(100);
    w.rig().gotoScene("mainmenu");
    w.rig().settle();
    // Gives work left over from the old scene time to fire after the change.
    w.rig().advance(3000);
    ASSERT_NE(w.rig().currentScene(), nullptr);
    EXPECT_EQ(w.rig().currentScene()->name(), "mainmenu");
    const auto tags = w.rig().liveTweenTags();
    for (const char* tag : {"heart_pulse", "animations", "pointer"}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Surgery, ArteryLeave,
                         ::testing::Values(LeaveCase{"bypass", "scalpel2", 1},
                                           LeaveCase{"bypass", "tweezer", 0},
                                           LeaveCase{"transplant", "scalpel2", 3},
                                           LeaveCase{"transplant", "scissors", 0}),
                         [](const auto& info) {
                             return std::string(info.param.scene) + "_" + info.param.step;
                         });

}  // namespace
}  // namespace medplay::testing
