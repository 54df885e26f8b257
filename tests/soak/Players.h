// Scripted ways out of scenes, played from whatever state a random prefix left the scene in.
#pragma once

#include <functional>
#include <string>

#include "engine/Scene.h"
#include "tests/support/GameRig.h"

namespace medplay::soak {

// Plays the current scene on until a next scene is current; answers what went wrong, empty
// once a next scene was reached.
using Player = std::function<std::string(testing::GameRig&)>;

// The play-through of the scene (by its name, else by its kind: the lab, the feeding scene,
// any step-driven procedure scene, a baby-care scene); empty when it has none.
Player FindPlayer(const engine::Scene& scene);

}  // namespace medplay::soak
