// The lab scenes played headless: the vials' arrival, labelling, bagging and the way out.
#include <gtest/gtest.h>

#include "tests/followup/FollowupRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

constexpr double W = 768;
constexpr double H = 1136;
// With H at 1136 this is 710, the height at which all three vial centres come to rest.
constexpr double kVialY = 0.625 * H;
constexpr Vec2 kBagMouth{0.75 * W, 0.5 * H - 220};
constexpr Vec2 kNowhere{450, 250};  // over no vial, the bag or the tray

// The vials overlap their neighbours, so a centred label would touch two. These finger
// places put the label (63 wide) on the vial named and at most on a higher one.
Vec2 LabelSpot(int vial) {
    // The vials rest with centres at x 61.44, 122.88 and 184.32. That spacing of 61.44 is less
    // than the label's 63, so the finger places are shifted off the centres.
    switch (vial) {
        case 1:
            return {50, kVialY};
        case 2:
            return {140, kVialY};  // also touches vial 3: the lower number wins
        default:
            return {200, kVialY};
    }
}

// SetUp plays the arrival to its end, so a test begins with the tray at rest and no vial labelled.
// Touches take no time on the rig's clock; slides run only when it is advanced.
class Lab : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        lab = &f.Enter<LabScene>(GetParam());
        f.rig().advance(400 + 400);  // the wait, then the tray's slide
    }
    Vec2 LabelHome() const {
        const ToolFields& t = lab->label()->fields<ToolFields>();
        return {t.originalX, t.originalY};
    }
    // Exact comparison works because the label is put straight back on its stored coordinates,
    // with no slide in between.
    bool LabelAtHome() const {
        return lab->label()->x == LabelHome().x && lab->label()->y == LabelHome().y;
    }
    // A missing arrow group counts as no arrows, so callers need no null check.
    int Arrows() const {
        return lab->arrowGroup() ? static_cast<int>(lab->arrowGroup()->numChildren()) : 0;
    }
    int SparklesShown() const {
        return static_cast<int>(std::count_if(lab->HintSparkle().begin(), lab->HintSparkle().end(),
                                              [](const Obj& p) { return p->isVisible; }));
    }
    // The move already sticks the label on; the release just ends the touch so that the next press
    // starts a new one.
    void Label(int vial) {
        f.Press(LabelHome());
        f.Move(LabelSpot(vial));
        f.Release(LabelSpot(vial));
    }
    // All three labelled and the bag's slide over: the bagging stage.
    void LabelAllAndWaitForTheBag() {
        for (int v : {1, 2, 3}) Label(v);
        f.rig().advance(300);
        ASSERT_TRUE(lab->bagging());
    }
    // Vial numbers run from 1 and the vector from 0, hence the subtraction; at() throws on a
    // number outside the range.
    Obj Group(int vial) const { return lab->vials().at(static_cast<std::size_t>(vial - 1)).group; }
    // Gripping the vial at its centre brings that centre onto the mouth. The slide into the slot
    // is still to come when this returns.
    void DropOnBag(int vial) {
        const Vec2 from = Centre(Group(vial));
        f.Press(from);
        f.Move(kBagMouth);
        f.Release(kBagMouth);
    }

    FollowupRig f;
    // Points at the scene entered last; a test that enters the scene again has to set it again.
    LabScene* lab = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothModes, Lab, ::testing::Values("lab", "lab_vaccine"));

TEST_P(Lab, CreateAsksForAnAdAndTheVialsComeToRestAfterTheSlide) {
    // Entered again from the main menu, to watch the arrival from its start.
    f.rig().gotoScene("mainmenu");
    // Drops what SetUp's entry and the main menu logged, so the whole event list can be compared
    // after the next entry.
    f.rig().clearEvents();
    lab = &f.Enter<LabScene>(GetParam());
    EXPECT_EQ(f.rig().eventNames(), std::vector<std::string>{"showInterstitial"});
    EXPECT_EQ(lab->InstructionBanner()->file, "Images/text/text_baglabel.png");
    EXPECT_EQ(lab->currentToolName(), "label");
    EXPECT_DOUBLE_EQ(lab->vialTray()->x, LabScene::kTrayStartX);
    EXPECT_DOUBLE_EQ(lab->specimenBag()->x, 0.75 * W + 400);
    EXPECT_FALSE(lab->GameplayButton(lab->content().INDEX_HOME)->isVisible);

    f.rig().advance(400);
    EXPECT_DOUBLE_EQ(lab->vialTray()->x, LabScene::kTrayStartX) << "still waiting";
    f.rig().advance(400);
    EXPECT_DOUBLE_EQ(lab->vialTray()->x, 0);
    for (int v : {1, 2, 3}) {
        // Vial 2, for example, should be centred at 2 * 0.08 * 768 = 122.88.
        EXPECT_NEAR(Centre(lab->vials()[v - 1].vial).x, v * 0.08 * W, 1e-9) << v;
        EXPECT_NEAR(Centre(lab->vials()[v - 1].vial).y, kVialY, 1e-9) << v;
    }
    EXPECT_EQ(SparklesShown(), 1);
    EXPECT_TRUE(f.rig().playedSounds().empty());
    // The label can be taken whole above the bottom banner strip.
    EXPECT_LE(lab->label()->contentBounds()->yMax, 1136 - 64);
}

TEST_P(Lab, LabelsGoOntoVials2Then1Then3WithOneArrowPerUnlabelledVial) {
    struct Turn {
        int vial;
        int arrowsWhenGrabbed;
    };
    // Vial 2 goes first, while vial 3 under the same label is still free, so the rule for the
    // lower number is really put to the test.
    for (const Turn& t : {Turn{2, 3}, Turn{1, 2}, Turn{3, 1}}) {
        SCOPED_TRACE(t.vial);
        f.Press(LabelHome());
        ASSERT_EQ(Arrows(), t.arrowsWhenGrabbed);
        // Each arrow stands beside an unlabelled vial's resting place, in vial order.
        std::size_t k = 0;
        for (const LabScene::Vial& v : lab->vials()) {
            if (v.labeled) continue;
            // k moves on only for unlabelled vials. In the second turn arrows 0 and 1 therefore
            // belong to vials 1 and 3, and the latter's x is 184.32 + 50 = 234.32.
            const Obj a = lab->arrowGroup()->child(k++);
            EXPECT_DOUBLE_EQ(a->x, v.index * 0.08 * W + 50);
            EXPECT_DOUBLE_EQ(a->y, kVialY + 25);
            EXPECT_DOUBLE_EQ(a->rotation, 180);
        }
        EXPECT_EQ(SparklesShown(), 0) << "hidden while the label is held";
        f.Move(LabelSpot(t.vial));
        EXPECT_TRUE(lab->vials()[t.vial - 1].labeled);
        EXPECT_EQ(Arrows(), 0);
        EXPECT_TRUE(LabelAtHome());
        // In the first turn this spot also touches vial 3, still unlabelled, so a label that kept
        // following the finger could be placed a second time.
        f.Move(LabelSpot(t.vial));
        EXPECT_TRUE(LabelAtHome()) << "the rest of that touch does nothing";
        f.Release(LabelSpot(t.vial));
    }
    EXPECT_EQ(lab->LabelledCount(), 3);
    EXPECT_EQ(f.Count("place_item.mp3"), 3);
    EXPECT_EQ(f.Count("pop.mp3"), 3);
    EXPECT_EQ(f.Count("chime.mp3"), 0);
    for (const LabScene::Vial& v : lab->vials()) {
        ASSERT_TRUE(v.label);
        // As a child of the vial's group the label travels with the vial into the bag.
        EXPECT_EQ(v.label->parent(), v.group.get());
        EXPECT_DOUBLE_EQ(v.label->x, v.vial->x - 2);
    }
    // After the third label the sparkle stays away, also once the label was grabbed again.
    f.Press(LabelHome());
    f.Release(LabelHome());
    for (int i = 0; i < 20; ++i) {
        f.rig().advance(50);
        ASSERT_EQ(SparklesShown(), 0) << i;
    }
}

TEST_P(Lab, AMissReturnsTheLabelAndTheSparkleRunsAsOneLoop) {
    Label(1);  // the first miss comes after a restart of the hint
    // A lifted finger and a cancelled touch must both bring the label home and start the hint
    // again.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        f.rig().advance(17);  // off the sparkle's 50 ms grid
        f.Press(LabelHome());
        f.Move(kNowhere);
        EXPECT_FALSE(LabelAtHome());
        if (cancel) {
            f.rig().cancel(kNowhere.x, kNowhere.y);
        } else {
            f.Release(kNowhere);
        }
        EXPECT_TRUE(LabelAtHome());
        EXPECT_EQ(Arrows(), 0);
        EXPECT_EQ(lab->LabelledCount(), 1);
        f.rig().advance(50);
        // Exactly one sparkle at every sample over 750 ms; a second loop left running beside the
        // first could show two.
        for (int i = 0; i < 15; ++i) {
            ASSERT_EQ(SparklesShown(), 1) << i;
            f.rig().advance(50);
        }
    }
    EXPECT_TRUE(f.rig().engine().touch().focus() == nullptr) << "no touch left held";
}

TEST_P(Lab, AVialCannotBeGrabbedBeforeTheBagHasArrived) {
    // Labelling does not move the groups, so this one point serves both stages.
    const Vec2 at = Centre(Group(1));
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage == 0 ? "labelling" : "bag arriving");
        if (stage == 1) {
            for (int v : {1, 2, 3}) Label(v);
            f.rig().advance(150);  // half the bag's 300 ms slide
        }
        f.Press(at);
        f.Move(kBagMouth);
        f.Release(kBagMouth);
        // A group's position is its offset from its place on the tray, so zero means the vial
        // never moved.
        EXPECT_DOUBLE_EQ(Group(1)->x, 0);
        EXPECT_DOUBLE_EQ(Group(1)->y, 0);
        EXPECT_EQ(lab->baggedCount(), 0);
    }
}

TEST_P(Lab, AVialReleasedOffTheMouthGoesBackAndKeepsItsGrabOffset) {
    LabelAllAndWaitForTheBag();
    EXPECT_EQ(lab->InstructionBanner()->file, "Images/text/text_bag.png");
    EXPECT_DOUBLE_EQ(lab->specimenBag()->x, 0.75 * W);
    const Vec2 grab = Centre(Group(2)) + Vec2{10, 30};  // off the vial's centre
    f.Press(grab);
    ASSERT_EQ(Arrows(), 1);
    EXPECT_DOUBLE_EQ(lab->arrowGroup()->child(0)->x, kBagMouth.x + 50);
    EXPECT_DOUBLE_EQ(lab->arrowGroup()->child(0)->y, kBagMouth.y + 25);
    f.Move(grab + Vec2{100, -50});
    // The group moves by the finger's travel alone. Had the vial's centre jumped to the finger,
    // the offset would be 110 and -20.
    EXPECT_DOUBLE_EQ(Group(2)->x, 100);
    EXPECT_DOUBLE_EQ(Group(2)->y, -50);
    f.Release(grab + Vec2{100, -50});
    EXPECT_DOUBLE_EQ(Group(2)->x, 0);
    EXPECT_DOUBLE_EQ(Group(2)->y, 0);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(f.rig().playedSounds().size(), 6u) << "three pops, three places; a vial is silent";
}

TEST_P(Lab, EachVialComesToRestInTheSlotOfItsOwnNumber) {
    LabelAllAndWaitForTheBag();
    const Vec2 slots[] = {{0.68 * W, 0.625 * H}, {0.78 * W, 0.625 * H}, {0.74 * W, 0.62 * H}};
    // The drop order differs from the numbers, so slots filled in order of arrival would fail
    // here.
    for (int v : {3, 1, 2}) {
        SCOPED_TRACE(v);
        DropOnBag(v);
        f.rig().advance(400);
        const LabScene::Vial& vial = lab->vials()[v - 1];
        // The vials ride on the tray, which may start to leave after the third drop, so its own
        // shift is subtracted.
        EXPECT_NEAR(Centre(vial.group).x - lab->vialTray()->x, slots[v - 1].x, 1e-6);
        EXPECT_NEAR(Centre(vial.group).y, slots[v - 1].y, 1e-6);
        EXPECT_DOUBLE_EQ(vial.group->rotation, LabScene::kBagSlots[v - 1].rotation);
        EXPECT_FALSE(vial.group->hasTouchListener()) << "a dropped vial cannot be grabbed again";
    }
}

TEST_P(Lab, ThreeDropsWithin400MsFinishOnceAndChangeSceneOnce) {
    LabelAllAndWaitForTheBag();
    const std::string next = std::string(GetParam()) == "lab" ? "eat" : "eat_vaccine";
    const auto before = f.rig().history().size();
    // The drops come at 0, 100 and 200 ms and each slide takes 400, so all three overlap and end
    // at 400, 500 and 600 ms. Only the last may finish the scene.
    for (int v : {2, 3, 1}) {
        DropOnBag(v);
        f.rig().advance(100);
    }
    EXPECT_EQ(lab->baggedCount(), 3);
    // The third drop was 100 ms ago: its slide ends in 300 ms, then 400 ms out, 400 ms wait.
    f.rig().advance(300 + 400 + 400 - 1);  // the vial's slide, the bag's, the wait
    EXPECT_EQ(lab->finishes(), 1);
    EXPECT_DOUBLE_EQ(lab->vialTray()->x, 400);
    EXPECT_DOUBLE_EQ(lab->specimenBag()->x, 0.75 * W + 400);
    EXPECT_EQ(f.rig().current(), GetParam());
    EXPECT_FALSE(f.shell().selectedChar) << "the lab leaves the patient as it found it";
    f.rig().advance(1);
    EXPECT_EQ(f.rig().current(), next);
    f.rig().settle();
    // Extra time in which a second, late scene change would show up in the history.
    f.rig().advance(2000);
    const std::vector<std::string> changes(f.rig().history().begin() + before,
                                           f.rig().history().end());
    EXPECT_EQ(changes, std::vector<std::string>{next});
    EXPECT_EQ(f.rig().engine().scenes().find(GetParam()), nullptr) << "the next scene removed it";
    EXPECT_EQ(f.rig().leakedSceneWork(), 0u);
}

TEST_P(Lab, HoldingTheLabelThroughTheBagsArrivalLeavesTheVialsGrabbable) {
    for (int v : {1, 2, 3}) Label(v);
    // The label can still be picked up while the bag slides in, so the stage changes with a finger
    // down.
    f.Press(LabelHome());
    f.Move(kNowhere);
    f.rig().advance(300);
    ASSERT_TRUE(lab->bagging());
    EXPECT_TRUE(LabelAtHome()) << "released and back on its tray place";
    EXPECT_TRUE(f.rig().engine().touch().focus() == nullptr) << "no touch left held";
    f.Move(kNowhere + Vec2{20, 20});
    EXPECT_TRUE(LabelAtHome());
    f.Release(kNowhere + Vec2{20, 20});

    // Forgets the sounds of the labelling and the earlier grab, so the check below covers this
    // touch alone.
    f.rig().mixer().clear();
    f.Press(LabelHome());
    f.Move(kNowhere);
    f.Release(kNowhere);
    EXPECT_TRUE(LabelAtHome()) << "the label no longer responds";
    EXPECT_TRUE(f.rig().playedSounds().empty());

    const Vec2 from = Centre(Group(1));
    f.Press(from);
    f.Move(from + Vec2{30, -40});
    EXPECT_DOUBLE_EQ(Group(1)->x, 30);
    EXPECT_DOUBLE_EQ(Group(1)->y, -40);
    f.Move(kBagMouth);
    // The vial counts as bagged once the move reaches the mouth, before any release.
    EXPECT_EQ(lab->baggedCount(), 1);
}

}  // namespace
}  // namespace medplay::testing
