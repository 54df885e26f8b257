// The whole game on the headless test rig: start-up as the binary runs it (its content
// configuration, every area's scenes, the shipped settings, the desktop stand-in ad networks),
// driven by scripted input.
#pragma once

#include <string>

#include "config.h"
#include "engine/headless/TestRig.h"
#include "game.h"

namespace medplay::testing {

inline engine::RigOptions GameRigOptions(engine::RigOptions o = {}) {
    o.engine = GameConfig();
    // The repository holds Settings/ (and Images/ and Audio/ when art is dropped in).
    if (o.resourceDir.empty()) o.resourceDir = MEDPLAY_SOURCE_DIR;
    return o;
}

struct GameRig {
    explicit GameRig(engine::RigOptions o = {})
        : rig(GameRigOptions(std::move(o))), game(rig.engine()) {}

    // Runs start-up; then, like --scene NAME, goes to that scene when one is named.
    void start(const std::string& scene = {}) {
        game.Start();
        if (!scene.empty()) rig.gotoScene(scene);
    }
    Shell& shell() { return game.shell(); }

    engine::TestRig rig;  // declared first: the game goes before the engine
    Game game;
};

}  // namespace medplay::testing
