// Fonts on SDL_ttf: a named font from the resource folder, else a font found on the machine
// (DejaVu Sans), opened once per size; and the text measurer the engine lays text out with.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/DisplayObject.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

inline constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Needs TTF_Init before use (SdlLibraries does it). Owns every font it opened.
class Fonts {
  public:
    explicit Fonts(std::filesystem::path resourceDir);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font file for a name: the resource folder's file (with or without ".ttf"/".otf"), a
    // DejaVu face by its name, or DejaVu Sans. Empty when not even that exists.
    std::filesystem::path resolve(const std::string& name);
    // Null when no font can be opened. Sizes are whole pixels (at least 1).
    _TTF_Font* get(const std::string& name, double size);
    // White text, wrapped to wrapWidth when above zero and centred line by line; breaks at
    // newlines either way. The caller frees the surface. Null for empty text or no font.
    SDL_Surface* render(const std::string& text, const std::string& name, double size,
                        double wrapWidth);
    // Line height of the font at the size (0 without a font).
    int lineHeight(const std::string& name, double size);

  private:
    std::filesystem::path resource_;
    std::unordered_map<std::string, std::filesystem::path> paths_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
};

// Sizes in content units: one font pixel per unit. A wrapped text is as wide as its wrap
// width, as the layout code expects.
class SdlTextMeasurer : public TextMeasurer {
  public:
    explicit SdlTextMeasurer(Fonts& fonts) : fonts_(fonts) {}
    Vec2 measure(const std::string& text, const std::string& font, double size,
                 double wrapWidth) override;

  private:
    Fonts& fonts_;
    std::unordered_map<std::string, Vec2> cache_;
};

}  // namespace engine::sdl
