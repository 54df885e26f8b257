// Desktop device services: PNG saving through the renderer, the album folder, URLs.
#include "engine/sdl/SdlDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>

#include "engine/sdl/Renderer.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Empty without HOME: nothing is then put in a shared folder instead.
fs::path Home() {
    // A HOME that is set but empty counts as not set.
    const char* h = std::getenv("HOME");
    return h != nullptr && *h != '\0' ? fs::path(h) : fs::path();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs.
std::optional<fs::path> FromUserDirs() {
    // XDG_CONFIG_HOME wins over the .config folder in HOME, so the file can be found without HOME.
    // Nothing is returned when the file cannot be read or holds no usable entry, and PicturesDir
    // then falls back.
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const bool hasCfg = cfg != nullptr && *cfg != '\0';
    if (!hasCfg && Home().empty()) return std::nullopt;
    const fs::path file = (hasCfg ? fs::path(cfg) : Home() / ".config") / "user-dirs.dirs";
    const auto text = ReadWholeFile(file, 64 * 1024);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // Searching backwards from position 0 tests only the start of the line, so commented-out
        // entries do not match.
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) {
            if (Home().empty()) return std::nullopt;
            // "$HOME/Pictures" leaves "/Pictures" after the five characters of $HOME. The leading
            // slash has to go, since joining an absolute path would replace the home folder
            // instead of extending it.
            return Home() / fs::path(v.substr(5)).relative_path();
        }
        // An empty or relative value is passed over and the reading goes on with the next line.
        if (!v.empty() && v.front() == '/') return fs::path(v);
    }
    return std::nullopt;
}

}  // namespace

// Tries the environment variable, then the user-dirs file, then Pictures in the home folder. An
// empty path means there is no place for pictures.
fs::path PicturesDir() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env != nullptr && *env != '\0') {
        return fs::path(env);
    }
    if (auto p = FromUserDirs()) return *p;
    return Home().empty() ? fs::path() : Home() / "Pictures";
}

namespace {

// An SDL stream into a growing string; a write it cannot take marks it failed.
struct MemoryOut {
    std::string bytes;
    // Where the next write goes. Seek may set it past the end; the next write then fills the gap
    // with zero bytes.
    std::size_t at = 0;
    bool failed = false;

    static MemoryOut& Of(SDL_RWops* rw) {
        return *static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    }
    static size_t Write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
        MemoryOut& m = Of(rw);
        if (size == 0 || n == 0) return 0;
        try {
            const std::size_t len = size * n;
            // Grows only by what passes the end, so writing after a seek back overwrites in place.
            // With 10 bytes held and the position at 8, a write of 4 grows the string to 12 and
            // leaves the position there.
            if (m.at + len > m.bytes.size()) m.bytes.resize(m.at + len);
            m.bytes.replace(m.at, len, static_cast<const char*>(p), len);
            m.at += len;
            // SDL counts the items written, not the bytes; fewer than asked means an error.
            return n;
        } catch (const std::bad_alloc&) {
            // The exception is caught here because it must not pass through the C library that
            // called this function.
            m.failed = true;
            SDL_SetError("out of memory");
            return 0;
        }
    }
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryOut& m = Of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                    : static_cast<Sint64>(m.bytes.size());
        // SDL_SetError returns -1, which is what a failed seek has to report.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        m.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m.at);
    }
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Nothing to release: the string belongs to EncodePng, which also frees the stream.
    static int Close(SDL_RWops*) { return 0; }
};

}  // namespace

// Encodes in memory through a stream of its own that points at a local MemoryOut, so the stream
// must not outlive this call. Null is returned for a null surface and for a failed or empty
// encoding.
std::optional<std::string> EncodePng(SDL_Surface* surface) {
    if (surface == nullptr) return std::nullopt;
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = MemoryOut::Size;
    rw->seek = MemoryOut::Seek;
    rw->read = MemoryOut::Read;
    rw->write = MemoryOut::Write;
    rw->close = MemoryOut::Close;
    // The 0 tells SDL_image to leave the stream alone, so it is freed exactly once, on the next
    // line.
    const int rc = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    // The flag is tested beside the return code, so a write that ran out of memory is never taken
    // for a whole picture.
    if (rc != 0 || out.failed || out.bytes.empty()) return std::nullopt;
    return std::move(out.bytes);
}

// The whole picture is encoded before the file is touched, so an encoding failure leaves an older
// file as it was.
WriteOutcome SavePng(SDL_Surface* surface, const fs::path& file, Placing placing) {
    if (file.empty()) return {{}, "no file name"};
    auto png = EncodePng(surface);
    if (!png) return {{}, std::string("cannot encode the picture: ") + SDL_GetError()};
    return WriteWholeFile(file, *png, placing);
}

SdlDevice::SdlDevice(fs::path albumDir) : album_(std::move(albumDir)) {}

// Both are borrowed and must outlive their use here. Until this is called, the two picture-saving
// methods return false and a failed openUrl is not logged.
void SdlDevice::attach(Renderer& renderer, Engine& engine) {
    renderer_ = &renderer;
    engine_ = &engine;
}

void SdlDevice::openUrl(const std::string& url) {
    // Recorded before the attempt, so addresses that fail to open are listed too.
    urls_.push_back(url);
    if (SDL_OpenURL(url.c_str()) != 0 && engine_ != nullptr) {
        engine_->log().warning("cannot open \"" + url + "\": " + SDL_GetError());
    }
}

bool SdlDevice::saveObjectPng(const DisplayObject& obj, const Bounds& area, const fs::path& file) {
    if (renderer_ == nullptr || !obj.exists()) return false;
    // Rounded up so that a part of a pixel at the edge is kept: a width of 100.2 gives 101. An
    // empty area is refused just below.
    const int w = static_cast<int>(std::ceil(area.width()));
    const int h = static_cast<int>(std::ceil(area.height()));
    if (w <= 0 || h <= 0) return false;
    // The object drawn where its ancestors put it, shifted so the area starts at the origin.
    const Affine parent = obj.parentTransform();
    std::vector<DrawItem> items;
    // The right-hand transform applies first: the parent's places the object, then the shift moves
    // it. With the area starting at 40, a point placed at 50 lands at 10.
    Engine::BuildDrawList(obj, Affine::translate(-area.xMin, -area.yMin) * parent, 1, items);
    // Cleared to transparent, so whatever the object does not cover stays see-through in the PNG.
    SurfacePtr s = renderer_->renderToSurface(items, Affine{}, w, h, {0, 0, 0, 0});
    const WriteOutcome out = s ? SavePng(s.get(), file)
                               : WriteOutcome{{}, "cannot draw it: " + std::string(SDL_GetError())};
    if (!out) {
        if (engine_ != nullptr) {
            engine_->log().warning("cannot save picture " + file.string() + " (" + out.error + ")");
        }
        return false;
    }
    // The renderer may still hold a texture read from the old file at this path. Done only after a
    // successful save, since otherwise there is no new picture to read.
    renderer_->forget(file);
    return true;
}

bool SdlDevice::captureToAlbum() {
    if (renderer_ == nullptr || engine_ == nullptr) return false;
    if (album_.empty()) {
        engine_->log().warnOnce("album", "no photo album folder: screen captures are off");
        return false;
    }
    std::error_code ec;
    // Its error is not looked at, because the folder test that follows decides: an existing folder
    // passes and a plain file of that name does not.
    fs::create_directories(album_, ec);
    if (!fs::is_directory(album_, ec)) return false;
    std::vector<DrawItem> items;
    engine_->buildDrawList(items);
    const int w = static_cast<int>(std::lround(engine_->contentWidth()));
    const int h = static_cast<int>(std::lround(engine_->contentHeight()));
    // Opaque black, unlike saveObjectPng, so parts of the screen nothing is drawn on come out
    // black.
    SurfacePtr s = renderer_->renderToSurface(items, Affine{}, w, h, {0, 0, 0, 255});
    if (!s) return false;
    // Whole seconds, so two captures within one second ask for the same name; the placing mode
    // passed below deals with that.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // Another game may be saving into the same album: the name is taken only if free.
    const WriteOutcome out =
        SavePng(s.get(), album_ / ("medplay-" + std::to_string(stamp) + ".png"), Placing::KeepOld);
    if (!out) {
        engine_->log().warning("cannot write into the photo album " + album_.string() + " (" +
                               out.error + ")");
        return false;
    }
    // Keeps the path the write reports, not the one asked for.
    captures_.push_back(out.file);
    return true;
}

}  // namespace engine::sdl
