// Device services on the desktop: store links through SDL_OpenURL, pictures of objects and of
// the whole screen written as PNG files, the photo album as a folder of the user's pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/FileIo.h"

struct SDL_Surface;

namespace engine::sdl {

class Renderer;

// The user's pictures folder: XDG_PICTURES_DIR, else the one named in user-dirs.dirs, else
// ~/Pictures; empty when there is no home folder either.
std::filesystem::path PicturesDir();
// The surface as the bytes of a PNG file; none when it cannot be encoded.
std::optional<std::string> EncodePng(SDL_Surface* surface);
// Encodes the surface and writes it through WriteWholeFile: the outcome names the file, and
// an error for a surface that cannot be encoded or a file that was not written whole.
WriteOutcome SavePng(SDL_Surface* surface, const std::filesystem::path& file,
                     Placing placing = Placing::Replace);

class SdlDevice : public DeviceBackend {
  public:
    // An empty album folder: captures fail.
    explicit SdlDevice(std::filesystem::path albumDir);

    // Saves and captures need the renderer and the stage; until attached they fail.
    void attach(Renderer& renderer, Engine& engine);

    void openUrl(const std::string& url) override;
    using DeviceBackend::saveObjectPng;
    bool saveObjectPng(const DisplayObject& obj, const Bounds& area,
                       const std::filesystem::path& file) override;
    // The whole content area at one pixel per unit, into a new numbered file of the album.
    bool captureToAlbum() override;

    const std::filesystem::path& albumDir() const { return album_; }
    std::filesystem::path albumFolder() const override { return album_; }
    const std::vector<std::filesystem::path>& captures() const { return captures_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }

  private:
    std::filesystem::path album_;
    Renderer* renderer_ = nullptr;
    Engine* engine_ = nullptr;
    std::vector<std::filesystem::path> captures_;
    std::vector<std::string> urls_;
};

}  // namespace engine::sdl
