// Draws the engine's draw list with SDL_Renderer: pictures as textured quads through each
// object's full transform, rounded rectangles as triangle fans, text through SDL_ttf, and a
// labelled card for every picture that cannot be loaded. Works on a window's renderer and on a
// software renderer alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::sdl {

class Fonts;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The soft card colour of a missing picture, the same for the same path on every run.
Color PlaceholderColor(std::string_view path);

class Renderer {
  public:
    // Borrows the SDL renderer, the folders, the log and the fonts (null fonts: no text).
    Renderer(SDL_Renderer* renderer, const Files& files, Log& log, Fonts* fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }

    // Draws the items back to front onto the current target; `view` maps content units to
    // target pixels after each item's own transform.
    void draw(const std::vector<DrawItem>& items, const Affine& view);
    // Renders the items into a new RGBA surface of w x h pixels, cleared to `clear` first,
    // through a target texture of this renderer. Null on failure.
    SurfacePtr renderToSurface(const std::vector<DrawItem>& items, const Affine& view, int w, int h,
                               Color clear);

    // Frees every picture that no object in the tree refers to (hidden ones count as used).
    void releaseUnused(const DisplayObject& root);
    // Drops a picture rewritten on disk, so the next draw reads it anew.
    void forget(const std::filesystem::path& fullPath);

    // Pictures loaded (placeholders not counted), and pictures known to be missing.
    std::size_t loadedPictures() const;
    std::size_t missingPictures() const;
    std::size_t cachedTexts() const { return texts_.size(); }

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: missing, drawn as a placeholder
        int width = 0, height = 0;
        std::string fullPath;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        std::string text, font;
        double size = 0, wrap = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Transparent lookup: the draw loop finds pictures by the object's own string.
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using PictureMap = std::unordered_map<std::string, Picture, StringHash, std::equal_to<>>;

    const Picture& picture(BaseDir dir, const std::string& path);
    void drawPicture(const Affine& m, const Bounds& box, const std::string& file, BaseDir dir,
                     const std::optional<Bounds>& source, double alpha);
    void drawPlaceholder(const Affine& m, const Bounds& box, const std::string& path, double alpha);
    void drawText(const Affine& m, const Text& text, double alpha);
    void quad(SDL_Texture* tex, const Affine& m, const Bounds& box, const Bounds& uv, Color c);
    void roundRect(const Affine& m, const Bounds& box, double radius, Color c);
    const Label* label(const std::string& text);
    void expireTexts();

    SDL_Renderer* renderer_;
    const Files& files_;
    Log& log_;
    Fonts* fonts_;
    PictureMap pictures_[2];  // by BaseDir
    std::unordered_map<const Text*, TextTexture> texts_;
    std::unordered_map<std::string, Label> labels_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
