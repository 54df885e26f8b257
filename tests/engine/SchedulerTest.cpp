// Tweens and timers on the engine's clock: progress, tags, exact chained timing, removed
// targets, and timers that repeat, pause and cancel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::TweenParams;
using enginetest::Rect;

// Each test gets a fresh rig with its own clock and one square, obj, placed at 0,0 on the scenes
// layer. Tests start tweens or timers, move the clock by hand, then compare positions and callback
// times with exact figures.
class SchedulerTest : public ::testing::Test {
  protected:
    // The order of these three members matters: e binds to the engine inside rig, and obj is
    // created through e. Destruction runs the other way, so this pointer to obj is let go before
    // the rig.
    engine::TestRig rig;
    engine::Engine& e = rig.engine();
    std::shared_ptr<engine::RectShape> obj = Rect(e.scenesLayer(), "obj", 0, 0);
    // Advances in steps that never land on a 100 ms boundary.
    void Walk(double untilMs, const std::function<void()>& each = {}) {
        // The loop stops when one more step would pass untilMs, so the walk may end short of it:
        // Walk(350) reaches 350, but Walk(500) stops at 497. Work due in that last gap does not
        // run.
        while (e.now() + 7 <= untilMs) {
            rig.advance(7);
            // The default callback is an empty std::function, and calling one of those throws,
            // hence the test.
            if (each) each();
        }
    }
};

TEST_F(SchedulerTest, SeveralPropertiesLinearWithDelayAndEasing) {
    obj->x = 10;
    obj->alpha = 1;
    // The tween waits until 50 ms and then runs to 150. At 100 ms it is halfway: x from 20 to 110
    // gives 65, rotation from 0 to 90 gives 45, and alpha from 1 to 0 gives 0.5. The last advance
    // goes 50 ms past the end, so it also shows that the goal values hold.
    e.tweens().to(obj, {.x = 110, .rotation = 90, .alpha = 0, .timeMs = 100, .delayMs = 50});
    obj->x = 20;  // start values are read when the delay is over
    rig.advance(50);
    EXPECT_DOUBLE_EQ(obj->x, 20);
    rig.advance(50);
    EXPECT_NEAR(obj->x, 65, 1e-9);
    EXPECT_NEAR(obj->rotation, 45, 1e-9);
    EXPECT_NEAR(obj->alpha, 0.5, 1e-9);
    rig.advance(100);
    EXPECT_DOUBLE_EQ(obj->x, 110);
    EXPECT_DOUBLE_EQ(obj->alpha, 0);

    auto eased = Rect(e.scenesLayer(), "eased", 0, 0);
    // In its first half this easing follows 2t², so a quarter of the way gives 2 * 0.25² = 0.125,
    // or x = 12.5, where a linear tween would be at 25.
    e.tweens().to(eased, {.x = 100, .timeMs = 100, .easing = engine::InOutQuad});
    rig.advance(25);
    EXPECT_NEAR(eased->x, 12.5, 1e-9);
    rig.advance(75);
    EXPECT_DOUBLE_EQ(eased->x, 100);
}

TEST_F(SchedulerTest, ChainedTweensKeepTheirStatedTimings) {
    std::vector<double> ends;
    // A std::function is used because the lambda has to call itself by name. The completion takes
    // n by copy, since the parameter is gone by the time the tween ends; step and ends are held by
    // reference and outlive the walk.
    std::function<void(int)> step = [&](int n) {
        e.tweens().to(obj, {.x = 100.0 * n,
                            .timeMs = 100,
                            .onComplete =
                                [&, n] {
                                    // The clock reads the tween's exact end here, not the end of
                                    // the 7 ms step that crossed it. The step from 98 to 105
                                    // completes the first tween at 100, and the next starts there,
                                    // so x is already 105 when the step is over.
                                    ends.push_back(e.now());
                                    if (n < 3) step(n + 1);
                                },
                            .tag = "animations"});
    };
    step(1);
    // x follows the clock exactly, across every boundary, at 7 ms steps and 60 Hz frames.
    Walk(350, [&] { EXPECT_NEAR(obj->x, std::min(e.now(), 300.0), 1e-9) << "at " << e.now(); });
    EXPECT_EQ(ends, (std::vector<double>{100, 200, 300}));
}

TEST_F(SchedulerTest, AWaitInAChainIsATweenThatChangesNothing) {
    std::vector<double> ends;
    // With no target the tween only measures time. The second one has a target but no goal values,
    // so it takes its 100 ms from the moment the first ends, 150, and finishes at 250 with x
    // untouched.
    e.tweens().to(nullptr, {.timeMs = 150, .onComplete = [&] {
                                ends.push_back(e.now());
                                e.tweens().to(obj, {.timeMs = 100, .onComplete = [&] {
                                                        ends.push_back(e.now());
                                                    }});
                            }});
    Walk(400);
    EXPECT_EQ(ends, (std::vector<double>{150, 250}));
    EXPECT_EQ(obj->x, 0);
}

// One row of the pause, resume and cancel table. The tween under test moves x from 0 to 100 in 100
// ms, so x equals the milliseconds it has actually run; completions lists the clock times at which
// its callback fired.
struct TagCase {
    const char* what;
    std::function<void(engine::Tweens&, engine::TweenId)> act;    // at 30 ms
    std::function<void(engine::Tweens&, engine::TweenId)> after;  // at 80 ms (or nothing)
    double xAt80, xAt200;
    std::vector<double> completions;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TagCase. It makes a failing row print its description instead of raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the shared fixture to the table, so each row runs with its own rig and obj.
class TweenControlTest : public SchedulerTest, public ::testing::WithParamInterface<TagCase> {};

// The timeline is fixed: act at 30 ms, first reading and then after at 80, second reading at 200.
// A tween paused at 30 and resumed at 80 loses 50 ms, so its end moves from 100 to 150.
TEST_P(TweenControlTest, PauseResumeCancelByTagOrHandle) {
    const TagCase& c = GetParam();
    std::vector<double> done;
    const engine::TweenId id = e.tweens().to(obj, {.x = 100,
                                                   .timeMs = 100,
                                                   .onComplete = [&] { done.push_back(e.now()); },
                                                   .tag = "animations"});
    // A second tween with another tag runs alongside as a control. It must stand at 80 in every
    // row, which shows that the action reached only the tween it named.
    auto other = Rect(e.scenesLayer(), "other", 0, 0);
    e.tweens().to(other, {.x = 100, .timeMs = 100, .tag = "next"});
    rig.advance(30);
    c.act(e.tweens(), id);
    rig.advance(50);
    EXPECT_NEAR(obj->x, c.xAt80, 1e-9);
    EXPECT_NEAR(other->x, 80, 1e-9) << "other tags are left alone";
    // Rows with nothing to do at 80 ms leave after empty, and calling an empty std::function would
    // throw.
    if (c.after) c.after(e.tweens(), id);
    rig.advance(120);
    EXPECT_NEAR(obj->x, c.xAt200, 1e-9);
    EXPECT_EQ(done, c.completions);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TweenControlTest,
    ::testing::Values(TagCase{"untouched", [](auto&, auto) {}, {}, 80, 100, {100}},
                      TagCase{"paused by tag keeps its progress",
                              [](engine::Tweens& t, auto) { t.pause("animations"); },
                              [](engine::Tweens& t, auto) { t.resume("animations"); },
                              30,
                              100,
                              {150}},
                      TagCase{"paused by handle keeps its progress",
                              [](engine::Tweens& t, engine::TweenId id) { t.pause(id); },
                              [](engine::Tweens& t, engine::TweenId id) { t.resume(id); },
                              30,
                              100,
                              {150}},
                      TagCase{"paused and never resumed",
                              [](engine::Tweens& t, auto) { t.pause("animations"); },
                              {},
                              30,
                              30,
                              {}},
                      TagCase{"paused twice, resumed once",
                              [](engine::Tweens& t, auto) {
                                  // Pauses do not add up: the single resume at 80 ms undoes both,
                                  // and the end moves to 150 just as it does after one pause.
                                  t.pause("animations");
                                  t.pause("animations");
                              },
                              [](engine::Tweens& t, auto) { t.resume("animations"); },
                              30,
                              100,
                              {150}},
                      TagCase{"cancelled by tag fires no completion",
                              [](engine::Tweens& t, auto) { t.cancel("animations"); },
                              {},
                              30,
                              30,
                              {}},
                      TagCase{"cancelled by handle fires no completion",
                              [](engine::Tweens& t, engine::TweenId id) { t.cancel(id); },
                              {},
                              30,
                              30,
                              {}},
                      TagCase{"a tag of nothing changes nothing",
                              [](engine::Tweens& t, auto) { t.cancel("point"); },
                              {},
                              80,
                              100,
                              {100}}),
    enginetest::CaseName());

// One tween is made through a scene and one straight on the engine, both tagged "next". A single
// pause or cancel by that tag must reach both, and the tag is listed once although two tweens
// carry it.
TEST_F(SchedulerTest, TagsAreApplicationWideAndLiveTagsAreListed) {
    rig.registerScene("a", {.create = [](engine::Scene& s) {
                          s.tween(Rect(s.view(), "sparkle", 0, 0),
                                  {.x = 1, .timeMs = 100, .tag = "next"});
                      }});
    rig.gotoScene("a");
    e.tweens().to(obj, {.x = 100, .timeMs = 100, .tag = "next"});
    // An untagged tween is live too, but it must add no entry to the list of tags.
    e.tweens().to(nullptr, {.timeMs = 100});
    EXPECT_EQ(rig.liveTweenTags(), (std::vector<std::string>{"next"}));
    e.tweens().pause("next");
    // Twice the tweens' length passes while they are paused. Neither moves, and neither finishes,
    // so both are still there for the cancel below.
    rig.advance(200);
    EXPECT_EQ(obj->x, 0);
    EXPECT_EQ(rig.find("sparkle")->x, 0);
    e.tweens().cancel("next");
    EXPECT_TRUE(rig.liveTweenTags().empty());
}

// The soak's hanging fade had a twin here: at the end time (end - start) / timeMs can round
// to just under 1, which left a faded-in object at alpha 0.9999999999999999.
TEST_F(SchedulerTest, ATweenEndsExactlyOnItsGoal) {
    rig.frames(7);  // 116.67 ms: (t + 400 - t) / 400 < 1
    obj->alpha = 0;
    obj->x = 0;
    e.tweens().to(obj, {.x = 300, .alpha = 1, .timeMs = 400});
    rig.advance(400);
    // The comparison is exact on purpose: a tolerance would accept 0.9999999999999999, the very
    // value this case has to rule out.
    EXPECT_EQ(obj->alpha, 1);
    EXPECT_EQ(obj->x, 300);
}

// Covers both stages at which a target can go: at 50 ms the first tween is halfway through its
// movement, while the second is still in its 100 ms delay. Both are dropped without their
// completions.
TEST_F(SchedulerTest, ATweenOnARemovedTargetEndsQuietly) {
    int completions = 0;
    const auto id =
        e.tweens().to(obj, {.x = 100, .timeMs = 100, .onComplete = [&] { ++completions; }});
    auto waiting = Rect(e.scenesLayer(), "waiting", 0, 0);
    e.tweens().to(waiting, {.timeMs = 50, .delayMs = 100, .onComplete = [&] { ++completions; }});
    rig.advance(50);
    obj->removeSelf();
    waiting->removeSelf();
    EXPECT_FALSE(e.tweens().isActive(id));
    rig.advance(200);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(e.tweens().count(), 0u);
    EXPECT_NEAR(obj->x, 50, 1e-9) << "left where it was";
    // The handle returned for a refused tween converts to false, so a caller can tell that nothing
    // was started.
    EXPECT_FALSE(static_cast<bool>(e.tweens().to(obj, {.x = 1})))
        << "none starts on a removed target";
}

TEST_F(SchedulerTest, CallbacksThatUseRemovedObjects) {
    struct Step {
        std::string targetArea = "arm";
    };
    auto g = e.newGroup();
    e.scenesLayer().insert(g);
    auto syringe = Rect(*g, "syringe", 0, 0);
    syringe->fields<Step>();
    std::vector<std::string> seen;
    // Whatever a scene's callbacks still do with an object that is gone must be harmless.
    auto useRemoved = [&, syringe] {
        // The lambda holds its own copy of the shared pointer, so the object's memory and fields
        // remain valid after it has left the display tree. Removal and destruction are separate
        // events here.
        seen.push_back(syringe->fields<Step>().targetArea);
        syringe->toFront();
        syringe->x += 5;
        g->insert(syringe);
        e.touch().setFocus(syringe);
        e.tweens().to(syringe, {.x = 1});
        syringe->addTouchListener([](engine::TouchEvent&) { return true; });
        engine::SetObjectShown(syringe, true);
        // Both squares lie close to the origin, far within a margin of 1000, so the answer is
        // false because one is removed and not because of distance.
        EXPECT_FALSE(engine::OverlapsWithMargin(syringe, obj, 1000, 1000));
    };
    // Removing the group takes the syringe with it. This happens at 100 ms, before the timers
    // below at 110, 150 and 220, so each run of useRemoved meets an object that is already gone.
    e.tweens().to(obj, {.x = 1, .timeMs = 100, .onComplete = [&] {
                            g->removeSelf();
                            useRemoved();
                        }});
    e.timers().after(150, useRemoved);
    e.timers().every(110, 2, [&](int) { useRemoved(); });
    rig.advance(250);
    // Four runs: one from the completion at 100, one from the single timer at 150, and two from
    // the repeating timer at 110 and 220.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FALSE(syringe->exists());
    // The insert calls in useRemoved had no effect: a removed object does not come back into a
    // group.
    EXPECT_EQ(g->numChildren(), 0u);
    EXPECT_EQ(e.touch().focus(), nullptr);
}

// One row of the timer table. start sets up the timers and has them push the clock time onto the
// list it is given; fired holds the times expected.
struct TimerCase {
    const char* what;
    std::function<void(engine::Timers&, std::vector<double>&, engine::Engine&)> start;
    std::vector<double> fired;  // times within 0..500 ms
};
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.what;
}

class TimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

// The callbacks keep references to the list and the engine, which works because the whole walk
// happens inside this body. The walk ends at 497 ms, so a row must not expect a beat at 500.
TEST_P(TimerTest, FiresAtExactTimes) {
    std::vector<double> fired;
    GetParam().start(e.timers(), fired, e);
    Walk(500);
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTest,
    ::testing::Values(
        TimerCase{"one-shot",
                  [](auto& t, auto& f, auto& c) { t.after(100, [&] { f.push_back(c.now()); }); },
                  {100}},
        TimerCase{
            "repeating three times",
            [](auto& t, auto& f, auto& c) { t.every(30, 3, [&](int) { f.push_back(c.now()); }); },
            {30, 60, 90}},
        TimerCase{"repeating without end, cancelled from its own callback",
                  [](auto& t, auto& f, auto& c) {
                      // The callback needs the timer's own id, which every() returns only after
                      // the callback has been handed over. The shared holder is captured while
                      // still blank and filled on return, before any beat. Beats count from 1, so
                      // n == 4 is the one at 400 ms.
                      auto id = std::make_shared<engine::TimerId>();
                      *id = t.every(100, -1, [&t, &f, &c, id](int n) {
                          f.push_back(c.now());
                          if (n == 4) t.cancel(*id);
                      });
                  },
                  {100, 200, 300, 400}},
        TimerCase{"cancelled before it is due",
                  [](auto& t, auto& f, auto& c) {
                      auto id = t.after(200, [&] { f.push_back(c.now()); });
                      t.after(100, [&t, id] { t.cancel(id); });
                  },
                  {}},
        TimerCase{"paused at 40 for 50 ms",
                  [](auto& t, auto& f, auto& c) {
                      // At 40 ms the timer has 60 ms left. It keeps that remainder while paused,
                      // so resuming at 90 makes it due at 90 + 60 = 150.
                      auto id = t.after(100, [&] { f.push_back(c.now()); });
                      t.after(40, [&t, id] { t.pause(id); });
                      t.after(90, [&t, id] { t.resume(id); });
                  },
                  {150}},
        TimerCase{"a repeating timer paused between beats",
                  [](auto& t, auto& f, auto& c) {
                      // Paused at 150, halfway between beats, it has 50 ms to go. Resumed at 250,
                      // it beats at 300, and the third beat follows a full interval later at 400:
                      // the whole rhythm shifts by the pause.
                      auto id = t.every(100, 3, [&](int) { f.push_back(c.now()); });
                      t.after(150, [&t, id] { t.pause(id); });
                      t.after(250, [&t, id] { t.resume(id); });
                  },
                  {100, 300, 400}},
        TimerCase{"CancelTimers ignores finished ones",
                  [](auto& t, auto& f, auto& c) {
                      // This one has finished by 10 ms, so its id is stale when CancelTimers gets
                      // it at 50. The live timer after it in the list must still be cancelled, and
                      // the timer at 60, not in the list, must still fire.
                      auto done = t.after(10, [] {});
                      auto live = t.after(300, [&] { f.push_back(c.now()); });
                      t.after(50, [&t, done, live] { engine::CancelTimers(t, {done, live}); });
                      t.after(60, [&] { f.push_back(c.now()); });
                  },
                  {60}}),
    enginetest::CaseName());

// Due order: what fires, when, and in which order at one instant.
struct OrderCase {
    const char* what;
    // The second argument records a name together with the current time. A row calls it from its
    // callbacks, so one list shows both order and timing.
    std::function<void(engine::Engine&, std::function<void(std::string)>)> start;
    std::vector<std::string> fired;  // "name@ms", in order
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.what;
}

class DueOrderTest : public SchedulerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DueOrderTest, FiresInDueOrderTiesInTheOrderMade) {
    std::vector<std::string> fired;
    GetParam().start(e, [&](std::string name) {
        // The cast drops fractions to give short labels such as "a@100"; the rows use whole
        // milliseconds.
        fired.push_back(name + "@" + std::to_string(static_cast<int>(e.now())));
    });
    Walk(500);
    EXPECT_EQ(fired, GetParam().fired);
}

using Note = std::function<void(std::string)>;
// Builds the settings of a tween used only as a wait. It ends after delay + ms, so Wait(60, done,
// 40) ends at 100, together with Wait(100, done).
engine::TweenParams Wait(double ms, std::function<void()> done, double delay = 0) {
    return {.timeMs = ms, .delayMs = delay, .onComplete = std::move(done)};
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, DueOrderTest,
    ::testing::Values(OrderCase{"timers made out of order",
                                [](engine::Engine& e, Note note) {
                                    // The callbacks capture by copy because note is a parameter of
                                    // this lambda, which has returned long before the first timer
                                    // fires.
                                    e.timers().after(300, [=] { note("c"); });
                                    e.timers().after(100, [=] { note("a"); });
                                    e.timers().after(200, [=] { note("b"); });
                                },
                                {"a@100", "b@200", "c@300"}},
                      OrderCase{"timers due together fire in the order made",
                                [](engine::Engine& e, Note note) {
                                    // Ties go by when a timer was made, not by when its current
                                    // beat was scheduled. The second beat is set up at 50 ms,
                                    // after all three timers exist, yet it fires between "first"
                                    // and "last" because its timer was made between them.
                                    e.timers().after(100, [=] { note("first"); });
                                    e.timers().every(
                                        50, 2, [=](int n) { note("beat" + std::to_string(n)); });
                                    e.timers().after(100, [=] { note("last"); });
                                },
                                {"beat1@50", "first@100", "beat2@100", "last@100"}},
                      OrderCase{"tweens ending together complete in the order made",
                                [](engine::Engine& e, Note note) {
                                    // The delay counts towards the end: 40 + 60 = 100, a tie with
                                    // the next tween. This one was made first, so "b" comes before
                                    // "a" although it starts moving later.
                                    e.tweens().to(nullptr, Wait(
                                                               60, [=] { note("b"); }, 40));
                                    e.tweens().to(nullptr, Wait(100, [=] { note("a"); }));
                                    e.tweens().to(nullptr, Wait(50, [=] { note("early"); }));
                                },
                                {"early@50", "b@100", "a@100"}},
                      OrderCase{"timers before tweens at one instant",
                                [](engine::Engine& e, Note note) {
                                    // The tween is made first but still completes second: at a
                                    // shared instant the kind of work comes before the order of
                                    // making.
                                    e.tweens().to(nullptr, Wait(100, [=] { note("tween"); }));
                                    e.timers().after(100, [=] { note("timer"); });
                                },
                                {"timer@100", "tween@100"}},
                      OrderCase{"work made at its own instant runs in it, after what was due",
                                [](engine::Engine& e, Note note) {
                                    // Work added during an instant joins the same instant, behind
                                    // what was already due. So "t2" precedes the timer of 0 ms
                                    // made by "t1", and the tween of no length comes after both.
                                    e.timers().after(100, [&e, note] {
                                        note("t1");
                                        e.timers().after(0, [=] { note("t1-now"); });
                                        e.tweens().to(nullptr, Wait(0, [=] { note("tween-now"); }));
                                    });
                                    e.timers().after(100, [=] { note("t2"); });
                                },
                                {"t1@100", "t2@100", "t1-now@100", "tween-now@100"}},
                      OrderCase{"a paused tween rejoins at its shifted end",
                                [](engine::Engine& e, Note note) {
                                    // Paused at 50 with 50 ms to run and resumed at 150, it ends
                                    // at 200 and falls behind the tween that was made after it.
                                    auto id =
                                        e.tweens().to(nullptr, Wait(100, [=] { note("paused"); }));
                                    e.tweens().to(nullptr, Wait(150, [=] { note("other"); }));
                                    e.timers().after(50, [&e, id] { e.tweens().pause(id); });
                                    e.timers().after(150, [&e, id] { e.tweens().resume(id); });
                                },
                                {"other@150", "paused@200"}},
                      OrderCase{"one cancelled by an earlier completion at the same instant",
                                [](engine::Engine& e, Note note) {
                                    // The first completion has to name a tween that does not exist
                                    // yet, so its handle goes through a shared holder filled in
                                    // below. Both are due at 100, and the cancel must work even on
                                    // one already due in the instant being processed.
                                    auto later = std::make_shared<engine::TweenId>();
                                    e.tweens().to(nullptr, Wait(100, [&e, later, note] {
                                                      note("a");
                                                      e.tweens().cancel(*later);
                                                  }));
                                    *later = e.tweens().to(nullptr, Wait(100, [=] { note("b"); }));
                                },
                                {"a@100"}},
                      OrderCase{"a repeating timer overtaken by a one-shot",
                                [](engine::Engine& e, Note note) {
                                    // The repeating timer has to be placed anew after each beat:
                                    // its third beat, at 360, falls behind the single timer at
                                    // 250.
                                    e.timers().every(120, 3,
                                                     [=](int n) { note("r" + std::to_string(n)); });
                                    e.timers().after(250, [=] { note("once"); });
                                },
                                {"r1@120", "r2@240", "once@250", "r3@360"}}),
    enginetest::CaseName());

// The list mixes a finished handle, a live one and a blank one. Only the live tween may be
// stopped, before it has moved at all, while the new tween on obj runs on from 10 to 50.
TEST_F(SchedulerTest, CancelTweensIgnoresFinishedHandles) {
    const auto done = e.tweens().to(obj, {.x = 10, .timeMs = 10});
    rig.advance(20);
    auto other = Rect(e.scenesLayer(), "other", 0, 0);
    const auto live = e.tweens().to(other, {.x = 100, .timeMs = 100});
    const auto next = e.tweens().to(obj, {.x = 50, .timeMs = 100});
    engine::CancelTweens(e.tweens(), {done, live, engine::TweenId{}});
    rig.advance(100);
    EXPECT_EQ(other->x, 0);
    EXPECT_EQ(obj->x, 50) << "a tween made after the finished one is not hit by its handle";
    EXPECT_FALSE(e.tweens().isActive(next));
}

}  // namespace

// A tween of no length that chains itself must not hold the clock at one instant for ever.
TEST(SchedulerGuard, SelfChainingZeroLengthTweenDoesNotHang) {
    engine::TestRig rig;
    int rounds = 0;
    // The function refers to itself by reference, so each tween's copy of it leads back to this
    // variable and to rounds. Both must exist for as long as such a tween can complete.
    std::function<void()> again = [&] {
        ++rounds;
        rig.engine().tweens().to(nullptr, {.timeMs = 0, .onComplete = again});
    };
    again();
    // Every completion makes another tween due at the same instant, so this call returns only if
    // the engine breaks off the chain. It has to log that it did so.
    rig.advance(100);
    EXPECT_GT(rounds, 1);
    EXPECT_TRUE(rig.logged("does not end"));
    // The rig is declared first and therefore destroyed last, after rounds and again. Cancelling
    // here ends the chain while the variables its callback uses still exist.
    rig.engine().tweens().cancelOwner(engine::kAppOwner);
}
