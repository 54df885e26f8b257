// Desktop device services: PNG saving through the renderer, the album folder, URLs.
#include "engine/sdl/SdlDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/sdl/Renderer.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

fs::path Home() {
    const char* h = std::getenv("HOME");
    return h != nullptr && *h != '\0' ? fs::path(h) : fs::temp_directory_path();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs.
std::optional<fs::path> FromUserDirs() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const fs::path file =
        (cfg != nullptr && *cfg != '\0' ? fs::path(cfg) : Home() / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) return Home() / fs::path(v.substr(5)).relative_path();
        if (!v.empty() && v.front() == '/') return fs::path(v);
    }
    return std::nullopt;
}

}  // namespace

fs::path PicturesDir() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env != nullptr && *env != '\0') {
        return fs::path(env);
    }
    if (auto p = FromUserDirs()) return *p;
    return Home() / "Pictures";
}

bool SavePng(SDL_Surface* surface, const fs::path& file) {
    if (surface == nullptr || file.empty()) return false;
    fs::path tmp = file;
    tmp += ".part";
    if (IMG_SavePNG(surface, tmp.string().c_str()) != 0) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

SdlDevice::SdlDevice(fs::path albumDir) : album_(std::move(albumDir)) {}

void SdlDevice::attach(Renderer& renderer, Engine& engine) {
    renderer_ = &renderer;
    engine_ = &engine;
}

void SdlDevice::openUrl(const std::string& url) {
    urls_.push_back(url);
    if (SDL_OpenURL(url.c_str()) != 0 && engine_ != nullptr) {
        engine_->log().warning("cannot open \"" + url + "\": " + SDL_GetError());
    }
}

bool SdlDevice::saveObjectPng(const DisplayObject& obj, const fs::path& file) {
    if (renderer_ == nullptr) return false;
    const auto box = obj.contentBounds();
    if (!box) return false;
    const int w = static_cast<int>(std::ceil(box->width()));
    const int h = static_cast<int>(std::ceil(box->height()));
    if (w <= 0 || h <= 0) return false;
    // The object drawn where its ancestors put it, shifted so its box starts at the origin.
    const Affine parent = obj.parentTransform();
    std::vector<DrawItem> items;
    Engine::BuildDrawList(obj, Affine::translate(-box->xMin, -box->yMin) * parent, 1, items);
    SurfacePtr s = renderer_->renderToSurface(items, Affine{}, w, h, {0, 0, 0, 0});
    if (!s || !SavePng(s.get(), file)) {
        if (engine_ != nullptr) engine_->log().warning("cannot save picture " + file.string());
        return false;
    }
    renderer_->forget(file);
    return true;
}

bool SdlDevice::captureToAlbum() {
    if (renderer_ == nullptr || engine_ == nullptr) return false;
    std::error_code ec;
    fs::create_directories(album_, ec);
    if (!fs::is_directory(album_, ec)) return false;
    std::vector<DrawItem> items;
    engine_->buildDrawList(items);
    const int w = static_cast<int>(std::lround(engine_->contentWidth()));
    const int h = static_cast<int>(std::lround(engine_->contentHeight()));
    SurfacePtr s = renderer_->renderToSurface(items, Affine{}, w, h, {0, 0, 0, 255});
    if (!s) return false;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path file;
    for (int n = 1;; ++n) {
        file = album_ / ("medplay-" + std::to_string(stamp) + "-" + std::to_string(n) + ".png");
        if (!fs::exists(file, ec)) break;
    }
    if (!SavePng(s.get(), file)) {
        engine_->log().warning("cannot write into the photo album " + album_.string());
        return false;
    }
    captures_.push_back(file);
    return true;
}

}  // namespace engine::sdl
