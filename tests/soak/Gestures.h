// A child's hands on the glass, for the soak: taps, drags, rubs, long presses, mashing, phases
// no device sends, two fingers at once, the current step's tool onto its target and the gesture
// a sub-step waits for, aimed mostly at what listens, at random moments of the virtual clock.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless/TestRig.h"
#include "tests/soak/SoakKit.h"

namespace medplay::soak {

class Hands {
  public:
    static constexpr int kFingers = 2;

    // Each event fed goes to `note` as one line of the trace.
    Hands(engine::TestRig& rig, Rng& rng, std::function<void(const std::string&)> note);
    ~Hands();
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    // One gesture, then the time until the next.
    void gesture();
    // Every finger up, the queue dispatched, one frame run.
    void quiesce();
    // The events fed so far.
    std::size_t fed() const;

  private:
    class Fingers;
    std::unique_ptr<Fingers> fingers_;
};

}  // namespace medplay::soak
