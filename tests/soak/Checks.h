// What must hold after each burst of the soak's touches, with every finger up: no work, view or
// top layer of a removed scene left, no touch down or held, no runaway growth, no scene change
// that lasts, and the current scene shown in full.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/headless/TestRig.h"

namespace medplay::soak {

class GameChecks {
  public:
    // `fingers`: the touch ids the soak uses, from 0.
    GameChecks(engine::TestRig& rig, int fingers) : rig_(rig), fingers_(fingers) {}

    // The first fault found, or empty when everything holds.
    std::string Find();

  private:
    std::size_t StrayWork();

    engine::TestRig& rig_;
    const int fingers_;
    std::optional<std::pair<double, std::size_t>> transitionSeen_;  // since when, which change
};

}  // namespace medplay::soak
