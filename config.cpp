// The game's content configuration. Every position and size in the game is in these units.
#include "config.h"

namespace medplay {

const engine::EngineConfig& GameConfig() {
    static const engine::EngineConfig config{.contentWidth = 768, .contentHeight = 1136, .fps = 60};
    return config;
}

}  // namespace medplay
