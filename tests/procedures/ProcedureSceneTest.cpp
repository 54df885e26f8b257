// The procedure frame played headless: layers, drop test, drags, hint, steps and finishing.
#include <gtest/gtest.h>

#include "tests/procedures/TestProcedure.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

// Lists the child names from the bottom layer up, folding neighbours of the same name into one
// entry, so the several pictures of a sparkle count once. A name that comes back after a different
// one is listed again, which makes a picture inserted into the wrong layer fail the comparison.
std::vector<std::string> ChildNames(const engine::Group& g) {
    std::vector<std::string> out;
    for (const Obj& c : g.children()) {
        if (out.empty() || out.back() != c->name) out.push_back(c->name);
    }
    return out;
}

TEST(IsOverlapping, TouchingEdgesOverlapAndMissingObjectsNever) {
    engine::Group root;
    auto b = std::make_shared<engine::RectShape>(100, 100);  // 150..250 both ways
    b->x = b->y = 200;
    auto a = std::make_shared<engine::RectShape>(20, 20);
    struct Case {
        Vec2 at;
        bool overlaps;
    };
    // The moving square reaches 10 to each side of its centre. At x = 140 its right edge is 150,
    // exactly on the target's left edge, and that counts as overlap; at 139 the edge is 149 and
    // there is a gap of 1. The other three sides mirror this.
    for (const Case& c : {Case{{140, 200}, true}, Case{{139, 200}, false},  // left edge
                          Case{{260, 200}, true}, Case{{261, 200}, false},  // right edge
                          Case{{200, 140}, true}, Case{{200, 139}, false},  // top edge
                          Case{{200, 260}, true}, Case{{200, 261}, false},  // bottom edge
                          Case{{200, 200}, true}}) {
        a->x = c.at.x;
        a->y = c.at.y;
        EXPECT_EQ(IsOverlapping(a, b), c.overlaps) << c.at.x << "," << c.at.y;
    }
    a->x = a->y = 200;
    b->isVisible = false;
    EXPECT_TRUE(IsOverlapping(a, b)) << "a hidden target keeps its bounds";
    EXPECT_FALSE(IsOverlapping(a, nullptr));
    auto gone = std::make_shared<engine::RectShape>(100, 100);
    gone->x = gone->y = 200;
    // The object needs a parent before it can be removed from one. It keeps its size and its place
    // right over the square, so only the removal can explain the two negative results, tried with
    // it as target and as moving object.
    root.insert(gone);
    gone->removeSelf();
    EXPECT_FALSE(IsOverlapping(a, gone));
    EXPECT_FALSE(IsOverlapping(gone, b));
}

// Each test starts with the procedure scene already entered. The harness must be declared before
// the pointer, whose initializer uses it. A test that enters a scene again has to reassign the
// pointer, or it goes on checking the earlier visit.
class Procedure : public ::testing::Test {
  protected:
    Harness h;
    TestProcedure* p = &h.Enter();
};

TEST_F(Procedure, CreateBuildsTheLayersShowsTheFirstBannerAndHintsTheFirstTool) {
    // Child order is drawing order, bottom layer first, so this comparison fixes what covers what
    // as well as which layers exist.
    const std::vector<std::string> layers = {
        "baseGroup",         "phaseLayer",         "toolPage1",
        "uiGroup",           "placedStickerGroup", "StickerPicker",
        "CompletionSparkle", "HintSparkle",        "InstructionBanner"};
    EXPECT_EQ(ChildNames(p->view()), layers);
    EXPECT_EQ(ChildNames(*p->baseGroup()),
              (std::vector<std::string>{"deco", "overlayGroup", "swabTarget", "bandTarget"}));
    EXPECT_EQ(p->care().at(0)->value, 7);
    EXPECT_EQ(p->InstructionBanner()->file, "Images/text/b1.png");
    EXPECT_TRUE(p->toolPages().at(0)->isVisible);
    EXPECT_FALSE(p->StickerPicker()->isVisible);
    for (int index : {p->content().INDEX_HOME, p->content().INDEX_RESTART}) {
        EXPECT_FALSE(p->GameplayButton(index)->isVisible) << index;
    }
    EXPECT_EQ(p->currentToolName(), "band");
    ASSERT_EQ(Harness::Shown(p->HintSparkle()), 1);
    EXPECT_DOUBLE_EQ(p->HintSparkle()[0]->x, 60);
    EXPECT_EQ(h.rig.engine().scenes().find("start"), nullptr) << "enter removes the scene before";
    EXPECT_TRUE(h.rig.playedSounds().empty()) << "create plays nothing";
}

TEST_F(Procedure, TargetsFollowThePatientAndTheLastArtServesHigherNumbers) {
    EXPECT_DOUBLE_EQ(p->Target("bandTarget")->x, kBandPlace.x);
    h.shell.selectedChar = 3;
    // The patient is chosen before this second entry, and the pointer moves to the new scene
    // because the targets read below belong to that visit.
    p = &h.Enter("end_page");
    EXPECT_DOUBLE_EQ(p->Target("bandTarget")->x, kBandPlaceLater.x);
    EXPECT_DOUBLE_EQ(p->Target("bandTarget")->y, kBandPlaceLater.y);
}

TEST_F(Procedure, HintShowsOnePictureEvery50MsAndFreezesWhileAToolIsHeld) {
    // Picture 1 shows before any time has passed, at k = 0. Each 50 ms step moves on by one, and
    // the remainder wraps to picture 1 after kHintFrames steps.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Harness::Shown(p->HintSparkle()), k % Guidance::kHintFrames + 1) << k;
        h.rig.advance(50);
    }
    // Picture 3 of the next cycle shows from 800 ms; hold a dragging tool 20 ms in.
    h.rig.advance(20);
    ASSERT_EQ(Harness::Shown(p->HintSparkle()), 3);
    const Vec2 needle = ContentPosition(*h.Tool("needle"));
    // The hint stands on the band at this step, yet the needle is held: the pause does not depend
    // on holding the marked tool.
    h.rig.press(needle.x, needle.y);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 0);
    h.rig.advance(1000);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 0) << "frozen while held";
    h.rig.release(needle.x, needle.y);
    // Picture 3 had used 20 of its 50 ms when the press came, so 30 ms remain after the release.
    // The 1000 ms of holding do not count: nothing shows after 29 ms, and the 30th brings picture
    // 4.
    h.rig.advance(29);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 0);
    h.rig.advance(1);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 4) << "the frozen wait finishes, then the next";
}

TEST_F(Procedure, ASwabCopyDoesNotPauseTheHint) {
    const Vec2 swab = ContentPosition(*h.Tool("alcohol"));
    // Pressing the alcohol swab pulls a copy, so the picture stays visible through the press and
    // the next one arrives on the normal 50 ms beat.
    h.rig.press(swab.x, swab.y);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 1);
    h.rig.advance(50);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 2);
}

TEST_F(Procedure, AGoodDropActsOnMovedOnceWithoutALift) {
    // The finger is still down during the checks that follow: reaching the target completes the
    // step, and no release is needed.
    h.PressAndMove("band", kBandPlace);
    EXPECT_EQ(p->runs["band"], 1);
    EXPECT_EQ(p->stepIndex(), 2);
    EXPECT_EQ(p->currentToolName(), "alcohol");
    EXPECT_EQ(p->InstructionBanner()->file, "Images/text/b2.png");
    EXPECT_TRUE(h.Tool("band")->fields<ToolFields>().disabled);
    EXPECT_EQ(h.Count("chime.mp3"), 1);
    EXPECT_EQ(Harness::Shown(p->CompletionSparkle()), 1);
    EXPECT_DOUBLE_EQ(p->CompletionSparkle()[0]->x, kBandPlace.x);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 1) << "the hint restarts on the next tool";
    EXPECT_DOUBLE_EQ(p->HintSparkle()[0]->x, 250);
    // The same touch goes on over the target and then ends. Neither the extra move nor the release
    // may run the step's action a second time.
    h.rig.move(kBandPlace.x + 1, kBandPlace.y);
    h.rig.release(kBandPlace.x + 1, kBandPlace.y);
    EXPECT_EQ(p->runs["band"], 1);
    EXPECT_NE(h.Tool("band")->y, 960) << "a good drop is not sent back to the tray";
    EXPECT_EQ(p->HintArrow(), nullptr);
    h.rig.advance(10 * 50);  // the completion sparkle's ten pictures
    EXPECT_EQ(Harness::Shown(p->CompletionSparkle()), 0) << "one pass of the ten pictures";
}

TEST_F(Procedure, ReleaseOrCancelAwayFromTheTargetReturnsToTheTrayAtOnce) {
    for (bool cancel : {false, true}) {
        for (const char* name : {"needle", "band"}) {  // no target yet / a target, off it
            SCOPED_TRACE(std::string(name) + (cancel ? " cancelled" : " released"));
            h.PressAndMove(name, {500, 500});
            const Obj tool = h.Tool(name);
            EXPECT_TRUE(tool->fields<ToolFields>().isFocus);
            EXPECT_DOUBLE_EQ(tool->x, 500);
            cancel ? h.rig.cancel(500, 500) : h.rig.release(500, 500);
            // Tools have their own columns but share the tray row at y = 960, so x is compared
            // with the place each tool recorded and y with a constant.
            EXPECT_DOUBLE_EQ(tool->x, tool->fields<ToolFields>().originalX);
            EXPECT_DOUBLE_EQ(tool->y, 960);
            EXPECT_FALSE(tool->fields<ToolFields>().isFocus);
            EXPECT_EQ(p->HintArrow(), nullptr);
            EXPECT_EQ(h.rig.engine().touch().focus(), nullptr);
            // The pause can leave at most one picture's wait unfinished, so a full 50 ms is enough
            // for a picture to show, wherever the pause fell.
            h.rig.advance(50);
            EXPECT_NE(Harness::Shown(p->HintSparkle()), 0) << "hint resumed";
        }
    }
    EXPECT_EQ(p->stepIndex(), 1);
}

TEST_F(Procedure, ACancelledCopyIsRemovedAndItsTrayToolStays) {
    for (const char* name : {"alcohol", "cottonball"}) {
        SCOPED_TRACE(name);
        h.PressAndMove(name, {500, 500});
        // The tray tool and its copy carry the same name, so two matches mean that the copy
        // exists.
        ASSERT_EQ(h.rig.findAll(name).size(), 2u);
        h.rig.cancel(500, 500);
        ASSERT_EQ(h.rig.findAll(name).size(), 1u);
        // A count of one would also hold if the tray tool had gone and the copy stayed; comparing
        // the objects rules that out.
        EXPECT_EQ(h.rig.findAll(name).front(), h.Tool(name));
        EXPECT_TRUE(h.Tool(name)->isVisible);
    }
}

TEST_F(Procedure, ADropOnTheRightTargetOutOfTurnDoesNothing) {
    // The swab's target exists from the start, while the band is still the current step. The drop
    // is therefore refused because of the step order, not for want of a target.
    ASSERT_TRUE(p->Target("swabTarget"));
    h.PressAndMove("alcohol", kSwabPlace);
    // Indexing the map adds a zero entry for a missing name. That is harmless here, but it would
    // upset a later comparison of the whole map or a check that it is empty.
    EXPECT_EQ(p->runs["alcohol"], 0);
    h.rig.release(kSwabPlace.x, kSwabPlace.y);
    EXPECT_EQ(h.rig.findAll("alcohol").size(), 1u) << "the copy is removed on release";
}

TEST_F(Procedure, ADisabledToolLetsTheTouchPassToTheObjectBelow) {
    const Obj vial = h.Tool("vial"), needle = h.Tool("needle");
    vial->fields<ToolFields>().disabled = true;
    vial->x = needle->x;
    vial->y = needle->y;
    // The disabled vial has to lie on top, or the needle would get the touch anyway and the test
    // would prove nothing.
    vial->toFront();
    h.rig.press(needle->x, needle->y);
    EXPECT_TRUE(needle->fields<ToolFields>().isFocus);
    EXPECT_FALSE(vial->fields<ToolFields>().isFocus);
    h.rig.move(300, 300);
    EXPECT_DOUBLE_EQ(needle->x, 300);
    // The vial still stands at the needle's tray column, 400, which it was given above; the drag
    // moved the needle alone.
    EXPECT_DOUBLE_EQ(vial->x, 400);
}

TEST_F(Procedure, HintArrowStandsLeftOfAndBelowTheTargetPlainOrMirrored) {
    const Obj band = h.Tool("band");
    for (bool flip : {false, true}) {
        p->ShowHintArrow(band, flip);
        // The second call must replace the first arrow, not add another; the count of one below
        // checks this.
        p->ShowHintArrow(band, flip);
        ASSERT_TRUE(p->HintArrow());
        EXPECT_EQ(h.rig.findAll("HintArrow").size(), 1u);
        EXPECT_EQ(p->HintArrow()->parent(), p->uiGroup().get());
        EXPECT_DOUBLE_EQ(p->HintArrow()->x, kBandPlace.x - 50);
        EXPECT_DOUBLE_EQ(p->HintArrow()->y, kBandPlace.y + 25);
        EXPECT_DOUBLE_EQ(p->HintArrow()->xScale, flip ? -1 : 1);
    }
    // One blink takes 600 ms: alpha is about half at 150, zero at 300 and full again at 600. The
    // second round samples 750, 900 and 1200 ms to show that the blink repeats.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE("blink " + std::to_string(cycle));
        h.rig.advance(150);
        EXPECT_NEAR(p->HintArrow()->alpha, 0.5, 0.07);
        h.rig.advance(150);
        EXPECT_NEAR(p->HintArrow()->alpha, 0, 1e-9);
        h.rig.advance(300);
        EXPECT_NEAR(p->HintArrow()->alpha, 1, 1e-9);
    }
    p->ShowHintArrow(h.Tool("needle"));  // no target yet
    // Asking for an arrow on a tool without a target also takes away the one that was showing for
    // the band.
    EXPECT_EQ(p->HintArrow(), nullptr);
    EXPECT_TRUE(h.rig.findAll("HintArrow").empty());
}

TEST_F(Procedure, TheLastStepLeavesWithThePlainFadeAndNoBannerOrHint) {
    h.PlayThrough();
    // Comparing the whole map also proves that no other tool, such as the vial, ran an action.
    EXPECT_EQ(p->runs, (std::map<std::string, int>{
                           {"band", 1}, {"alcohol", 1}, {"needle", 1}, {"cottonball", 1}}));
    EXPECT_EQ(h.rig.current(), "lab");
    // The position has moved past the last step to phase 2, step 1, where none of the four tools
    // is current.
    EXPECT_EQ(p->phaseIndex(), 2);
    EXPECT_EQ(p->stepIndex(), 1);
    EXPECT_EQ(p->InstructionBanner(), nullptr);
    EXPECT_TRUE(h.rig.findAll("InstructionBanner").empty());
    for (const char* name : {"band", "alcohol", "needle", "cottonball"}) {
        EXPECT_FALSE(p->IsCurrentStep(name)) << name;
    }
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 0);
    const auto tags = h.rig.liveTweenTags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "next"), 0);
    EXPECT_EQ(h.Count("chime.mp3"), 4);
    // This count works only if the play-through returns at the moment the fade begins. Advancing
    // the clock anywhere above would make the fade end early and fail the first check.
    h.rig.advance(engine::kPlainFadeMs - 1);
    EXPECT_TRUE(h.rig.inTransition());
    h.rig.advance(1);
    EXPECT_FALSE(h.rig.inTransition());
}

TEST_F(Procedure, ASecondVisitStartsFresh) {
    h.Drop("band", kBandPlace);
    h.Drop("alcohol", kSwabPlace);
    // Holding the old band keeps it alive, so the new one cannot reuse its address and the
    // inequality below is meaningful.
    const Obj oldBand = h.Tool("band");
    h.rig.gotoScene("lab");
    h.rig.settle();
    p = &h.Enter();
    EXPECT_EQ(p->stepIndex(), 1);
    EXPECT_EQ(p->currentToolName(), "band");
    EXPECT_TRUE(p->runs.empty());
    EXPECT_NE(h.Tool("band"), oldBand);
    EXPECT_FALSE(h.Tool("band")->fields<ToolFields>().disabled);
    EXPECT_FALSE(h.Tool("needle")->fields<ToolFields>().targetArea);
    EXPECT_EQ(p->InstructionBanner()->file, "Images/text/b1.png");
    EXPECT_EQ(h.rig.leakedSceneWork(), 0u);
    // Playing the second visit to its end shows that the fresh state also works, beyond looking
    // right at entry.
    h.PlayThrough();
    EXPECT_EQ(h.rig.current(), "lab");
}

TEST_F(Procedure, ExitStopsEffectsAndOnlyThisScenesTags) {
    // The next scene is built before this one exits: its own "animations" must survive.
    engine::TweenId labTween;
    // The hook stores the tween's id in the local variable when the lab scene is created, so the
    // id has no value until the play-through gets there.
    h.rig.registerScene("lab", engine::SceneHooks{.create = [&labTween](engine::Scene& s) {
                            auto pic = s.engine().newImage("Images/x.png", 10, 10);
                            s.view().insert(pic);
                            labTween =
                                s.tween(pic, {.alpha = 0, .timeMs = 1000, .tag = "animations"});
                        }});
    h.shell.PlayMusic();
    h.PlayThrough();
    // Stops the test if the lab was not reached, since the tween id read next would then be unset.
    ASSERT_EQ(h.rig.current(), "lab");
    EXPECT_TRUE(h.rig.engine().tweens().isActive(labTween));
    // Counting by owner tells the two scenes apart even though their tweens may share the tag
    // "animations".
    EXPECT_EQ(h.rig.engine().tweens().countOwned(p->owner()), 0u) << "sparkle and blink cancelled";
    EXPECT_FALSE(p->placedStickerGroup()->exists());
    EXPECT_TRUE(h.rig.engine().audio().isChannelActive(1)) << "the music keeps playing";
    EXPECT_FALSE(h.rig.engine().audio().isChannelActive(2)) << "the chime is cut";
}

TEST_F(Procedure, TheTraceLogFollowsTheRunStepByStep) {
    std::vector<std::string> lines;
    // The tap is set after the fixture's own entry and before the "phased" one, so the lines
    // collected belong to the second scene alone.
    h.rig.engine().log().setTap([&lines](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Trace &&
            (line.starts_with("step ") || line.starts_with("phase "))) {
            lines.push_back(line);
        }
    });
    ProcedureDefinition def = TestDefinition();
    // Two phases of one step each, so the band's drop ends a phase as well as a step.
    def.StepList = {{"band"}, {"needle"}};
    def.BannerList = {{"b1.png"}, {"p2.png"}};
    h.rig.registerScene("phased",
                        ProcedureSceneFactory<TestProcedure>(h.shell, def, TestProfile(h.table)));
    p = &h.Enter("phased");
    h.Drop("band", kBandPlace);
    // The needle starts without a target and this short step list has no swab step, so the test
    // makes the target itself before the drop.
    p->MakeTarget("needle", kNeedlePlace.x, kNeedlePlace.y);
    h.Drop("needle", kNeedlePlace);
    EXPECT_EQ(lines, (std::vector<std::string>{"phase 1", "step band", "phase 2", "step needle"}));
}

TEST_F(Procedure, DefinitionFlagsServeTheLaterFrames) {
    ProcedureDefinition def = TestDefinition();
    def.StepList = {{"band"}, {"needle"}};
    def.BannerList = {{"b1.png"}, {"p2.png"}};
    // These settings depart from what the other tests see, where the band is disabled after its
    // drop, the arrow sits in the uiGroup and the last step leads to "lab".
    def.sparkleHiddenTools = false;
    def.keepEnabledOnComplete = {"band"};
    def.hintArrowLayer = HintArrowLayer::SceneView;
    def.finish = FinishAction::EndPage;
    h.rig.registerScene("variant",
                        ProcedureSceneFactory<TestProcedure>(h.shell, def, TestProfile(h.table)));
    p = &h.Enter("variant");
    const Obj band = h.Tool("band");
    band->isVisible = false;
    h.rig.advance(50);
    EXPECT_EQ(Harness::Shown(p->HintSparkle()), 0) << "a hidden tool ends the hint";
    band->isVisible = true;

    const Vec2 at = ContentPosition(*band);
    // The press alone brings up the arrow, before any move, because the band already has its
    // target.
    h.rig.press(at.x, at.y);
    ASSERT_TRUE(p->HintArrow());
    EXPECT_EQ(p->HintArrow()->parent(), &p->view());
    h.rig.move(kBandPlace.x, kBandPlace.y);
    EXPECT_FALSE(band->fields<ToolFields>().disabled);
    // The band was the phase's only step, so the phase goes to 2 and the step count starts again
    // at 1.
    EXPECT_EQ(p->phaseIndex(), 2);
    EXPECT_EQ(p->stepIndex(), 1);
    EXPECT_TRUE(p->IsCurrentStep("needle"));
    EXPECT_EQ(p->InstructionBanner()->file, "Images/text/p2.png");
    EXPECT_EQ(p->currentToolName(), "band") << "the one-phase frame leaves the hint to its heirs";

    p->MakeTarget("needle", kNeedlePlace.x, kNeedlePlace.y);
    h.Drop("needle", kNeedlePlace);
    // With this finish the scene stays current and opens its end page in place, where the home
    // button, hidden at creation, becomes visible.
    EXPECT_EQ(h.rig.current(), "variant");
    EXPECT_EQ(p->gameplayPage(), 3);
    EXPECT_TRUE(p->endPage().stickersButton() && p->endPage().saveAlbumButton());
    EXPECT_TRUE(p->GameplayButton(p->content().INDEX_HOME)->isVisible);
}

}  // namespace
}  // namespace medplay::testing
