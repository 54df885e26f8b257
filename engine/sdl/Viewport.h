// How the content area lies in the window: stretched to fill it, each axis by its own factor.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"

namespace engine::sdl {

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct Viewport {
    double windowWidth = 0, windowHeight = 0;  // in the units the coordinates come in
    double contentWidth = 768, contentHeight = 1136;

    double scaleX() const { return windowWidth / contentWidth; }
    double scaleY() const { return windowHeight / contentHeight; }
    // A window point to content units; nothing is cut off, so the whole window maps.
    Vec2 toContent(double wx, double wy) const {
        if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
        return {wx / scaleX(), wy / scaleY()};
    }
    // Touch-screen coordinates run 0..1 over the window.
    Vec2 normalizedToContent(double nx, double ny) const {
        return {nx * contentWidth, ny * contentHeight};
    }
    Vec2 toWindow(Vec2 c) const { return {c.x * scaleX(), c.y * scaleY()}; }
    Affine contentToWindow() const { return Affine::scale(scaleX(), scaleY()); }
};

// The largest window of the content's proportions within 90% of the display's height (and
// width), so that it opens whole on the desktop.
inline WindowSize InitialWindowSize(int displayWidth, int displayHeight, double contentWidth,
                                    double contentHeight) {
    const double maxH = 0.9 * displayHeight, maxW = 0.9 * displayWidth;
    double h = maxH;
    double w = h * contentWidth / contentHeight;
    if (w > maxW) {
        w = maxW;
        h = w * contentHeight / contentWidth;
    }
    return {std::max(1, static_cast<int>(std::floor(w))),
            std::max(1, static_cast<int>(std::floor(h)))};
}

}  // namespace engine::sdl
