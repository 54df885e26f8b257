// The whole game on the headless rig for the puppy-care scenes: each opened by its name for a
// breed, with the helpers their tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Alerts.h"
#include "puppy/CareScene.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

inline constexpr engine::Vec2 kBackward{50, 900};
inline constexpr engine::Vec2 kForward{718, 900};
inline constexpr engine::Vec2 kStickers{159, 1036};
inline constexpr engine::Vec2 kSave{684, 1036};
inline constexpr engine::Vec2 kHome{688, 80};
inline constexpr engine::Vec2 kAway{700, 600};  // off every tool and target of every scene

inline engine::Vec2 Centre(const engine::Obj& o) {
    const auto b = o ? o->contentBounds() : std::nullopt;
    return b ? b->centre() : engine::Vec2{-1000, -1000};
}

class PuppyRig {
  public:
    // Failing ad loads keep the interstitial overlay off the screen, so touches reach the
    // scenes.
    explicit PuppyRig(engine::RigOptions options = {}) : g(std::move(options)) {
        g.game.setFailAdLoads(true);
        g.start();
        g.rig.settle();
    }

    engine::TestRig& rig() { return g.rig; }
    Shell& shell() { return g.shell(); }

    // Opens the scene by its name for the breed, from the main menu; logs start afresh.
    template <class T = CareScene>
    T& Enter(const std::string& scene, std::optional<int> breed = 1) {
        if (rig().current() != "mainmenu") {
            rig().gotoScene("mainmenu");
            rig().settle();
        }
        shell().selectedChar = breed;
        rig().gotoScene(scene);
        rig().settle();
        auto* s = dynamic_cast<T*>(rig().currentScene());
        EXPECT_NE(s, nullptr) << scene;
        rig().mixer().clear();
        rig().clearEvents();
        return *s;
    }

    int Count(const std::string& sound) const {
        const auto played = g.rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    std::size_t Ads() const { return g.rig.countEvents("showInterstitial"); }

    void Press(engine::Vec2 p) { rig().press(p.x, p.y); }
    void Move(engine::Vec2 p) { rig().move(p.x, p.y); }
    void Release(engine::Vec2 p) { rig().release(p.x, p.y); }
    void Tap(engine::Vec2 p) { rig().tap(p.x, p.y); }
    // Presses the object and carries it onto the point, halfway first; the finger stays down.
    void Carry(const engine::Obj& o, engine::Vec2 to) {
        const engine::Vec2 from = Centre(o);
        Press(from);
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Move(to);
    }
    // The tool (or the copy it hands out) onto its target's centre; the finger stays down.
    void CarryToTarget(const CareScene& s, const std::string& tool) {
        const engine::Obj t = s.Tool(tool);
        ASSERT_TRUE(t) << tool;
        const ToolFields& f = t->fields<ToolFields>();
        ASSERT_TRUE(f.targetArea) << tool;
        Carry(t, Centre(f.targetArea));
    }
    void DropOnTarget(const CareScene& s, const std::string& tool) {
        CarryToTarget(s, tool);
        const engine::Obj t = s.Tool(tool);
        Release(Centre(t->fields<ToolFields>().targetArea));
    }
    // The tool page (from 1) that holds the tool, 0 for none.
    static int PageOf(const CareScene& s, const std::string& tool) {
        const engine::Obj t = s.Tool(tool);
        for (std::size_t i = 0; t && i < s.toolPages().size(); ++i) {
            if (t->parent() == s.toolPages()[i].get()) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    // To the tool's page, and the tool dropped on its target.
    void Use(const CareScene& s, const std::string& tool) {
        ToPage(s, PageOf(s, tool));
        DropOnTarget(s, tool);
    }
    // The picker's tool used, and its choice n (from 1) tapped.
    void Choose(const CareScene& s, const std::string& tool, int n) {
        Use(s, tool);
        ASSERT_TRUE(s.picker().group()) << tool;
        Tap(Centre(s.picker().choices()[static_cast<std::size_t>(n - 1)]));
        rig().advance(100);
    }
    // Steps the pages with the page buttons to `page`.
    void ToPage(const CareScene& s, int page) {
        for (int i = 0; i < 8 && s.gameplayPage() != page; ++i) {
            Tap(s.gameplayPage() < page ? kForward : kBackward);
        }
        ASSERT_EQ(s.gameplayPage(), page);
    }
    // From wherever the visit stands: the end page, a saved picture, home.
    void SaveAndGoHome(const CareScene& s) {
        ToPage(s, s.definition().pageCount);
        Tap(kSave);
        ASSERT_TRUE(rig().alert());
        rig().answerAlert(1);
        Tap(kHome);
        rig().settle();
        EXPECT_EQ(rig().current(), "mainmenu");
        EXPECT_EQ(rig().leakedSceneWork(), 0u);
    }
    bool AtTrayPlace(const engine::Obj& tool) const {
        const ToolFields& f = tool->fields<ToolFields>();
        return tool->x == f.originalX && tool->y == f.originalY && tool->isVisible &&
               tool->alpha == 1;
    }

    GameRig g;
};

}  // namespace medplay::testing
