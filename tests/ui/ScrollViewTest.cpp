// The scroll view on the headless rig: taps against scrolls, content height, clamping, flings.
#include <gtest/gtest.h>

#include "engine/headless/TestRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

using ui::ScrollView;
using ui::ScrollViewOptions;

// A 400 x 500 view at (50, 100) over ten 300 x 90 rows, 100 apart: the last row ends at 1005
// in the content, so the view scrolls 505 at most.
class ScrollViewTest : public ::testing::Test {
  protected:
    // The rectangle goes into the scene before the view, so the view lies on top of it. The rows
    // go in last, through view->insert, so their x and y count from the corner of the view's
    // content and not from the screen.
    void SetUp() override {
        const ScrollViewOptions o{.top = 100,
                                  .left = 50,
                                  .width = 400,
                                  .height = 500,
                                  .friction = 0.9,
                                  .horizontalScrollDisabled = true};
        // Something below the view that must never see what lands on the view.
        below = rig.engine().newRect(768, 1136);
        below->x = 384;
        below->y = 568;
        below->addTouchListener([this](TouchEvent&) {
            ++belowTouches;
            return true;
        });
        below->addTapListener([this](TapEvent&) {
            ++belowTaps;
            return true;
        });
        rig.engine().scenesLayer().insert(below);
        view = make<ScrollView>(rig.engine(), o);
        rig.engine().scenesLayer().insert(view);
        for (int i = 0; i < 10; ++i) {
            // Row n spans 100n - 85 to 100n + 5 in the content: row 1 from 15 to 105, row 10 from
            // 915 to 1005. Neighbours are 10 apart.
            auto r = rig.engine().newRect(300, 90);
            r->x = 200;
            r->y = 60 + i * 100;
            const std::string id = std::to_string(i + 1);
            r->addTouchListener([this, id](TouchEvent& e) {
                got.push_back(std::string(PhaseName(e.phase)) + " " + id);
                return true;
            });
            r->addTapListener([this, id](TapEvent&) {
                got.push_back("tap " + id);
                return true;
            });
            view->insert(r);
            rows.push_back(r);
        }
    }

    // Content point of row n's centre (n from 1) as the screen shows it now.
    Vec2 rowCentre(int n) const {
        // The bounds include the scrolled distance: row 3 is at 360 unscrolled and at 160 after a
        // scroll of 200. A test that needs the old place must keep the result from before.
        return rows[static_cast<std::size_t>(n - 1)]->contentBounds()->centre();
    }

    // A drag with one display frame between its steps, as a finger moves.
    void timedDrag(Vec2 from, Vec2 step, int steps) {
        // Time passes before each move, so the finger has a speed of one step per frame, which is
        // what a fling starts with. The release follows the last move with no frame between, so
        // the finger does not come to rest first.
        rig.press(from.x, from.y);
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) {
            rig.advance(rig.engine().frameMs());
            p = {p.x + step.x, p.y + step.y};
            rig.move(p.x, p.y);
        }
        rig.release(p.x, p.y);
    }

    // Declared first and so destroyed last: the display objects held by the members below go
    // before the engine that made them.
    TestRig rig;
    std::shared_ptr<RectShape> below;
    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<RectShape>> rows;
    std::vector<std::string> got;
    int belowTouches = 0, belowTaps = 0;
};

TEST_F(ScrollViewTest, PressWithoutMovingReachesTheRowAsTouchesAndTap) {
    const Vec2 c = rowCentre(3);
    EXPECT_DOUBLE_EQ(c.y, 100 + 260);
    rig.press(c.x, c.y);
    rig.move(c.x + 4, c.y - 5);  // within the tap distance: still a press
    rig.release(c.x + 4, c.y - 5);
    EXPECT_EQ(got, (std::vector<std::string>{"began 3", "moved 3", "ended 3", "tap 3"}));
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(belowTaps, 0);
}

TEST_F(ScrollViewTest, DragThatMovesScrollsAndCancelsThePressedRow) {
    const Vec2 c = rowCentre(3);
    // The view takes the touch over during the drag, yet it scrolls the full 200: the way the
    // finger went before the take-over is not lost.
    rig.drag(c, {c.x, c.y - 200}, 10);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 200);
    EXPECT_DOUBLE_EQ(rowCentre(3).y, c.y - 200);
    EXPECT_EQ(got, (std::vector<std::string>{"began 3", "cancelled 3"}));
    EXPECT_EQ(belowTouches, 0);
    // The next press lands on whatever row now lies under the finger.
    got.clear();
    rig.tap(c.x, c.y);
    EXPECT_EQ(got.back(), "tap 5");
}

TEST_F(ScrollViewTest, ARowThatHandsItsTouchOverOnItsFirstMoveScrollsAndIsNeverEnded) {
    const Vec2 c = rowCentre(3);
    // Only the touch listener is replaced. The fixture's tap listener stays on the row, so the
    // exact list checked below also shows that the hand-over prevents the tap.
    rows[2]->removeTouchListeners();
    rows[2]->addTouchListener([this](TouchEvent& e) {
        got.push_back(std::string(PhaseName(e.phase)) + " 3");
        if (e.phase == Phase::Moved) view->takeFocus(e);
        return true;
    });
    rig.press(c.x, c.y);
    rig.move(c.x, c.y - 4);  // well within the tap distance
    EXPECT_TRUE(view->isDragging());
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 4) << "the handing move scrolls already";
    rig.move(c.x, c.y - 40);
    rig.release(c.x, c.y - 40);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 40);
    // A row that gives the touch away itself gets neither a cancel nor an end, unlike a row the
    // view takes it from.
    EXPECT_EQ(got, (std::vector<std::string>{"began 3", "moved 3"}));
    EXPECT_EQ(belowTouches, 0);
    // Without a press in progress the hand-over does nothing.
    view->takeFocus(TouchEvent{});
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ContentHeightComesFromTheContentWhenNoneIsGiven) {
    // The height is the lowest bottom edge, 960 + 45, counted from the content's top, so the 15
    // above row 1 belong to it.
    EXPECT_DOUBLE_EQ(view->contentHeight(), 1005);
    EXPECT_DOUBLE_EQ(view->maxScroll().y, 505);
    // Content added later counts at once.
    auto tail = rig.engine().newRect(100, 100);
    tail->x = 200;
    tail->y = 1450;
    view->insert(tail);
    EXPECT_DOUBLE_EQ(view->contentHeight(), 1500);
    EXPECT_DOUBLE_EQ(view->maxScroll().y, 1000);
}

// The size (and the bar that shows it) kept up to date item by item: removals are seen at the
// next insert, and a scroll takes items moved since.
TEST_F(ScrollViewTest, SizeAndBarFollowInsertsAndRemovals) {
    const auto bar = view->findChild("scrollViewBar");
    ASSERT_TRUE(bar);
    auto add = [&](double y, double h, bool front) {
        auto r = rig.engine().newRect(100, h);
        r->x = 100;
        r->y = y;
        if (front) {
            view->insertAt(0, r);
        } else {
            view->insert(r);
        }
        return r;
    };
    // The bar takes the share of the view that the view takes of the content: 500 * 500 / 1005 is
    // about 249, and 500 * 500 / 3000 about 83. The floor of 30 would need a content of more than
    // 8333.
    auto barFor = [](double total) { return std::max(30.0, 500 * 500 / total); };
    EXPECT_DOUBLE_EQ(bar->height(), barFor(1005));
    rows[9]->removeSelf();
    rows[8]->removeSelf();
    // Row 8 is now the lowest and ends at 760 + 45 = 805. contentHeight() sees this at once, while
    // the bar waits for the next insert.
    EXPECT_DOUBLE_EQ(view->contentHeight(), 805);
    add(300, 50, false);
    EXPECT_DOUBLE_EQ(bar->height(), barFor(805)) << "the removals count at the next insert";
    auto tail = add(1500, 100, true);
    EXPECT_DOUBLE_EQ(view->contentHeight(), 1550);
    EXPECT_DOUBLE_EQ(bar->height(), barFor(1550));
    view->insert(tail);  // inserted again: moved to the top, the size stays
    EXPECT_DOUBLE_EQ(bar->height(), barFor(1550));
    // Setting y does not update the size. scrollTo has to measure first and clamp afterwards: with
    // the old size it would stop at 1550 - 500 = 1050 instead of 2500.
    tail->y = 2950;
    view->scrollTo({0, 9999});
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 3000 - 500);
    EXPECT_DOUBLE_EQ(bar->height(), barFor(3000));
    EXPECT_TRUE(bar->isVisible);
}

// Only the last item on the bottom edge takes the size down with it, whichever order the items
// leave in, and a scroll counts the items on the edge anew.
TEST_F(ScrollViewTest, TheSizeFollowsTheItemsOnTheBottomEdgeThroughRemovals) {
    const auto bar = view->findChild("scrollViewBar");
    auto barFor = [](double total) { return std::max(30.0, 500 * 500 / total); };
    auto add = [&](double y) {
        auto r = rig.engine().newRect(100, 90);
        r->x = 100;
        r->y = y;
        view->insert(r);
        return r;
    };
    auto twin = add(960);  // its bottom edge is row 10's
    struct Step {
        std::shared_ptr<RectShape> leaves;
        double total;
    };
    // Row 1 does not touch the edge. Row 10 goes, but the twin still ends at 1005; when the twin
    // goes, row 9 is lowest at 905. Row 5 again changes nothing, and without row 9 it is row 8 at
    // 805.
    for (const Step& s : {Step{rows[0], 1005}, Step{rows[9], 1005}, Step{twin, 905},
                          Step{rows[4], 905}, Step{rows[8], 805}}) {
        s.leaves->removeSelf();
        add(300)->removeSelf();  // an insert shows the size; the item leaves again at once
        EXPECT_DOUBLE_EQ(bar->height(), barFor(s.total)) << "total " << s.total;
        EXPECT_DOUBLE_EQ(view->contentHeight(), s.total);
    }
    rows[7]->y = 1200;
    add(100);
    EXPECT_DOUBLE_EQ(bar->height(), barFor(805)) << "a moved item counts from the next scroll";
    view->scrollTo({0, 0});
    EXPECT_DOUBLE_EQ(bar->height(), barFor(1245));
    // The scroll counted the moved row on the edge, so its removal takes the size down to row 7,
    // which ends at 660 + 45 = 705.
    rows[7]->removeSelf();
    add(100);
    EXPECT_DOUBLE_EQ(bar->height(), barFor(705));
}

TEST(ScrollViewHeight, PaddingAndAGivenHeight) {
    struct Case {
        double bottomPadding, scrollHeight, expected;
    };
    // The item ends at 650 + 50 = 700. Padding is added to that, 700 + 40 = 740; a scrollHeight
    // other than 0 replaces the measured height, even when it is less than the item needs, as 300
    // shows.
    for (const Case& c :
         {Case{0, 0, 700}, Case{40, 0, 740}, Case{0, 2000, 2000}, Case{0, 300, 300}}) {
        TestRig rig;
        auto v = make<ui::ScrollView>(rig.engine(),
                                      ui::ScrollViewOptions{.width = 768,
                                                            .height = 1136,
                                                            .bottomPadding = c.bottomPadding,
                                                            .scrollHeight = c.scrollHeight});
        auto item = rig.engine().newRect(100, 100);
        item->x = 50;
        item->y = 650;
        v->insert(item);
        EXPECT_DOUBLE_EQ(v->contentHeight(), c.expected)
            << c.bottomPadding << " " << c.scrollHeight;
        EXPECT_DOUBLE_EQ(v->maxScroll().y, std::max(0.0, c.expected - 1136));
    }
}

TEST_F(ScrollViewTest, ClampsAtBothEnds) {
    rig.drag({250, 200}, {250, 500}, 6);  // pulling down at the top
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
    // Each drag covers 470, so one alone would stop short of 505; the second reaches the end with
    // way to spare.
    rig.drag({250, 580}, {250, 110}, 6);
    rig.drag({250, 580}, {250, 110}, 6);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 505);
    EXPECT_DOUBLE_EQ(rowCentre(10).y, 100 + 500 - 45);  // the last row rests on the bottom edge
    view->scrollTo({0, -50});
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
    view->scrollTo({0, 9999});
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 505);
}

TEST_F(ScrollViewTest, FlingSlowsByTheFrictionAndStops) {
    // The drag leaves the view at 8 * 15 = 120. The fling adds about 150 at most, so it ends well
    // before 505 and only the friction slows it.
    timedDrag({250, 500}, {0, -15}, 8);
    ASSERT_TRUE(view->isFlinging());
    const double v0 = view->flingVelocity().y;
    EXPECT_NEAR(v0, 15, 1e-6);
    std::vector<double> positions{view->scrollPosition().y};
    for (int i = 0; i < 4; ++i) {
        rig.frames(1);
        positions.push_back(view->scrollPosition().y);
    }
    // The way of one frame is compared with that of the frame before, so the loop starts at the
    // third position, the first with two steps behind it.
    for (std::size_t i = 2; i < positions.size(); ++i) {
        const double ratio =
            (positions[i] - positions[i - 1]) / (positions[i - 1] - positions[i - 2]);
        EXPECT_NEAR(ratio, 0.9, 1e-9);
    }
    EXPECT_TRUE(rig.advanceUntil([&] { return !view->isFlinging(); }, 3000));
    // The whole fling travels v0 / (1 - friction) at most.
    EXPECT_LT(view->scrollPosition().y, 120 + v0 / 0.1 + 1);
    // The limit is 120 + 15 / 0.1 = 270. The fling may stop a little earlier once it is slow, but
    // it must have gone more than 100 of the 150.
    EXPECT_GT(view->scrollPosition().y, 120 + 100);
}

TEST_F(ScrollViewTest, FlingStopsAtTheEndWithoutOvershoot) {
    // The drag ends at 7 * 60 = 420, which leaves 85. At 60 a frame the fling would go far beyond
    // that, so the clamp has to end it.
    timedDrag({250, 580}, {0, -60}, 7);
    rig.frames(120);
    EXPECT_FALSE(view->isFlinging());
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 505);
}

TEST_F(ScrollViewTest, PressThatStopsAFlingDoesNotTap) {
    timedDrag({250, 500}, {0, -10}, 6);
    ASSERT_TRUE(view->isFlinging());
    got.clear();
    const Vec2 c = rowCentre(4);
    // The test runs no frame between the drag and this tap, so row 4 is still under the point. The
    // press is used up by stopping the fling: the row hears no touch phases either.
    rig.tap(c.x, c.y);
    EXPECT_FALSE(view->isFlinging());
    EXPECT_TRUE(got.empty());
    rig.tap(c.x, c.y);
    EXPECT_EQ(got.back(), "tap 4");
}

TEST_F(ScrollViewTest, KeepsItsPositionWhileHidden) {
    view->scrollTo({0, 150});
    view->isVisible = false;
    rig.frames(30);
    view->isVisible = true;
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 150);
    // Hidden in the middle of a fling: the fling ends where it is.
    timedDrag({250, 500}, {0, -15}, 6);
    ASSERT_TRUE(view->isFlinging());
    view->isVisible = false;
    // The view gets two frames to notice that it is hidden, and the position is read only after
    // them, so the test does not fix what happens within them.
    rig.frames(2);
    const double at = view->scrollPosition().y;
    rig.frames(60);
    view->isVisible = true;
    rig.frames(10);
    EXPECT_FALSE(view->isFlinging());
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, at);
}

TEST_F(ScrollViewTest, SidewaysDragDoesNotScrollWhenHorizontalScrollingIsOff) {
    const Vec2 c = rowCentre(2);
    // 120 is far beyond the tap distance, so only the switched-off direction keeps the view from
    // taking the touch. The row is 300 wide and the finger stays on it, from x 250 to 370.
    rig.drag(c, {c.x + 120, c.y}, 6);
    EXPECT_DOUBLE_EQ(view->scrollPosition().x, 0);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
    // The row kept the touch: it was never cancelled.
    EXPECT_EQ(got.front(), "began 2");
    // A tap would have been logged after the end, so this also shows that a long sideways drag
    // does not tap.
    EXPECT_EQ(got.back(), "ended 2");
}

TEST_F(ScrollViewTest, ButtonInsideWorksAndADragFromItScrolls) {
    int ended = 0, cancelled = 0;
    auto b = make<ui::Button>(rig.engine(),
                              ui::ButtonOptions{.left = 20,
                                                .top = 1100,
                                                .width = 200,
                                                .height = 80,
                                                .defaultFile = "Images/GUI/b.png",
                                                .onEvent = [&](const ui::ButtonEvent& e) {
                                                    ended += e.phase == Phase::Ended;
                                                    cancelled += e.phase == Phase::Cancelled;
                                                }});
    view->insert(b);
    view->scrollTo({0, 9999});
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 1180 - 500);
    const Vec2 c = b->contentBounds()->centre();
    EXPECT_DOUBLE_EQ(c.y, 100 + 1140 - 680);
    rig.press(c.x, c.y);
    EXPECT_TRUE(b->isPressed());
    rig.release(c.x, c.y);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(b->isPressed());

    // The view is at its end, so the finger moves down to scroll back: 680 - 150 = 530.
    rig.drag(c, {c.x, c.y + 150}, 6);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 530);
}

TEST(ScrollViewClip, AButtonScrolledOutOfTheViewCannotBePressed) {
    TestRig fresh;
    Engine& e = fresh.engine();
    int belowTouches = 0, buttonEvents = 0;
    auto below = e.newRect(768, 1136);
    below->x = 384;
    below->y = 568;
    below->addTouchListener([&](TouchEvent&) {
        ++belowTouches;
        return true;
    });
    e.scenesLayer().insert(below);
    // 200 x 100 at (100, 300); the button fills the top of the content.
    auto v = make<ScrollView>(
        e, ScrollViewOptions{
               .top = 300, .left = 100, .width = 200, .height = 100, .scrollHeight = 1000});
    auto b = make<ui::Button>(
        e, ui::ButtonOptions{.left = 20,
                             .top = 0,
                             .width = 160,
                             .height = 80,
                             .defaultFile = "Images/GUI/b.png",
                             .onEvent = [&](const ui::ButtonEvent&) { ++buttonEvents; }});
    v->insert(b);
    e.scenesLayer().insert(v);
    // The button ends at 80, less than the view's 100; the given scrollHeight of 1000 is what lets
    // the view scroll by 200 at all.
    v->scrollTo({0, 200});
    const Vec2 c = b->contentBounds()->centre();
    ASSERT_DOUBLE_EQ(c.y, 300 + 40 - 200) << "above the view";
    fresh.press(c.x, c.y);
    EXPECT_FALSE(b->isPressed());
    fresh.release(c.x, c.y);
    EXPECT_EQ(buttonEvents, 0);
    // One for the press and one for the release: the point, at y 140, is outside the view, which
    // starts at 300.
    EXPECT_EQ(belowTouches, 2) << "what lies below takes the touch";

    v->scrollTo({0, 0});
    const Vec2 back = b->contentBounds()->centre();
    fresh.press(back.x, back.y);
    EXPECT_TRUE(b->isPressed()) << "back in the view it works again";
    fresh.release(back.x, back.y);
}

TEST(ScrollViewEvents, ReportsScrollPhases) {
    // Declared before the rig and the view, so it outlives the listener that writes to it.
    std::vector<Phase> phases;
    TestRig fresh;
    auto v = make<ScrollView>(
        fresh.engine(),
        ScrollViewOptions{.width = 400, .height = 400, .listener = [&](const ui::ScrollEvent& e) {
                              phases.push_back(e.phase);
                          }});
    auto tall = fresh.engine().newRect(400, 2000);
    tall->x = 200;
    tall->y = 1000;
    v->insert(tall);
    fresh.engine().scenesLayer().insert(v);
    fresh.drag({200, 300}, {200, 100}, 4);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), Phase::Began);
    EXPECT_EQ(phases.back(), Phase::Ended);
}

}  // namespace
}  // namespace engine
