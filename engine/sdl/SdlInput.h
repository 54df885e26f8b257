// Turns SDL's mouse, touch and window events into the engine's one finger and its suspend and
// resume: window coordinates are mapped back to content units, a second finger is ignored.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/sdl/Viewport.h"

union SDL_Event;

namespace engine::sdl {

class SdlInput {
  public:
    explicit SdlInput(Engine& engine) : engine_(engine) {}

    // `window` is the window's size in the units mouse events use.
    void handle(const SDL_Event& e, const Viewport& window);
    // The app is in the background (the window lost focus or was minimised).
    bool suspended() const { return suspended_; }
    void suspend();
    void resume();

  private:
    enum class Source { None, Mouse, Finger };
    void post(Phase phase, Vec2 p);

    Engine& engine_;
    Source source_ = Source::None;
    std::int64_t finger_ = 0;
    bool suspended_ = false;
};

}  // namespace engine::sdl
