// Folder-bound file access on std::filesystem, the picture of an object by its own box, and
// the random source.
#include "engine/Device.h"

#include <system_error>

#include "engine/FileIo.h"

namespace engine {

namespace fs = std::filesystem;

// Gives file access by paths relative to a resource or a documents folder, and random numbers from
// one generator. The file calls pass their path through resolve first, and a path it refuses never
// reaches the disk. Failures come back as false or an empty result, some with a reason in `why`.
Files::Files(fs::path resourceDir, fs::path documentsDir)
    : resource_(std::move(resourceDir)), documents_(std::move(documentsDir)) {}

const fs::path& Files::root(BaseDir dir) const {
    return dir == BaseDir::Resource ? resource_ : documents_;
}

bool Files::usable(BaseDir dir) const {
    std::error_code ec;
    return !root(dir).empty() && fs::is_directory(root(dir), ec);
}

std::optional<fs::path> Files::resolve(const std::string& path, BaseDir dir) const {
    const fs::path rel(path);
    // Joining a path that has its own root would replace the folder instead of extending it. On
    // Windows a root name such as "C:" does so even when the path is not absolute.
    if (root(dir).empty() || path.empty() || rel.is_absolute() || rel.has_root_name())
        return std::nullopt;
    for (const auto& part : rel) {
        // Whole parts are compared: "a..b" passes, while "x/../y" is refused even though it would
        // stay inside.
        if (part == "..") return std::nullopt;
    }
    return root(dir) / rel;
}

bool Files::exists(const std::string& path, BaseDir dir) const {
    auto p = resolve(path, dir);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Files::readText(const std::string& path, BaseDir dir,
                                           std::string* why) const {
    auto p = resolve(path, dir);
    if (!p) {
        if (why != nullptr) *why = "outside its folder";
        return std::nullopt;
    }
    return ReadWholeFile(*p, kTextFileCap, why);
}

bool Files::writeText(const std::string& path, const std::string& text, BaseDir dir,
                      std::string* why) const {
    auto p = resolve(path, dir);
    const WriteOutcome out =
        p ? WriteWholeFile(*p, text) : WriteOutcome{{}, "no folder for " + path};
    if (!out && why != nullptr) *why = out.error;
    return static_cast<bool>(out);
}

bool Files::remove(const std::string& path, BaseDir dir) const {
    auto p = resolve(path, dir);
    std::error_code ec;
    // fs::remove returns false without an error when nothing was there, so true means that
    // something was deleted.
    return p && fs::remove(*p, ec) && !ec;
}

bool Files::rename(const std::string& from, const std::string& to, BaseDir dir) const {
    auto a = resolve(from, dir), b = resolve(to, dir);
    if (!a || !b) return false;
    std::error_code ec;
    fs::rename(*a, *b, ec);
    return !ec;
}

bool DeviceBackend::saveObjectPng(const DisplayObject& obj, const fs::path& file) {
    const std::optional<Bounds> box = obj.contentBounds();
    return box && saveObjectPng(obj, *box, file);
}

int Random::upTo(int n) {
    return between(1, n);
}

int Random::between(int lo, int hi) {
    // The distribution requires lo <= hi, so reversed ends are swapped. Both ends can come up:
    // upTo(6) gives 1 to 6.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

double Random::unit() {
    // 0.0 can come up, while 1.0 is the open end of the range.
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
}

}  // namespace engine
