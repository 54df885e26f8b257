// Device services: the resource and documents folders, store links, picture saving and the
// photo album, and a seedable random source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/DisplayObject.h"

namespace engine {

// Files under the two folders. Paths are relative to their folder; a path that climbs out of
// its folder (".." or absolute) is refused, and so is every path of a folder given as empty
// (a documents folder that cannot be used).
class Files {
  public:
    Files(std::filesystem::path resourceDir, std::filesystem::path documentsDir);

    const std::filesystem::path& root(BaseDir dir) const;
    // The folder is set and is a folder.
    bool usable(BaseDir dir) const;
    // Full path, or none for a path that would leave its folder.
    std::optional<std::filesystem::path> resolve(const std::string& path, BaseDir dir) const;
    bool exists(const std::string& path, BaseDir dir) const;
    // A regular file of at most 4 MiB (kTextFileCap); otherwise none, with the reason in `why`.
    std::optional<std::string> readText(const std::string& path, BaseDir dir,
                                        std::string* why = nullptr) const;
    // Through WriteWholeFile: the old file stays whole until the new one is complete.
    bool writeText(const std::string& path, const std::string& text, BaseDir dir,
                   std::string* why = nullptr) const;
    bool remove(const std::string& path, BaseDir dir) const;
    bool rename(const std::string& from, const std::string& to, BaseDir dir) const;

  private:
    std::filesystem::path resource_, documents_;
};

// What only a platform can do.
class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    virtual void openUrl(const std::string& url) = 0;
    // Renders the object (and its subtree) on its own into a PNG file of the content
    // rectangle `area`, one pixel per unit: the object is drawn where it shows on screen and
    // whatever of it lies outside the area is left out. The file is replaced only by a
    // complete picture. False on failure, and for a removed object.
    virtual bool saveObjectPng(const DisplayObject& obj, const Bounds& area,
                               const std::filesystem::path& file) = 0;
    // The same with the object's own box (hidden parts included) as the area.
    bool saveObjectPng(const DisplayObject& obj, const std::filesystem::path& file);
    // Captures the whole screen into a new file of the photo album. False on failure.
    virtual bool captureToAlbum() = 0;
    // The photo album's folder (empty when the platform keeps it elsewhere).
    virtual std::filesystem::path albumFolder() const { return {}; }
    virtual void hideStatusBar() {}
};

// Seedable random source; the numbers follow the Lua-style ranges scenes are written with.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // 1..n inclusive.
    int upTo(int n);
    // lo..hi inclusive.
    int between(int lo, int hi);
    // [0, 1).
    double unit();

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
