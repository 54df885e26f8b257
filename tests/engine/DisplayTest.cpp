// Display list: bounds through transforms, tree edits, removed objects, the draw list and
// frame animations.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Bounds;
using engine::Group;
using engine::RectShape;
using engine::RefPoint;
using enginetest::Rect;

// Compares the four edges with a small tolerance, because rotation goes through sines and cosines
// that are not exact. The assertion returns from this helper alone, so a missing box is reported
// without being read, and the calling test carries on.
void ExpectBox(const std::optional<Bounds>& got, const Bounds& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->xMin, want.xMin, 1e-6);
    EXPECT_NEAR(got->yMin, want.yMin, 1e-6);
    EXPECT_NEAR(got->xMax, want.xMax, 1e-6);
    EXPECT_NEAR(got->yMax, want.yMax, 1e-6);
}

// One row of the bounds table: a label, a function that builds a tree, and the box expected on
// screen. Building inside a function gives each case its own objects, made only when its test
// runs.
struct BoundsCase {
    const char* what;
    // Builds the tree under root and returns the object whose bounds are checked.
    std::function<engine::Obj(Group& root)> build;
    // The edges in the order left, top, right, bottom, in screen coordinates with y growing
    // downwards.
    Bounds want;
};
// The test framework finds this function by its argument type and uses it to print the parameter.
// Without it, a failure would show the raw bytes of the case instead of its label.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.what;
}

// A 100 x 40 rectangle with the reference point chosen before the position.
std::shared_ptr<RectShape> Bar(Group& parent, RefPoint ref, double x, double y) {
    // The reference point is the spot of the rectangle that lands on x, y. With x 200, Left makes
    // it span 200 to 300, Center 150 to 250 and Right 100 to 200.
    auto r = std::make_shared<RectShape>(100, 40);
    r->setReferencePoint(ref);
    r->x = x;
    r->y = y;
    parent.insert(r);
    return r;
}

class BoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, ContentBoundsThroughEveryTransform) {
    // The root must stay in scope until the bounds are read. A case may return an object deep in
    // the tree, and its position depends on groups that only the tree keeps alive.
    auto root = std::make_shared<Group>();
    const engine::Obj o = GetParam().build(*root);
    ExpectBox(o->contentBounds(), GetParam().want);
}

// A corner lies 50 across and 20 down from the centre. Turned by 45 degrees, its reach along
// either axis is (50 + 20) times the square root of one half, about 49.5, so the box around (200,
// 300) is square.
const double kDiag = 70 * std::sqrt(0.5);  // half extent of a 100 x 40 box at 45 degrees

INSTANTIATE_TEST_SUITE_P(
    Display, BoundsTest,
    ::testing::Values(BoundsCase{"centre",
                                 [](Group& g) { return Bar(g, RefPoint::Center, 200, 300); },
                                 {150, 280, 250, 320}},
                      BoundsCase{"left edge",
                                 [](Group& g) { return Bar(g, RefPoint::Left, 200, 300); },
                                 {200, 280, 300, 320}},
                      BoundsCase{"right edge",
                                 [](Group& g) { return Bar(g, RefPoint::Right, 200, 300); },
                                 {100, 280, 200, 320}},
                      BoundsCase{"top edge",
                                 [](Group& g) { return Bar(g, RefPoint::Top, 200, 300); },
                                 {150, 300, 250, 340}},
                      BoundsCase{"bottom edge",
                                 [](Group& g) { return Bar(g, RefPoint::Bottom, 200, 300); },
                                 {150, 260, 250, 300}},
                      BoundsCase{"scaled about the centre",
                                 [](Group& g) {
                                     // The half width of 50 doubles to 100 and the half height of
                                     // 20 shrinks to 10, both measured from the fixed centre (200,
                                     // 300).
                                     auto r = Bar(g, RefPoint::Center, 200, 300);
                                     r->xScale = 2;
                                     r->yScale = 0.5;
                                     return r;
                                 },
                                 {100, 290, 300, 310}},
                      BoundsCase{"mirrored about the left edge",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Left, 200, 300);
                                     // Mirroring happens about the reference point, so the left
                                     // edge stays at 200 and the body flips to its other side,
                                     // spanning 100 to 200.
                                     r->xScale = -1;
                                     return r;
                                 },
                                 {100, 280, 200, 320}},
                      BoundsCase{"rotated 90 about the centre",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Center, 200, 300);
                                     r->rotation = 90;
                                     return r;
                                 },
                                 {180, 250, 220, 350}},
                      BoundsCase{"rotated 90 (clockwise) about the left edge",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Left, 200, 300);
                                     // With y pointing down, a clockwise quarter turn sends the
                                     // bar's rightward length downwards from its fixed left edge.
                                     // It then covers 300 to 400 in y, and its height of 40
                                     // becomes the width, 180 to 220.
                                     r->rotation = 90;
                                     return r;
                                 },
                                 {180, 300, 220, 400}},
                      BoundsCase{"rotated 45",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Center, 200, 300);
                                     r->rotation = 45;
                                     return r;
                                 },
                                 {200 - kDiag, 300 - kDiag, 200 + kDiag, 300 + kDiag}},
                      BoundsCase{"rotation changed after a first use",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Center, 200, 300);
                                     r->rotation = 90;
                                     // Reading the bounds here gives the object a chance to
                                     // remember its transform at 90 degrees. The new rotation must
                                     // then replace it, or the old box would come back.
                                     r->contentBounds();
                                     r->rotation = 45;
                                     return r;
                                 },
                                 {200 - kDiag, 300 - kDiag, 200 + kDiag, 300 + kDiag}},
                      BoundsCase{"inside a scaled group",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     inner->x = 100;
                                     inner->y = 100;
                                     inner->xScale = 2;
                                     g.insert(inner);
                                     // The group's scale applies to the child's offset as well as
                                     // its size: the centre lands at 100 + 2 * 10 = 120, and the
                                     // half width becomes 100, giving 20 to 220. The height is not
                                     // scaled.
                                     return Bar(*inner, RefPoint::Center, 10, 0);
                                 },
                                 {20, 80, 220, 120}},
                      BoundsCase{"inside a rotated group inside a moved group",
                                 [](Group& g) {
                                     auto outer = std::make_shared<Group>();
                                     outer->x = 300;
                                     outer->y = 100;
                                     g.insert(outer);
                                     auto inner = std::make_shared<Group>();
                                     inner->x = 100;
                                     inner->y = 300;
                                     inner->rotation = 90;
                                     outer->insert(inner);
                                     // The groups' offsets add up to an origin of (400, 400). The
                                     // inner quarter turn then sends the bar's offset of 50
                                     // downwards, so its centre is (400, 450) and its long side
                                     // runs from 400 to 500 in y.
                                     return Bar(*inner, RefPoint::Center, 50, 0);
                                 },
                                 {380, 400, 420, 500}},
                      BoundsCase{"top edge inside a vertically mirrored group",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     inner->x = 300;
                                     inner->y = 300;
                                     inner->yScale = -1;
                                     g.insert(inner);
                                     // Inside the group the bar hangs from 50 to 90 in y. The
                                     // mirroring turns these into 300 - 50 = 250 and 300 - 90 =
                                     // 210, so its top edge becomes the lower one on screen.
                                     return Bar(*inner, RefPoint::Top, 0, 50);
                                 },
                                 {250, 210, 350, 250}},
                      BoundsCase{"a group is the union of its children, hidden ones included",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     inner->x = 100;
                                     g.insert(inner);
                                     Bar(*inner, RefPoint::Center, 0, 0);
                                     // The hidden bar covers 250 to 350 in x and 80 to 120 in y
                                     // once the group's offset of 100 is added. The union reaches
                                     // as far as 350 and 120 only because it is counted.
                                     Bar(*inner, RefPoint::Center, 200, 100)->isVisible = false;
                                     return inner;
                                 },
                                 {50, -20, 350, 120}},
                      BoundsCase{"a hidden object keeps its bounds",
                                 [](Group& g) {
                                     auto r = Bar(g, RefPoint::Center, 200, 300);
                                     r->isVisible = false;
                                     r->alpha = 0;
                                     return r;
                                 },
                                 {150, 280, 250, 320}},
                      BoundsCase{"a removed child leaves its group's bounds",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     g.insert(inner);
                                     Bar(*inner, RefPoint::Center, 0, 0);
                                     Bar(*inner, RefPoint::Center, 500, 500)->removeSelf();
                                     return inner;
                                 },
                                 {-50, -20, 50, 20}},
                      BoundsCase{"an anchored group centres its content on its position",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     // The two squares span -50 to 250 in the group's own
                                     // coordinates, 300 wide and 100 high. Anchoring puts the
                                     // middle of that span at 384, not the group's origin, hence
                                     // 234 to 534.
                                     inner->anchorContent = true;
                                     inner->x = 384;
                                     inner->y = 568;
                                     g.insert(inner);
                                     Rect(*inner, "a", 0, 0);
                                     Rect(*inner, "b", 200, 0);
                                     return inner;
                                 },
                                 {234, 518, 534, 618}},
                      BoundsCase{"an anchored group with the left reference point",
                                 [](Group& g) {
                                     auto inner = std::make_shared<Group>();
                                     inner->anchorContent = true;
                                     // Now the left edge of the content, at -50, is what lands on
                                     // 384, which shifts everything by 434. The second square's
                                     // centre goes from 200 to 634, so it covers 584 to 684.
                                     inner->setReferencePoint(RefPoint::Left);
                                     inner->x = 384;
                                     inner->y = 568;
                                     g.insert(inner);
                                     Rect(*inner, "a", 0, 0);
                                     Rect(*inner, "b", 200, 0);
                                     return inner->child(1);
                                 },
                                 {584, 518, 684, 618}}),
    enginetest::CaseName());

TEST(DisplayBounds, RemovedObjectsHaveNone) {
    auto root = std::make_shared<Group>();
    auto inner = std::make_shared<Group>();
    root->insert(inner);
    auto r = Bar(*inner, RefPoint::Left, 10, 10);
    ASSERT_TRUE(r->contentBounds().has_value());
    // Removing the group removes what it holds. The test's own pointers keep both objects in
    // memory, which allows them to be asked afterwards, but neither has a place on screen any
    // more.
    inner->removeSelf();
    EXPECT_FALSE(inner->contentBounds().has_value());
    EXPECT_FALSE(r->contentBounds().has_value()) << "removed through its group";
    EXPECT_FALSE(r->exists());
}

TEST(DisplayTree, InsertionOrderReinsertFrontBackFindAndReparent) {
    auto root = std::make_shared<Group>();
    auto a = Rect(*root, "a", 0, 0);
    auto b = Rect(*root, "b", 0, 0);
    auto c = Rect(*root, "c", 0, 0);
    // Joins the children's names from the bottom of the drawing order to the top, so one string
    // shows the whole order after each edit.
    auto names = [&] {
        std::string s;
        for (const auto& o : root->children()) s += o->name;
        return s;
    };
    EXPECT_EQ(names(), "abc");
    root->insert(a);
    EXPECT_EQ(names(), "bca") << "inserting again moves to the top";
    a->toBack();
    EXPECT_EQ(names(), "abc");
    b->toFront();
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(root->findChild("c"), c);

    auto other = std::make_shared<Group>();
    other->x = 500;
    root->insert(other);
    auto deep = Rect(*other, "deep", 7, 9);
    // A search looks only at direct children unless its second argument asks it to go deeper.
    EXPECT_EQ(root->findChild("deep"), nullptr);
    EXPECT_EQ(root->findChild("deep", true), deep);

    root->insert(deep);  // reparent: keeps local x and y
    EXPECT_EQ(deep->parent(), root.get());
    EXPECT_EQ(other->numChildren(), 0u);
    EXPECT_EQ(deep->x, 7);
    EXPECT_EQ(deep->y, 9);

    // The other group is already a child of root, so taking root in would make each contain the
    // other. The insertion changes nothing: root still has no parent and the group stays empty.
    other->insert(root);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(other->numChildren(), 0u);
}

// Data of the kind a scene attaches to a display object. The object stores it by type through
// fields, and it must outlast removal, because code that still holds the tool may read it later.
struct ToolFields {
    std::string targetArea;
    double originalX = 0;
};

TEST(DisplayRemoved, OperationsAreHarmlessAndScenesFieldsStayReadable) {
    auto root = std::make_shared<Group>();
    auto group = std::make_shared<Group>();
    root->insert(group);
    auto tool = Rect(*group, "syringe", 10, 20);
    tool->fields<ToolFields>() = {.targetArea = "arm", .originalX = 10};
    // Counts the touches that reach the listener. It must still be 0 at the end, as the only touch
    // is sent after the removal has taken the listener away.
    int calls = 0;
    tool->addTouchListener([&](engine::TouchEvent&) { return ++calls > 0; });

    group->removeSelf();
    EXPECT_FALSE(tool->exists());
    EXPECT_FALSE(tool->hasTouchListener()) << "listeners go with the object";
    EXPECT_EQ(tool->parent(), nullptr);
    EXPECT_EQ(tool->fields<ToolFields>().targetArea, "arm");

    // Every display operation on it is a no-op.
    tool->toFront();
    tool->toBack();
    tool->removeSelf();
    // Removal is final: an object that has left the tree cannot be put back, so the root's child
    // count stays at 0.
    root->insert(tool);
    EXPECT_EQ(root->numChildren(), 0u);
    group->insert(Rect(*root, "fresh", 0, 0));
    EXPECT_EQ(group->numChildren(), 0u) << "a removed group takes no children";
    // A removed object accepts no new listener, and the returned 0 signals the refusal.
    EXPECT_EQ(tool->addTouchListener([](engine::TouchEvent&) { return true; }), 0u);
    engine::TouchEvent e;
    EXPECT_FALSE(tool->dispatchTouch(e));
    EXPECT_EQ(calls, 0);
    tool->x = 99;  // its own fields are still plain data
    EXPECT_EQ(tool->x, 99);
}

TEST(DisplayDrawList, BackToFrontSkippingHiddenAndTransparentWithAlphaMultiplied) {
    engine::TestRig rig;
    auto& e = rig.engine();
    auto g = e.newGroup();
    g->alpha = 0.5;
    e.scenesLayer().insert(g);
    Rect(*g, "first", 0, 0)->alpha = 0.5;
    Rect(*g, "hidden", 0, 0)->isVisible = false;
    Rect(*g, "clear", 0, 0)->alpha = 0;
    auto hiddenGroup = e.newGroup();
    hiddenGroup->isVisible = false;
    g->insert(hiddenGroup);
    // This rectangle is visible in its own right, so it can be missing from the list only because
    // the group around it is hidden.
    Rect(*hiddenGroup, "inHidden", 0, 0);
    Rect(*g, "second", 0, 0);
    Rect(e.topLayers(), "onTop", 0, 0);
    // Added after "onTop" but expected before it in the list: the scenes layer is drawn beneath
    // the top layers, whatever the order of insertion.
    Rect(e.scenesLayer(), "laterScene", 0, 0);

    std::vector<engine::DrawItem> list;
    e.buildDrawList(list);
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item.obj->name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "laterScene", "onTop"}));
    // The rectangle's 0.5 is multiplied by its group's 0.5. The second one is fully opaque itself
    // and so takes just the group's 0.5.
    EXPECT_DOUBLE_EQ(list[0].alpha, 0.25);
    EXPECT_DOUBLE_EQ(list[1].alpha, 0.5);
}

struct AnimCase {
    const char* what;
    // Pictures are numbered from 1 and both ends are included. The third number is how many passes
    // to play; zero or less repeats without end.
    int first, last, times;
    // Pictures advanced per tick, so 0.25 holds each one for four ticks.
    double speed;
    int ticks;
    std::vector<int> frames;  // frame shown after each tick
    bool playingAtEnd;
    int ends;
};
void PrintTo(const AnimCase& c, std::ostream* os) {
    *os << c.what;
}

class FrameAnimationTest : public ::testing::TestWithParam<AnimCase> {};

TEST_P(FrameAnimationTest, PlaysPassesAtItsSpeed) {
    const AnimCase& c = GetParam();
    engine::FrameAnimation anim({{"f1.png"}, {"f2.png"}, {"f3.png"}, {"f4.png"}}, 10, 10);
    EXPECT_EQ(anim.file, "f1.png") << "the first picture shows from the start";
    int ends = 0;
    anim.onEnd = [&] { ++ends; };
    anim.speed = c.speed;
    anim.play(c.first, c.last, c.times);
    // Starting to play already shows the first picture of the range, before any tick. This is why
    // the expected lists begin with what follows it.
    EXPECT_EQ(anim.currentFrame(), c.first) << "the start picture shows at once";
    std::vector<int> seen;
    for (int i = 0; i < c.ticks; ++i) {
        anim.tick();
        seen.push_back(anim.currentFrame());
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(anim.isPlaying(), c.playingAtEnd);
    EXPECT_EQ(ends, c.ends);
    // The file name has to follow the frame number, since it decides which picture is shown: frame
    // 3 must go with f3.png.
    EXPECT_EQ(anim.file, "f" + std::to_string(anim.currentFrame()) + ".png");
}

// Two passes over 2 to 3 start on 2 and then show 3, 2, 3. After that the last picture stays and
// the end is reported once, however many ticks follow. At a quarter speed the first picture lasts
// through three ticks and the fourth brings the second. Endless playing never reports an end.
INSTANTIATE_TEST_SUITE_P(
    Display, FrameAnimationTest,
    ::testing::Values(
        AnimCase{"once", 2, 4, 1, 1, 4, {3, 4, 4, 4}, false, 1},
        AnimCase{"twice", 2, 3, 2, 1, 5, {3, 2, 3, 3, 3}, false, 1},
        AnimCase{"zero passes is for ever", 1, 2, 0, 1, 5, {2, 1, 2, 1, 2}, true, 0},
        AnimCase{"minus one is for ever", 3, 4, -1, 1, 3, {4, 3, 4}, true, 0},
        AnimCase{"a quarter per frame", 1, 2, 1, 0.25, 9, {1, 1, 1, 2, 2, 2, 2, 2, 2}, false, 1}),
    enginetest::CaseName());

TEST(DisplayAnimation, RemovedAnimationStopsAndDropsItsCallback) {
    engine::TestRig rig;
    auto anim = std::make_shared<engine::FrameAnimation>(
        std::vector<engine::FrameAnimation::Frame>{{"a.png"}, {"b.png"}}, 10, 10);
    rig.engine().scenesLayer().insert(anim);
    // The callback captures the animation itself: removal must break that cycle (LSan).
    anim->onEnd = [anim] { anim->setFrame(1); };
    // Endless play makes sure the animation is still running when it is removed, so the stop seen
    // afterwards comes from the removal and not from a finished pass.
    anim->play(1, 2, -1);
    rig.frames(3);
    // Starting from picture 1, three frames show 2, 1 and 2, which proves that the engine itself
    // drives the ticks of an animation in its tree.
    EXPECT_EQ(anim->currentFrame(), 2);
    anim->removeSelf();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->onEnd);
    // Further frames are run after the removal so that anything the engine still did with the
    // animation would come to light here.
    rig.frames(3);
}

}  // namespace
