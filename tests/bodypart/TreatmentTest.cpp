// The shared treatment branches as one table over hand, foot, knee, heart, sinus and stomach;
// the pain-free voice; the foot's one page; the knee's sacs and crack; and the tables the
// scenes rely on.
#include <gtest/gtest.h>

#include <optional>

#include "bodypart/bodypart.h"
#include "content/data.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// One row is one step in one scene: where to play to, how long the step takes after the drop, and
// what must be left afterwards.
struct BranchCase {
    const char* scene;
    int phase, step;
    double ms;               // from the drop to the step's end
    const char* object;      // what the step leaves, looked up by name (a tool first)
    std::optional<Vec2> at;  // where (fractions of W, H); none: the tool's tray place
    // Judged through the parents too, so an object that is visible itself but sits in a hidden
    // group counts as not shown.
    bool shown;
    std::optional<double> alpha = std::nullopt;  // its alpha once its tweens are over
};
// Names the failing row by scene, phase and step in the test output.
void PrintTo(const BranchCase& c, std::ostream* os) {
    *os << c.scene << " phase " << c.phase << " step " << c.step;
}

// A new fixture is made for each row, so no scene carries over from one row to the next.
class Branches : public ::testing::TestWithParam<BranchCase> {
  protected:
    BodyPartRig r;
};

TEST_P(Branches, TakeTheirTimeAndLeaveTheirPicture) {
    const BranchCase& c = GetParam();
    BodyPartScene* s = r.Open(c.scene);
    ASSERT_NE(s, nullptr);
    r.PlayTo(c.phase, c.step);
    // Kept as a copy because the current step's name changes when the step ends, and the dropped
    // tool is looked up again afterwards.
    const std::string name = s->CurrentStepName();
    ASSERT_TRUE(r.player.Drop(name));
    const double t0 = r.rig().engine().now();
    // Both indices are compared. Stomach phase 3 has one step, so its end leads from step 1 to
    // step 1 and only the phase tells them apart.
    auto done = [&] { return s->phaseIndex() != c.phase || s->stepIndex() != c.step; };
    // Some rows end on the drop itself, before the clock moves. Asking done() again makes the
    // result rest on the scene's state and not on what the wait returned.
    ASSERT_TRUE(r.rig().advanceUntil(done, 5000) || done());
    // One frame of tolerance, since the end is noticed as the clock advances. A step that ends too
    // early fails as well as one that ends too late.
    EXPECT_NEAR(r.rig().engine().now() - t0, c.ms, kFrame) << name;
    // The same column serves tools, such as the shot going back to its tray, and pictures the step
    // lays down, such as cutPicture. Tools are tried first; only if there is none is the name
    // searched for in the scene.
    Obj o = r.Tool(c.object);
    if (!o) o = r.rig().find(c.object);
    ASSERT_TRUE(o) << c.object;
    EXPECT_EQ(o->isShownInTree(), c.shown);
    const Vec2 p = ContentPosition(*o);
    // Fractions become content coordinates here: {0.48, 0.6} is (368.64, 681.6).
    if (c.at) {
        EXPECT_NEAR(p.x, c.at->x * 768, 1e-6);
        EXPECT_NEAR(p.y, c.at->y * 1136, 1e-6);
    } else {
        // A tool that went home must be fully restored, not only in place but also in scale and
        // alpha.
        EXPECT_DOUBLE_EQ(o->x, o->fields<ToolFields>().originalX);
        EXPECT_DOUBLE_EQ(o->y, o->fields<ToolFields>().originalY);
        EXPECT_DOUBLE_EQ(o->xScale, 1);
        EXPECT_DOUBLE_EQ(o->alpha, 1);
    }
    // Checked only if the tool can still be found after its step has ended.
    if (r.Tool(name)) {
        EXPECT_TRUE(r.Tool(name)->fields<ToolFields>().disabled);
    }
    // A fade may still be running when the step ends, so its final alpha is read 400 ms later,
    // when it must be exact.
    if (c.alpha) {
        r.rig().advance(400);
        EXPECT_DOUBLE_EQ(o->alpha, *c.alpha);
    }
}

// The times are written as sums of their parts. Betadine takes 5 * 500 + 300 = 2800 ms on the hand
// but 3 * 500 + 300 = 1800 on the foot. A 0 means the step ends on the drop. The longest row stays
// well under the 5000 ms limit of the wait.
INSTANTIATE_TEST_SUITE_P(
    BodyPart, Branches,
    ::testing::Values(
        BranchCase{"hand", 1, 1, 5 * 500 + 300, "betadine", std::nullopt, true},
        BranchCase{"foot", 2, 1, 3 * 500 + 300, "betadine", std::nullopt, true},
        BranchCase{"knee", 1, 1, 5 * 500 + 300, "betadine", std::nullopt, true},
        BranchCase{"hand", 1, 2, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"foot", 2, 4, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"knee", 1, 2, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"heart", 1, 3, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"hand", 1, 3, 1000 + 300, "cutPicture", Vec2{0.48, 0.6}, true},
        BranchCase{"knee", 1, 3, 1000 + 300, "cutPicture", Vec2{0.55, 0.5}, true},
        BranchCase{"heart", 2, 1, 1000 + 300, "cutPicture", Vec2{0.5, 0.4}, true},
        BranchCase{"hand", 1, 4, 0, "nailPicture", Vec2{0.5, 0.425}, false},
        BranchCase{"foot", 2, 2, 0, "nailPicture", Vec2{0.65, 0.5}, false},
        BranchCase{"hand", 1, 5, 500, "xray", Vec2{0.6, 0.6}, true},
        BranchCase{"foot", 1, 1, 500, "xray", Vec2{0.6, 0.6}, true},
        BranchCase{"knee", 1, 4, 500, "xray", Vec2{0.7, 0.5}, true},
        BranchCase{"heart", 1, 5, 500, "xray", Vec2{0.7, 0.5}, true},
        BranchCase{"hand", 2, 1, 1000 + 500 + 300, "pusSac", Vec2{0.475, 0.55}, false},
        BranchCase{"foot", 2, 3, 1000 + 500 + 300, "pusSac", Vec2{0.65, 0.625}, false},
        BranchCase{"hand", 3, 2, 0, "bandagePicture", Vec2{0.5, 0.585}, true},
        BranchCase{"knee", 3, 2, 0, "bandagePicture", Vec2{0.55, 0.5}, true},
        BranchCase{"heart", 4, 2, 0, "bandagePicture", Vec2{0.52, 0.4}, true},
        BranchCase{"sinus", 1, 1, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"sinus", 2, 1, 1000 + 300, "cutPicture", Vec2{0.505, 0.56}, true, 1.0},
        BranchCase{"sinus", 2, 2, 500, "xray", Vec2{0.7, 0.5}, true},
        // Four legs, then the tweezer fades where it stands.
        BranchCase{"sinus", 3, 1, 4 * 500, "tweezer", Vec2{0.48, 0.66}, true, 0.0},
        BranchCase{"sinus", 3, 2, 400, "pusSac", Vec2{0.44, 0.62}, true, 0.0},
        BranchCase{"sinus", 4, 2, 0, "noseBandage", Vec2{0.475, 0.585}, true, 1.0},
        BranchCase{"stomach", 1, 1, 1500 + 800, "shot", std::nullopt, true},
        BranchCase{"stomach", 2, 1, 5 * 500 + 300, "betadine", std::nullopt, true},
        BranchCase{"stomach", 2, 2, 1000 + 300, "cutPicture", Vec2{0.5, 0.5}, true},
        BranchCase{"stomach", 2, 3, 0, "retractorArm", Vec2{0.7, 0.5}, true},
        BranchCase{"stomach", 3, 1, 0, "keys", Vec2{0.5, 0.5}, false}),
    [](const auto& info) {
        // Phase and step are joined without a separator, as in hand_11. That stays unique as long
        // as both are single digits.
        return std::string(info.param.scene) + "_" + std::to_string(info.param.phase) +
               std::to_string(info.param.step);
    });

struct VoiceCase {
    const char* scene;
    int patient;
    const char* voice;
};
void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << c.scene << " patient " << c.patient;
}

class PainFreeVoice : public ::testing::TestWithParam<VoiceCase> {
  protected:
    BodyPartRig r;
};

// Another tool over its own target cuts the voice off; the shot still completes.
TEST_P(PainFreeVoice, IsThePatientsAndAnOverlapCutsItOff) {
    const VoiceCase& c = GetParam();
    BodyPartScene* s = r.Open(c.scene, c.patient);
    ASSERT_NE(s, nullptr);
    // In both scenes used here the shot is step 2 of phase 1 and the scalpel comes next, which the
    // last checks rely on.
    r.PlayTo(1, 2);
    ASSERT_TRUE(r.player.Drop("shot"));
    // The voice starts 1500 ms after the drop; the extra frame makes sure that moment has passed.
    r.rig().advance(1500 + kFrame);
    // Found through the call log by the file's ending; 0 stands for no match and is ruled out
    // before the channel is used.
    int channel = 0;
    for (const auto& call : r.rig().mixer().calls()) {
        if (call.op == engine::SoundCall::Op::Play && call.path.ends_with(c.voice)) {
            channel = call.channel;
        }
    }
    ASSERT_NE(channel, 0) << c.voice;
    ASSERT_TRUE(r.rig().mixer().isPlaying(channel));
    // The scalpel already has its target although it is not its turn. That is enough to stop the
    // sound, but not to complete its step.
    const Obj scalpel = r.Tool("scalpel");
    r.player.DragOnto(scalpel, BodyPartRig::TargetOf(scalpel));
    EXPECT_FALSE(r.rig().mixer().isPlaying(channel));
    r.player.Lift();
    // The shot needs 2300 ms in all and about 1500 have passed, so it is still the step. The next
    // 800 ms bring it to its end on time, in spite of the silence.
    EXPECT_EQ(s->stepIndex(), 2);
    r.rig().advance(800);
    EXPECT_EQ(s->stepIndex(), 3);
    EXPECT_EQ(s->CurrentStepName(), "scalpel");
}

// One male and one female voice. The tests are named by scene alone, so a scene may appear only
// once in this list.
INSTANTIATE_TEST_SUITE_P(BodyPart, PainFreeVoice,
                         ::testing::Values(VoiceCase{"hand", 1, "painfree_male.mp3"},
                                           VoiceCase{"knee", 3, "painfree_female.mp3"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(Foot, StaysOnTrayPageOneThroughout) {
    BodyPartRig r;
    BodyPartScene* s = r.Open("foot");
    ASSERT_NE(s, nullptr);
    // Runs until the end page or past phase 3. The ASSERT on PlayStep also guards the loop: a step
    // that cannot be played ends the test instead of repeating for ever.
    while (s->gameplayPage() == 1 && s->phaseIndex() <= 3) {
        ASSERT_TRUE(r.WaitReady());
        EXPECT_TRUE(s->toolPages()[0]->isVisible) << s->CurrentStepName();
        EXPECT_FALSE(s->toolPages()[1]->isVisible);
        ASSERT_TRUE(r.PlayStep()) << s->CurrentStepName();
    }
}

// --- The knee ---

class Knee : public ::testing::Test {
  protected:
    // If the scene does not open, the fatal failure here keeps the test body from running with a
    // null s.
    void SetUp() override {
        s = r.Open("knee");
        ASSERT_NE(s, nullptr);
    }
    std::vector<Obj> Sacs() { return r.rig().findAll("pusSac"); }
    // Counts since the rig started, so a test takes the number beforehand and looks for a rise of
    // one.
    int Chimes() {
        const auto played = r.g.rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), "chime.mp3"));
    }
    BodyPartRig r;
    BodyPartScene* s = nullptr;
};

TEST_F(Knee, SacsDrainInAnyOrderThenTheLaserFadesTheCrack) {
    r.PlayTo(2, 1);
    r.rig().advance(1200);  // the fade ends
    const Obj syringe = r.Tool("puss"), laser = r.Tool("laser");
    // Held from the start, so the crack can still be asked about after the laser has removed it.
    const Obj crack = BodyPartRig::TargetOf(laser);
    ASSERT_TRUE(crack);
    EXPECT_EQ(crack->name, "boneCrack");
    // The list is fetched once, so the same three sacs can be named by index however many are
    // drained.
    const auto sacs = Sacs();
    ASSERT_EQ(sacs.size(), 3u);

    // The laser does nothing before the third sac.
    r.player.DragOnto(laser, crack);
    EXPECT_TRUE(laser->fields<ToolFields>().isFocus);
    r.player.Lift();
    EXPECT_EQ(s->CurrentStepName(), "puss");

    // Deliberately not the stored order. Index 0 comes last, which is why i != 0 below means that
    // more sacs remain.
    for (const int i : {1, 2, 0}) {
        SCOPED_TRACE(i);
        const int chimes = Chimes();
        r.DrainSac(sacs[i]);
        EXPECT_FALSE(syringe->hasTouchListener()) << "untouchable while it drains";
        const Vec2 at = ContentPosition(*sacs[i]);
        EXPECT_NEAR(ContentPosition(*syringe).y, at.y - BodyPartScene::kDrainAbove, 1e-9);
        // One frame before 1800 ms the sac is already hidden but the chime has not sounded. Two
        // frames later, on the other side of that moment, it has sounded exactly once.
        r.rig().advance(1800 - kFrame);
        EXPECT_FALSE(sacs[i]->isVisible);
        EXPECT_EQ(Chimes(), chimes);
        r.rig().advance(2 * kFrame);
        EXPECT_EQ(Chimes(), chimes + 1);
        // Between sacs the syringe must be home, visible and touchable again. After the last one
        // it is hidden instead, so these checks would not hold.
        if (i != 0) {
            EXPECT_TRUE(syringe->isShownInTree());
            EXPECT_TRUE(syringe->hasTouchListener());
            EXPECT_DOUBLE_EQ(syringe->x, syringe->fields<ToolFields>().originalX);
            // Over a drained sac the syringe changes nothing.
            r.DrainSac(sacs[i]);
            EXPECT_TRUE(syringe->hasTouchListener());
            EXPECT_DOUBLE_EQ(syringe->x, syringe->fields<ToolFields>().originalX);
        }
    }
    // The step ends with the third sac, and only now does the laser, tried in vain above, become
    // the tool in turn.
    EXPECT_FALSE(syringe->isVisible);
    EXPECT_EQ(s->CurrentStepName(), "laser");

    ASSERT_TRUE(r.player.Drop("laser"));
    EXPECT_TRUE(r.rig().find("laserBeam"));
    // The laser works for 3000 ms, checked one frame to either side. Before it the crack is still
    // partly visible and the phase unchanged; after it the crack and the beam are removed
    // together.
    r.rig().advance(3000 - kFrame);
    EXPECT_EQ(s->phaseIndex(), 2);
    EXPECT_GT(crack->alpha, 0);
    r.rig().advance(2 * kFrame);
    EXPECT_EQ(s->phaseIndex(), 3);
    EXPECT_FALSE(crack->exists());
    EXPECT_EQ(r.rig().find("laserBeam"), nullptr);
    EXPECT_FALSE(laser->isVisible);
}

// The syringe is the step as soon as the x-ray is done, while the sacs still lie hidden under
// the fade: a sac drained then does not come back at full black.
TEST_F(Knee, ASacDrainedDuringTheFadeStaysGone) {
    r.PlayTo(1, 4);
    ASSERT_TRUE(r.player.Drop("xray"));
    // The x-ray step takes 500 ms and is the last of its phase. One frame later the syringe is in
    // turn while the fade has only begun.
    r.rig().advance(500 + kFrame);
    ASSERT_EQ(s->CurrentStepName(), "puss");
    ASSERT_TRUE(s->fadeRect());
    // Fetched before the draining, so that this one sac can be told from the other two at the end.
    const Obj first = Sacs()[0];
    ASSERT_FALSE(first->isShownInTree());
    r.DrainSac(first);
    // Long enough for both the 1800 ms of draining and the passage through full black, where the
    // remaining sacs are brought out.
    r.rig().advance(2000);
    EXPECT_FALSE(first->isVisible);
    // Not only hidden: the drained sac was not taken into the new phase's view, so showing that
    // view cannot bring it back.
    EXPECT_NE(first->parent(), s->phaseView().get());
    for (const Obj& sac : Sacs()) {
        if (sac != first) {
            EXPECT_TRUE(sac->isShownInTree());
        }
    }
}

// --- The tables ---

TEST(BodyPartTables, EveryStepToolIsOnThePageItsPhaseShowsAndXrayIsThere) {
    for (const BodyPartForm& form :
         {HandForm(), FootForm(), KneeForm(), HeartForm(), SinusForm()}) {
        SCOPED_TRACE(form.scene);
        // The form holds a pointer to a member, not a list. The same form can therefore read its
        // tools from whichever content table it is applied to.
        const RecordList& tools = data().*form.tools;
        // The two lists run in parallel, one page per phase, and the loop below uses one index for
        // both.
        ASSERT_EQ(form.phasePages.size(), form.steps.size());
        for (std::size_t phase = 0; phase < form.steps.size(); ++phase) {
            for (const std::string& name : form.steps[phase]) {
                // Exactly one record may carry the name: none would leave the step without a tool,
                // and two would make the lookup depend on their order. The ASSERT also guarantees
                // that the find below has a hit to dereference.
                const auto n = std::count_if(tools.begin(), tools.end(),
                                             [&](const LayoutRecord& r) { return r.NAME == name; });
                ASSERT_EQ(n, 1) << name;
                const auto it = std::find_if(tools.begin(), tools.end(),
                                             [&](const LayoutRecord& r) { return r.NAME == name; });
                // A tool on another page would be hidden during its own phase, and the step could
                // not be played.
                EXPECT_EQ(it->page, form.phasePages[phase]) << name;
            }
        }
        // The problem pictures the nail, pus and crack steps work on come with this record.
        EXPECT_TRUE(std::any_of(tools.begin(), tools.end(),
                                [](const LayoutRecord& r) { return r.NAME == "xray"; }));
    }
}

TEST(BodyPartTables, WithoutAnXrayRecordTheNailAndPusStepsAreInert) {
    // Static because the scene factory is given a pointer to the table, which has to outlive the
    // scene. The function builds it once, with the x-ray record already removed.
    static const ContentTable table = [] {
        ContentTable t = BuildData({});
        std::erase_if(t.HAND_TOOLS, [](const LayoutRecord& r) { return r.NAME == "xray"; });
        return t;
    }();
    BodyPartRig r;
    // Registered under a name of its own, so the ordinary hand scene keeps its full table.
    r.rig().registerScene("hand_noxray", HandFactory(r.g.shell(), &table));
    BodyPartScene* s = r.Open("hand_noxray");
    ASSERT_NE(s, nullptr);
    // Both pictures come with the x-ray record, so without it neither is made and the tools that
    // work on them have no target.
    EXPECT_FALSE(s->nailPicture());
    EXPECT_FALSE(s->pusSac());
    // The first three steps need no x-ray. PlayStep finishes the third and brings the tweezer's
    // turn.
    r.PlayTo(1, 3);
    ASSERT_TRUE(r.PlayStep());
    const Obj tweezer = r.Tool("tweezer");
    EXPECT_FALSE(BodyPartRig::TargetOf(tweezer));
    EXPECT_FALSE(BodyPartRig::TargetOf(r.Tool("puss")));
    r.player.Press(tweezer);
    // The place where the nail would lie on the hand, (384, 482.8). Even there the tweezer must
    // find nothing.
    r.player.Move({0.5 * 768, 0.425 * 1136});
    r.player.Lift();
    // Gives a delayed completion time to show itself; the tweezer must still be the step and back
    // in its tray place.
    r.rig().advance(3000);
    EXPECT_EQ(s->CurrentStepName(), "tweezer");
    EXPECT_DOUBLE_EQ(tweezer->x, tweezer->fields<ToolFields>().originalX);
}

}  // namespace
}  // namespace medplay::testing
