// Draws the engine's draw list with SDL_Renderer: pictures as textured quads through each
// object's full transform, rounded rectangles as triangle fans, text through SDL_ttf, and a
// labelled card for every picture that cannot be loaded. Works on a window's renderer and on a
// software renderer alike.
//
// Pictures live in one store shared by every scene, within a byte budget: when a new picture
// would pass it, the least recently used go first, but never one drawn in the frame being
// drawn. A card is rendered once into a texture of its own, kept by picture and size in the
// same store.
#pragma once

#include <cstdint>
#include <deque>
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
struct SDL_Vertex;

namespace engine::sdl {

class Fonts;
class PictureDecoder;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The soft card colour of a missing picture, the same for the same path on every run.
Color PlaceholderColor(std::string_view path);

// Reads a picture file into a surface for a renderer whose largest texture is maxW x maxH (0:
// no limit); null, with the reason in `why`, when it cannot. Every picture the renderer shows
// is read through here, on any thread.
SurfacePtr DecodePicture(int maxW, int maxH, const std::filesystem::path& file, std::string& why);

// A blended, smoothly scaled texture of `s`; null when the renderer refuses it.
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s);

class Renderer : public PictureLoader {
  public:
    // Texture bytes kept by default: every picture of several scenes.
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

    // Borrows the SDL renderer, the folders, the log and the fonts (null fonts: no text).
    Renderer(SDL_Renderer* renderer, const Files& files, Log& log, Fonts* fonts);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }

    // Makes every texture the items need (decoding pictures, rendering cards and texts) and
    // marks them in use for the frame about to be drawn; a draw() of the same items that
    // follows only draws. draw() does it itself when it was not done.
    void prepare(const std::vector<DrawItem>& items, const Affine& view);
    // Draws the items back to front onto the current target; `view` maps content units to
    // target pixels after each item's own transform.
    void draw(const std::vector<DrawItem>& items, const Affine& view);
    // Renders the items into a new RGBA surface of w x h pixels, cleared to `clear` first,
    // through a target texture of this renderer. Null on failure.
    SurfacePtr renderToSurface(const std::vector<DrawItem>& items, const Affine& view, int w, int h,
                               Color clear);

    // Queues the pictures (and the cards of missing ones) to be made ahead of their first
    // draw; a worker thread decodes their files, decodeQueued makes the textures.
    void preload(std::vector<PictureRequest> pictures) override;
    // Works through the queue in order until it is empty, `budgetMs` of real time has gone (at
    // least one picture when one is ready and the budget is above zero) or it reaches a
    // picture whose decode has not finished; it never waits for the worker. A draw that needs
    // a picture still decoding waits for it. Returns how many still wait.
    std::size_t decodeQueued(double budgetMs);
    std::size_t queuedPictures() const { return queue_.size(); }

    // Cards smaller than the content area are drawn half-clear inside their outline, so what
    // lies beneath a missing picture still shows; a full-screen backdrop's card stays opaque.
    // Until the area is set every card is opaque.
    void setContentArea(double width, double height);

    // The byte budget of pictures and cards; lowering it frees what it can at once.
    void setBudget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    std::size_t textureBytes() const { return bytes_; }

    // Frees every picture that no object in the tree refers to (hidden ones count as used).
    void releaseUnused(const DisplayObject& root);
    // Drops a picture rewritten on disk, so the next draw reads it anew.
    void forget(const std::filesystem::path& fullPath);

    // Pictures loaded (placeholders not counted), and pictures known to be missing.
    std::size_t loadedPictures() const;
    std::size_t missingPictures() const;
    bool isLoaded(BaseDir dir, const std::string& path) const;
    std::size_t cachedCards() const { return cards_.size(); }
    std::size_t cachedTexts() const { return texts_.size(); }

  private:
    // A texture in the budget: least recently used goes first, never one of the frame.
    struct Kept {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::size_t bytes = 0;
        std::uint64_t used = 0;   // use tick
        std::uint64_t frame = 0;  // last frame it was drawn in
    };
    struct Picture : Kept {
        std::string fullPath;  // texture null: missing, drawn as a card
    };
    using Card = Kept;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        std::string text, font;
        double size = 0, wrap = 0;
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
    // What one item of the frame draws with, worked out by prepare().
    struct Resolved {
        SDL_Texture* texture = nullptr;
        Bounds box, uv{0, 0, 1, 1};
        Color tint{255, 255, 255, 255};
        bool skip = false;
    };

    // What item i of the last frame drew with: the same object showing the same file at the
    // same size is not looked up again. Void once any kept texture went (its pointer with it).
    struct Memo {
        // A new object may reuse a removed one's address: the folder and the rest must match.
        const DisplayObject* obj = nullptr;
        std::string file;
        BaseDir dir = BaseDir::Resource;
        std::optional<Bounds> source;
        double w = 0, h = 0;
        Kept* kept = nullptr;
        Bounds uv{0, 0, 1, 1};
    };

    Picture& picture(BaseDir dir, const std::string& path);
    // Whether the request's picture waits for the worker (it is not read here yet).
    bool decoding(const PictureRequest& r);
    Card* card(const std::string& path, const Bounds& box, double sx, double sy);
    SurfacePtr renderCard(const std::string& path, int pw, int ph, double w, double h);
    void resolvePicture(std::size_t item, const DisplayObject& obj, const Bounds& box,
                        const std::string& file, BaseDir dir, const std::optional<Bounds>& source,
                        double alpha, Resolved& out);
    void resolveText(const Text& text, double alpha, Resolved& out);
    void use(Kept& k);
    void keep(Kept& k, SDL_Texture* t, int w, int h);
    void makeRoom(std::size_t incoming);
    void quad(SDL_Texture* tex, const Affine& m, const Bounds& box, const Bounds& uv, Color c);
    // Consecutive geometry of one texture goes to SDL as one batch; a change of texture or of
    // the clip sends what is gathered first.
    void add(SDL_Texture* tex, const SDL_Vertex* v, int vertices, const int* indices, int count);
    void flush();
    void roundRect(const Affine& m, const Bounds& box, double radius, Color c);
    void expireTexts();

    SDL_Renderer* renderer_;
    const Files& files_;
    Log& log_;
    Fonts* fonts_;
    PictureMap pictures_[2];  // by BaseDir
    std::unordered_map<std::string, Card> cards_;
    std::unordered_map<const Text*, TextTexture> texts_;
    std::deque<PictureRequest> queue_;
    std::unique_ptr<PictureDecoder> decoder_;
    std::vector<Resolved> resolved_;
    std::vector<SDL_Vertex> batch_;
    std::vector<int> batchIndices_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<Memo> memo_;
    std::uint64_t generation_ = 0, memoGeneration_ = 0;
    Affine memoView_;  // cards are made for a view's scale
    const std::vector<DrawItem>* preparedFor_ = nullptr;
    std::size_t budget_ = kDefaultBudget, bytes_ = 0;
    double contentW_ = 0, contentH_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t frame_ = 0;
    double scaleX_ = 1, scaleY_ = 1;  // of the last view drawn: cards are made at that size
};

}  // namespace engine::sdl
