// Draw-list rendering on SDL_Renderer with SDL_RenderGeometry.
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureCheck.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Frames a text or label texture may go undrawn before it is freed.
constexpr std::uint64_t kTextKeepFrames = 300;
constexpr double kLabelPixels = 28;
constexpr Color kLabelInk{45, 45, 55, 255};

Color Modulated(Color c, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0) * c.a;
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(a))};
}

SDL_FPoint Apply(const Affine& m, double x, double y) {
    const Vec2 p = m.apply({x, y});
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

Color FromHsl(double h, double s, double l) {
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double hp = std::fmod(h, 360.0) / 60.0;
    const double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = c;
    } else if (hp < 3) {
        g = c;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = c;
    } else if (hp < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    const double m = l - c / 2;
    auto to8 = [m](double v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255)); };
    return {to8(r), to8(g), to8(b), 255};
}

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void Collect(const DisplayObject& o, std::unordered_set<std::string>* used) {
    switch (o.kind()) {
        case DisplayObject::Kind::Group:
            for (const Obj& c : static_cast<const Group&>(o).children()) Collect(*c, used);
            break;
        case DisplayObject::Kind::Image: {
            const auto& img = static_cast<const Image&>(o);
            used[img.baseDir == BaseDir::Documents ? 1 : 0].insert(img.file);
            break;
        }
        case DisplayObject::Kind::Animation: {
            const auto& anim = static_cast<const FrameAnimation&>(o);
            for (const auto& f : anim.frames()) {
                used[anim.baseDir == BaseDir::Documents ? 1 : 0].insert(f.file);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

Color PlaceholderColor(std::string_view path) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : path) {
        h ^= ch;
        h *= 16777619u;
    }
    // Pastel: any hue, little saturation, high lightness, so the dark label reads on it.
    const double hue = h % 360;
    const double sat = 0.45 + ((h >> 9) % 20) / 100.0;
    const double light = 0.76 + ((h >> 17) % 8) / 100.0;
    return FromHsl(hue, sat, light);
}

Renderer::Renderer(SDL_Renderer* renderer, const Files& files, Log& log, Fonts* fonts)
    : renderer_(renderer), files_(files), log_(log), fonts_(fonts) {}

Renderer::~Renderer() {
    for (auto& map : pictures_) {
        for (auto& [path, p] : map) {
            if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
        }
    }
    for (auto& [t, e] : texts_) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    }
    for (auto& [t, l] : labels_) {
        if (l.texture != nullptr) SDL_DestroyTexture(l.texture);
    }
}

const Renderer::Picture& Renderer::picture(BaseDir dir, const std::string& path) {
    PictureMap& map = pictures_[dir == BaseDir::Documents ? 1 : 0];
    if (auto it = map.find(path); it != map.end()) return it->second;
    Picture p;
    const auto full = files_.resolve(path, dir);
    std::string why = "no such file";
    if (full) {
        p.fullPath = full->lexically_normal().string();
        std::error_code ec;
        if (fs::is_regular_file(*full, ec)) {
            std::string refused;
            if (SDL_Surface* s = LoadCheckedPicture(renderer_, p.fullPath, refused)) {
                p.texture = MakeTexture(renderer_, s);
                p.width = s->w;
                p.height = s->h;
                SDL_FreeSurface(s);
            }
            if (p.texture == nullptr) why = refused.empty() ? SDL_GetError() : refused;
        }
    } else if (!path.empty()) {
        why = "path outside its folder";
    }
    if (p.texture == nullptr) {
        const std::string where = dir == BaseDir::Documents ? "documents:" : "";
        log_.warnOnce("picture:" + where + path, "picture \"" + where + path +
                                                     "\" cannot be loaded (" + why +
                                                     "): drawn as a placeholder");
    }
    return map.emplace(path, std::move(p)).first->second;
}

void Renderer::draw(const std::vector<DrawItem>& items, const Affine& view) {
    ++frame_;
    // Content of a clipping group (a scroll view) shows only within its box.
    std::optional<SDL_Rect> clip;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Untextured shapes blend by the renderer's draw mode, which starts as "none".
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& it : items) {
        const DisplayObject& o = *it.obj;
        std::optional<SDL_Rect> want;
        if (it.clip) {
            const Bounds b = view.mapBox(*it.clip);
            const int x0 = static_cast<int>(std::lround(b.xMin));
            const int y0 = static_cast<int>(std::lround(b.yMin));
            want = SDL_Rect{x0, y0, std::max(0, static_cast<int>(std::lround(b.xMax)) - x0),
                            std::max(0, static_cast<int>(std::lround(b.yMax)) - y0)};
            if (want->w == 0 || want->h == 0) continue;
        }
        const bool same = clip.has_value() == want.has_value() &&
                          (!clip || (clip->x == want->x && clip->y == want->y &&
                                     clip->w == want->w && clip->h == want->h));
        if (!same) {
            SDL_RenderSetClipRect(renderer_, want ? &*want : nullptr);
            clip = want;
        }
        const Affine m = view * it.world;
        switch (o.kind()) {
            case DisplayObject::Kind::Image: {
                const auto& img = static_cast<const Image&>(o);
                drawPicture(m, img.localBox(), img.file, img.baseDir, img.sourceRect, it.alpha);
                break;
            }
            case DisplayObject::Kind::Animation: {
                const auto& anim = static_cast<const FrameAnimation&>(o);
                const auto& f = anim.current();
                drawPicture(m, anim.localBox(), f.file, anim.baseDir, f.sourceRect, it.alpha);
                break;
            }
            case DisplayObject::Kind::Rect: {
                const auto& r = static_cast<const RectShape&>(o);
                roundRect(m, r.localBox(), r.radius, Modulated(r.fill, it.alpha));
                break;
            }
            case DisplayObject::Kind::Text:
                drawText(m, static_cast<const Text&>(o), it.alpha);
                break;
            default:
                break;
        }
    }
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) expireTexts();
}

void Renderer::drawPicture(const Affine& m, const Bounds& box, const std::string& file, BaseDir dir,
                           const std::optional<Bounds>& source, double alpha) {
    const Picture& p = picture(dir, file);
    if (p.texture == nullptr) {
        drawPlaceholder(m, box, file, alpha);
        return;
    }
    Bounds uv{0, 0, 1, 1};
    if (source && p.width > 0 && p.height > 0) {
        uv = {source->xMin / p.width, source->yMin / p.height, source->xMax / p.width,
              source->yMax / p.height};
    }
    quad(p.texture, m, box, uv, Modulated({255, 255, 255, 255}, alpha));
}

void Renderer::drawPlaceholder(const Affine& m, const Bounds& box, const std::string& path,
                               double alpha) {
    const double w = box.width(), h = box.height();
    if (w <= 0 || h <= 0) return;
    const Color fill = PlaceholderColor(path);
    const Color edge{static_cast<std::uint8_t>(fill.r * 0.55),
                     static_cast<std::uint8_t>(fill.g * 0.55),
                     static_cast<std::uint8_t>(fill.b * 0.55), 255};
    const double radius = std::min({w, h}) * 0.12;
    const double inset = std::min({3.0, w / 4, h / 4});
    roundRect(m, box, radius, Modulated(edge, alpha));
    const Bounds inner{box.xMin + inset, box.yMin + inset, box.xMax - inset, box.yMax - inset};
    roundRect(m, inner, radius - inset, Modulated(fill, alpha));

    const std::string name = path.empty() ? "(no file)" : fs::path(path).filename().string();
    const Label* l = label(name);
    if (l == nullptr || l->width <= 0 || l->height <= 0) return;
    const double s = std::min({(w * 0.9) / l->width, (h * 0.42) / l->height, 1.2});
    if (s * l->height < 4) return;  // too small to read anyway
    // On a wide card (a button) the name sits in the upper half, clear of a centred label.
    Vec2 c = box.centre();
    if (w >= 2.5 * h) c.y = box.yMin + h * 0.3;
    const double lw = l->width * s, lh = l->height * s;
    quad(l->texture, m, {c.x - lw / 2, c.y - lh / 2, c.x + lw / 2, c.y + lh / 2}, {0, 0, 1, 1},
         Modulated(kLabelInk, alpha));
}

const Renderer::Label* Renderer::label(const std::string& text) {
    if (fonts_ == nullptr) return nullptr;
    auto it = labels_.find(text);
    if (it == labels_.end()) {
        Label l;
        if (SDL_Surface* s = fonts_->render(text, "", kLabelPixels, 0)) {
            l.texture = MakeTexture(renderer_, s);
            l.width = s->w;
            l.height = s->h;
            SDL_FreeSurface(s);
        }
        it = labels_.emplace(text, l).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture != nullptr ? &it->second : nullptr;
}

void Renderer::drawText(const Affine& m, const Text& text, double alpha) {
    if (fonts_ == nullptr || text.text().empty()) return;
    TextTexture& e = texts_[&text];
    if (e.texture == nullptr || e.text != text.text() || e.font != text.font() ||
        e.size != text.fontSize() || e.wrap != text.wrapWidth()) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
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
    const double x0 = box.xMin + (box.width() - e.width) / 2;
    quad(e.texture, m, {x0, box.yMin, x0 + e.width, box.yMin + e.height}, {0, 0, 1, 1},
         Modulated(text.color, alpha));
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
        static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(renderer_, tex, fan, 5, kFan, 12);
        return;
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void Renderer::roundRect(const Affine& m, const Bounds& box, double radius, Color c) {
    if (c.a == 0 || box.width() <= 0 || box.height() <= 0) return;
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    if (r < 0.5) {
        quad(nullptr, m, box, {0, 0, 1, 1}, c);
        return;
    }
    // Enough segments that the corner looks round at the size it is drawn.
    const double pixels = r * std::sqrt(std::abs(m.determinant()));
    const int segs = std::clamp(static_cast<int>(pixels / 3), 2, 16);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    v.reserve(static_cast<std::size_t>(4 * (segs + 1) + 1));
    const Vec2 centre = box.centre();
    v.push_back({Apply(m, centre.x, centre.y), col, {0, 0}});
    const Vec2 corners[4] = {{box.xMax - r, box.yMin + r},
                             {box.xMax - r, box.yMax - r},
                             {box.xMin + r, box.yMax - r},
                             {box.xMin + r, box.yMin + r}};
    for (int k = 0; k < 4; ++k) {
        const double start = -M_PI / 2 + k * M_PI / 2;
        for (int i = 0; i <= segs; ++i) {
            const double a = start + (M_PI / 2) * i / segs;
            v.push_back({Apply(m, corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)),
                         col,
                         {0, 0}});
        }
    }
    const int n = static_cast<int>(v.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i == n ? 1 : i + 1);
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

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
        if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels,
                                        out->pitch) != 0) {
            out.reset();
        }
        SDL_SetRenderTarget(renderer_, previous);
    }
    SDL_DestroyTexture(target);
    return out;
}

void Renderer::releaseUnused(const DisplayObject& root) {
    std::unordered_set<std::string> used[2];
    Collect(root, used);
    for (int d = 0; d < 2; ++d) {
        for (auto it = pictures_[d].begin(); it != pictures_[d].end();) {
            if (used[d].count(it->first) != 0) {
                ++it;
                continue;
            }
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = pictures_[d].erase(it);
        }
    }
}

void Renderer::forget(const fs::path& fullPath) {
    const std::string key = fullPath.lexically_normal().string();
    for (auto& map : pictures_) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.fullPath != key) {
                ++it;
                continue;
            }
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        }
    }
}

std::size_t Renderer::loadedPictures() const {
    std::size_t n = 0;
    for (const auto& map : pictures_) {
        for (const auto& [k, p] : map) n += p.texture != nullptr ? 1 : 0;
    }
    return n;
}

std::size_t Renderer::missingPictures() const {
    std::size_t n = 0;
    for (const auto& map : pictures_) n += map.size();
    return n - loadedPictures();
}

void Renderer::expireTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextKeepFrames >= frame_) {
            ++it;
            continue;
        }
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastUsed + kTextKeepFrames >= frame_) {
            ++it;
            continue;
        }
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = labels_.erase(it);
    }
}

}  // namespace engine::sdl
