// The pass-through "restart" and the layout check "scene_test".
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/Audio.h"
#include "tests/menus/MenuWorld.h"

namespace medplay {
namespace {

using testing::MenuWorld;
using testing::On;

// The tests open a scene on a headless rig and move time on by hand, so that fades, tweens and
// delayed events end at known moments. The restart tests hold on to the scene that was open, go to
// "restart", and tell the rebuilt scene from the old one by its pointer and by state that only a
// fresh build resets. LoopingScene writes its create and exit calls into a journal that the test
// owns, which makes the order of the two visible. The scene_test cases check the drawn layout,
// then the patient handler that opening the scene puts into the shell.
TEST(Restart, BringsASceneInMidPlayBackInItsFirstState) {
    MenuWorld w;
    // Written before the gallery opens, so that there is a picture to show. The content is plain
    // text and no real image.
    std::ofstream(w.rig.documentsDir() / "3.png") << "png";
    w.Open("galleryScreen");
    w.Tap(On("3.png"));
    w.rig.advance(300);
    engine::Scene* before = w.rig.currentScene();
    // The tap has enlarged the picture to scale 1. A newly built gallery shows it at 0.2, so this
    // scale is the state that the restart has to lose.
    ASSERT_EQ(w.Find(On("3.png"))->xScale, 1);

    w.rig.gotoScene("restart");
    EXPECT_EQ(w.rig.current(), "galleryScreen");
    // 199 ms and then 1 ms more pin the whole change at 200 ms, with the pass through "restart"
    // included.
    w.rig.advance(199);
    EXPECT_TRUE(w.rig.inTransition());
    w.rig.advance(1);
    EXPECT_FALSE(w.rig.inTransition());

    EXPECT_NE(w.rig.currentScene(), before);
    EXPECT_EQ(w.Find(On("3.png"))->xScale, 0.2);
    EXPECT_EQ(w.rig.engine().scenes().find("restart"), nullptr);
    const auto& h = w.rig.history();
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // history.
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ(std::vector(h.end() - 3, h.end()),
              (std::vector<std::string>{"galleryScreen", "restart", "galleryScreen"}));
    EXPECT_EQ(w.rig.leakedSceneWork(), 0u);
}

// A scene that loops as a procedure scene does (a tagged tween, a looped effect) and, like one,
// stops both in its exit handler.
struct LoopJournal {
    int creates = 0;
    int exits = 0;
    // The value of exits at the moment of the latest create. In a rebuilt scene, 1 means the old
    // exit ran first and 0 means it came too late.
    int exitsBeforeLastCreate = 0;
};

class LoopingScene : public engine::Scene {
  public:
    LoopingScene(const engine::SceneContext& ctx, Shell& shell, LoopJournal& journal)
        : Scene(ctx), shell_(shell), journal_(journal) {}

    void create() override {
        ++journal_.creates;
        journal_.exitsBeforeLastCreate = journal_.exits;
        dot_ = std::make_shared<engine::RectShape>(10, 10);
        dot_->name = "loopingDot";
        view().insert(dot_);
        Loop();
        shell_.PlayGameSound(HEARTBEAT_SOUND, true);
    }
    void exit() override {
        // Cancelling by tag and owner ends the tween without its completion starting the next lap.
        ++journal_.exits;
        engine().tweens().cancel("animations", owner());
        shell_.StopSoundEffect();
    }

  private:
    // Each lap starts the next one when it completes, so one tween is alive at a time. It carries
    // the dot 100 units in 500 ms. The callback holds a bare this, so the tween must not outlive
    // the scene.
    void Loop() {
        dot_->x = 0;
        tween(dot_,
              {.x = 100, .timeMs = 500, .onComplete = [this] { Loop(); }, .tag = "animations"});
    }
    Shell& shell_;
    LoopJournal& journal_;
    engine::Obj dot_;
};

TEST(Restart, RunsTheExitOfTheSceneItRebuilds) {
    MenuWorld w;
    LoopJournal journal;
    // The factory runs once for each build, and both builds write to the same journal.
    w.rig.registerScene("looping", [&](const engine::SceneContext& ctx) {
        return std::make_unique<LoopingScene>(ctx, w.shell, journal);
    });
    w.Open("looping");
    w.rig.advance(300);
    engine::Scene* before = w.rig.currentScene();
    const engine::Obj oldDot = w.rig.find("loopingDot");
    // Counts the busy channels but leaves out the music channel, so that menu music is not taken
    // for a looped effect.
    auto activeEffectChannels = [&w] {
        int n = 0;
        for (int ch = 1; ch <= engine::kChannelCount; ++ch) {
            if (ch != w.shell.GetMusicChannel() && w.rig.engine().audio().isChannelActive(ch)) ++n;
        }
        return n;
    };
    ASSERT_EQ(activeEffectChannels(), 1);

    w.rig.gotoScene("restart");
    ASSERT_TRUE(w.rig.settle());
    EXPECT_EQ(w.rig.current(), "looping");
    EXPECT_NE(w.rig.currentScene(), before);
    EXPECT_EQ(journal.creates, 2);
    // Exactly one: 0 would mean the old visit was dropped without its exit, 2 that the new one was
    // ended as well.
    EXPECT_EQ(journal.exits, 1);
    EXPECT_EQ(journal.exitsBeforeLastCreate, 1) << "the old visit stopped before the new began";
    // Only the rebuilt copy's loops run, from their start.
    EXPECT_EQ(activeEffectChannels(), 1);
    EXPECT_EQ(w.rig.liveTweens(), 1u);
    EXPECT_EQ(w.rig.liveTweenTags(), (std::vector<std::string>{"animations"}));
    const engine::Obj dot = w.rig.find("loopingDot");
    ASSERT_TRUE(dot);
    EXPECT_NE(dot, oldDot);
    EXPECT_EQ(w.rig.currentScene()->view().numChildren(), 1u);
    // At an even pace the dot covers 40 units in the 200 ms of the fade, and 1 is added as margin,
    // so the limit is 41. The old dot, already 300 ms on its way, would be past that.
    EXPECT_LT(dot->x, 100.0 * 200 / 500 + 1);
    EXPECT_EQ(w.rig.leakedSceneWork(), 0u);
}

TEST(Restart, WithNothingBeforeItGoesToTheMainMenu) {
    MenuWorld w;
    w.Open("restart");
    EXPECT_EQ(w.rig.current(), "mainmenu");
}

TEST(SceneTest, StitchPointsSurroundTheCutPicture) {
    MenuWorld w;
    w.Open("scene_test");
    const auto& view = w.rig.currentScene()->view();
    // One picture and ten points. The assertion also keeps the child indexes 0 to 10 below in
    // range.
    ASSERT_EQ(view.numChildren(), 11u);
    const auto cut = view.child(0)->contentBounds();
    EXPECT_EQ(cut->centre().x, 384);
    EXPECT_EQ(cut->centre().y, 568);
    EXPECT_EQ(cut->width(), 125);
    EXPECT_EQ(cut->height(), 285);
    // Distances from the centre of the picture at 384, 568, in drawing order. Point 1 is therefore
    // expected at 419, 468.
    const double offsets[10][2] = {{35, -100}, {0, -100}, {35, -50}, {-10, -50}, {25, 0},
                                   {-15, 0},   {15, 50},  {-20, 50}, {5, 90},    {-30, 90}};
    for (int i = 0; i < 10; ++i) {
        const auto dot = view.child(static_cast<std::size_t>(i + 1));
        ASSERT_EQ(dot->kind(), engine::DisplayObject::Kind::Rect);
        const auto b = dot->contentBounds();
        EXPECT_EQ(b->centre().x, 384 + offsets[i][0]) << "point " << i + 1;
        EXPECT_EQ(b->centre().y, 568 + offsets[i][1]) << "point " << i + 1;
        EXPECT_EQ(b->width(), 5);
    }
    // It takes over the patient handler, without the advertisement.
    EXPECT_TRUE(w.shell.OnSelectPatientTouch);
}

// The scene builds nothing that uses its patient handler, so the test gives it a button.
TEST(SceneTest, PatientHandlerChoosesAndLeavesWithoutAnAdvertisement) {
    struct Case {
        const char* name;
        int value;
        const char* scene;
        // Empty for home and back, which must leave no patient chosen.
        std::optional<int> patient;
    };
    const Case cases[] = {
        {"select", 2, "butterfly", 2},
        {"homeButton", 0, "mainmenu", std::nullopt},
        {"backButton", 0, "selectProcedure", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that clicks, events and the chosen patient start from
        // nothing.
        MenuWorld w;
        w.shell.selectedProcedure = 1;
        ASSERT_EQ(data().GameModeScene(1), "butterfly");
        w.Open("scene_test");
        auto button = w.rig.engine().newRect(80, 80);
        button->name = c.name;
        button->value = c.value;
        button->x = 100;
        button->y = 1000;
        // Attached after Open, because opening scene_test is what puts its own handler into the
        // shell.
        button->addTouchListener(w.shell.OnSelectPatientTouch);
        w.rig.currentScene()->view().insert(button);
        w.rig.clearEvents();

        w.rig.tap(100, 1000);
        // Much longer than the 50 ms after which an ordinary patient screen asks for its
        // interstitial, so a late request would still be counted.
        w.rig.advance(1000);
        EXPECT_EQ(w.rig.current(), c.scene);
        EXPECT_EQ(w.shell.selectedChar, c.patient);
        EXPECT_EQ(w.Clicks(), 1);
        EXPECT_EQ(w.rig.countEvents("showInterstitial"), 0u);
    }
}

}  // namespace
}  // namespace medplay
