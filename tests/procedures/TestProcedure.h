// A four-step procedure with trivial branches on a small tray of its own, and the harness
// that plays it headless; used only by the frame's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "content/data.h"
#include "engine/headless/TestRig.h"
#include "procedures/ProcedureScene.h"

namespace medplay::testing {

// Tray tools stand in a row at y 960; "vial" lies under the end page's "stickers" button.
inline ContentTable TestTable() {
    // Starts from the full table BuildData makes and replaces just the two lists the test
    // definition points at, so every other list keeps what BuildData put there.
    ContentTable t = BuildData({});
    auto tool = [](const char* name, double x, double y) {
        return LayoutRecord{.IMG = std::string("Images/tools/") + name + ".png",
                            .W = 60,
                            .H = 60,
                            .X = x,
                            .Y = y,
                            .NAME = name,
                            .page = 1};
    };
    // The five tools share one size and page through the lambda above, and each name also gives
    // the picture's file name: "band" becomes Images/tools/band.png. "vial" is the one tool off
    // the row, at (159, 1036).
    t.ARMINJECT_TOOLS = {
        {.IMG = "Images/tools/tray.png",
         .W = 700,
         .H = 200,
         .X = 384,
         .Y = 980,
         .NAME = "tray1",
         .page = 1},
        tool("band", 60, 960),
        tool("alcohol", 250, 960),
        tool("needle", 400, 960),
        tool("cottonball", 550, 960),
        tool("vial", 159, 1036),
    };
    t.ARMINJECT_OBJ = {{.IMG = "Images/tools/deco.png",
                        .W = 50,
                        .H = 50,
                        .X = 700,
                        .Y = 200,
                        .NAME = "deco",
                        .VALUE = 7}};
    return t;
}

// These points serve twice: the targets are placed at them and PlayThrough drops the tools on
// them, so a changed value moves both together.
inline constexpr engine::Vec2 kBandPlace{150, 300};
// Offset by (10, 20) from the first patient's place, so a test can tell which patient's entry was
// used.
inline constexpr engine::Vec2 kBandPlaceLater{160, 320};  // patients 2 and above
inline constexpr engine::Vec2 kSwabPlace{384, 500};
inline constexpr engine::Vec2 kNeedlePlace{600, 400};
inline constexpr engine::Vec2 kCottonPlace{200, 700};

// One phase of four steps, with the banners in the same order as the steps. Only the band and the
// alcohol have a target from the start; the needle's and the cotton ball's are made by the
// branches of the steps before them. "vial" has a drag listener but no step and no branch.
inline ProcedureDefinition TestDefinition(SaveForm form = SaveForm::File) {
    return {
        .StepList = {{"band", "alcohol", "needle", "cottonball"}},
        .BannerList = {{"b1.png", "b2.png", "b3.png", "b4.png"}},
        .toolTable = &ContentTable::ARMINJECT_TOOLS,
        .decorationTable = &ContentTable::ARMINJECT_OBJ,
        .firstTargets = {{.name = "swabTarget", .w = 120, .h = 600, .tools = {"alcohol"}},
                         {.name = "bandTarget", .tools = {"band"}}},
        .listeners = {{"band", ToolListener::Drag},
                      {"alcohol", ToolListener::SwabCopy},
                      {"needle", ToolListener::Drag},
                      {"cottonball", ToolListener::CottonCopy},
                      {"vial", ToolListener::Drag}},
        .endPage = {.saveForm = form},
    };
}

// The profile keeps a pointer to the table, not a copy, so the table must outlive every scene
// built from it. The place names have to match the target names in TestDefinition.
inline ModeProfile TestProfile(const ContentTable& table) {
    const Placement swab{kSwabPlace.x, kSwabPlace.y};
    return {
        .sceneName = "test_procedure",
        .content = &table,
        .sounds = &audiodata(),
        .artFolder = "Images/background/",
        .patients = {{.places = {{"bandTarget", {kBandPlace.x, kBandPlace.y}},
                                 {"swabTarget", swab}}},
                     {.places = {{"bandTarget", {kBandPlaceLater.x, kBandPlaceLater.y}},
                                 {"swabTarget", swab}}}},
        .nextScene = "lab",
    };
}

// Each branch ends the drag, puts the tool away, makes the next step's target and completes.
class TestProcedure : public ProcedureScene {
  public:
    TestProcedure(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition def,
                  ModeProfile profile)
        : ProcedureScene(ctx, shell, std::move(def), std::move(profile)) {
        // No next target is needed here, because the alcohol's target is among the first targets;
        // the cotton ball is the last step and has nothing to prepare.
        Branch("band", nullptr);
        Branch("alcohol", "needle");
        Branch("needle", "cottonball");
        Branch("cottonball", nullptr);
    }
    // How often each branch ran, by tool name; a branch that never ran has no entry.
    std::map<std::string, int> runs;

  private:
    // The lambda copies name but keeps next as a bare pointer, so next must outlive the scene; the
    // string literals passed in the constructor do.
    void Branch(const std::string& name, const char* next) {
        SetBranch(name, [this, name, next](const engine::Obj& tool, engine::TouchEvent&) {
            ++runs[name];
            EndDrag(tool);
            if (name != "cottonball") tool->isVisible = false;
            if (next != nullptr) {
                // Only "needle" is told apart; any other name gets the cotton ball's place, so a
                // new step with its own target needs its own case here.
                const engine::Vec2 at = std::string(next) == "needle" ? kNeedlePlace : kCottonPlace;
                MakeTarget(next, at.x, at.y);
            }
            // Comes last, so the next step's target already exists when this step completes.
            CompleteStep(tool);
        });
    }
};

// The procedure and its end-page twin registered on one rig with a shell, entered from
// "start"; "lab" and "mainmenu" are empty scenes.
class Harness {
  public:
    explicit Harness(engine::RigOptions options = {}) : rig(options), shell(rig.engine()) {
        shell.InitSoundGame();
        // "lab" is the profile's nextScene, so the change after the last step has a scene to go
        // to.
        for (const char* name : {"start", "lab", "mainmenu"})
            rig.registerScene(name, engine::SceneHooks{});
        rig.registerScene("test_procedure", ProcedureSceneFactory<TestProcedure>(
                                                shell, TestDefinition(), TestProfile(table)));
        rig.registerScene("end_page", EndPageFactory(SaveForm::File));
        rig.registerScene("end_page_capture", EndPageFactory(SaveForm::Capture));
        rig.gotoScene("start");
    }

    // Also works for the end-page scenes, since their class derives from TestProcedure.
    TestProcedure& Enter(const std::string& scene = "test_procedure") {
        rig.gotoScene(scene);
        auto* p = dynamic_cast<TestProcedure*>(rig.currentScene());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Valid only while a procedure scene is current, so not after the change to "lab"; Tool and
    // the drag helpers depend on it too.
    TestProcedure& scene() { return *dynamic_cast<TestProcedure*>(rig.currentScene()); }
    // Null when the scene has no such tool; PressAndMove dereferences the result, so it needs a
    // name from the tray.
    engine::Obj Tool(const std::string& name) {
        for (const engine::Obj& t : scene().tools()) {
            if (t->name == name) return t;
        }
        return nullptr;
    }
    // Number (from 1) of the picture that shows, 0 for none.
    static int Shown(const std::vector<engine::Obj>& pictures) {
        // The first visible picture wins: with only the second one visible the result is 2.
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i]->isVisible) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    int Count(const std::string& sound) const {
        const auto played = rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // Presses the tool's centre and moves the finger onto the point, without lifting it.
    void PressAndMove(const std::string& tool, engine::Vec2 to) {
        // Read before the press, since the drag may move the tool. The finger then travels in two
        // moves: from (60, 960) to (150, 300) it passes through (105, 630).
        const engine::Vec2 from = ContentPosition(*Tool(tool));
        rig.press(from.x, from.y);
        rig.move((from.x + to.x) / 2, (from.y + to.y) / 2);
        rig.move(to.x, to.y);
    }
    void Drop(const std::string& tool, engine::Vec2 to) {
        PressAndMove(tool, to);
        rig.release(to.x, to.y);
    }
    // Plays every step; the last one starts the change to "lab".
    void PlayThrough() {
        // The order is fixed: the needle has no target until the alcohol's branch has run, nor the
        // cotton ball until the needle's has. The band goes to the first patient's place.
        Drop("band", kBandPlace);
        Drop("alcohol", kSwabPlace);
        Drop("needle", kNeedlePlace);
        Drop("cottonball", kCottonPlace);
    }

    // Declared before the rig and the shell so that it is built first and destroyed last, as the
    // registered profiles point at it. The shell follows the rig because it is built on the rig's
    // engine.
    ContentTable table = TestTable();
    engine::TestRig rig;
    Shell shell;

  private:
    // The procedure with its closing page applied from the start.
    class EndPageScene : public TestProcedure {
      public:
        using TestProcedure::TestProcedure;
        void create() override {
            // The base builds the scene first; the page is then applied to what it built, without
            // any step being played.
            TestProcedure::create();
            SetGameplayPage(3);
        }
    };
    engine::SceneFactory EndPageFactory(SaveForm form) {
        return ProcedureSceneFactory<EndPageScene>(shell, TestDefinition(form), TestProfile(table));
    }
};

}  // namespace medplay::testing
