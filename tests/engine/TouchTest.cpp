// Touch routing: hit-testing and propagation, clipping groups, focus, listener changes during
// dispatch, "moved" coalescing, taps, input during scene changes and under the alert.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Alerts.h"
#include "engine/Engine.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Phase;
using engine::TouchEvent;
using enginetest::Journal;
using enginetest::Rect;
using Lines = std::vector<std::string>;

class TouchTest : public ::testing::Test {
  protected:
    Journal j;  // outlives the rig, whose listeners write to it
    engine::TestRig rig;
    // Bound to the rig's engine, so it must stay declared after rig.
    engine::Engine& e = rig.engine();
    engine::Group& layer() { return e.scenesLayer(); }
};

// Two objects on one spot: "bottom", and above it group "g" holding "top"; every listener,
// the stage's included, lets the event go on.
struct Stack {
    std::shared_ptr<engine::RectShape> bottom, top;
    std::shared_ptr<engine::Group> g;
    // Kept so that a case can take away just the recording listener of top.
    engine::ListenerId topListener = 0;
};

struct HitCase {
    const char* what;
    // Runs when the whole tree stands and before the press, so a case need only state what differs
    // from the plain stack.
    std::function<void(Stack&, Journal&)> tweak;
    Lines reached;  // objects that see "began", in order
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.what;
}

class HitTest : public TouchTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TopMostFirstChildBeforeGroupThenBelowThenStage) {
    Stack s;
    s.bottom = Rect(layer(), "bottom", 100, 100);
    s.bottom->addTouchListener(j.touch("bottom"));
    s.g = e.newGroup();
    layer().insert(s.g);
    s.g->addTouchListener(j.touch("g"));
    s.top = Rect(*s.g, "top", 100, 100);
    s.topListener = s.top->addTouchListener(j.touch("top"));
    e.stage().addTouchListener(j.touch("stage"));
    // The listeners were added along with the objects, so a case can also remove or replace them
    // here.
    GetParam().tweak(s, j);

    rig.press(100, 100);
    Lines want;
    for (const auto& who : GetParam().reached) want.push_back(who + ":began");
    EXPECT_EQ(j.lines, want);
}

// Hiding an object or its group, or setting either to alpha 0, takes it out of hit-testing, while
// 0.01 is still hit. A group has no area of its own: it is reached through a child that is hit, so
// moving top away also drops "g". A child without a listener still counts as hit for its group.
INSTANTIATE_TEST_SUITE_P(
    Touch, HitTest,
    ::testing::Values(
        HitCase{"plain", [](Stack&, Journal&) {}, {"top", "g", "bottom", "stage"}},
        HitCase{
            "hidden", [](Stack& s, Journal&) { s.top->isVisible = false; }, {"bottom", "stage"}},
        HitCase{"in a hidden group",
                [](Stack& s, Journal&) { s.g->isVisible = false; },
                {"bottom", "stage"}},
        HitCase{"alpha 0", [](Stack& s, Journal&) { s.top->alpha = 0; }, {"bottom", "stage"}},
        HitCase{"in a group at alpha 0",
                [](Stack& s, Journal&) { s.g->alpha = 0; },
                {"bottom", "stage"}},
        HitCase{"alpha 0.01",
                [](Stack& s, Journal&) { s.top->alpha = 0.01; },
                {"top", "g", "bottom", "stage"}},
        HitCase{"alpha 0 but hit-testable",
                [](Stack& s, Journal&) {
                    s.top->alpha = 0;
                    // The flag makes up for alpha 0 here and for being hidden in the next case.
                    s.top->isHitTestable = true;
                },
                {"top", "g", "bottom", "stage"}},
        HitCase{"hidden but hit-testable",
                [](Stack& s, Journal&) {
                    s.top->isVisible = false;
                    s.top->isHitTestable = true;
                },
                {"top", "g", "bottom", "stage"}},
        HitCase{"in a hidden hit-testable group",
                [](Stack& s, Journal&) {
                    s.g->isVisible = false;
                    // The flag on the group is enough, because top itself is visible.
                    s.g->isHitTestable = true;
                },
                {"top", "g", "bottom", "stage"}},
        HitCase{"child elsewhere: its group is not hit",
                [](Stack& s, Journal&) { s.top->x = 400; },
                {"bottom", "stage"}},
        HitCase{"child without a listener still reaches its group",
                [](Stack& s, Journal&) { s.top->removeListener(s.topListener); },
                {"g", "bottom", "stage"}},
        HitCase{"handled by the child",
                [](Stack& s, Journal& j) {
                    // The first listener goes before the new one comes; otherwise top would be
                    // recorded twice. The true makes the new one report the event as handled,
                    // which stops it there.
                    s.top->removeListener(s.topListener);
                    s.top->addTouchListener(j.touch("top", true));
                },
                {"top"}},
        HitCase{"handled below: the stage is not reached",
                [](Stack& s, Journal& j) {
                    s.bottom->removeTouchListeners();
                    s.bottom->addTouchListener(j.touch("bottom", true));
                },
                {"top", "g", "bottom"}},
        HitCase{"removed", [](Stack& s, Journal&) { s.top->removeSelf(); }, {"bottom", "stage"}}),
    enginetest::CaseName());

TEST_F(TouchTest, HitTestingFollowsRotationAndMirroring) {
    auto g = e.newGroup();
    g->x = 300;
    g->y = 300;
    g->rotation = 90;
    g->xScale = -1;
    layer().insert(g);
    // 200 x 20 along the group's x axis: turned to point down, then mirrored to point up.
    Rect(*g, "bar", 100, 0, 200, 20)->addTouchListener(j.touch("bar"));
    // The bar covers 0..200 along the group's axis, -200..0 once mirrored, and turned by 90
    // degrees lies at content y 100..300 and x 290..310. The press at y 150 hits. The one at y 450
    // would hit if the mirroring were ignored, and the one at (150, 300) if the turn were.
    rig.press(300, 150);
    rig.release(300, 150);
    rig.press(300, 450);
    rig.release(300, 450);
    rig.press(150, 300);
    EXPECT_EQ(j.lines, (Lines{"bar:began", "bar:ended"}));
}

// Rounding to whole units lets the boxes be compared as text without tiny floating-point
// differences getting in the way.
std::string Box(const std::optional<engine::Bounds>& b) {
    if (!b) return "none";
    return std::to_string(std::lround(b->xMin)) + "," + std::to_string(std::lround(b->yMin)) + " " +
           std::to_string(std::lround(b->xMax)) + "," + std::to_string(std::lround(b->yMax));
}

// "outer" (at 100, 100, scaled by 2) clips to its own 100 x 100, so content 100..300; "inner"
// inside it at (50, 50) clips to its own 100 x 100, content 200..400, and meets the outer box
// in 200..300. "wide" inside inner covers content 100..500, beyond both boxes.
TEST_F(TouchTest, ClippingGroupsNestInTheDrawListAndInHitTesting) {
    // Covers 0..600 on both axes, so each press below has something to fall through to.
    Rect(layer(), "below", 300, 300, 600, 600)->addTouchListener(j.touch("below"));
    auto outer = e.newGroup();
    outer->x = outer->y = 100;
    outer->xScale = outer->yScale = 2;
    outer->clip = engine::Bounds{0, 0, 100, 100};
    outer->addTouchListener(j.touch("outer"));
    layer().insert(outer);
    Rect(*outer, "inOuter", 50, 50, 20, 20);
    auto inner = e.newGroup();
    inner->x = inner->y = 50;
    inner->clip = engine::Bounds{0, 0, 100, 100};
    outer->insert(inner);
    Rect(*inner, "wide", 50, 50, 200, 200)->addTouchListener(j.touch("wide"));
    // Its box (content 500..520) misses the outer one: nothing of it can show.
    auto apart = e.newGroup();
    apart->x = apart->y = 200;
    apart->clip = engine::Bounds{0, 0, 10, 10};
    outer->insert(apart);
    Rect(*apart, "inApart", 5, 5, 10, 10);

    std::vector<engine::DrawItem> list;
    e.buildDrawList(list);
    std::map<std::string, std::string> clips;
    // An object that is not drawn leaves no entry, so comparing the whole map also proves that
    // "inApart" was dropped and that the groups themselves are not listed.
    for (const auto& item : list) clips[item.obj->name] = Box(item.clip);
    EXPECT_EQ(clips,
              (std::map<std::string, std::string>{
                  {"below", "none"}, {"inOuter", "100,100 300,300"}, {"wide", "200,200 300,300"}}));

    struct Press {
        double x, y;
        Lines reached;
    };
    // At (150, 150) the press is inside the outer box, yet "outer" is not reached: its child
    // "inOuter" covers just 180..220, and "wide" is cut off there by the inner box.
    const Press presses[] = {
        {250, 250, {"wide", "outer", "below"}},
        {150, 150, {"below"}},  // in outer, not in inner
        {350, 250, {"below"}},  // in inner, not in outer
        {450, 450, {"below"}},  // in neither
    };
    for (const Press& p : presses) {
        j.clear();
        rig.press(p.x, p.y);
        Lines want;
        for (const auto& who : p.reached) want.push_back(who + ":began");
        EXPECT_EQ(j.lines, want) << "at " << p.x << ", " << p.y;
        // The finger is lifted after the comparison, so "ended" lines do not mix with it, and the
        // next press starts a new touch.
        rig.release(p.x, p.y);
    }
}

// One hit after another while the tree changes between them: each sees the tree as it is.
TEST_F(TouchTest, EachHitSeesTheTreeAsItIsNow) {
    auto g = e.newGroup();
    g->x = g->y = 100;
    layer().insert(g);
    auto c = Rect(*g, "c", 0, 0);
    c->addTouchListener(j.touch("c"));
    // It has no listener, so a hit on it records nothing; it matters later, when its place helps
    // decide where the group's content is centred.
    auto other = Rect(*g, "other", -300, 0, 10, 10);  // shifts an anchored group's content
    struct Step {
        const char* what;
        std::function<void()> change;
        double x, y;
        bool hit;
    };
    // The steps run in order, each on the state the earlier ones left. c reaches 50 to either side
    // of its centre: with the group at 400, a press at 440 is inside, but at a scale of 0.2 c
    // reaches only 10 and the press misses.
    const Step steps[] = {
        {"at first", [] {}, 100, 100, true},
        {"the parent moved away", [&] { g->x = 400; }, 100, 100, false},
        {"where the parent went", [] {}, 400, 100, true},
        {"the parent scaled", [&] { g->xScale = 0.2; }, 440, 100, false},
        {"scaled back", [&] { g->xScale = 1; }, 440, 100, true},
        {"the object hidden", [&] { c->isVisible = false; }, 400, 100, false},
        {"hidden but hit-testable", [&] { c->isHitTestable = true; }, 400, 100, true},
        {"its group hidden too", [&] { g->isVisible = false; }, 400, 100, false},
        {"shown again",
         [&] {
             g->isVisible = c->isVisible = true;
             // The flag is put back too, or the steps after this one would no longer depend on
             // visibility.
             c->isHitTestable = false;
         },
         400, 100, true},
        {"a clip box smaller than the object",
         [&] {
             g->clip = engine::Bounds{-10, -10, 10, 10};
         },
         430, 130, false},
        {"inside the clip box", [] {}, 405, 105, true},
        {"the clip box widened",
         [&] {
             // The press at (430, 130) is 30 from the group's origin on each axis: outside the box
             // of 10 before, inside this one of 50.
             g->clip = engine::Bounds{-50, -50, 50, 50};
         },
         430, 130, true},
        {"no clip, anchored content",
         [&] {
             // Two settings change together so that the anchoring is seen without the clip. Once
             // the sibling moves to -100, the content is -105..50 with its middle at -27.5, so c
             // goes from 527.5 to 427.5: a press at 527 then misses, and 477 is just inside its
             // right edge at 477.5.
             g->clip.reset();
             g->anchorContent = true;  // content -305..50 centred on x: c at 400 + 127.5
         },
         527, 100, true},
        {"a sibling moved shifts the anchored content", [&] { other->x = -100; }, 527, 100, false},
        {"where it went", [] {}, 477, 100, true},
    };
    for (const Step& s : steps) {
        s.change();
        j.clear();
        rig.press(s.x, s.y);
        rig.release(s.x, s.y);
        EXPECT_EQ(!j.lines.empty(), s.hit) << s.what;
    }
}

// Focus: "a" at the left, "b" at the right.
class FocusTest : public TouchTest {
  protected:
    // a gets its listener from each test, as that is where the tests differ; b handles what it
    // gets and records where the touch began, which shows whether it inherited a touch from
    // elsewhere.
    void SetUp() override {
        a = Rect(layer(), "a", 100, 100);
        b = Rect(layer(), "b", 400, 100);
        b->addTouchListener([this](TouchEvent& ev) {
            j.lines.push_back("b:" + std::string(engine::PhaseName(ev.phase)) + " from " +
                              std::to_string(static_cast<int>(ev.xStart)));
            return true;
        });
    }
    std::shared_ptr<engine::RectShape> a, b;
};

TEST_F(FocusTest, LaterPhasesGoToTheFocusWhereverTheFingerIs) {
    a->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string("a:") + engine::PhaseName(ev.phase));
        // Setting the focus on "began" with the event's own id ties this finger to the object
        // until the touch ends.
        if (ev.phase == Phase::Began) e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    rig.press(100, 100);
    rig.move(400, 100);
    rig.release(400, 100);
    EXPECT_EQ(j.lines, (Lines{"a:began", "a:moved", "a:ended"}));
    EXPECT_EQ(e.touch().focus(), nullptr) << "the focus ends with the touch";
    // The same spot as the release: it went to a while the focus held, and goes to b now that it
    // has ended.
    rig.press(400, 100);
    EXPECT_EQ(j.lines.back(), "b:began from 400");
}

TEST_F(FocusTest, FocusOnAnObjectTheListenerJustMade) {
    std::shared_ptr<engine::RectShape> copy;
    a->addTouchListener([&](TouchEvent& ev) {
        // The copy lies far from the finger, so the phases it records can have come to it through
        // the focus alone. It records no "began", because that one was already being delivered to
        // a.
        copy = Rect(layer(), "copy", 700, 700);
        copy->addTouchListener(j.touch("copy", true));
        e.touch().setFocus(copy, ev.id);
        return true;
    });
    rig.press(100, 100);
    rig.move(400, 100);
    rig.release(400, 100);
    EXPECT_EQ(j.lines, (Lines{"copy:moved", "copy:ended"}));
}

TEST_F(FocusTest, ReleasedMidTouchTheRestIsHitTestedAgain) {
    a->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string("a:") + engine::PhaseName(ev.phase));
        if (ev.phase == Phase::Began) e.touch().setFocus(ev.target, ev.id);
        // A null object gives up the focus of this finger; the call now running still completes,
        // and hit-testing takes over with the next event.
        if (ev.phase == Phase::Moved) e.touch().setFocus(nullptr, ev.id);
        return true;
    });
    rig.press(100, 100);
    rig.move(700, 900);  // still focused: a sees it and lets go
    // The finger is now over b, which gets the move with the touch's original start of 100.
    rig.move(400, 100);
    rig.release(400, 100);
    EXPECT_EQ(j.lines, (Lines{"a:began", "a:moved", "b:moved from 100", "b:ended from 100"}))
        << "an \"ended\" reaches b, which never saw \"began\"";
}

TEST_F(FocusTest, FocusOnARemovedObjectIsDropped) {
    a->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string("a:") + engine::PhaseName(ev.phase));
        e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    rig.press(100, 100);
    a->removeSelf();
    // The focus is gone as soon as the object is removed, without waiting for another event.
    EXPECT_EQ(e.touch().focus(), nullptr);
    rig.move(400, 100);
    rig.release(400, 100);
    EXPECT_EQ(j.lines, (Lines{"a:began", "b:moved from 100", "b:ended from 100"}));
}

TEST_F(FocusTest, ARemovedObjectUsedFromItsOwnListener) {
    struct Tool {
        std::string targetArea = "vein";
    };
    auto g = e.newGroup();
    layer().insert(g);
    auto tool = Rect(*g, "tool", 400, 100);
    // Attaches the typed data to the object, so the listener can show that it is still reachable
    // after the removal.
    tool->fields<Tool>();
    // g is captured by value, so this listener has its own hold on the group and can go on using
    // it after the removal.
    tool->addTouchListener([&, g](TouchEvent& ev) {
        const engine::Obj self = ev.target;
        g->removeSelf();  // takes the tool (and this very listener) with it
        // Everything a scene might still do with it is harmless.
        j.lines.push_back("tool:" + self->fields<Tool>().targetArea);
        // Each of these calls is expected to leave the removed object out of the scene: it has no
        // content bounds afterwards, and the next move goes to b, not to the focus asked for here.
        self->toFront();
        g->insert(self);
        layer().insert(self);
        e.touch().setFocus(self, ev.id);
        e.tweens().to(self, {.x = 0, .timeMs = 100});
        EXPECT_FALSE(self->contentBounds().has_value());
        return false;  // the event goes on below
    });
    rig.press(400, 100);
    // b gets this by hit-testing, with 400 as the start of the touch, since the object that was in
    // front of it is gone.
    rig.move(410, 100);
    rig.advance(200);
    EXPECT_EQ(j.lines, (Lines{"tool:vein", "b:began from 400", "b:moved from 400"}));
    EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(FocusTest, AHandlerCanBeCalledWithAMadeUpEvent) {
    // A step sends a tool home by running its listener's "ended" handling by hand.
    TouchEvent made;
    made.phase = Phase::Ended;
    made.x = 1;
    // The call goes straight to the object, without the router: it fills in the target and returns
    // what the listener returned. The start was never set, hence "from 0".
    EXPECT_TRUE(b->dispatchTouch(made));
    EXPECT_EQ(made.target, b);
    EXPECT_EQ(j.lines, (Lines{"b:ended from 0"}));
}

struct ChangeCase {
    const char* what;
    // Runs inside the dispatch, after top has recorded itself and before the event travels on to
    // the objects below.
    std::function<void(Stack&, Journal&)> duringFirstCall;  // run by "top" once
    Lines first, second;  // "began" seen on the first and on the second touch
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class ListenerChangeTest : public TouchTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ListenerChangeTest, ListenersAddedAndRemovedDuringDispatch) {
    Stack s;
    s.bottom = Rect(layer(), "bottom", 100, 100);
    s.bottom->addTouchListener(j.touch("bottom"));
    s.top = Rect(layer(), "top", 100, 100);
    // Limits the change to the first call, so that neither the release nor the second touch
    // repeats it.
    bool once = false;
    s.topListener = s.top->addTouchListener([&](TouchEvent&) {
        j.lines.push_back("top");
        if (!once) {
            once = true;
            GetParam().duringFirstCall(s, j);
        }
        return false;
    });
    auto began = [&] {
        j.clear();
        rig.press(100, 100);
        Lines out;
        // Cuts "bottom:began" down to "bottom". top writes no colon; find then returns npos, and
        // substr keeps the whole text.
        for (const auto& l : j.lines) out.push_back(l.substr(0, l.find(':')));
        // The result was copied out before this, so what the listeners record on release does not
        // count.
        rig.release(100, 100);
        return out;
    };
    EXPECT_EQ(began(), GetParam().first);
    EXPECT_EQ(began(), GetParam().second);
}

// A listener added to the object being served waits for the next touch, and one that removes
// itself does not stop the event from going on. Objects further down are looked at when their turn
// comes, so changes to them take effect within the same touch.
INSTANTIATE_TEST_SUITE_P(
    Touch, ListenerChangeTest,
    ::testing::Values(ChangeCase{"removing the next object's listener",
                                 [](Stack& s, Journal&) { s.bottom->removeTouchListeners(); },
                                 {"top"},
                                 {"top"}},
                      ChangeCase{"removing its own listener",
                                 [](Stack& s, Journal&) { s.top->removeListener(s.topListener); },
                                 {"top", "bottom"},
                                 {"bottom"}},
                      ChangeCase{
                          "adding a listener to itself",
                          [](Stack& s, Journal& j) { s.top->addTouchListener(j.touch("added")); },
                          {"top", "bottom"},
                          {"top", "added", "bottom"}},
                      ChangeCase{"removing the object below",
                                 [](Stack& s, Journal&) { s.bottom->removeSelf(); },
                                 {"top"},
                                 {"top"}},
                      ChangeCase{"adding a listener to an object below that had none",
                                 [](Stack& s, Journal& j) {
                                     s.bottom->removeTouchListeners();
                                     // Put in place during the first touch and already reached by
                                     // it, unlike a listener that top adds to itself.
                                     s.bottom->addTouchListener(j.touch("late"));
                                 },
                                 {"top", "late"},
                                 {"top", "late"}}),
    enginetest::CaseName());

TEST_F(TouchTest, AtMostOneMovedPerFramePerTouch) {
    auto a = Rect(layer(), "a", 100, 100, 400, 400);
    std::vector<std::string> seen;
    a->addTouchListener([&](TouchEvent& ev) {
        seen.push_back(std::string(engine::PhaseName(ev.phase)) + "@" +
                       std::to_string(static_cast<int>(ev.x)) + "#" + std::to_string(ev.id));
        return true;
    });
    auto& t = e.touch();
    // Posted events wait until a frame runs, so all of these arrive in one: the thirty moves from
    // 101 to 130 become a single one with the last position, and "began" is kept apart.
    t.post(Phase::Began, 100, 100);
    for (int x = 101; x <= 130; ++x) t.post(Phase::Moved, x, 100);
    rig.frames(1);
    EXPECT_EQ(seen, (Lines{"began@100#0", "moved@130#0"}));

    seen.clear();
    // Finger 0's moves to 140 and 160 merge into 160 and keep the place of the first, ahead of
    // finger 1's move to 150. The merged move still comes before the "ended" of its finger.
    t.post(Phase::Moved, 140, 100);
    t.post(Phase::Moved, 150, 100, 1);  // another finger's moves do not split the coalescing
    t.post(Phase::Moved, 160, 100);
    t.post(Phase::Ended, 160, 100);
    rig.frames(1);
    EXPECT_EQ(seen, (Lines{"moved@160#0", "moved@150#1", "ended@160#0"}));

    seen.clear();
    t.post(Phase::Began, 100, 100);
    t.post(Phase::Moved, 110, 100);
    rig.frames(1);
    // Posted after a frame has run, so it cannot merge with the move to 110 already delivered.
    t.post(Phase::Moved, 120, 100);
    rig.frames(1);
    EXPECT_EQ(seen, (Lines{"began@100#0", "moved@110#0", "moved@120#0"}))
        << "one per frame, not one per touch";
}

struct TapCase {
    const char* what;
    double detour;  // a move away and back before lifting
    double holdMs;
    double dx;  // where the finger is lifted, from where it went down
    bool tap;
};
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.what;
}

class TapTest : public TouchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, PressAndReleaseCloseInPlaceAndTime) {
    Rect(layer(), "a", 100, 100, 200, 200)->addTapListener(j.tap("a", true));
    const TapCase& c = GetParam();
    rig.press(100, 100);
    if (c.detour != 0) {
        // The finger is back at its start before it lifts, so the lifting point alone would pass
        // for a tap; the router must remember how far the finger strayed.
        rig.move(100 + c.detour, 100);
        rig.move(100, 100);
    }
    // The hold comes while the finger is down, so it counts towards the time limit.
    rig.advance(c.holdMs);
    if (c.dx != 0) rig.move(100 + c.dx, 100);
    rig.release(100 + c.dx, 100);
    EXPECT_EQ(j.lines, c.tap ? Lines{"a:tap"} : Lines{});
}

// The cases are built from the router's own limits, one unit or 10 ms to either side, so they
// follow if those are changed.
constexpr double kNear = engine::TouchRouter::kTapDistance;
constexpr double kQuick = engine::TouchRouter::kTapTimeMs;

INSTANTIATE_TEST_SUITE_P(Touch, TapTest,
                         ::testing::Values(TapCase{"on the spot", 0, 0, 0, true},
                                           TapCase{"a small wobble", 0, 100, kNear - 1, true},
                                           TapCase{"too far", 0, 100, kNear + 1, false},
                                           TapCase{"just in time", 0, kQuick - 10, 0, true},
                                           TapCase{"too slow", 0, kQuick + 10, 0, false},
                                           TapCase{"away and back", 60, 50, 0, false}),
                         enginetest::CaseName());

// Touches and taps travel separately: top handles both touch phases, yet the tap still comes. top
// leaves the tap unhandled, so it goes on to mid, which handles it, and low hears nothing.
TEST_F(TouchTest, TapsGoTopMostFirstUntilHandledAndApartFromTouches) {
    Rect(layer(), "low", 100, 100)->addTapListener(j.tap("low"));
    Rect(layer(), "mid", 100, 100)->addTapListener(j.tap("mid", true));
    auto top = Rect(layer(), "top", 100, 100);
    top->addTapListener(j.tap("top"));
    top->addTouchListener(j.touch("top", true));
    rig.tap(100, 100);
    EXPECT_EQ(j.lines, (Lines{"top:began", "top:ended", "top:tap", "mid:tap"}));

    j.clear();
    rig.press(100, 100);
    rig.cancel(100, 100);
    EXPECT_EQ(j.lines, (Lines{"top:began", "top:cancelled"})) << "a cancelled touch is no tap";
}

TEST_F(TouchTest, SuspendCancelsTheTouchWhereTheFingerIs) {
    auto a = Rect(layer(), "a", 100, 100);
    a->addTapListener(j.tap("a"));
    a->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string(engine::PhaseName(ev.phase)) + "@" +
                          std::to_string(static_cast<int>(ev.x)));
        // Needed for the check below: the finger goes to (300, 300), outside a's box, so it is
        // through the focus that a hears of the move and the cancellation.
        e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    rig.press(100, 100);
    rig.move(300, 300);
    e.suspend();
    // The cancellation carries the last known position, and no tap follows it.
    EXPECT_EQ(j.lines, (Lines{"began@100", "moved@300", "cancelled@300"}));
    EXPECT_FALSE(e.touch().touchDown());
    const engine::AppEvent* sys = rig.lastEvent(engine::kSystemEvent);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getString("type"), std::string(engine::kSuspend));
}

// Found by the soak (visit 13898507668257350876 of "arm_inject"): a second "began" on a finger
// still down (its "ended" lost) restarted the touch, so the needle that held the first never
// heard of its end and stayed held.
TEST_F(TouchTest, APressOnAFingerStillDownCancelsTheTouchItLost) {
    auto a = Rect(layer(), "a", 100, 100);
    a->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string("a:") + engine::PhaseName(ev.phase) + "@" +
                          std::to_string(static_cast<int>(ev.x)));
        if (ev.phase == Phase::Began) e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    auto b = Rect(layer(), "b", 400, 100);
    b->addTouchListener(j.touch("b", true));
    rig.press(100, 100);
    // Moves the finger so that the position of the cancellation can be told apart from that of the
    // first press.
    rig.move(150, 120);
    rig.press(400, 100);  // no "ended" came for the first press
    rig.release(400, 100);
    // The lost touch is closed at its own last place, 150, and not at 400, where the new press
    // lands. It must be closed first: with the old focus still in force, the new "began" would go
    // to a and not to b.
    EXPECT_EQ(j.lines,
              (Lines{"a:began@100", "a:moved@150", "a:cancelled@150", "b:began", "b:ended"}));
    EXPECT_FALSE(e.touch().touchDown());
}

// Scene "a" has a button that leaves for "b"; "b" has an object on the same spot.
class SceneInputTest : public TouchTest {
  protected:
    // leaveOn and t are captured by value because the button's listener runs long after this call
    // has returned.
    void Build(engine::Phase leaveOn, engine::Transition t) {
        rig.registerScene(
            "a", {.create = [=, this](engine::Scene& s) {
                auto go = Rect(s.view(), "go", 100, 100);
                go->addTapListener(j.tap("go"));
                go->addTouchListener([=, this, &s](TouchEvent& ev) {
                    j.lines.push_back(std::string("go:") + engine::PhaseName(ev.phase));
                    // The scene change is started from inside the listener, while the event that
                    // caused it is still being dispatched.
                    if (ev.phase == leaveOn) s.engine().scenes().gotoScene("b", t);
                    return true;
                });
            }});
        rig.registerScene("b", {.create = [this](engine::Scene& s) {
                              auto target = Rect(s.view(), "target", 100, 100);
                              target->addTouchListener(j.touch("target", true));
                              target->addTapListener(j.tap("target", true));
                          }});
        rig.gotoScene("a");
    }
};

TEST_F(SceneInputTest, NoInputReachesAnySceneDuringTheFade) {
    Build(Phase::Ended, engine::Transition::fade(400));
    rig.tap(100, 100);
    EXPECT_EQ(j.lines, (Lines{"go:began", "go:ended"})) << "no tap once the fade has begun";
    ASSERT_TRUE(rig.inTransition());

    // 200 ms into the fade of 400: the tap and the press fall inside it, and the further 250 ms
    // take the time to 450, past its end.
    rig.advance(200);
    rig.tap(100, 100);
    rig.press(100, 100);  // goes down during the fade, lifted after it
    rig.advance(250);
    ASSERT_FALSE(rig.inTransition());
    // "target" now lies under this finger and the fade is over, but the touch began during it and
    // must stay unheard.
    rig.move(105, 100);
    rig.release(105, 100);
    EXPECT_EQ(j.lines, (Lines{"go:began", "go:ended"})) << "that touch is swallowed to its end";

    // A touch that both starts and ends after the fade works as usual.
    rig.tap(100, 100);
    EXPECT_EQ(j.lines,
              (Lines{"go:began", "go:ended", "target:began", "target:ended", "target:tap"}));
}

TEST_F(SceneInputTest, TheTouchThatChangedTheSceneEndsThere) {
    Build(Phase::Began, engine::Transition::none());
    rig.press(100, 100);
    // Without a transition the change is complete by the time press returns, so the finger is now
    // over "target" with its touch half done.
    EXPECT_EQ(rig.current(), "b");
    rig.move(102, 100);
    rig.release(102, 100);
    EXPECT_EQ(j.lines, (Lines{"go:began"})) << "b sees no half touch and no tap of a's";
    rig.tap(100, 100);
    EXPECT_EQ(j.lines, (Lines{"go:began", "target:began", "target:ended", "target:tap"}));
}

// Here the touch itself is complete when the scene changes, so the tap is the one thing left that
// could reach "target" on the same spot.
TEST_F(SceneInputTest, ATapEndingInASceneChangeIsNotSentToTheNewScene) {
    Build(Phase::Ended, engine::Transition::none());
    rig.tap(100, 100);
    EXPECT_EQ(rig.current(), "b");
    EXPECT_EQ(j.lines, (Lines{"go:began", "go:ended"}));
}

TEST_F(TouchTest, TheAlertSwallowsTouchesUntilAnswered) {
    // Under the alert's second button, where a leaked touch or tap would land.
    auto under = Rect(layer(), "under", 514, 668, 300, 200);
    under->addTouchListener(j.touch("under", true));
    under->addTapListener(j.tap("under", true));
    // Catches what falls outside "under", such as the taps at (20, 20) and (-50, 2000).
    e.stage().addTouchListener(j.touch("stage", true));
    std::vector<int> answers;
    e.alerts().show(
        {.title = "Saved", .message = "Image Saved to Photo Album", .buttons = {"No", "Yes"}},
        [&](int b) { answers.push_back(b); });

    rig.press(514, 668);
    // A press on a button followed by a cancellation is no answer, so the alert must still be
    // there below.
    rig.cancel(514, 668);
    rig.tap(20, 20);
    rig.tap(-50, 2000);  // outside the content area
    EXPECT_TRUE(j.lines.empty());
    ASSERT_NE(rig.alert(), nullptr);

    // Buttons are counted from 1, so 2 is "Yes".
    ASSERT_TRUE(rig.answerAlert(2));
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_EQ(rig.alert(), nullptr);
    EXPECT_TRUE(j.lines.empty()) << "the release that answered is no tap for the scene";

    // The same spot works again, which shows that the alert and not the layout had kept the
    // touches away.
    rig.tap(514, 668);
    EXPECT_EQ(j.lines, (Lines{"under:began", "under:ended", "under:tap"}));
}

// Found by the soak (visit 11732516034207596360 of "eat"): one finger dragged a food while
// another pressed the save button; the alert then took every later phase of the drag, so the
// food never heard its end and stayed held after the alert was answered.
TEST_F(TouchTest, AnAlertOverAFingerAlreadyDownCancelsItsTouch) {
    auto tool = Rect(layer(), "tool", 100, 100);
    tool->addTouchListener([this](TouchEvent& ev) {
        j.lines.push_back(std::string("tool:") + engine::PhaseName(ev.phase) + "@" +
                          std::to_string(static_cast<int>(ev.x)));
        if (ev.phase == Phase::Began) e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    std::vector<int> answers;
    rig.press(100, 100, 0);
    rig.move(120, 130, 0);
    e.alerts().show({.title = "Saved", .message = "m"}, [&](int b) { answers.push_back(b); });
    // The tool has already been told of the cancellation, so neither this move nor the release may
    // reach it. Lifting over the button is no answer either, as the finger went down before the
    // alert came.
    rig.move(384, 668, 0);  // over the alert's button
    rig.release(384, 668, 0);
    EXPECT_EQ(j.lines, (Lines{"tool:began@100", "tool:moved@120", "tool:cancelled@120"}));
    EXPECT_TRUE(answers.empty());
    // The alert leaves no trace of the touch in the router: the finger counts as up and holds no
    // focus.
    EXPECT_FALSE(e.touch().touchDown(0));
    EXPECT_EQ(e.touch().focus(0), nullptr);
    ASSERT_TRUE(rig.answerAlert(1));
    EXPECT_EQ(answers, (std::vector<int>{1}));
}

TEST_F(TouchTest, AFingerDownBeforeTheAlertDoesNotAnswerIt) {
    std::vector<int> answers;
    // Pressed where the second button is about to appear, so the release below lands right on it.
    rig.press(514, 668);
    e.alerts().show({.title = "t", .message = "m", .buttons = {"No", "Yes"}},
                    [&](int b) { answers.push_back(b); });
    rig.release(514, 668);
    EXPECT_TRUE(answers.empty());
    ASSERT_NE(rig.alert(), nullptr);

    // Shown while the first alert is still open, so it waits its turn. The answer below goes to
    // the first alert, and then this one appears, its empty button list replaced by a single "OK".
    e.alerts().show({.title = "second", .message = "waits", .buttons = {}});
    ASSERT_TRUE(rig.answerAlert(1));
    EXPECT_EQ(answers, (std::vector<int>{1}));
    ASSERT_NE(rig.alert(), nullptr);
    EXPECT_EQ(rig.alert()->title, "second");
    EXPECT_EQ(rig.alert()->buttons, (std::vector<std::string>{"OK"}));
}

}  // namespace
