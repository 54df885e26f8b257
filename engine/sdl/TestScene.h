// A scene that shows what the backend draws and how input reaches objects: placeholders,
// rotated and mirrored pictures, a rounded rectangle, text, a frame animation, a scroll view
// of buttons, a draggable card and an alert. Used by the binary until the game starts itself,
// and by the screenshot checks.
#pragma once

#include "engine/Engine.h"

namespace engine::sdl {

inline constexpr const char* kTestSceneName = "engineTest";

void RegisterTestScene(Engine& engine);

}  // namespace engine::sdl
