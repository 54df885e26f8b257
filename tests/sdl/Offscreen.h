// Test support: the headless rig drawn by the SDL renderer into a memory surface, and small
// picture files written with SDL_image.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/headless/TestRig.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Viewport.h"

namespace engine::sdl {

// A w x h picture, its left half `left` and its right half `right`.
inline bool WritePicture(const std::filesystem::path& file, int w, int h, Color left, Color right,
                         bool jpeg = false) {
    // Makes the folders on the way, so a test can name a nested path directly.
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    // The right part takes what the halving leaves over: a width of 5 splits into 2 and 3, with no
    // column left unpainted.
    const SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
    const int rc =
        jpeg ? IMG_SaveJPG(s, file.string().c_str(), 95) : IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

// Leaves alpha out, so transparency has to be tested separately. The margin, 3 per channel by
// default, absorbs the small shifts of scaling, blending and JPEG.
inline bool Near(Color a, Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The rig's stage drawn at the canvas size: one canvas pixel per content unit by default.
class Offscreen : public ::testing::Test {
  protected:
    explicit Offscreen(int w = 768, int h = 1136)
        : libs_(0),
          canvas(w, h),
          fonts(rig.resourceDir()),
          renderer(canvas.renderer(), rig.engine().files(), rig.engine().log(), &fonts) {}

    // The constructor cannot stop a test, so failures of the libraries or the canvas are reported
    // here. A fixture with its own SetUp has to call this one first.
    void SetUp() override {
        ASSERT_TRUE(libs_.ok()) << libs_.error();
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
    }

    // Builds the draw list anew each time, so changes to the stage show in the next frame. The
    // flush comes last, before at() may read pixels.
    void drawFrame() {
        canvas.clear({0, 0, 0, 255});
        rig.engine().buildDrawList(items);
        const Viewport v{static_cast<double>(canvas.width()), static_cast<double>(canvas.height()),
                         rig.engine().contentWidth(), rig.engine().contentHeight()};
        renderer.draw(items, v.contentToWindow());
        canvas.flush();
    }
    // Takes canvas pixels and cuts fractions off. They match content units only at the default
    // canvas size.
    Color at(double x, double y) const {
        return canvas.pixel(static_cast<int>(x), static_cast<int>(y));
    }
    Group& layer() { return rig.engine().scenesLayer(); }
    // Counts lines, not mentions: a line that holds the text twice counts once.
    int linesMentioning(const std::string& s) const {
        int n = 0;
        for (const auto& l : rig.logLines()) n += l.find(s) != std::string::npos ? 1 : 0;
        return n;
    }

  private:
    // Members are built in the order they are declared: the libraries first, then the rig and the
    // canvas, which the fonts and the renderer need. They are destroyed in reverse, so the
    // libraries go last. Moving a line here changes that order.
    SdlLibraries libs_;

  protected:
    TestRig rig;
    SoftwareCanvas canvas;
    Fonts fonts;
    Renderer renderer;
    std::vector<DrawItem> items;
};

}  // namespace engine::sdl
