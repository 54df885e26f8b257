// The blink of a face: an eyes-closed picture over a base picture, shown for a moment at
// random waits, for as long as the pictures live.
#pragma once

#include <string>

#include "engine/DisplayObject.h"
#include "engine/Scene.h"

namespace medplay {

inline constexpr double kBlinkWaitMinMs = 2000;
inline constexpr double kBlinkWaitMaxMs = 5000;
inline constexpr double kBlinkClosedMs = 300;

// Starts the loop: eyes open (eyesClosed at alpha 0) for a whole number of milliseconds drawn
// from the engine's random source in 2000-5000, then closed (eyesClosed at 1, base at 0) for
// 300 ms, again and again. The pictures change by alpha, never by visibility. The waits are
// the scene's tweens on eyesClosed, tagged `tag`: cancelling the tag (or removing either
// picture, or the scene) ends the loop; pausing it holds the face as it is.
void BlinkLoop(const engine::Scene& scene, const engine::Obj& base, const engine::Obj& eyesClosed,
               const std::string& tag);

}  // namespace medplay
