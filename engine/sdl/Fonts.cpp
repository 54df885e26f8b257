// Font lookup and text measuring on SDL_ttf.
#include "engine/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Turns font names and sizes into open SDL_ttf fonts, and text into surfaces or measurements. A
// name is resolved to a path, the path and whole-pixel size pick an open font, and rendering and
// measuring both start from that font. Paths, fonts and sizes of wrapped text are each cached, so
// a repeated request skips the disk or the rendering. Rounding sizes here gives the font and
// measurement caches the same notion of equal size: 11.6 and 12.2 both become 12.
int PixelSize(double size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    // With the error code a failed lookup counts as no file instead of throwing.
    return fs::is_regular_file(p, ec);
}

}  // namespace

Fonts::Fonts(fs::path resourceDir) : resource_(std::move(resourceDir)) {}

// Failed opens are kept as null entries, hence the test. Fonts must be closed before TTF_Quit, so
// this object has to go before the SDL libraries do.
Fonts::~Fonts() {
    for (auto& [key, font] : open_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

// The outcome is remembered per name, even an empty one, so a font file added later is not
// noticed.
fs::path Fonts::resolve(const std::string& name) {
    if (auto it = paths_.find(name); it != paths_.end()) return it->second;
    fs::path found;
    if (!name.empty()) {
        const fs::path rel(name);
        // Font names come from content, so they stay inside the resource folder.
        const bool inside =
            !rel.is_absolute() &&
            std::none_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; });
        if (inside) {
            for (const char* ext : {"", ".ttf", ".otf", ".TTF"}) {
                const fs::path p = resource_ / (name + ext);
                if (IsFile(p)) {
                    found = p;
                    break;
                }
            }
        }
        if (found.empty()) {
            const fs::path dejavu = fs::path(kFallbackFont).parent_path() / (name + ".ttf");
            if (inside && IsFile(dejavu)) found = dejavu;
        }
    }
    if (found.empty() && IsFile(kFallbackFont)) found = kFallbackFont;
    paths_[name] = found;
    return found;
}

TTF_Font* Fonts::get(const std::string& name, double size) {
    const fs::path path = resolve(name);
    if (path.empty()) return nullptr;
    // Keyed by the resolved path, so two unknown names that both fall back to the same file share
    // one open font.
    const auto key = std::make_pair(path.string(), PixelSize(size));
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), key.second);
    if (font != nullptr) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    open_[key] = font;
    return font;
}

SDL_Surface* Fonts::render(const std::string& text, const std::string& name, double size,
                           double wrapWidth) {
    if (text.empty()) return nullptr;
    TTF_Font* font = get(name, size);
    if (font == nullptr) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Zero means break at newlines only, so a tiny positive width such as 0.3 is raised to 1 to
    // keep wrapping on.
    const Uint32 wrap =
        wrapWidth > 0 ? static_cast<Uint32>(std::max(1L, std::lround(wrapWidth))) : 0;
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap);
}

int Fonts::lineHeight(const std::string& name, double size) {
    TTF_Font* font = get(name, size);
    return font != nullptr ? TTF_FontHeight(font) : 0;
}

Vec2 SdlTextMeasurer::measure(const std::string& text, const std::string& font, double size,
                              double wrapWidth) {
    TTF_Font* f = fonts_.get(font, size);
    if (f == nullptr) {
        // No font on the machine: the same estimate the headless backend uses.
        const double w = static_cast<double>(text.size()) * size * 0.55;
        // Ten bytes at size 20 give 110 by 24, or 80 by 24 with a wrap width of 80.
        return {wrapWidth > 0 ? std::min(w, wrapWidth) : w, size * 1.2};
    }
    const double lineH = TTF_FontHeight(f);
    const bool multiLine = wrapWidth > 0 || text.find('\n') != std::string::npos;
    if (text.empty()) return {wrapWidth > 0 ? wrapWidth : 0, lineH};
    if (!multiLine) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, lineH};
        return {static_cast<double>(w), static_cast<double>(h)};
    }
    // The pixel size goes into the key, as that is what the result depends on.
    const std::string key = font + '\x1f' + std::to_string(PixelSize(size)) + '\x1f' +
                            std::to_string(wrapWidth) + '\x1f' + text;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Stands, and is cached, if the rendering fails: one line high.
    Vec2 out{wrapWidth > 0 ? wrapWidth : 0, lineH};
    if (SDL_Surface* s = fonts_.render(text, font, size, wrapWidth)) {
        out = {wrapWidth > 0 ? wrapWidth : static_cast<double>(s->w), static_cast<double>(s->h)};
        SDL_FreeSurface(s);
    }
    // Emptied as a whole once past the limit, which keeps changing text from growing it forever.
    if (cache_.size() > 4096) cache_.clear();
    cache_[key] = out;
    return out;
}

}  // namespace engine::sdl
