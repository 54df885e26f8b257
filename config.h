// The content configuration the platform reads before anything runs.
#pragma once

#include "engine/Engine.h"

namespace medplay {

// How the content area maps onto the device screen.
enum class Scaling {
    // Each axis by its own factor to fill the whole screen: no bars, nothing cut off, the
    // aspect ratio not kept.
    Stretch,
};

struct ContentConfig {
    engine::EngineConfig engine;  // content area in units, frame rate
    Scaling scaling = Scaling::Stretch;
    bool centreHorizontally = true;
    bool centreVertically = true;
};

// 768 x 1136 units, portrait, 60 frames per second, stretched and centred.
const ContentConfig& GameConfig();

}  // namespace medplay
