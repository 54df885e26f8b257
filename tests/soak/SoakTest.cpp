// The short seeded soak over every registered scene, and the soak's own checks shown to
// catch the faults they are for.
#include <gtest/gtest.h>

#include <algorithm>

#include "baby/BabyCareScene.h"
#include "followup/IvMedicationScene.h"
#include "followup/lab.h"
#include "procedures/ProcedureScene.h"
#include "tests/procedures/ProcedureWorld.h"
#include "tests/soak/Players.h"
#include "tests/soak/SoakDriver.h"
#include "tests/support/GameRig.h"

namespace medplay::soak {
namespace {

constexpr std::uint64_t kCiSeed = 20240611;

TEST(Soak, ShortSoakOverEveryRegisteredScene) {
    const SoakFigures f = RunSoak({.seed = kCiSeed, .events = 20000});
    EXPECT_TRUE(f.failures.empty()) << f.report();
    EXPECT_GE(f.events, 20000u);
    for (const std::string& name : RegisteredScenes()) {
        EXPECT_TRUE(f.scenesVisited.count(name)) << name << " never current\n" << f.report();
    }
    EXPECT_GT(f.sceneChanges, 0u);
    EXPECT_GT(f.playThroughs, 0u);
}

// However short the time, it is shared: every scene gets its first visit.
TEST(Soak, TheTimeLimitLeavesNoSceneUnvisited) {
    const SoakFigures f = RunSoak({.seed = kCiSeed, .events = 1000000, .wallSeconds = 1e-9});
    EXPECT_TRUE(f.failures.empty()) << f.report();
    EXPECT_TRUE(f.stoppedByClock);
    EXPECT_LT(f.events, 1000000u);
    for (const std::string& name : RegisteredScenes()) {
        EXPECT_TRUE(f.scenesVisited.count(name)) << name << " never current\n" << f.report();
    }
}

TEST(Soak, OneGameWalksFromSceneToSceneByTheirOwnExits) {
    const SoakFigures f = RunSoak({.seed = kCiSeed, .events = 20000, .singleGame = true});
    EXPECT_TRUE(f.failures.empty()) << f.report();
    EXPECT_EQ(f.visits, 1u);
    EXPECT_GE(f.events, 20000u);
    for (const char* name : {"mainmenu", "modeSelect", "selectProcedure", "selectPatient"}) {
        EXPECT_TRUE(f.scenesVisited.count(name)) << name << "\n" << f.report();
    }
    EXPECT_GE(f.scenesVisited.size(), 8u) << f.report();
    // No menu leads to the surgery scenes: the walk opens the first of them by its name, and
    // goes on from its exit.
    EXPECT_TRUE(f.scenesVisited.count("angio")) << f.report();
    EXPECT_GT(f.playThroughs, 5u);
    EXPECT_GT(f.residentStartKiB, 0u);
    EXPECT_GT(f.residentEndKiB, 0u);
    EXPECT_NE(f.report().find("resident memory"), std::string::npos);
}

TEST(Soak, OneSeedReplaysTheSameVisit) {
    auto traceOf = [](std::uint64_t seed) {
        std::string trace;
        SoakFigures f;
        SoakOptions o{.trace = [&trace](const std::string& l) { trace += l + "\n"; }};
        RunVisit({}, seed, 600, o, f);
        return trace;
    };
    const std::string a = traceOf(7);
    EXPECT_EQ(a, traceOf(7));
    EXPECT_NE(a, traceOf(8));
}

// Scenes with a fault each, planted for the checks to find.
void PlantFaults(testing::GameRig& g) {
    // A touch leaves an app timer behind that, once the scene is gone, starts work in the
    // scene's name; lifting the finger goes to the main menu, which removes the scene.
    g.rig.registerScene("leaky", engine::SceneHooks{.create = [](engine::Scene& s) {
                            auto pad = s.engine().newRect(768, 1136);
                            pad->x = 384;
                            pad->y = 568;
                            engine::Engine* e = &s.engine();
                            const engine::Owner owner = s.owner();
                            pad->addTouchListener([e, owner](engine::TouchEvent& ev) {
                                if (ev.phase == engine::Phase::Began) {
                                    e->timers().after(300, [e, owner] {
                                        e->tweens().to(nullptr, {.timeMs = 60000}, owner);
                                    });
                                } else if (ev.phase == engine::Phase::Ended) {
                                    e->scenes().gotoScene("mainmenu");
                                }
                                return true;
                            });
                            s.view().insert(pad);
                        }});
    // A tool that forgets its hold when the touch is cancelled.
    g.rig.registerScene("sticky", engine::SceneHooks{.create = [](engine::Scene& s) {
                            auto tool = s.engine().newRect(300, 300);
                            tool->name = "stickyTool";
                            tool->x = 384;
                            tool->y = 568;
                            tool->fields<ToolFields>().hasTrayPlace = true;
                            engine::Engine* e = &s.engine();
                            tool->addTouchListener([e](engine::TouchEvent& ev) {
                                ToolFields& f = ev.target->fields<ToolFields>();
                                if (ev.phase == engine::Phase::Began) {
                                    f.isFocus = true;
                                    e->touch().setFocus(ev.target, ev.id);
                                } else if (ev.phase == engine::Phase::Ended) {
                                    f.isFocus = false;
                                }
                                return true;
                            });
                            s.view().insert(tool);
                        }});
}

struct Planted {
    const char* scene;
    const char* finding;
};
void PrintTo(const Planted& c, std::ostream* os) {
    *os << c.scene;
}

class PlantedFault : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedFault, IsFound) {
    const SoakFigures f = RunSoak({.seed = kCiSeed,
                                   .events = 3000,
                                   .scenes = {GetParam().scene},
                                   .fromStartUp = false,
                                   .beforeStart = PlantFaults,
                                   .playThrough = false});
    ASSERT_FALSE(f.failures.empty()) << f.report();
    EXPECT_TRUE(std::any_of(f.failures.begin(), f.failures.end(), [](const Failure& x) {
        return x.what.find(GetParam().finding) != std::string::npos;
    })) << f.report();
}

INSTANTIATE_TEST_SUITE_P(Checks, PlantedFault,
                         ::testing::Values(Planted{"leaky", "of removed scenes alive"},
                                           Planted{"sticky", "still held"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// From a fresh visit the soak's player leads each body-part scene, and each surgery scene
// that cuts and sews arteries, through its end page and home.
TEST(Soak, ThePlayerTakesEveryBodyPartSceneHomeByItsEndPage) {
    for (const char* scene :
         {"hand", "foot", "knee", "heart", "sinus", "stomach", "bypass", "transplant"}) {
        SCOPED_TRACE(scene);
        testing::GameRig g;
        g.start();
        g.shell().selectedChar = 3;
        g.rig.gotoScene(scene);
        g.rig.settle();
        const engine::Scene* current = g.rig.currentScene();
        ASSERT_TRUE(current);
        const Player player = FindPlayer(*current);
        ASSERT_TRUE(player);
        EXPECT_EQ(player(g), "");
        EXPECT_EQ(g.rig.current(), "mainmenu");
    }
}

// Touches on objects' centres, for bringing a scene to a state the soak met.
engine::Vec2 At(const engine::Obj& o) {
    return testing::ProcedurePlayer::Centre(o);
}
void Tap(engine::TestRig& rig, const engine::Obj& o) {
    rig.press(At(o).x, At(o).y);
    rig.release(At(o).x, At(o).y);
}
void Drag(engine::TestRig& rig, const engine::Obj& from, const engine::Obj& to) {
    rig.press(At(from).x, At(from).y);
    rig.move(At(to).x, At(to).y);
    rig.release(At(to).x, At(to).y);
}
// The first shown object of that name whose centre is on the screen (a sticker page scrolls
// most of its list out of view).
engine::Obj OnScreen(engine::TestRig& rig, const std::string& name) {
    for (const engine::Obj& o : rig.findAll(name)) {
        const double y = At(o).y;
        if (o->isShownInTree() && y >= 0 && y <= rig.engine().contentHeight()) return o;
    }
    ADD_FAILURE() << "no " << name << " on the screen";
    return nullptr;
}

// The cotton's step finishes a while after its drop, with the tray ball hidden and nothing
// left to touch: the player waits for it rather than calling the scene stuck.
TEST(Soak, ThePlayerWaitsForAStepThatFinishesAfterItsDrop) {
    for (const char* scene : {"iv_drip_procedure_vaccine", "iv_donation_procedure"}) {
        SCOPED_TRACE(scene);
        testing::ProcedureWorld w;
        testing::ProcedurePlayer& hand = w.player;
        w.shell().selectedChar = 3;
        w.rig().gotoScene(scene);
        auto* p = dynamic_cast<IvMedicationScene*>(w.FollowOn());
        ASSERT_NE(p, nullptr);
        for (const std::string& tool : {std::string("needle"), p->variant().bagTool,
                                        std::string("adapter"), std::string("medicine")}) {
            ASSERT_TRUE(w.Until([&] { return p->CurrentStepName() == tool; }, 3000)) << tool;
            ASSERT_TRUE(hand.Drop(tool));
        }
        hand.RubOn(hand.Tool("medicine"), CountedRub::kGoal);
        w.Run(IvMedicationScene::kLiftWaitMs);
        hand.RubOn(p->IVSet, CountedRub::kGoal);
        ASSERT_TRUE(w.Until([&] { return p->CurrentStepName() == "cottonball"; }, 3000));
        ASSERT_TRUE(w.Until(
            [&] { return testing::ProcedurePlayer::TargetOf(hand.Tool("cottonball")) != nullptr; },
            3000));
        ASSERT_TRUE(hand.Drop("cottonball"));
        ASSERT_FALSE(hand.Tool("cottonball")->isVisible);
        ASSERT_EQ(p->CurrentStepName(), "cottonball");
        EXPECT_EQ(FindPlayer(*p)(w.g), "");
    }
}

// Once its last vial is in the bag the lab slides its tray off and leaves by itself, and is
// freed: the player, started then, must hold nothing of it (the sanitizers see a use after
// free).
TEST(Soak, ThePlayerHoldsNothingOfALabThatLeaves) {
    testing::GameRig g;
    g.game.setFailAdLoads(true);
    g.start("lab");
    g.rig.settle();
    auto* lab = dynamic_cast<LabScene*>(g.rig.currentScene());
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(g.rig.advanceUntil([&] { return lab->vialTray()->x == 0; }, 2000));
    for (int i = 0; i < LabScene::kVials; ++i) Drag(g.rig, lab->label(), lab->vials()[i].vial);
    ASSERT_TRUE(g.rig.advanceUntil([&] { return lab->bagging(); }, 2000));
    g.rig.advance(LabScene::kBagArrivalMs);
    for (int i = 0; i < LabScene::kVials; ++i)
        Drag(g.rig, lab->vials()[i].vial, lab->vials()[i].targetArea);
    ASSERT_EQ(lab->baggedCount(), LabScene::kVials);
    g.rig.advance(LabScene::kToSlotMs + 100);  // the vial in its slot, the tray slides off
    ASSERT_EQ(g.rig.current(), "lab");
    EXPECT_EQ(FindPlayer(*lab)(g), "");
    EXPECT_NE(g.rig.current(), "lab");
}

// An end page with a sticker over its home button and its sticker page just asked for: the
// player's tap on the sticker does nothing, the page opens over the button, and the player
// must close it before it drags the sticker off and goes home.
TEST(Soak, ThePlayerLeavesAnEndPageWhoseStickerPageOpensOverTheHomeButton) {
    testing::GameRig g;
    g.game.setFailAdLoads(true);
    g.shell().selectedChar = 3;
    g.start("heart");
    g.rig.settle();
    auto* s = dynamic_cast<ProcedureScene*>(g.rig.currentScene());
    ASSERT_NE(s, nullptr);
    s->SetGameplayPage(3);
    Tap(g.rig, OnScreen(g.rig, "stickers"));
    g.rig.advance(500);
    Tap(g.rig, OnScreen(g.rig, "stickerOption"));
    g.rig.advance(500);
    const engine::Obj sticker = g.rig.findVisible("selectedSticker");
    ASSERT_TRUE(sticker);
    Drag(g.rig, sticker, s->GameplayButton(s->content().INDEX_HOME));
    Tap(g.rig, OnScreen(g.rig, "stickers"));
    EXPECT_EQ(FindPlayer(*s)(g), "");
    EXPECT_EQ(g.rig.current(), "mainmenu");
}

// A baby-care end page with its sticker list scrolled so that the lowest row in view lies
// under the advertisement banner: the player chooses a sticker a finger can reach.
TEST(Soak, ThePlayerChoosesAStickerTheBannerLeavesUncovered) {
    testing::GameRig g;
    g.start("babyDress");
    g.rig.settle();
    auto* s = dynamic_cast<BabyCareScene*>(g.rig.currentScene());
    ASSERT_NE(s, nullptr);
    const engine::Obj home = s->GameplayButton(s->table().INDEX_HOME);
    for (int i = 0; i < 10 && !home->isShownInTree(); ++i) {
        Tap(g.rig, s->GameplayButton(s->table().INDEX_FORWARD));
        g.rig.advance(1000);
    }
    ASSERT_TRUE(home->isShownInTree());
    Tap(g.rig, OnScreen(g.rig, "stickers"));
    ASSERT_EQ(s->substate(), s->table().GAMEPLAY_SUBSTATE_STICKER);
    const engine::Obj banner = g.rig.findVisible("adBannerStrip");
    ASSERT_TRUE(banner);
    // Row 10 of the list (its centre 175 + 9 * 180 down the list) just inside the banner.
    s->endPage().scrollSticker()->scrollTo({0, 175 + 9 * 180 - banner->contentBounds()->yMin - 1});
    EXPECT_EQ(FindPlayer(*s)(g), "");
    EXPECT_EQ(g.rig.current(), "mainmenu");
}

// A picture enlarged and shrunk back stays in front of the back button and takes its
// touches where it covers it: only the button's top edge still answers a finger.
TEST(Soak, ThePlayerLeavesTheGalleryByTheUncoveredEdgeOfItsBackButton) {
    testing::GameRig g;
    g.start();
    ASSERT_TRUE(g.rig.engine().files().writeText("1.png", "picture", engine::BaseDir::Documents));
    g.rig.gotoScene("galleryScreen");
    g.rig.settle();
    const engine::Obj thumb = g.rig.find("1.png");
    ASSERT_TRUE(thumb);
    for (int i = 0; i < 2; ++i) {
        Tap(g.rig, thumb);
        g.rig.advance(500);
    }
    const engine::Obj back = g.rig.find("backButton");
    const engine::Vec2 c = At(back);
    ASSERT_EQ(g.rig.engine().touch().hitList(c.x, c.y, false).front(), thumb)
        << "the thumbnail covers the button's centre";
    EXPECT_EQ(FindPlayer(*g.rig.currentScene())(g), "");
    EXPECT_EQ(g.rig.current(), "mainmenu");
}

}  // namespace
}  // namespace medplay::soak
