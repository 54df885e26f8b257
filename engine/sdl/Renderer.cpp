// Draw-list rendering on SDL_Renderer with SDL_RenderGeometry.
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureCheck.h"
#include "engine/sdl/PictureDecoder.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Frames a text texture may go undrawn before it is freed.
constexpr std::uint64_t kTextKeepFrames = 300;
// Turns a draw list into batches of triangles for SDL. prepare() starts a new frame and finds the
// texture, box and tint of each item, reusing memos from the frame before where nothing changed.
// draw() then walks the list in order, and quad() and roundRect() hand vertices to add(), which
// collects them until the texture or the clip changes and flush() sends them. A prepare() serves
// one draw() of the same vector; without it draw() prepares for itself. renderToSurface() runs the
// same path into a texture and reads it back.
constexpr int kMaxCornerSegments = 16;

// The clamp keeps the result within a byte even when alpha leaves 0 to 1; 0.5 of an opaque colour
// gives 127.5, rounded to 128.
Color Modulated(Color c, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0) * c.a;
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(a))};
}

SDL_FPoint Apply(const Affine& m, double x, double y) {
    const Vec2 p = m.apply({x, y});
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Unit-circle points of a quarter turn in `segs` steps, worked out once per step count.
const std::vector<Vec2>& QuarterTurn(int segs) {
    // Built on first use and kept, so the returned reference stays valid. `segs` must be from 1 to
    // kMaxCornerSegments: entry 0 is empty and there is no check.
    static const auto tables = [] {
        std::array<std::vector<Vec2>, kMaxCornerSegments + 1> t;
        for (int n = 1; n <= kMaxCornerSegments; ++n) {
            // Both ends are included, so n steps give n + 1 points: two steps give 0, 45 and 90
            // degrees.
            for (int i = 0; i <= n; ++i) {
                const double a = (M_PI / 2) * i / n;
                t[static_cast<std::size_t>(n)].push_back({std::cos(a), std::sin(a)});
            }
        }
        return t;
    }();
    return tables[static_cast<std::size_t>(segs)];
}

}  // namespace

// The caller owns the texture and still owns the surface. Null on failure, with the reason in
// SDL_GetError().
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

Renderer::Renderer(SDL_Renderer* renderer, const Files& files, Log& log, Fonts* fonts)
    : renderer_(renderer), files_(files), log_(log), fonts_(fonts) {
    int maxW = 0, maxH = 0;
    MaxTextureSize(renderer, maxW, maxH);
    decoder_ = std::make_unique<PictureDecoder>(maxW, maxH);
}

// Frees the textures but not renderer_, which belongs to the caller and must outlive this object:
// its textures cannot be destroyed after it.
Renderer::~Renderer() {
    decoder_.reset();
    for (auto& map : pictures_) {
        for (auto& [path, p] : map) {
            if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
        }
    }
    for (auto& [key, c] : cards_) {
        if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    }
    for (auto& [t, e] : texts_) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    }
}

// A card's fill is opaque or half transparent depending on whether it covers this area, so a
// change discards them all. An unchanged size returns early and keeps them.
void Renderer::setContentArea(double width, double height) {
    if (width == contentW_ && height == contentH_) return;
    contentW_ = width;
    contentH_ = height;
    // Cards already made were made for the old area.
    for (auto& [key, c] : cards_) {
        if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
        bytes_ -= c.bytes;
    }
    cards_.clear();
    // Memos may point at the cards just erased; prepare() clears them when it sees the new number.
    ++generation_;
}

// Finds the texture for one item, from its memo if object, box, file, folder and source are all
// unchanged. The memo saves the lookup by path and, for failed pictures, building the card's key.
void Renderer::resolvePicture(std::size_t item, const DisplayObject& obj, const Bounds& box,
                              const std::string& file, BaseDir dir,
                              const std::optional<Bounds>& source, double alpha, Resolved& out) {
    out.box = box;
    out.tint = Modulated({255, 255, 255, 255}, alpha);
    Memo& memo = memo_[item];
    const double w = box.width(), h = box.height();
    // An eviction earlier in this frame may have freed what a memo points at.
    if (memo.kept != nullptr && memoGeneration_ == generation_ && memo.obj == &obj && memo.w == w &&
        memo.h == h && memo.dir == dir && memo.file == file &&
        memo.source.has_value() == source.has_value() &&
        (!source || (memo.source->xMin == source->xMin && memo.source->yMin == source->yMin &&
                     memo.source->xMax == source->xMax && memo.source->yMax == source->yMax))) {
        // Needed on this short way too: without the current frame's stamp, loading a later item
        // could free the texture before it is drawn.
        use(*memo.kept);
        out.texture = memo.kept->texture;
        out.uv = memo.uv;
        return;
    }
    memo = Memo{&obj, file, dir, source, w, h};
    Picture& p = picture(dir, file);
    Kept* kept = &p;
    if (p.texture != nullptr) {
        if (source && p.width > 0 && p.height > 0) {
            // The source box is in the picture's pixels and becomes a share of its size: 64 to 128
            // in a picture 256 wide gives 0.25 to 0.5. A card ignores it and is shown whole.
            out.uv = {source->xMin / p.width, source->yMin / p.height, source->xMax / p.width,
                      source->yMax / p.height};
        }
    } else {
        // Sized by the scale of the view alone; an item's own transform only stretches the
        // finished card.
        kept = card(file, box, scaleX_, scaleY_);
        if (kept == nullptr || kept->texture == nullptr) {
            out.skip = true;
            memo.kept = nullptr;
            return;
        }
    }
    // Stamped before the next item is resolved, as that one may need room.
    use(*kept);
    out.texture = kept->texture;
    // The pointer outlives this frame. It stays good because the maps do not move their elements,
    // and generation_ tells when one was erased.
    memo.kept = kept;
    memo.uv = out.uv;
}

void Renderer::resolveText(const Text& text, double alpha, Resolved& out) {
    // Every early return below leaves the item undrawn; only the end clears this.
    out.skip = true;
    if (fonts_ == nullptr || text.text().empty()) return;
    TextTexture& e = texts_[&text];
    // Entries are keyed by the object's address, so the contents are compared too: the text may
    // have changed, or another object may now live there. The colour is not compared, since it is
    // applied as a tint and needs no new texture.
    if (e.texture == nullptr || e.text != text.text() || e.font != text.font() ||
        e.size != text.fontSize() || e.wrap != text.wrapWidth()) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
        // Reset before rendering, so that a failure leaves a null texture rather than the
        // destroyed one. A null texture is tried again in the next frame.
        e = TextTexture{};
        e.text = text.text();
        e.font = text.font();
        e.size = text.fontSize();
        e.wrap = text.wrapWidth();
        if (SDL_Surface* s = fonts_->render(e.text, e.font, e.size, e.wrap)) {
            e.texture = MakeTexture(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
        }
    }
    e.lastUsed = frame_;
    if (e.texture == nullptr) return;
    // The texture is centred across the measured box (wrapped lines are centred too).
    const Bounds box = text.localBox();
    // A texture 120 wide in a box from 0 to 200 starts at 40 and ends at 160. A wider one sticks
    // out equally on both sides.
    const double x0 = box.xMin + (box.width() - e.width) / 2;
    out.skip = false;
    out.texture = e.texture;
    out.box = {x0, box.yMin, x0 + e.width, box.yMin + e.height};
    out.tint = Modulated(text.color, alpha);
}

void Renderer::prepare(const std::vector<DrawItem>& items, const Affine& view) {
    // Comes before any lookup: from here on the last frame's textures may be evicted, until use()
    // stamps them again.
    ++frame_;
    // The lengths of the view's two axes, in pixels per content unit; a rotated view gives the
    // same sizes as an upright one.
    scaleX_ = std::hypot(view.a, view.b);
    scaleY_ = std::hypot(view.c, view.d);
    resolved_.assign(items.size(), Resolved{});
    // A new generation means memos may point at freed entries, and a new scale needs cards of
    // another size. The view's offset is not compared, so scrolling keeps the memos.
    if (memoGeneration_ != generation_ || view.a != memoView_.a || view.b != memoView_.b ||
        view.c != memoView_.c || view.d != memoView_.d) {
        memo_.clear();
        memoGeneration_ = generation_;
        memoView_ = view;
    }
    // Sized before the loop, which takes references into it. Memos go by position in the list;
    // after an insertion the object no longer matches and the item is looked up again.
    memo_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DisplayObject& o = *items[i].obj;
        Resolved& r = resolved_[i];
        switch (o.kind()) {
            case DisplayObject::Kind::Image: {
                const auto& img = static_cast<const Image&>(o);
                resolvePicture(i, o, img.localBox(), img.file, img.baseDir, img.sourceRect,
                               items[i].alpha, r);
                break;
            }
            case DisplayObject::Kind::Animation: {
                const auto& anim = static_cast<const FrameAnimation&>(o);
                const auto& f = anim.current();
                resolvePicture(i, o, anim.localBox(), f.file, anim.baseDir, f.sourceRect,
                               items[i].alpha, r);
                break;
            }
            case DisplayObject::Kind::Text:
                resolveText(static_cast<const Text&>(o), items[i].alpha, r);
                break;
            // Other kinds, rectangles among them, need no texture and keep a plain Resolved.
            default:
                break;
        }
    }
    preparedFor_ = &items;
}

void Renderer::draw(const std::vector<DrawItem>& items, const Affine& view) {
    // Only the vector's address and size are compared, so the list must not be changed between
    // prepare() and draw().
    if (preparedFor_ != &items || resolved_.size() != items.size()) prepare(items, view);
    // Each preparation is used once; drawing the same list again prepares it anew and counts as a
    // new frame.
    preparedFor_ = nullptr;
    // Content of a clipping group (a scroll view) shows only within its box.
    std::optional<SDL_Rect> clip;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Untextured shapes blend by the renderer's draw mode, which starts as "none".
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        const Resolved& r = resolved_[i];
        if (r.skip) continue;
        std::optional<SDL_Rect> want;
        if (it.clip) {
            const Bounds b = view.mapBox(*it.clip);
            const int x0 = static_cast<int>(std::lround(b.xMin));
            const int y0 = static_cast<int>(std::lround(b.yMin));
            // The edges are rounded, not the width, so neighbouring clips meet without a gap: 10.4
            // to 20.6 starts at 10 and is 21 - 10 = 11 wide.
            want = SDL_Rect{x0, y0, std::max(0, static_cast<int>(std::lround(b.xMax)) - x0),
                            std::max(0, static_cast<int>(std::lround(b.yMax)) - y0)};
            if (want->w == 0 || want->h == 0) continue;
        }
        const bool same = clip.has_value() == want.has_value() &&
                          (!clip || (clip->x == want->x && clip->y == want->y &&
                                     clip->w == want->w && clip->h == want->h));
        if (!same) {
            // The waiting vertices belong to the old clip and must go out before it changes.
            flush();
            SDL_RenderSetClipRect(renderer_, want ? &*want : nullptr);
            clip = want;
        }
        // The item's own transform applies first, then the view.
        const Affine m = view * it.world;
        if (it.obj->kind() == DisplayObject::Kind::Rect) {
            const auto& rect = static_cast<const RectShape&>(*it.obj);
            roundRect(m, rect.localBox(), rect.radius, Modulated(rect.fill, it.alpha));
        } else if (r.texture != nullptr) {
            quad(r.texture, m, r.box, r.uv, r.tint);
        }
    }
    flush();
    // Leaves no clip behind for whatever is drawn next.
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) expireTexts();
}

// Copies the vertices, so the caller may reuse its buffers at once. The indices count from the
// caller's first vertex and are shifted: with 4 vertices waiting, 0, 1, 2 becomes 4, 5, 6.
void Renderer::add(SDL_Texture* tex, const SDL_Vertex* v, int vertices, const int* indices,
                   int count) {
    // One call to SDL takes one texture. Merging only neighbours in the list keeps the drawing
    // order; null stands for untextured shapes and forms batches of its own.
    if (tex != batchTexture_) flush();
    batchTexture_ = tex;
    const int base = static_cast<int>(batch_.size());
    batch_.insert(batch_.end(), v, v + vertices);
    for (int i = 0; i < count; ++i) batchIndices_.push_back(base + indices[i]);
}

// Harmless with nothing waiting. It also resets the texture, so add() must set batchTexture_ after
// calling it.
void Renderer::flush() {
    if (!batch_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    }
    batch_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void Renderer::quad(SDL_Texture* tex, const Affine& m, const Bounds& b, const Bounds& uv, Color c) {
    if (c.a == 0) return;
    const SDL_Color col{c.r, c.g, c.b, c.a};
    const SDL_Vertex v[4] = {
        {Apply(m, b.xMin, b.yMin), col, {static_cast<float>(uv.xMin), static_cast<float>(uv.yMin)}},
        {Apply(m, b.xMax, b.yMin), col, {static_cast<float>(uv.xMax), static_cast<float>(uv.yMin)}},
        {Apply(m, b.xMax, b.yMax), col, {static_cast<float>(uv.xMax), static_cast<float>(uv.yMax)}},
        {Apply(m, b.xMin, b.yMax), col, {static_cast<float>(uv.xMin), static_cast<float>(uv.yMax)}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // SDL's software renderer draws a two-triangle quad that is turned by a quarter and
    // mirrored with the wrong orientation (it takes such quads for a rotated copy); a fan
    // around the centre keeps it on the triangle path.
    if (std::abs(m.a) < 1e-9 && std::abs(m.d) < 1e-9 && m.determinant() < 0) {
        const Vec2 c = b.centre();
        const SDL_Vertex fan[5] = {v[0],
                                   v[1],
                                   v[2],
                                   v[3],
                                   {Apply(m, c.x, c.y),
                                    col,
                                    {static_cast<float>((uv.xMin + uv.xMax) / 2),
                                     static_cast<float>((uv.yMin + uv.yMax) / 2)}}};
        // Four triangles, each from the centre (4) to two neighbouring corners, the last one
        // closing the round.
        static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        add(tex, fan, 5, kFan, 12);
        return;
    }
    add(tex, v, 4, kIndices, 6);
}

void Renderer::roundRect(const Affine& m, const Bounds& box, double radius, Color c) {
    if (c.a == 0 || box.width() <= 0 || box.height() <= 0) return;
    // No more than half of either side, so that corners do not overlap: radius 15 on a box of 100
    // by 20 becomes 10.
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    if (r < 0.5) {
        quad(nullptr, m, box, {0, 0, 1, 1}, c);
        return;
    }
    // Enough segments that the corner looks round at the size it is drawn.
    const double pixels = r * std::sqrt(std::abs(m.determinant()));
    const int segs = std::clamp(static_cast<int>(pixels / 3), 2, kMaxCornerSegments);
    const std::vector<Vec2>& turn = QuarterTurn(segs);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    // Kept between calls to save allocations; add() copies them before the next call clears them.
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    v.reserve(static_cast<std::size_t>(4 * (segs + 1) + 1));
    const Vec2 centre = box.centre();
    v.push_back({Apply(m, centre.x, centre.y), col, {0, 0}});
    // In the order the outline runs: top right, bottom right, bottom left, top left, with y
    // pointing down.
    const Vec2 corners[4] = {{box.xMax - r, box.yMin + r},
                             {box.xMax - r, box.yMax - r},
                             {box.xMin + r, box.yMax - r},
                             {box.xMin + r, box.yMin + r}};
    // Each corner starts a quarter turn after the last, from straight up.
    for (int k = 0; k < 4; ++k) {
        for (const Vec2& u : turn) {
            Vec2 d;
            switch (k) {
                case 0:
                    // The table runs from (1, 0) to (0, 1); this turns it to run from straight up
                    // to the right. Each later case starts in the direction where the one before
                    // ended, so the straight sides need no points of their own.
                    d = {u.y, -u.x};
                    break;
                case 1:
                    d = {u.x, u.y};
                    break;
                case 2:
                    d = {-u.y, u.x};
                    break;
                default:
                    d = {-u.x, -u.y};
                    break;
            }
            v.push_back({Apply(m, corners[k].x + r * d.x, corners[k].y + r * d.y), col, {0, 0}});
        }
    }
    const int n = static_cast<int>(v.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        // The last point joins the first one on the outline, vertex 1, as vertex 0 is the centre.
        idx.push_back(i == n ? 1 : i + 1);
    }
    add(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Returns null for an empty size or when a step fails. The caller's render target is restored, but
// the drawing counts as a frame, and a view of another scale clears the memos.
SurfacePtr Renderer::renderToSurface(const std::vector<DrawItem>& items, const Affine& view, int w,
                                     int h, Color clear) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return nullptr;
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SurfacePtr out;
    if (SDL_SetRenderTarget(renderer_, target) == 0) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        draw(items, view);
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        // Reads from the current target, so it must come before the previous one is set again.
        if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels,
                                        out->pitch) != 0) {
            out.reset();
        }
        SDL_SetRenderTarget(renderer_, previous);
    }
    SDL_DestroyTexture(target);
    return out;
}

// Runs from draw() every 120 frames. A text last used in frame 100 is kept through 400 and goes at
// the next check, 480. Only the stored entries are read, not the Text objects behind the keys,
// which may be gone by then.
void Renderer::expireTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextKeepFrames >= frame_) {
            ++it;
            continue;
        }
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
}

}  // namespace engine::sdl
