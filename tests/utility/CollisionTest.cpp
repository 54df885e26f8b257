// The collision rules: every tool against the problems it treats and those it does not, with
// the hits each needs and the sound cue it reports; the tweezers and the mini tray, the water
// level, the pliers, the gel, and tools or problems the rules cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/DisplayHelper.h"
#include "tests/support/GameRig.h"
#include "tests/utility/KitRig.h"
#include "utility/collision.h"

namespace medplay::utility {
namespace {

using engine::Obj;
using testing::Centre;
using testing::KitRig;

class CollisionTest : public ::testing::Test {
  protected:
    KitRig k;

    // A draggable of that name with two states and a 20 x 20 hit box at (hx, hy).
    Obj Tool(const std::string& name, double hx = 300, double hy = 300) {
        // The hit box lies at (hx, hy) and the picture 150 lower. With the defaults the picture
        // spans y 410 to 490 and the hit box 290 to 310, so a problem at 300 can be met by the hit
        // box only.
        return k.make(R"({"type": "draggable", "name": ")" + name +
                      R"(", "filename": "Images/tool.png", "filename2": "Images/tool2.png",
                          "width": 80, "height": 80, "xPos": )" +
                      std::to_string(hx) + R"(, "yPos": )" + std::to_string(hy + 150) +
                      R"(, "hitbox": {"width": 20, "height": 20, "xPos": )" + std::to_string(hx) +
                      R"(, "yPos": )" + std::to_string(hy) + "}}");
    }
    // The first argument names the tool that the problem asks for. The default place is centred on
    // the default hit box of Tool, so the two meet without being moved.
    Obj Problem(const std::string& tool, double x = 300, double y = 300,
                const std::string& file = "Images/p.png") {
        return k.make(R"({"type": "image", "name": "p", "filename": ")" + file +
                      R"(", "width": 40, "height": 40, "xPos": )" + std::to_string(x) +
                      R"(, "yPos": )" + std::to_string(y) + R"(, "tool": ")" + tool + "\"}");
    }
    // The table is taken by reference because a rule may change it: the water rule puts a new
    // object under "water".
    void Check(const Obj& tool, Assets& problems, const Obj& tray = nullptr,
               const std::string& stage = "", const Obj& pliers = nullptr,
               const std::string& view = "") {
        checkCollision(k.kit, tool, problems, tray, stage, pliers, view);
    }
    // The fields can still be read after the object has left the scene, so this works on a cleared
    // problem too. The pointer is followed unchecked, so the object must come from the kit.
    static bool Destroyed(const Obj& o) { return FindKitFields(o)->destroyed; }
};

struct RuleCase {
    const char* tool;
    const char* problem;  // the problem's `tool`
    int hits;             // calls that clear it; 0: it is never treated
    const char* cue;      // sent once per treating call; empty: none
    bool fades = true;    // alpha falls by one hit's share per call
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.tool << " on " << c.problem;
}

// CollisionTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class RuleTest : public CollisionTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, ClearsItsProblemInExactlyItsHits) {
    const RuleCase& c = GetParam();
    const Obj tool = Tool(c.tool);
    Assets problems = {{"p", Problem(c.problem)}};
    const Obj p = problems["p"];
    // A pair that must not match gets ten calls, twice the five of the slowest rule in the table
    // below.
    const int calls = c.hits == 0 ? 10 : c.hits;
    for (int i = 1; i <= calls; ++i) {
        Check(tool, problems);
        if (c.hits == 0) continue;
        EXPECT_EQ(Destroyed(p), i == c.hits) << "call " << i;
        if (c.fades) {
            // With four hits alpha reads 0.75, 0.5, 0.25 and 0; the last step and the destroyed
            // flag come in the same call.
            EXPECT_DOUBLE_EQ(p->alpha, 1 - static_cast<double>(i) / c.hits) << i;
        }
    }
    Check(tool, problems);  // a destroyed problem is skipped
    if (c.hits == 0) {
        EXPECT_FALSE(Destroyed(p));
        EXPECT_EQ(p->alpha, 1);
        EXPECT_TRUE(k.rig.events().empty());
        return;
    }
    // Rules with fades set to false are not checked for alpha during the calls; they get 800 ms to
    // bring it to 0.
    k.rig.advance(800);
    EXPECT_EQ(p->alpha, 0);
    const std::string cue = c.cue;
    // The extra call after the last hit must send no cue: four hits give four cues, not five.
    EXPECT_EQ(k.rig.countEvents(cue), cue.empty() ? 0u : static_cast<std::size_t>(c.hits));
}

// One problem may have several tools, as "tissue" is treated by tissue and qtip. A tool need not
// treat the problem of its own name: tweezers take "water_sprayer" and leave "tweezers".
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTest,
    ::testing::Values(RuleCase{"water_sprayer", "water_sprayer", 4, "water_tool_sound"},
                      RuleCase{"suction", "suction", 1, ""}, RuleCase{"suction2", "suction", 1, ""},
                      RuleCase{"syringe", "syringe", 1, "syringe_tool_sound", false},
                      RuleCase{"tissue", "tissue", 4, "tissue_tool_sound"},
                      RuleCase{"swab", "swab", 4, "swab_tool_sound"},
                      RuleCase{"tweezers", "water_sprayer", 1, "picker_tool_sound"},
                      RuleCase{"qtip", "qtip", 4, "qtip_tool_sound"},
                      RuleCase{"qtip", "tissue", 4, "qtip_tool_sound"},
                      RuleCase{"qtip", "water_sprayer", 4, "qtip_tool_sound"},
                      RuleCase{"betadine", "betadine", 4, "betadine_tool_sound"},
                      RuleCase{"heater", "heater", 5, ""},
                      RuleCase{"ointment", "ointment", 1, "ointment_tool_sound"},
                      RuleCase{"poker", "poker", 1, "poker_tool_sound", false},
                      RuleCase{"burn", "burn", 4, "burn_tool_sound"},
                      RuleCase{"laser", "laser", 4, ""}, RuleCase{"tweezers", "tweezers", 0, ""},
                      RuleCase{"laser", "burn", 0, ""}, RuleCase{"suction", "water_sprayer", 0, ""},
                      RuleCase{"hammer", "burn", 0, ""}));

TEST_F(CollisionTest, OneCallTreatsOneProblemUnderTheTool) {
    const Obj tool = Tool("suction");
    Assets problems = {{"a", Problem("suction")}, {"b", Problem("suction")}};
    Check(tool, problems);
    EXPECT_NE(Destroyed(problems["a"]), Destroyed(problems["b"]));
    Check(tool, problems);
    EXPECT_TRUE(Destroyed(problems["a"]) && Destroyed(problems["b"]));
}

TEST_F(CollisionTest, AProblemAwayFromTheHitBoxIsLeftAlone) {
    const Obj tool = Tool("burn");
    Assets problems = {{"far", Problem("burn", 600, 600)}};
    Check(tool, problems);
    EXPECT_EQ(problems["far"]->alpha, 1);
}

TEST_F(CollisionTest, QtipLeavesTissueAloneUnderTheMicroscope) {
    const Obj tool = Tool("qtip");
    Assets problems = {{"t", Problem("tissue")}};
    Check(tool, problems, nullptr, "", nullptr, "microscopic");
    EXPECT_EQ(problems["t"]->alpha, 1);
    problems["u"] = Problem("qtip");
    problems.erase("t");
    Check(tool, problems, nullptr, "", nullptr, "microscopic");
    // One of the four qtip hits: the microscope view switches off the tissue rule, not the whole
    // tool.
    EXPECT_EQ(problems["u"]->alpha, 0.75);
}

TEST_F(CollisionTest, TweezersCarryOneProblemUntilAnOpenTrayMeetsThem) {
    const Obj tool = Tool("tweezers");
    const KitFields& tf = *FindKitFields(tool);
    Assets problems = {{"a", Problem("water_sprayer")}, {"b", Problem("water_sprayer")}};
    const Obj tray = k.make(R"({"type": "hitbox_object", "name": "tray",
        "filename": "Images/tray.png", "width": 200, "height": 100, "xPos": 600, "yPos": 900,
        "hitbox": {"width": 200, "height": 100, "xPos": 600, "yPos": 900}})");
    Check(tool, problems, tray);
    EXPECT_EQ(k.rig.eventNames(), (std::vector<std::string>{"picker_tool_sound", kOpenMiniTray}));
    EXPECT_EQ(k.last(kOpenMiniTray).target, tool);
    ASSERT_NE(tf.problem, nullptr);
    EXPECT_EQ(tf.problem->parent(), tool.get());
    EXPECT_EQ(tf.problem->file, "Images/p.png");
    EXPECT_TRUE(tf.secondState->isVisible);
    Check(tool, problems, tray);
    EXPECT_EQ(Destroyed(problems["a"]) + Destroyed(problems["b"]), 1) << "one at a time";

    // Closed, then open but elsewhere: the problem stays on the tool.
    KitFieldsOf(tray).isOpen = false;
    // The tool's parts keep their places inside it, and its x and y shift them together: (300,
    // 600) moves the hit box from (300, 300) to (600, 900), the tray's centre.
    tool->x = 300;
    tool->y = 600;  // the hit box now lies on the tray
    Check(tool, problems, tray);
    EXPECT_NE(tf.problem, nullptr);
    KitFieldsOf(tray).isOpen = true;
    tool->x = tool->y = 0;
    Check(tool, problems, tray);
    EXPECT_NE(tf.problem, nullptr);

    tool->x = 300;
    tool->y = 600;
    k.rig.clearEvents();
    // Kept because the drop clears tf.problem, and the removed object must still be there to be
    // asked.
    const Obj carried = tf.problem;
    Check(tool, problems, tray);
    EXPECT_EQ(k.rig.countEvents(kDropToolSound), 1u);
    EXPECT_EQ(tf.problem, nullptr);
    EXPECT_FALSE(carried->exists());
    EXPECT_TRUE(tf.firstState->isVisible);
    EXPECT_FALSE(tf.secondState->isVisible);
    const Obj dropped = tray->asGroup()->children().back();
    EXPECT_EQ(dropped->file, "Images/p.png");
    // The tray's box has its top left corner at 600 - 100 = 500 and 900 - 50 = 850, and the drop
    // lands there.
    EXPECT_DOUBLE_EQ(engine::ContentPosition(*dropped).x, 500);
    EXPECT_DOUBLE_EQ(engine::ContentPosition(*dropped).y, 850);

    // The second problem, placed at random without any event.
    tool->x = tool->y = 0;
    // Back at its first place the tool meets the problem that is left and, being empty, picks it
    // up.
    Check(tool, problems, tray);
    ASSERT_NE(tf.problem, nullptr);
    k.rig.clearEvents();
    // The tool is far from the tray here: this call does not need the two to meet, unlike the drop
    // in checkCollision.
    placeRandomInMiniTray(k.kit, tool, tray);
    EXPECT_TRUE(k.rig.events().empty());
    const engine::Vec2 at = engine::ContentPosition(*tray->asGroup()->children().back());
    EXPECT_TRUE(at.x >= 500 && at.x <= 700 && at.x == std::floor(at.x)) << at.x;
    EXPECT_TRUE(at.y >= 850 && at.y <= 950 && at.y == std::floor(at.y)) << at.y;
}

TEST_F(CollisionTest, SyringeWorksOnlyWhileItsFirstStateShows) {
    const Obj tool = Tool("syringe");
    Assets problems = {{"a", Problem("syringe")}, {"b", Problem("syringe")}};
    Check(tool, problems);
    // The first call leaves the syringe in its second state, so this one treats nothing although
    // the other problem is under the hit box.
    Check(tool, problems);
    EXPECT_EQ(Destroyed(problems["a"]) + Destroyed(problems["b"]), 1);
    // The hit box is in the right place and filename2 is left out, so the missing second state is
    // what keeps the rule from working.
    const Obj single = k.make(R"({"type": "draggable", "name": "syringe", "filename": "s.png",
        "width": 10, "height": 10, "hitbox": {"width": 20, "height": 20, "xPos": 300,
        "yPos": 300}})");
    Assets more = {{"c", Problem("syringe")}};
    Check(single, more);
    EXPECT_FALSE(Destroyed(more["c"])) << "no second state to show";
}

TEST_F(CollisionTest, WaterGoesDownOneLevelPerCallThenAway) {
    const double W = 768, H = 1136;
    const Obj tool = Tool("water_suction", 0.5 * W, 0.68 * H);
    // The group holds only the gas. The water is not put into it, and yet the new water pictures
    // end up here: of what the call receives, only the gas leads to this group.
    auto view = newGroup(k.kit);
    k.layer().insert(view);
    const Obj gas = Problem("gas", 50, 50);
    view->insert(gas);
    const Obj water = Problem("none", 0.5 * W, 0.68 * H, "assets/images/tools/water4.png");
    KitFieldsOf(water).index = 4;
    Assets problems = {{"water", water}, {"gas", gas}};
    // Each call swaps the object under "water" for one a level lower, so the table is read anew in
    // every pass. The index was set to 4 above to go with water4.png.
    for (int level = 3; level >= 1; --level) {
        Check(tool, problems);
        const Obj now = problems["water"];
        EXPECT_EQ(now->file, "assets/images/tools/water" + std::to_string(level) + ".png");
        EXPECT_EQ(FindKitFields(now)->index, level);
        EXPECT_EQ(now->parent(), view.get());
        EXPECT_EQ(now->width(), 40) << "the size of the level before";
    }
    const Obj last = problems["water"];
    Check(tool, problems);
    EXPECT_FALSE(last->exists());
    EXPECT_TRUE(Destroyed(last));
    EXPECT_EQ(FindKitFields(last)->index, 0);
    Check(tool, problems);
    EXPECT_EQ(view->numChildren(), 1u) << "only the gas is left";

    const Obj big = Problem("none", 0.5 * W, 0.68 * H, "assets/images/tools/water4.png");
    KitFieldsOf(big).index = 4;
    problems["water"] = big;
    // In procedure3 the new picture is scaled to 2 and placed higher, at 0.55 * 1136 = 624.8
    // instead of 0.68 * 1136 = 772.48.
    Check(tool, problems, nullptr, "procedure3");
    EXPECT_EQ(problems["water"]->xScale, 2);
    EXPECT_DOUBLE_EQ(problems["water"]->y, 0.55 * H);
}

TEST_F(CollisionTest, PliersAttachOnlyWhileUnused) {
    const Obj pliers = Tool("pliars");
    const Obj target = k.make(R"({"type": "hitbox_object", "name": "jaw", "filename": "j.png",
        "width": 10, "height": 10, "hitbox": {"width": 40, "height": 40, "xPos": 300,
        "yPos": 300}})");
    Assets none;
    // No problem is involved: the pliers and the jaw meet by their hit boxes, 290 to 310 within
    // 280 to 320.
    Check(pliers, none, nullptr, "", target);
    EXPECT_EQ(k.rig.countEvents(kAttachPliers), 1u);
    KitFieldsOf(pliers).used = true;
    Check(pliers, none, nullptr, "", target);
    EXPECT_EQ(k.rig.countEvents(kAttachPliers), 1u);
}

TEST_F(CollisionTest, OintmentLeavesAGelThatFadesAway) {
    const Obj tool = Tool("ointment");
    auto skin = newGroup(k.kit);
    k.layer().insert(skin);
    const Obj cut = Problem("ointment", 300, 300, "assets/images/problems/cut2.png");
    cut->rotation = 10;
    skin->insert(cut);
    Assets problems = {{"cut", cut}};
    Check(tool, problems);
    ASSERT_EQ(skin->numChildren(), 2u);
    // The gel joins the cut's own group as the last child, so it is drawn over the cut. Its angle
    // is -45 although the cut is turned by 10, and its x is 300 + 10.
    const Obj gel = skin->child(1);
    EXPECT_EQ(gel->file, "assets/images/tools/ointmentgel.png");
    EXPECT_EQ(gel->rotation, -45);
    EXPECT_EQ(gel->x, 310);
    // After 1400 ms the gel is still at full strength; 1200 ms later, at 2600, it has faded and is
    // removed.
    k.rig.advance(1400);
    EXPECT_EQ(gel->alpha, 1);
    k.rig.advance(1200);
    EXPECT_FALSE(gel->exists());
}

TEST_F(CollisionTest, TheSprayIsDrawnOnTheToolForASecond) {
    const Obj tool = Tool("water_sprayer");
    Assets problems = {{"p", Problem("water_sprayer")}};
    Check(tool, problems);
    const Obj spray = tool->asGroup()->findChild("water_spray");
    ASSERT_NE(spray, nullptr);
    k.rig.advance(1000);
    EXPECT_FALSE(spray->exists());
}

TEST_F(CollisionTest, ToolsAndProblemsTheRulesCannotUseChangeNothing) {
    Assets problems = {{"null", nullptr}, {"plain", k.rig.engine().newRect(40, 40)}};
    // Placed on the hit box, so that the missing kit fields and not the distance make the rules
    // pass it over.
    problems["plain"]->x = problems["plain"]->y = 300;
    const Obj untooled = k.make(R"({"type": "image", "name": "u", "filename": "u.png",
        "width": 40, "height": 40, "xPos": 300, "yPos": 300})");
    problems["untooled"] = untooled;
    Check(nullptr, problems);
    Check(k.rig.engine().newRect(10, 10), problems);
    const Obj noHitbox = k.make(R"({"type": "draggable", "name": "burn", "filename": "b.png"})");
    Check(noHitbox, problems);
    Check(Tool("burn"), problems);
    Check(Tool("water_suction"), problems);
    placeRandomInMiniTray(k.kit, Tool("tweezers"), nullptr);
    EXPECT_EQ(untooled->alpha, 1);
    EXPECT_TRUE(k.rig.events().empty());
}

TEST(Colliding, BoundsMeetAtTheirEdges) {
    KitRig k;
    auto a = k.rig.engine().newRect(10, 10), b = k.rig.engine().newRect(10, 10);
    k.layer().insert(a);
    k.layer().insert(b);
    a->x = 5;
    b->x = 15;  // edges touch at 10
    EXPECT_TRUE(isColliding(a, b));
    b->x = 15.5;
    EXPECT_FALSE(isColliding(a, b));
    b->x = 5;
    // Now a spans y -5 to 5 and b -15.5 to -5.5: the x ranges are the same, and a gap of 0.5 in y
    // is enough.
    b->y = -10.5;
    EXPECT_FALSE(isColliding(a, b));
    b->isVisible = false;
    b->y = 0;
    EXPECT_TRUE(isColliding(a, b)) << "hidden boxes still meet";
    EXPECT_FALSE(isColliding(a, nullptr));
    // The pointer to b is still valid; being removed is what makes it miss.
    b->removeSelf();
    EXPECT_FALSE(isColliding(a, b));
}

// Start-up loads the rules before the first scene: three draws go, and a given seed still
// repeats the same numbers from there.
TEST(CollisionRules, StartUpThrowsAwayThreeDrawsOfTheGivenSeed) {
    // A second generator with the same seed, moved on by three draws, gives the numbers the game
    // should give next. One draw more or less during start-up would shift the whole sequence and
    // fail the loop below.
    engine::Random expected(42);
    for (int i = 0; i < 3; ++i) expected.unit();
    medplay::testing::GameRig g({.seed = 42});
    g.start();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.rig.engine().random().upTo(1000000), expected.upTo(1000000));
}

}  // namespace
}  // namespace medplay::utility
