// Scene changes: handler order, names, removal and what goes with a scene, fresh visits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Scene;
using engine::Transition;
using enginetest::Rect;
using Lines = std::vector<std::string>;

// Each registered scene journals its handlers as "name:handler", with the manager's current
// and previous names during create.
class SceneTest : public ::testing::Test {
  protected:
    Lines log;  // before the rig: destroy handlers still write to it when the rig goes
    engine::TestRig rig;
    engine::Engine& e = rig.engine();

    void Add(const std::string& name, std::function<void(Scene&)> onEnter = {},
             std::function<void(Scene&)> onCreate = {}) {
        rig.registerScene(
            name, {.create =
                       [this, name, onCreate](Scene& s) {
                           log.push_back(name + ":create current=" + e.scenes().currentName() +
                                         " previous=" + e.scenes().previousName());
                           if (onCreate) onCreate(s);
                       },
                   .enter =
                       [this, name, onEnter](Scene& s) {
                           log.push_back(name + ":enter");
                           if (onEnter) onEnter(s);
                       },
                   .exit = [this, name](Scene&) { log.push_back(name + ":exit"); },
                   .destroy = [this, name](Scene&) { log.push_back(name + ":destroy"); }});
    }
    // The enter handler of the game's scenes: remove the scene that was left.
    static void RemovePrevious(Scene& s) {
        s.engine().scenes().removeScene(s.engine().scenes().previousName());
    }
};

TEST_F(SceneTest, CreateThenExitThenTransitionThenEnterWhichRemovesTheOldScene) {
    Add("a");
    Add("b", RemovePrevious);
    rig.gotoScene("a");
    std::weak_ptr<engine::Group> aView = e.scenes().find("a")->viewRef();
    std::weak_ptr<engine::Group> aTop = e.scenes().find("a")->topLayerRef();
    log.clear();

    e.scenes().gotoScene("b", Transition::fade(400));
    EXPECT_EQ(log, (Lines{"b:create current=b previous=a", "a:exit"}));
    rig.advance(399);
    EXPECT_EQ(log.size(), 2u) << "b enters when the fade is over";
    rig.advance(1);
    EXPECT_EQ(log, (Lines{"b:create current=b previous=a", "a:exit", "b:enter", "a:destroy"}));
    EXPECT_EQ(rig.current(), "b");
    EXPECT_EQ(rig.previous(), "a");
    EXPECT_EQ(e.scenes().find("a"), nullptr);
    rig.frames(1);
    EXPECT_TRUE(aView.expired()) << "the view goes with the scene";
    EXPECT_TRUE(aTop.expired()) << "and so does its top layer";
    EXPECT_EQ(rig.history(), (Lines{"a", "b"}));
}

// The observer (here in place of the rig's) hears each handler just before it runs, and the
// removal once the scene's work has ended.
TEST_F(SceneTest, TheObserverHearsEveryHandlerInItsTurn) {
    Add("a", {}, [](Scene& s) { s.after(1000, [] {}); });
    Add("b", RemovePrevious);
    engine::Owner aOwner = 0;
    e.scenes().setObserver([&](const engine::SceneEvent& ev) {
        static const char* const kKinds[] = {"create", "enter", "exit", "destroy"};
        log.push_back("heard " + ev.name + ":" + kKinds[static_cast<int>(ev.kind)]);
        if (ev.name == "a" && ev.kind == engine::SceneEvent::Kind::Create) aOwner = ev.owner;
        if (ev.kind == engine::SceneEvent::Kind::Destroy) {
            EXPECT_EQ(ev.owner, aOwner);
            EXPECT_EQ(e.timers().countOwned(ev.owner), 0u) << "its work has ended";
        }
    });
    rig.gotoScene("a");
    EXPECT_EQ(aOwner, e.scenes().find("a")->owner());
    e.scenes().gotoScene("b", Transition::fade(400));
    rig.settle();
    EXPECT_EQ(log,
              (Lines{"heard a:create", "a:create current=a previous=", "heard a:enter", "a:enter",
                     "heard b:create", "b:create current=b previous=a", "heard a:exit", "a:exit",
                     "heard b:enter", "b:enter", "a:destroy", "heard a:destroy"}));
    e.scenes().setObserver({});  // b goes with the rig, after this test's locals
}

TEST_F(SceneTest, TheSceneBeingLeftMayBeRemovedDuringTheTransition) {
    Add("a");
    Add("b", {}, [](Scene& s) { s.after(100, [&s] { s.engine().scenes().removeScene("a"); }); });
    rig.gotoScene("a");
    e.scenes().gotoScene("b", Transition::plainFade());
    rig.advance(150);
    EXPECT_TRUE(rig.inTransition());
    EXPECT_EQ(e.scenes().find("a"), nullptr);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(log, (Lines{"a:create current=a previous=", "a:enter",
                          "b:create current=b previous=a", "a:exit", "a:destroy", "b:enter"}));
}

TEST_F(SceneTest, EveryVisitStartsFromScratch) {
    // The module state of one visit lives in the instance.
    struct Counter : Scene {
        using Scene::Scene;
        int creates = 0;
        void create() override { ++creates; }
    };
    std::vector<Counter*> made;
    rig.registerScene("a", [&](const engine::SceneContext& c) {
        auto s = std::make_unique<Counter>(c);
        made.push_back(s.get());
        return s;
    });
    Add("b", RemovePrevious);
    Add("c");
    rig.gotoScene("a");
    rig.gotoScene("b");
    rig.gotoScene("a");  // a was removed by b
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(made.back()->creates, 1);

    rig.gotoScene("c");  // c keeps a built
    log.clear();
    rig.gotoScene("a");
    EXPECT_EQ(made.size(), 3u) << "a scene still built from an earlier visit is built afresh";
    EXPECT_EQ(made.back()->creates, 1);
    EXPECT_EQ(log, (Lines{"c:exit"}));
}

TEST_F(SceneTest, APassThroughSceneGoesBackToWhereItCameFrom) {
    int aCreates = 0;
    Add("a", {}, [&](Scene&) { ++aCreates; });
    // "restart": its enter goes back to the scene it came from, which is rebuilt.
    Add("restart", [](Scene& s) {
        const std::string back = s.engine().scenes().previousName();
        RemovePrevious(s);
        s.engine().scenes().gotoScene(back);
    });
    rig.gotoScene("a");
    rig.gotoScene("restart");
    EXPECT_EQ(rig.current(), "a");
    EXPECT_EQ(aCreates, 2);
    EXPECT_EQ(rig.history(), (Lines{"a", "restart", "a"}));
}

TEST_F(SceneTest, AnUnregisteredNameLogsAnErrorAndChangesNothing) {
    Add("a");
    rig.gotoScene("a");
    log.clear();
    rig.gotoScene("nowhere");
    EXPECT_EQ(rig.current(), "a");
    EXPECT_EQ(rig.history(), (Lines{"a"}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(rig.logged("nowhere"));
    EXPECT_FALSE(rig.inTransition());
}

TEST_F(SceneTest, WorkOwnedByARemovedSceneIsGone) {
    int fired = 0;
    Add("a", {}, [&](Scene& s) {
        auto thing = Rect(s.view(), "thing", 0, 0);
        s.after(500, [&] { ++fired; });
        s.every(100, -1, [&](int) { ++fired; });
        s.tween(nullptr, {.timeMs = 500, .onComplete = [&] { ++fired; }});
        s.tween(thing, {.x = 100, .timeMs = 500, .onComplete = [&] { ++fired; }});
        s.listen("ping", [&](const engine::AppEvent&) { ++fired; });
        Rect(s.topLayer(), "badge", 10, 10);
    });
    Add("b", RemovePrevious);
    rig.gotoScene("a");
    EXPECT_NE(rig.find("badge"), nullptr);
    rig.gotoScene("b");
    rig.advance(1000);
    e.send("ping");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(rig.leakedSceneWork(), 0u);
    EXPECT_EQ(rig.liveTimers(), 0u);
    EXPECT_EQ(rig.liveTweens(), 0u);
    EXPECT_EQ(rig.find("badge"), nullptr);
}

TEST_F(SceneTest, TheTopLayerIsDrawnAboveEverySceneView) {
    Add("a", {}, [](Scene& s) {
        Rect(s.topLayer(), "aTop", 0, 0);
        Rect(s.view(), "aView", 0, 0);
    });
    Add("b", {}, [](Scene& s) { Rect(s.view(), "bView", 0, 0); });
    rig.gotoScene("a");
    rig.gotoScene("b");
    e.scenes().find("a")->view().isVisible = true;  // both views show
    e.scenes().find("a")->topLayer().isVisible = true;
    std::vector<engine::DrawItem> list;
    e.buildDrawList(list);
    Lines names;
    for (const auto& item : list) names.push_back(item.obj->name);
    EXPECT_EQ(names, (Lines{"aView", "bView", "aTop"}));
}

TEST_F(SceneTest, RequestsFromHandlersWaitForTheChangeInHand) {
    Add("a", [](Scene& s) { s.engine().scenes().gotoScene("b"); });
    Add("b", {}, [](Scene& s) { s.engine().scenes().gotoScene("c"); });
    Add("c");
    rig.gotoScene("a");
    EXPECT_EQ(log,
              (Lines{"a:create current=a previous=", "a:enter", "b:create current=b previous=a",
                     "a:exit", "b:enter", "c:create current=c previous=b", "b:exit", "c:enter"}));
}

// A fade begun at 116.67 ms (frame 7) ends at a time t where (t - start) / 400 rounds to just
// under 1: a fade judged by that ratio never ends, and the clock stands still waiting on it
// (a soak with seed 20240611 hung so in a gallery visit).
TEST_F(SceneTest, AFadeEndsAtItsEndTimeWhateverTheRounding) {
    Add("a");
    Add("b", RemovePrevious);
    rig.gotoScene("a");
    rig.frames(7);
    ASSERT_LT(((e.now() + 400) - e.now()) / 400, 1.0);  // the rounding this case is about
    e.scenes().gotoScene("b", Transition::fade(400));
    rig.advance(500);
    EXPECT_FALSE(rig.inTransition());
    EXPECT_EQ(e.scenes().find("a"), nullptr);
    EXPECT_EQ(e.scenes().find("b")->view().alpha, 1);
}

TEST_F(SceneTest, EngineTeardownDestroysTheScenesLeft) {
    Lines seen;
    {
        engine::TestRig other;
        other.registerScene("a", {.destroy = [&](Scene& s) { seen.push_back(s.name()); }});
        other.gotoScene("a");
    }
    EXPECT_EQ(seen, (Lines{"a"}));
}

}  // namespace
