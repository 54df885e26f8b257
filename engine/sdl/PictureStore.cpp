// The renderer's picture store: textures read on demand within a byte budget, the cards of
// missing pictures, and what the draw list no longer uses let go.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureCheck.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/Renderer.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Loads picture textures when first needed, draws coloured cards in place of pictures that fail,
// and frees both to stay within a byte budget. picture() takes a decoded surface, uploads it and
// stores an entry in its folder's map; an entry without a texture records a failure, for which
// card() supplies something to show. keep() has makeRoom() evict the least recently used textures,
// sparing those that use() stamped with the current frame. preload() fills a queue that
// decodeQueued() works off in time slices. Freeing a texture here also raises generation_, so that
// pointers remembered between frames are not followed.
constexpr double kLabelPixels = 28;
constexpr Color kLabelInk{45, 45, 55, 255};
// Cards larger than this (in pixels, either way) are drawn stretched from this size.
constexpr int kMaxCardPixels = 2048;

// Takes h in degrees from 0, s and l from 0 to 1; within those ranges each channel stays between l
// - c / 2 and l + c / 2, so to8 cannot overflow. For h 120, s 1, l 0.5: c is 1, hp is 2, x is 0
// and m is 0, which gives 0, 255, 0.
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

// `used` points at two sets, indexed like pictures_: 1 for the documents folder, 0 for the rest,
// so equal names in the two folders stay apart.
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
            // Every frame counts as used, not just the current one, or the others would be freed
            // and read again as the animation plays.
            for (const auto& f : anim.frames()) {
                used[anim.baseDir == BaseDir::Documents ? 1 : 0].insert(f.file);
            }
            break;
        }
        default:
            break;
    }
}

// Signed distance (negative inside) from a point to a rounded box.
double RoundBoxDistance(double x, double y, const Bounds& b, double r) {
    const double hx = b.width() / 2, hy = b.height() / 2;
    const Vec2 c = b.centre();
    // The caller may pass a negative radius (a card's inner box does when the inset exceeds the
    // outer radius); it becomes a square corner.
    r = std::clamp(r, 0.0, std::min(hx, hy));
    const double qx = std::abs(x - c.x) - (hx - r), qy = std::abs(y - c.y) - (hy - r);
    const double out = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // The first term measures outside the corner centres, the second inside them. For a box of 10
    // by 10 with radius 2, the centre gives 0 - 3 - 2 = -5, and the box's sharp corner gives 2.83
    // + 0 - 2 = 0.83, so it lies outside the rounding.
    return out + std::min(std::max(qx, qy), 0.0) - r;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

Color PlaceholderColor(std::string_view path) {
    // A 32-bit FNV-1a hash: the same path gets the same colour in every run, and the unsigned
    // product wraps by definition.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : path) {
        h ^= ch;
        h *= 16777619u;
    }
    // Pastel: any hue, little saturation, high lightness, so the dark label reads on it.
    const double hue = h % 360;
    // Saturation runs from 0.45 to 0.64 and lightness from 0.76 to 0.83, from different bits of
    // the hash than the lowest ones. At the darkest, 0.76 - 0.24 * 0.64 = 0.606, so no channel
    // falls below 155.
    const double sat = 0.45 + ((h >> 9) % 20) / 100.0;
    const double light = 0.76 + ((h >> 17) % 8) / 100.0;
    return FromHsl(hue, sat, light);
}

SurfacePtr DecodePicture(int maxW, int maxH, const fs::path& file, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "no such file";
        return nullptr;
    }
    // The header is measured first: a small file may claim a huge picture.
    SurfacePtr s(LoadCheckedPicture(maxW, maxH, file.string(), why));
    // A reason already given by the check is kept; SDL's last error only fills in for an empty
    // one.
    if (!s && why.empty()) why = SDL_GetError();
    return s;
}

// The tick orders entries for eviction across pictures and cards alike; the frame number protects
// this one until the next prepare().
void Renderer::use(Kept& k) {
    k.used = ++tick_;
    k.frame = frame_;
}

// Takes over the texture and books it at four bytes a pixel: 1024 by 512 counts as 2097152. It
// does not set k.frame, so a texture made ahead of its use can still be evicted; code that shows
// it must call use().
void Renderer::keep(Kept& k, SDL_Texture* t, int w, int h) {
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // Room is made before the bytes are added, and the callers put the entry into its map only
    // afterwards, so the new texture cannot be chosen for eviction itself.
    makeRoom(bytes);
    k.texture = t;
    k.width = w;
    k.height = h;
    k.bytes = bytes;
    bytes_ += bytes;
    k.used = ++tick_;
    ++texturesMade_;
}

void Renderer::makeRoom(std::size_t incoming) {
    if (bytes_ + incoming <= budget_) return;
    struct Candidate {
        std::uint64_t used;
        // Tells which of the two iterators below is set; the other is empty and must not be
        // followed.
        int map;  // 0, 1: pictures by folder; 2: cards
        PictureMap::iterator picture;
        std::unordered_map<std::string, Card>::iterator card;
    };
    std::vector<Candidate> all;
    // What the frame being drawn shows stays, even over the budget.
    for (int d = 0; d < 2; ++d) {
        for (auto it = pictures_[d].begin(); it != pictures_[d].end(); ++it) {
            if (it->second.texture != nullptr && it->second.frame != frame_) {
                all.push_back({it->second.used, d, it, {}});
            }
        }
    }
    for (auto it = cards_.begin(); it != cards_.end(); ++it) {
        if (it->second.texture != nullptr && it->second.frame != frame_) {
            all.push_back({it->second.used, 2, {}, it});
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
    for (const Candidate& c : all) {
        // Stops as soon as the newcomer fits. With a budget of 100, 90 in use and 30 coming, 20
        // must go: if the two oldest hold 15 and 10, both are freed. When the candidates run out,
        // the budget is exceeded.
        if (bytes_ + incoming <= budget_) break;
        Kept& k = c.map == 2 ? static_cast<Kept&>(c.card->second) : c.picture->second;
        SDL_DestroyTexture(k.texture);
        bytes_ -= k.bytes;
        // The renderer's memos hold pointers to these entries; the new number keeps them from
        // being followed.
        ++generation_;
        // The whole entry goes, not just its texture: an entry left without one would read as a
        // picture that failed and would not be loaded again. Erasing from an unordered map leaves
        // the iterators of the other candidates valid.
        if (c.map == 2) {
            cards_.erase(c.card);
        } else {
            pictures_[c.map].erase(c.picture);
        }
    }
}

void Renderer::setBudget(std::size_t bytes) {
    budget_ = bytes;
    // A smaller budget takes effect now rather than at the next load, except for what the current
    // frame uses.
    makeRoom(0);
}

// Returns the entry for a path, loading it on the first call, which may wait for the decoder. The
// result can have a null texture, so callers must check. The reference holds until the entry is
// erased, since an unordered map does not move its elements.
Renderer::Picture& Renderer::picture(BaseDir dir, const std::string& path) {
    PictureMap& map = pictures_[dir == BaseDir::Documents ? 1 : 0];
    if (auto it = map.find(path); it != map.end()) return it->second;
    Picture p;
    const auto full = files_.resolve(path, dir);
    std::string why = "no such file";
    if (full) {
        // The same normalised form is the decoder's key in queued() and forget(); a different
        // spelling here would miss the decode already asked for.
        p.fullPath = full->lexically_normal().string();
        Decoded d = decoder_->take(p.fullPath);
        why = std::move(d.why);
        if (d.surface) {
            if (SDL_Texture* t = MakeTexture(renderer_, d.surface.get())) {
                // The size is read from the surface before discard() takes it away.
                keep(p, t, d.surface->w, d.surface->h);
                decoder_->discard(std::move(d));
            } else {
                why = SDL_GetError();
            }
        }
    } else if (!path.empty()) {
        // An empty path also fails to resolve but keeps "no such file", as nothing was named.
        why = "path outside its folder";
    }
    if (p.texture == nullptr) {
        const std::string where = dir == BaseDir::Documents ? "documents:" : "";
        log_.warnOnce("picture:" + where + path, "picture \"" + where + path +
                                                     "\" cannot be loaded (" + why +
                                                     "): drawn as a placeholder");
    }
    // Failures are stored too, so a missing file is not looked for on each frame. forget() or
    // releaseUnused() removes the entry and allows another try.
    return map.emplace(path, std::move(p)).first->second;
}

// sx and sy are pixels per content unit: a box of 200 by 100 at scale 1.5 gets a card of 300 by
// 150 pixels. Returns null for an empty box; otherwise the card may still lack a texture if making
// it failed.
Renderer::Card* Renderer::card(const std::string& path, const Bounds& box, double sx, double sy) {
    const double w = box.width(), h = box.height();
    if (w <= 0 || h <= 0) return nullptr;
    const int pw = std::clamp(static_cast<int>(std::lround(w * sx)), 1, kMaxCardPixels);
    const int ph = std::clamp(static_cast<int>(std::lround(h * sy)), 1, kMaxCardPixels);
    std::string key = path;
    // A control character separates path and size, so that digits at the end of a file name do not
    // run into the width.
    key += '\x1f';
    key += std::to_string(pw);
    key += 'x';
    key += std::to_string(ph);
    if (auto it = cards_.find(key); it != cards_.end()) return &it->second;
    Card c;
    if (SurfacePtr s = renderCard(path, pw, ph, w, h)) {
        if (SDL_Texture* t = MakeTexture(renderer_, s.get())) keep(c, t, pw, ph);
    }
    // Stored even when no texture could be made, so that the attempt is not repeated each frame.
    return &cards_.emplace(std::move(key), c).first->second;
}

// pw and ph are the surface's pixels, w and h the same card in content units. The shape is worked
// out in units, so edge width and rounding look the same at any scale.
SurfacePtr Renderer::renderCard(const std::string& path, int pw, int ph, double w, double h) {
    // RGBA32 means red, green, blue, alpha in memory order on any machine, which is what the byte
    // writes below rely on.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    const Color fill = PlaceholderColor(path);
    const Color edge{static_cast<std::uint8_t>(fill.r * 0.55),
                     static_cast<std::uint8_t>(fill.g * 0.55),
                     static_cast<std::uint8_t>(fill.b * 0.55), 255};
    // A rounded edge around a rounded fill, in content units; a pixel's share of the shape
    // (over about one pixel) smooths the outline.
    const double radius = std::min(w, h) * 0.12;
    // At most a quarter of either side, so the inner box keeps at least half the card's width and
    // height and never turns inside out.
    const double inset = std::min({3.0, w / 4, h / 4});
    const Bounds outer{0, 0, w, h};
    const Bounds inner{inset, inset, w - inset, h - inset};
    // The two scales differ when only one side was cut to kMaxCardPixels; the smaller one sets the
    // width of the smoothing.
    const double kx = pw / w, ky = ph / h, k = std::min(kx, ky);
    // A card that covers the content area is opaque, as is any card while the area is unknown;
    // others let what is behind show through the fill.
    const bool backdrop = contentW_ <= 0 || (w >= contentW_ && h >= contentH_);
    const double fillAlpha = backdrop ? 1.0 : 0.5;
    auto pixel = [&](int x, int y, Uint8* out) {
        const double u = (x + 0.5) / kx, v = (y + 0.5) / ky;
        // Coverage is 0.5 on the outline and reaches 1 or 0 half a pixel to either side.
        const double a = std::clamp(0.5 - RoundBoxDistance(u, v, outer, radius) * k, 0.0, 1.0);
        const double f =
            std::clamp(0.5 - RoundBoxDistance(u, v, inner, radius - inset) * k, 0.0, 1.0);
        out[0] = static_cast<Uint8>(std::lround(edge.r + (fill.r - edge.r) * f));
        out[1] = static_cast<Uint8>(std::lround(edge.g + (fill.g - edge.g) * f));
        out[2] = static_cast<Uint8>(std::lround(edge.b + (fill.b - edge.b) * f));
        // The colour is not multiplied by alpha, as SDL's blend mode expects. Inside the fill (a
        // and f both 1) a half-transparent card gets 127.5, rounded to 128; on the edge, where f
        // is 0, alpha is the full 255.
        out[3] = static_cast<Uint8>(std::lround(255 * a * (1 - f * (1 - fillAlpha))));
    };
    // Rows clear of the corners are all alike: one is worked out and copied.
    const double band = radius + 2 / k;
    int plainRow = -1;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < ph; ++y) {
        Uint8* row = pixels + static_cast<std::ptrdiff_t>(y) * s->pitch;
        const double v = (y + 0.5) / ky;
        const bool plain = v > band && v < h - band;
        if (plain && plainRow >= 0) {
            // Just the visible pixels are copied; the pitch may be larger than pw * 4.
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(plainRow) * s->pitch, pw * 4, row);
            continue;
        }
        // Between the corners a row is one colour too.
        int plainX = -1;
        for (int x = 0; x < pw; ++x) {
            const double u = (x + 0.5) / kx;
            const bool between = u > band && u < w - band;
            if (between && plainX >= 0) {
                std::copy_n(row + plainX * 4, 4, row + x * 4);
                continue;
            }
            pixel(x, y, row + x * 4);
            if (between) plainX = x;
        }
        if (plain) plainRow = y;
    }

    // The file name in dark ink. On a wide card (a button) it sits in the upper half, clear of
    // a centred label.
    if (fonts_ == nullptr) return s;
    const std::string name = path.empty() ? "(no file)" : fs::path(path).filename().string();
    TTF_Font* font = fonts_->get("", kLabelPixels);
    int lw = 0, lh = 0;
    if (font == nullptr || TTF_SizeUTF8(font, name.c_str(), &lw, &lh) != 0 || lw <= 0 || lh <= 0) {
        return s;
    }
    // Fits the label into 90% of the width and 42% of the height, enlarging it by 1.2 at most. On
    // a card of 200 by 100, a label of 400 by 30 gets 0.45 and one of 100 by 30 gets 1.2.
    const double scale = std::min({(w * 0.9) / lw, (h * 0.42) / lh, 1.2});
    if (scale * lh < 4) return s;  // too small to read anyway
    // One font size serves every card: the label is smoothly scaled to its place.
    SurfacePtr label(fonts_->render(name, "", kLabelPixels, 0));
    // SDL_SoftStretchLinear takes only 32-bit surfaces and wants both in one format, hence also
    // the format of `fitted`.
    if (!label || label->format->BitsPerPixel != 32) return s;
    const double tw = lw * scale * kx, th = lh * scale * ky;
    // A card of 200 by 100 has its label centred at 50, one of 250 by 100 at 30.
    const double cx = w / 2 * kx, cy = (w >= 2.5 * h ? h * 0.3 : h / 2) * ky;
    // At least one pixel, as a tiny scale could round to an empty surface.
    const int dw = std::max(1, static_cast<int>(std::lround(tw)));
    const int dh = std::max(1, static_cast<int>(std::lround(th)));
    SurfacePtr fitted(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, label->format->format));
    if (!fitted || SDL_SoftStretchLinear(label.get(), nullptr, fitted.get(), nullptr) != 0) {
        return s;
    }
    // Modulation multiplies, so the ink comes out as given where the glyphs are white.
    SDL_SetSurfaceColorMod(fitted.get(), kLabelInk.r, kLabelInk.g, kLabelInk.b);
    // Blending also raises the alpha below the glyphs, so the text stays solid on a
    // half-transparent card.
    SDL_SetSurfaceBlendMode(fitted.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect dst{static_cast<int>(std::lround(cx - tw / 2)),
                 static_cast<int>(std::lround(cy - th / 2)), dw, dh};
    SDL_BlitSurface(fitted.get(), nullptr, s.get(), &dst);
    return s;
}

// Returns null while the picture is still being decoded, and the caller then has nothing to draw
// yet. An entry without a texture is different: that picture is known to have failed.
Renderer::Picture* Renderer::pictureToDraw(BaseDir dir, const std::string& path, const Bounds& box,
                                           double alpha) {
    PictureMap& map = pictures_[dir == BaseDir::Documents ? 1 : 0];
    if (auto it = map.find(path); it != map.end()) return &it->second;
    // Seen (not faded out all the way), a backdrop is waited for.
    const bool seen = alpha * 255 >= 0.5;
    const bool backdrop = contentW_ <= 0 || (box.width() >= contentW_ && box.height() >= contentH_);
    if (waitForPictures_ || (backdrop && seen)) return &picture(dir, path);
    Queued q = queued({dir, path, box.width(), box.height()});
    // A path outside its folder is known to be missing at once.
    if (q.key.empty()) return &picture(dir, path);
    // Its texture is made by a later slice of the queue, once the decode is done.
    if (seen) {
        // The count belongs to one frame and restarts with the first picture left out in a new
        // one.
        if (leftOutFrame_ != frame_) {
            leftOutFrame_ = frame_;
            leftOut_ = 0;
        }
        ++leftOut_;
    }
    if (!decoder_->asked(q.key)) {
        // Shown without being announced (made after its scene was built): asked for now.
        decoder_->ask({q.key});
        queue_.push_front(std::move(q));
    } else if (seen) {
        // What the screen shows goes before what it may show later, in the decoders' queue too.
        decoder_->ask({q.key});
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const Queued& w) { return w.key == q.key; });
        if (it != queue_.end() && it != queue_.begin()) {
            // Moved out before the erase, which destroys the element and invalidates the iterator.
            Queued moved = std::move(*it);
            queue_.erase(it);
            queue_.push_front(std::move(moved));
        }
    }
    return nullptr;
}

// The key stays empty when the path does not resolve. After the move the request must be read from
// q, no longer from r.
Renderer::Queued Renderer::queued(PictureRequest r) const {
    Queued q{std::move(r), {}};
    if (const auto full = files_.resolve(q.request.file, q.request.dir)) {
        q.key = full->lexically_normal().string();
    }
    return q;
}

// Puts the new requests ahead of the old queue in the order given: A and B before a waiting C
// gives A, B, C.
void Renderer::preload(std::vector<PictureRequest> pictures) {
    std::vector<Queued> fresh;
    std::vector<std::string> files;
    for (PictureRequest& r : pictures) {
        PictureMap& map = pictures_[r.dir == BaseDir::Documents ? 1 : 0];
        auto it = map.find(r.file);
        // Already here: marked as just used, so making room for the rest does not drop it.
        if (it != map.end() && it->second.texture != nullptr) {
            it->second.used = ++tick_;
            continue;
        }
        fresh.push_back(queued(std::move(r)));
        // Known to be missing: only its card waits.
        if (it == map.end() && !fresh.back().key.empty()) files.push_back(fresh.back().key);
    }
    decoder_->ask(files);
    queue_.insert(queue_.begin(), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
}

// True while the entry must wait. False means picture() can settle it now: the decode is finished,
// the result is already in the map, or the path has no file to decode.
bool Renderer::decoding(const Queued& q) {
    const PictureMap& map = pictures_[q.request.dir == BaseDir::Documents ? 1 : 0];
    if (q.key.empty() || map.count(q.request.file) != 0) return false;
    if (decoder_->ready(q.key)) return false;
    // Dropped since it was asked for (the file was rewritten): asked anew.
    if (!decoder_->asked(q.key)) decoder_->ask({q.key});
    return true;
}

// Makes textures until the time is used up and returns how many requests remain. With no budget it
// only counts.
std::size_t Renderer::decodeQueued(double budgetMs) {
    if (budgetMs <= 0) return queue_.size();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
    auto elapsedMs = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs;
    };
    bool made = false;
    // The workers take the queue in about its order: past the few they are at, nothing is
    // ready yet, and looking further would only cost time.
    int waiting = 0;
    const int lookAhead = decoder_->workers() + 1;
    for (auto it = queue_.begin(); it != queue_.end() && waiting < lookAhead;) {
        const PictureRequest& r = it->request;
        const double megabytes = r.width * r.height * 4 / 1e6;
        const double took = elapsedMs();
        // The first texture is made whatever it costs, or one larger than the budget would block
        // the queue for good. Later ones are estimated: 1000 by 500 is 2 MB, at 1.5 ms per MB 3
        // ms, so with 2 ms gone and a budget of 4 the slice ends.
        if (made && took + megabytes * uploadMsPerMegabyte_ > budgetMs) break;
        if (decoding(*it)) {
            ++waiting;
            ++it;
            continue;
        }
        // The erase ends the life of what r refers to; from here only q may be used.
        const Queued q = std::move(*it);
        it = queue_.erase(it);
        const std::uint64_t before = texturesMade_;
        Picture& p = picture(q.request.dir, q.request.file);
        if (p.texture != nullptr) {
            p.used = ++tick_;
        } else if (Card* c = card(q.request.file, {0, 0, q.request.width, q.request.height},
                                  scaleX_, scaleY_)) {
            c->used = ++tick_;
        }
        // Nothing was uploaded, so the slice's free first texture is not spent.
        if (texturesMade_ == before) continue;
        made = true;
        if (p.texture != nullptr && p.bytes > 0) {
            const double ms = (elapsedMs() - took) / (static_cast<double>(p.bytes) / 1e6);
            // A running average that follows the machine slowly: at 2 ms per MB, a sample of 4
            // gives 1.4 + 1.2 = 2.6. Cards are left out, as their time goes into drawing them as
            // well.
            uploadMsPerMegabyte_ = 0.7 * uploadMsPerMegabyte_ + 0.3 * ms;
        }
    }
    return queue_.size();
}

double Renderer::pictureWaitMs() const {
    return decoder_->waitedMs();
}

// Drops entries of both folders that the tree under `root` does not name, failures included. Cards
// stay until the budget or a new content area removes them.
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
            bytes_ -= it->second.bytes;
            ++generation_;
            it = pictures_[d].erase(it);
        }
    }
}

// For a file that changed on disk: the next use reads it again. Both maps are searched, as each
// may hold the file under its own relative path.
void Renderer::forget(const fs::path& fullPath) {
    const std::string key = fullPath.lexically_normal().string();
    // The decoder's copy goes as well, or picture() could take the old contents. A request still
    // in queue_ stays there, and decoding() asks for it anew.
    decoder_->drop(key);
    for (auto& map : pictures_) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.fullPath != key) {
                ++it;
                continue;
            }
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            ++generation_;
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
    // Entries without a texture are the ones that failed; pictures still waiting have no entry and
    // are not counted.
    return n - loadedPictures();
}

// False for a failed picture as well as for one not asked for yet.
bool Renderer::isLoaded(BaseDir dir, const std::string& path) const {
    const PictureMap& map = pictures_[dir == BaseDir::Documents ? 1 : 0];
    auto it = map.find(path);
    return it != map.end() && it->second.texture != nullptr;
}

}  // namespace engine::sdl
