// Mouse and touch as one finger; focus and background as suspend and resume.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

namespace engine::sdl {

// Lets one press at a time through to the engine's touch input, always under touch id 0. A press
// claims source_ when nothing holds it, moves and releases pass only from that holder, and the
// release clears it for the next press. Suspending drops the claim as well, so the rest of an
// interrupted press is ignored even after resuming. Mouse points are scaled from window units,
// finger points from fractions of the window.
void SdlInput::post(Phase phase, Vec2 p) {
    engine_.touch().post(phase, p.x, p.y, 0);
}

void SdlInput::suspend() {
    // Losing focus and being minimised can both arrive for one user action; the flag makes audio
    // and engine suspend once.
    if (suspended_) return;
    suspended_ = true;
    source_ = Source::None;
    engine_.audio().pauseAll();
    engine_.suspend();  // ends a touch in progress as "cancelled"
}

void SdlInput::resume() {
    if (!suspended_) return;
    suspended_ = false;
    engine_.audio().resumeAll();
    engine_.resume();
}

void SdlInput::handle(const SDL_Event& e, const Viewport& window) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; their mouse copies are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // No new press starts while suspended; moves and releases need no such test, as
            // suspend() leaves source_ at None.
            if (suspended_ || source_ != Source::None) return;
            source_ = Source::Mouse;
            // In a 384 x 568 window over 768 x 1136 content, a press at (100, 50) is posted as
            // (200, 100).
            post(Phase::Began, window.toContent(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return;
            post(Phase::Moved, window.toContent(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (source_ != Source::Mouse) return;
            source_ = Source::None;
            post(Phase::Ended, window.toContent(e.button.x, e.button.y));
            return;
        case SDL_FINGERDOWN:
            if (suspended_ || source_ != Source::None) return;  // a second finger
            source_ = Source::Finger;
            finger_ = e.tfinger.fingerId;
            post(Phase::Began, window.normalizedToContent(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) return;
            post(Phase::Moved, window.normalizedToContent(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_FINGERUP:
            // The id is compared too, so lifting a second finger does not end the first one's
            // touch.
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) return;
            source_ = Source::None;
            post(Phase::Ended, window.normalizedToContent(e.tfinger.x, e.tfinger.y));
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            suspend();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            resume();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    suspend();
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    resume();
                    return;
                default:
                    return;
            }
        default:
            return;
    }
}

}  // namespace engine::sdl
