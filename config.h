// The content configuration the platform reads before anything runs.
#pragma once

#include "engine/Engine.h"

namespace medplay {

// 768 x 1136 units, portrait, 60 frames per second. The platform stretches this area over
// the whole screen, each axis by its own factor, so nothing is cut off or letter-boxed.
const engine::EngineConfig& GameConfig();

}  // namespace medplay
