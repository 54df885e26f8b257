// The multi-phase frame on a small two-phase procedure: the fade between phases, the held
// scale, drops out of turn, the stethoscope pick-up and the quiet drops; then the edges of
// the central and PICC scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/headless/TestRig.h"
#include "line/LineSteps.h"
#include "line/PhasedProcedureScene.h"
#include "tests/line/LinePlayer.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// The targets stand well apart from one another and from the tray at y 960, so moving a tool onto
// one of these points is a choice of exactly one target.
constexpr Vec2 kATarget{384, 300};
constexpr Vec2 kBTarget{384, 500};
constexpr Vec2 kCTarget{200, 400};
constexpr Vec2 kNeedleTarget{600, 300};

// Steps "a", "b" | "c"; "needle" has a target from the first drop but no step.
ContentTable PhasedTable() {
    // Starts from the full content table and replaces only the arm-injection tools. The x and y
    // given here are the tray places that the snap-back tests expect again, such as 300, 960 for
    // the needle.
    ContentTable t = BuildData({});
    auto tool = [](const char* name, double x, int page) {
        return LayoutRecord{.IMG = std::string("Images/tools/") + name + ".png",
                            .W = 60,
                            .H = 60,
                            .X = x,
                            .Y = 960,
                            .NAME = name,
                            .page = page};
    };
    t.ARMINJECT_TOOLS = {tool("a", 100, 1), tool("needle", 300, 1), tool("b", 500, 1),
                         tool("c", 200, 2)};
    return t;
}

// The smallest procedure with a phase change. Dropping "a" creates the target "b" needs, finishing
// "b" brings on phase 2, and entering phase 2 creates the target for "c", so the steps can only be
// played in that order.
class TwoPhases : public PhasedProcedureScene {
  public:
    TwoPhases(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition def,
              ModeProfile profile)
        : PhasedProcedureScene(ctx, shell, std::move(def), std::move(profile),
                               {.onCreate = CreateRequest::BannerTop,
                                .heldScale = 1.5,
                                .stethoscopeTools = {"needle"},
                                .quietDrops = {"b"}}) {
        // Both targets are made here because the scene starts with only the one for "a". The
        // needle gets one although no step names it, which gives the out-of-turn test something to
        // overlap.
        SetDropBranch("a", [this](const Obj& a) {
            MakeTarget("b", kBTarget.x, kBTarget.y);
            MakeTarget("needle", kNeedleTarget.x, kNeedleTarget.y);
            CompleteStep(a);
        });
        SetDropBranch("b", [this](const Obj& b) { CompleteStep(b); });
        SetDropBranch("c", [this](const Obj& c) { CompleteStep(c); });
        // Phases count from 1. The hook notes the engine time and the tool that ended phase 1, so
        // a test can check when the change came and what caused it, then builds the view before
        // the target.
        SetEnterPhase(2, [this](const Obj& finisher) {
            entered.push_back(engine().now());
            enteredWith = finisher;
            MakePhaseView();
            MakeTarget("c", kCTarget.x, kCTarget.y);
        });
    }
    // One entry per call of the phase 2 hook. A list rather than a single time lets a test see
    // both that the hook has not run yet and that it ran just once.
    std::vector<double> entered;
    Obj enteredWith;
};

// Opens the two-phase scene on a headless rig for each test. The table is declared before the rig
// because the scenes hold its address: members are destroyed in reverse order, so the table
// outlives the rig. The rig in turn comes before the shell and the player, which are built from
// it.
class Frame : public ::testing::Test {
  protected:
    Frame() : shell(rig.engine()) {
        shell.InitSoundGame();
        // Two scenes with default hooks: "start" is entered before the procedure, and "next" is
        // where its last step leads.
        for (const char* name : {"start", "next"}) rig.registerScene(name, engine::SceneHooks{});
        // The same procedure is registered under two names that differ only in how it finishes:
        // "phased" goes on to another scene, "phased_end_page" to its own end page.
        for (const FinishAction finish : {FinishAction::NextScene, FinishAction::EndPage}) {
            const std::string name =
                finish == FinishAction::NextScene ? "phased" : "phased_end_page";
            rig.registerScene(name, ProcedureSceneFactory<TwoPhases>(
                                        shell,
                                        {.StepList = {{"a", "b"}, {"c"}},
                                         .toolTable = &ContentTable::ARMINJECT_TOOLS,
                                         .firstTargets = {{.name = "aTarget",
                                                           .at = Placement{kATarget.x, kATarget.y},
                                                           .tools = {"a"}}},
                                         .unlistedTools = ToolListener::Drag,
                                         .toolPageCount = 5,
                                         .hintArrowLayer = HintArrowLayer::SceneView,
                                         .finish = finish},
                                        {.sceneName = name,
                                         .content = &table,
                                         .sounds = &audiodata(),
                                         .nextScene = "next"}));
        }
        // Set before the scene is entered, because the fade test looks up the step and phase lines
        // in the log.
        rig.engine().log().setLevel(engine::LogLevel::Trace);
        rig.gotoScene("start");
        rig.gotoScene("phased");
        // A pointer to the rig's current scene, not owned here. It is null if the scene has
        // another type, and a test that goes to another scene must fetch it again.
        p = dynamic_cast<TwoPhases*>(rig.currentScene());
    }
    Obj Tool(const std::string& name) const { return player.Tool(name); }
    // Presses the tool and moves it onto the point; the finger stays down.
    void Carry(const std::string& name, Vec2 at) {
        player.Press(Tool(name));
        player.Move(at);
    }
    void Drop(const std::string& name, Vec2 at) {
        Carry(name, at);
        player.Lift();
    }
    bool HintShows() const {
        // One visible frame of the sparkle is enough, so the answer does not depend on which frame
        // the animation has reached.
        const auto& frames = p->HintSparkle();
        return std::any_of(frames.begin(), frames.end(), [](const Obj& f) { return f->isVisible; });
    }
    // Matches the whole file name among the sounds played since the mixer was last cleared, or
    // since the rig was made if it never was.
    int Count(const std::string& file) const {
        const auto played = rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    ContentTable table = PhasedTable();
    engine::TestRig rig;
    Shell shell;
    ProcedurePlayer player{rig};
    TwoPhases* p = nullptr;
};

// Follows one phase change to the millisecond. From the completing drop it takes 1100 ms to full
// black, where phase 2 enters, and another 600 ms until the rectangle is gone.
TEST_F(Frame, ThePhaseChangesUnderAnUntaggedFadeThatTakesNoTouch) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rig.eventNames(), (std::vector<std::string>{"showBannerAd"}));
    EXPECT_FALSE(rig.lastEvent("showBannerAd")->has("isBottom"));
    Drop("a", kATarget);
    Carry("b", kBTarget);  // the last step of phase 1 completes now
    // Read while the finger is still down, since the step completes on the overlap and not on the
    // lift. The 1100 ms below count from here.
    const double t0 = rig.engine().now();
    player.Lift();
    ASSERT_TRUE(p->fadeRect());
    const Obj rect = p->fadeRect();
    EXPECT_EQ(rect->parent(), &p->topLayer()) << "above the scene view, outside it";
    EXPECT_FALSE(rect->hasTouchListener());
    EXPECT_EQ(p->currentToolName(), "c") << "the hint moves on before the black";
    EXPECT_TRUE(HintShows());
    EXPECT_FALSE(p->toolPages()[1]->isVisible);

    rig.advance(100);
    // Cancelling these tags in the middle of the wait must not stop the fade. If it ran under one
    // of them, phase 2 would never enter.
    for (const char* tag : {"animations", "next", "point", "dipswab"}) p->CancelTag(tag);
    rig.advance(999);
    EXPECT_TRUE(p->entered.empty());
    // At 1099 ms the black is one millisecond short of full. 599/600 fits a straight 600 ms ramp
    // that begins 500 ms after the drop.
    EXPECT_NEAR(rect->alpha, 599.0 / 600, 1e-9);
    rig.advance(1);
    ASSERT_EQ(p->entered.size(), 1u);
    EXPECT_DOUBLE_EQ(p->entered[0] - t0, 1100);
    EXPECT_EQ(p->enteredWith, Tool("b"));
    EXPECT_TRUE(p->toolPages()[1]->isVisible);
    EXPECT_FALSE(p->toolPages()[0]->isVisible);
    EXPECT_TRUE(p->phaseView());
    const auto& lines = rig.logLines();
    // The search for "phase 2" starts at the "step b" line, so it succeeds only if the phase was
    // logged after the step.
    const auto step = std::find(lines.begin(), lines.end(), "step b");
    ASSERT_NE(step, lines.end());
    EXPECT_NE(std::find(step, lines.end(), "phase 2"), lines.end()) << "logged as the phase enters";
    rig.advance(599);
    EXPECT_TRUE(rect->exists());
    rig.advance(1);
    EXPECT_FALSE(rect->exists());
    EXPECT_FALSE(p->fadeRect());

    Drop("c", kCTarget);
    rig.settle();
    EXPECT_EQ(rig.current(), "next") << "the last step changes scene without a fade of its own";
}

TEST_F(Frame, ADropOutOfTurnStaysInTheHandAndALetGoSnapsBackAtScaleOne) {
    Drop("a", kATarget);
    const Obj needle = Tool("needle");
    Carry("needle", kNeedleTarget);
    // Shows that the needle really lies on its target. Without this, a needle that is still held
    // could simply mean that the carry missed.
    ASSERT_TRUE(IsOverlapping(needle, ProcedurePlayer::TargetOf(needle)));
    EXPECT_TRUE(needle->fields<ToolFields>().isFocus) << "still held";
    EXPECT_DOUBLE_EQ(needle->xScale, 1.5);
    EXPECT_DOUBLE_EQ(ContentPosition(*needle).x, kNeedleTarget.x) << "and following the finger";
    // Steps count from 1, so 2 means that "b" is still awaited and the needle has not advanced the
    // procedure.
    EXPECT_EQ(p->stepIndex(), 2);
    player.Lift();
    EXPECT_DOUBLE_EQ(needle->xScale, 1);
    // The needle's place in the tray, as given in the table.
    EXPECT_DOUBLE_EQ(needle->x, 300);
    EXPECT_DOUBLE_EQ(needle->y, 960);
    EXPECT_FALSE(needle->fields<ToolFields>().isFocus);

    // A placed tool keeps the held scale and takes no touch again.
    const Obj a = Tool("a");
    EXPECT_DOUBLE_EQ(a->xScale, 1.5);
    EXPECT_FALSE(a->hasTouchListener());
}

// The surgery and body-part form: the last step fades into the end page, with no scene
// change; and a branch may hand its tool back to the tray by running its release.
TEST_F(Frame, TheEndPageFormFadesIntoTheEndPageAndABranchCanHandAToolBack) {
    rig.gotoScene("phased_end_page");
    p = dynamic_cast<TwoPhases*>(rig.currentScene());
    ASSERT_NE(p, nullptr);
    Drop("a", kATarget);
    const Obj a = Tool("a");
    // Called from the test after "a" was placed, in the way a branch would call it. The tool goes
    // back to scale 1 and to its tray place, although its step is already complete.
    p->ReleaseTool(a);
    EXPECT_DOUBLE_EQ(a->xScale, 1);
    EXPECT_DOUBLE_EQ(a->x, 100);
    EXPECT_DOUBLE_EQ(a->y, 960);
    Drop("b", kBTarget);
    // Just enough to reach full black and enter phase 2. The black is still fading out when "c" is
    // dropped, which works because the rectangle takes no touch.
    rig.advance(1100);
    Drop("c", kCTarget);
    EXPECT_EQ(p->gameplayPage(), 1);
    // The end page comes after the same 1100 ms as a phase change: still page 1 at 1099 ms, page 3
    // one millisecond later.
    rig.advance(1099);
    EXPECT_EQ(p->gameplayPage(), 1);
    rig.advance(1);
    EXPECT_EQ(p->gameplayPage(), 3) << "at full black";
    EXPECT_TRUE(p->GameplayButton(p->content().INDEX_HOME)->isShownInTree());
    rig.settle();
    // Extra time after everything has settled, so that a late scene change would show up in the
    // scene's name.
    rig.advance(1000);
    EXPECT_EQ(rig.current(), "phased_end_page");
}

TEST_F(Frame, AStethoscopePickUpSilencesEveryEffectButKeepsTheMusic) {
    // Every channel sounds but the last effect channel, which the pop takes.
    shell.PlayMusic();
    ASSERT_TRUE(rig.mixer().isPlaying(shell.GetMusicChannel()));
    for (int ch = 2; ch <= engine::kChannelCount; ++ch) {
        if (ch != audiodata().MAX_CHANNEL) rig.mixer().holdChannel(ch);
    }
    // Forgets the calls made while the channels were being filled, so the stops and sounds
    // collected below come from the pick-up alone.
    rig.mixer().clear();
    player.Press(Tool("needle"));
    const auto& calls = rig.mixer().calls();
    std::vector<int> stopped;
    for (const engine::SoundCall& c : calls) {
        if (c.op == engine::SoundCall::Op::Stop) stopped.push_back(c.channel);
    }
    std::sort(stopped.begin(), stopped.end());
    // A channel may be stopped more than once. Sorting and removing duplicates leaves the set of
    // stopped channels, which must be 2 up to the channel count, including the one the pop took.
    stopped.erase(std::unique(stopped.begin(), stopped.end()), stopped.end());
    std::vector<int> effects;
    for (int ch = 2; ch <= engine::kChannelCount; ++ch) effects.push_back(ch);
    EXPECT_EQ(stopped, effects);
    // The pop comes first and the stethoscope sound second, so the second must start after the
    // silencing or it would be cut off too.
    EXPECT_EQ(rig.playedSounds(), (std::vector<std::string>{"pop.mp3", "Stethescope pick up.mp3"}));
    EXPECT_TRUE(rig.mixer().isPlaying(shell.GetMusicChannel()));
    player.Lift();

    rig.mixer().clear();
    player.Press(Tool("a"));
    player.Lift();
    EXPECT_EQ(rig.playedSounds(), std::vector<std::string>{"pop.mp3"}) << "any other tool";
}

TEST_F(Frame, DropsPlaceWithASoundUnlessTheToolIsQuiet) {
    Drop("a", kATarget);
    EXPECT_EQ(Count("place_item.mp3"), 1);
    Drop("b", kBTarget);
    EXPECT_EQ(Count("place_item.mp3"), 1);
    // One chime for each completed step. Being quiet takes away only the place sound of "b", not
    // its chime.
    EXPECT_EQ(Count("chime.mp3"), 2);
}

// --- The line scenes. ---

class LineScene : public ::testing::Test {
  protected:
    // Declared before the player, which is built from this world's rig.
    ProcedureWorld w;
    LinePlayer player{w.rig()};
    PhasedProcedureScene* s = nullptr;

    void Open(const std::string& scene) {
        w.rig().gotoScene(scene);
        s = player.scene();
        ASSERT_NE(s, nullptr);
    }
    // Plays every step before (phase, step), until that step's tool can be dropped.
    void PlayTo(int phase, int step) {
        // The phase is compared first, so PlayTo(2, 4) plays all of phase 1, however long it is,
        // and then steps 1 to 3 of phase 2.
        while (s->phaseIndex() < phase || (s->phaseIndex() == phase && s->stepIndex() < step)) {
            ASSERT_TRUE(player.PlayStep()) << s->CurrentStepName();
        }
        ASSERT_TRUE(player.ReadyToDrop()) << s->CurrentStepName();
    }
    // Waits until the scene waits for a gesture on the object of that name.
    bool GestureOn(const std::string& name, double maxMs = 5000) {
        // Only waits and performs nothing. If the scene is waiting for a gesture on another
        // object, this runs to the time limit and returns false.
        return w.rig().advanceUntil(
            [&] { return s->gesture().active() && s->gesture().object()->name == name; }, maxMs);
    }
    engine::Obj Tool(const std::string& name) { return player.hand.Tool(name); }
    double W() const { return s->content().W_; }
    double H() const { return s->content().H_; }
};

struct Scrub {
    const char* scene;
    int phase, step;
};
// GoogleTest finds this by its name and uses it to print the parameter in failure messages, in
// place of raw bytes.
void PrintTo(const Scrub& c, std::ostream* os) {
    *os << c.scene << " phase " << c.phase << " step " << c.step;
}

class ChloroScrub : public LineScene, public ::testing::WithParamInterface<Scrub> {};

// Rubbing needs 60 moves in all, and the count outlives a lift: 59 moves, a return to the tray and
// a single further move add up to completion.
TEST_P(ChloroScrub, FiftyNineMovesALiftAndOneMoreComplete) {
    Open(GetParam().scene);
    PlayTo(1, GetParam().step);
    const Obj chloro = Tool("chloro");
    player.hand.Rub("chloro", 59);
    EXPECT_TRUE(chloro->fields<ToolFields>().isFocus);
    player.hand.Lift();
    EXPECT_DOUBLE_EQ(chloro->xScale, 1) << "back to the tray";
    EXPECT_DOUBLE_EQ(chloro->x, chloro->fields<ToolFields>().originalX);
    // Cleared after the first rub, so the single pop expected below belongs to the second pick-up.
    w.rig().mixer().clear();
    player.hand.Rub("chloro", 1);
    EXPECT_FALSE(chloro->fields<ToolFields>().isFocus) << "the 60th ends the drag";
    player.hand.Lift();
    EXPECT_EQ(w.rig().playedSounds(), std::vector<std::string>{"pop.mp3"}) << "no place sound";
    const int step = s->stepIndex();
    // The step moves on 300 ms after the 60th move, not at once: at 299 ms it is unchanged.
    w.rig().advance(299);
    EXPECT_EQ(s->stepIndex(), step);
    w.rig().advance(1);
    EXPECT_EQ(s->stepIndex(), step + 1);
    EXPECT_FALSE(chloro->isVisible);
}

// The scene name becomes the test's name. GoogleTest needs these to be unique, so a second case
// for the same scene would need a longer name.
INSTANTIATE_TEST_SUITE_P(Line, ChloroScrub,
                         ::testing::Values(Scrub{"central", 1, 2}, Scrub{"picc", 1, 2}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LineScene, CentralDilatorHasNoTargetUntilGuideAndNeedleAreOut) {
    Open("central");
    PlayTo(2, 4);
    // Step 4 ends here, yet the scene still asks for two gestures before the next tool gets its
    // target: first on the guide copy, then on the needle copy.
    ASSERT_TRUE(player.PlayStep());
    ASSERT_TRUE(GestureOn("guideCopy"));
    const Obj dilator = Tool("dilator");
    EXPECT_FALSE(ProcedurePlayer::TargetOf(dilator));
    const Obj needleCopy = w.rig().find("needleCopy");
    // A swipe out of turn. The scene must go on waiting for the guide copy.
    player.hand.Swipe(needleCopy);
    EXPECT_EQ(s->gesture().object()->name, "guideCopy") << "the needle copy waits its turn";
    player.PerformGesture();
    EXPECT_FALSE(ProcedurePlayer::TargetOf(dilator));
    ASSERT_TRUE(GestureOn("needleCopy"));
    player.PerformGesture();
    EXPECT_FALSE(ProcedurePlayer::TargetOf(dilator));
    // The target does not come with the last gesture but within the 700 ms after it.
    w.rig().advance(700);
    ASSERT_TRUE(ProcedurePlayer::TargetOf(dilator));
    EXPECT_EQ(ContentPosition(*ProcedurePlayer::TargetOf(dilator)).y, 0.8 * H());
    EXPECT_FALSE(s->pointingArrow().shown());
}

struct XRayCase {
    const char* scene;
    int phase, step;
    const char* before;  // the object of the swipe that starts it
    double toListener;   // from the swipe to the next sub-step (or the step's end)
};
void PrintTo(const XRayCase& c, std::ostream* os) {
    *os << c.scene << " phase " << c.phase << " step " << c.step;
}

class XRayTiming : public LineScene, public ::testing::WithParamInterface<XRayCase> {};

TEST_P(XRayTiming, TakesFourFramesOf500MsAndA300MsFade) {
    const XRayCase& c = GetParam();
    Open(c.scene);
    PlayTo(c.phase, c.step);
    ASSERT_TRUE(player.hand.Drop(s->CurrentStepName()));
    auto theSwipe = [&] {
        // The kind is checked as well as the name, so a different gesture on the same object is
        // performed and passed over by the loop below.
        return s->gesture().active() && s->gesture().object()->name == c.before &&
               s->gesture().setUp().kind == GestureKind::Swipe;
    };
    while (!theSwipe()) {
        ASSERT_TRUE(w.rig().advanceUntil([&] { return s->gesture().active(); }, 5000));
        if (!theSwipe()) player.PerformGesture();
    }
    const int step = s->stepIndex();
    // The count is taken before the swipe. Whatever follows the X-ray shows as a higher count, or
    // as a new step index if the step ends there.
    const std::uint64_t setUps = s->gesture().setUpCount();
    player.PerformGesture();
    const double t0 = w.rig().engine().now();
    auto next = [&] { return s->stepIndex() != step || s->gesture().setUpCount() != setUps; };
    ASSERT_TRUE(w.rig().advanceUntil([&] { return w.rig().find("xray") != nullptr; }, 1000));
    ASSERT_TRUE(w.rig().advanceUntil(next, 5000));
    // Allows one frame at 60 frames per second, about 16.7 ms, because the wait notices the change
    // only as the clock advances.
    EXPECT_NEAR(w.rig().engine().now() - t0, c.toListener, 1000.0 / 60);
    EXPECT_EQ(w.rig().find("xray"), nullptr) << "the frames are gone";
}

// The sums come to 2300 ms for "central" and 2600 ms for "picc". The difference is the band's own
// fade, which runs before the X-ray.
INSTANTIATE_TEST_SUITE_P(Line, XRayTiming,
                         ::testing::Values(
                             // The catheter's swipe: the X-ray, then the step completes.
                             XRayCase{"central", 4, 1, "tlc", 500 + 3 * 500 + 300},
                             // The band's 300 ms fade, the X-ray, then the guide needle listens.
                             XRayCase{"picc", 1, 5, "band", 300 + 500 + 3 * 500 + 300}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LineScene, PiccNubStandsAtTheSameSpotInBothPhasesUnderTheDressing) {
    Open("picc");
    PlayTo(2, 1);
    // Worked out from the content size, so both nubs are held to one computed spot and not merely
    // to each other.
    const Vec2 spot{0.2 * W(), 0.4 * H() + 50};
    const auto nubs = w.rig().findAll("nub");
    ASSERT_EQ(nubs.size(), 2u) << "the withdrawal's, under the new view, and phase 2's";
    for (const Obj& nub : nubs) {
        EXPECT_NEAR(ContentPosition(*nub).x, spot.x, 1e-9);
        EXPECT_NEAR(ContentPosition(*nub).y, spot.y, 1e-9);
        EXPECT_EQ(nub->parent(), s->phaseLayer().get());
    }
    const Obj nub = ProcedurePlayer::TargetOf(Tool("lumen"));
    // Either of the two may serve as the target, since they stand on the same spot, but the one
    // chosen has to be visible.
    EXPECT_TRUE(nub == nubs[0] || nub == nubs[1]);
    EXPECT_TRUE(nub->isShownInTree());
    ASSERT_TRUE(player.PlayStep());
    EXPECT_EQ(ProcedurePlayer::TargetOf(Tool("bandage")), nub);
    ASSERT_TRUE(player.PlayStep());
    const Obj dressing = Tool("bandage");
    EXPECT_NEAR(dressing->xScale, 1.3, 1e-9);
    EXPECT_NEAR(ContentPosition(*dressing).x, spot.x + 15, 1e-9);
    EXPECT_NEAR(ContentPosition(*dressing).y, spot.y, 1e-9);
    // Pages are indexed from 0, so this is the tool page of phase 2.
    EXPECT_EQ(dressing->parent(), s->toolPages()[1].get());
}

}  // namespace
}  // namespace medplay::testing
