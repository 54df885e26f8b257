// The game's content configuration. Every position and size in the game is in these units.
#include "config.h"

namespace medplay {

const ContentConfig& GameConfig() {
    static const ContentConfig config{
        .engine = {.contentWidth = 768, .contentHeight = 1136, .fps = 60},
        .scaling = Scaling::Stretch,
        .centreHorizontally = true,
        .centreVertically = true,
    };
    return config;
}

}  // namespace medplay
