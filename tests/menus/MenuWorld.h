// A shell with the menu scenes on a test rig, stand-ins for the procedure scenes, and touches
// aimed at a screen's buttons by name and value.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "content/data.h"
#include "engine/headless/TestRig.h"
#include "menus/menus.h"
#include "shell/Shell.h"
#include "shell/StartUp.h"

namespace medplay::testing {

// A place to touch: a shown object by name (and value, when given), or a content point.
struct Spot {
    const char* name = nullptr;
    std::optional<int> value;
    engine::Vec2 point{};
};
inline Spot On(const char* name, std::optional<int> value = std::nullopt) {
    return {.name = name, .value = value};
}
inline Spot At(double x, double y) {
    return {.point = {x, y}};
}

class MenuWorld {
  public:
    // withProcedures: stand-ins under every GAME_MODE name, so that choices arrive somewhere.
    explicit MenuWorld(bool withProcedures = true) {
        shell.MORE_GAMES_LINK = kMoreGamesLink;
        shell.DEMO_GAME_URL = kDemoGameUrl;
        shell.InitSoundGame();
        RegisterMenuScenes(shell);
        if (!withProcedures) return;
        for (const ContentTable* t : {&data(), &dataVaccine(), &dataLine()}) {
            for (const std::string& name : t->GAME_MODE) {
                if (!rig.engine().scenes().isRegistered(name))
                    rig.registerScene(name, engine::SceneHooks{});
            }
        }
    }

    // Goes to a scene as start-up does (no transition) and lets any fade end.
    void Open(const std::string& name) {
        rig.gotoScene(name);
        rig.settle();
    }

    engine::Obj Find(const Spot& s) const {
        for (const engine::Obj& o : rig.findAll(s.name)) {
            if (o->isShownInTree() && (!s.value || o->value == *s.value)) return o;
        }
        return nullptr;
    }

    engine::Vec2 Where(const Spot& s) const {
        if (s.name == nullptr) return s.point;
        engine::Obj o = Find(s);
        EXPECT_TRUE(o) << "no shown \"" << s.name << "\"\n" << rig.dumpTree();
        if (!o) return {-1000, -1000};
        return o->contentBounds()->centre();
    }

    void Press(const Spot& s) {
        const auto p = Where(s);
        rig.press(p.x, p.y);
    }
    void Release(const Spot& s) {
        const auto p = Where(s);
        rig.release(p.x, p.y);
    }
    // Press and release on the spot, then let the fade that follows end.
    void Tap(const Spot& s) {
        Press(s);
        Release(s);
        rig.settle();
    }

    int Clicks() const {
        const auto played = rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), "click.wav"));
    }

    engine::TestRig rig;
    Shell shell{rig.engine()};
};

}  // namespace medplay::testing
