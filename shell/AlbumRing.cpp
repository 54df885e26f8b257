// The saved-picture ring on the engine's checked files.
#include "shell/AlbumRing.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace medplay {

namespace {

namespace fs = std::filesystem;
constexpr engine::BaseDir kDocs = engine::BaseDir::Documents;
constexpr const char* kOffKey = "album ring off";

// When picture n was last written; none if it is absent, is not a regular file or its time cannot
// be read. The error_code forms keep file errors from throwing.
std::optional<fs::file_time_type> WrittenAt(const engine::Files& files, int n) {
    const auto p = files.resolve(AlbumRingPicture(n), kDocs);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    const auto t = fs::last_write_time(*p, ec);
    if (ec) return std::nullopt;
    return t;
}

}  // namespace

int AlbumRingNext(int last) {
    const int n = last + 1;
    // 0 gives 1, 15 gives 16, and 16 gives 17, which is past the end and becomes 1.
    return n < 1 || n > kMaxSavedImages ? 1 : n;
}

std::string AlbumRingPicture(int n) {
    return std::to_string(n) + ".png";
}

std::optional<int> ParseImagesSaved(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        // Must come before from_chars, which would accept a minus sign.
        if (c < '0' || c > '9') return std::nullopt;  // signs, fractions and garbage
    }
    int n = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    // A row of digits too long for an int is reported as an error here, so it gives none, just as
    // 17 does on the next line.
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (n > kMaxSavedImages) return std::nullopt;
    return n;
}

std::vector<int> AlbumRingPictures(const engine::Files& files) {
    std::vector<int> out;
    for (int n = 1; n <= kMaxSavedImages; ++n) {
        // Gaps are allowed: with pictures 1, 2 and 5 the answer is 1, 2, 5.
        if (files.exists(AlbumRingPicture(n), kDocs)) out.push_back(n);
    }
    return out;
}

int AlbumRingReadBack(const engine::Files& files, engine::Log& log) {
    std::string why;
    const auto text = files.readText(kImagesSavedFile, kDocs, &why);
    // -1: no readable number.
    const int counter = text ? ParseImagesSaved(*text).value_or(-1) : -1;
    int newest = 0;
    std::optional<fs::file_time_type> newestAt;
    for (int n = 1; n <= kMaxSavedImages; ++n) {
        const auto t = WrittenAt(files, n);
        // On equal times the higher number wins, because the loop runs upwards and accepts a tie.
        if (t && (!newestAt || *t >= *newestAt)) {
            newest = n;
            newestAt = t;
        }
    }
    // With no picture to compare, the counter stands as read, and -1 becomes 0.
    if (newest == 0) return std::max(counter, 0);
    if (counter >= 1) {
        const auto t = WrittenAt(files, counter);
        // A tie favours the counter: if 3 and 4 carry the same time and the counter says 3, the
        // answer is 3 although the loop chose 4.
        if (t && *t >= *newestAt) return counter;
    }
    const std::string after =
        "the next save follows picture " + std::to_string(newest) + ", the newest of the ring";
    // Three cases: text that is no valid number, a file that is there but cannot be read, and the
    // rest, such as a counter of 0 beside existing pictures. symlink_status looks at a link
    // itself, so a link to nothing counts as there.
    if (text && counter < 0) {
        log.warning(std::string(kImagesSavedFile) + " holds no number from 0 to 16: " + after);
    } else if (const auto p = files.resolve(kImagesSavedFile, kDocs);
               !text && p && fs::exists(fs::symlink_status(*p))) {
        log.warning(std::string(kImagesSavedFile) + " cannot be read (" + why + "): " + after);
    } else {
        log.info(std::string(kImagesSavedFile) + " is missing or behind the ring: " + after);
    }
    return newest;
}

void WarnIfAlbumRingOff(engine::Engine& engine) {
    if (engine.files().usable(kDocs)) return;
    // The key makes repeated calls, one for each attempted save, log a single line.
    engine.log().warnOnce(kOffKey, "no documents folder: pictures are not saved");
}

std::optional<int> AlbumRingWrite(engine::Engine& engine, const engine::DisplayObject& obj,
                                  int last) {
    const engine::Files& files = engine.files();
    if (!files.usable(kDocs)) {
        WarnIfAlbumRingOff(engine);
        return std::nullopt;
    }
    // After 16 this is 1 again, and the new picture replaces the old 1.png.
    const int n = AlbumRingNext(last);
    const std::string picture = AlbumRingPicture(n);
    const auto path = files.resolve(picture, kDocs);
    // As the player sees it: hidden or off-screen parts must not stretch the picture.
    const engine::Bounds screen{0, 0, engine.contentWidth(), engine.contentHeight()};
    if (!path || !engine.device().saveObjectPng(obj, screen, *path)) {
        engine.log().warning("picture not saved: cannot write " + picture);
        return std::nullopt;
    }
    std::string why;
    // Written after the picture on purpose: if the program stops in between, the counter is merely
    // behind and AlbumRingReadBack finds the newer picture.
    if (!files.writeText(kImagesSavedFile, std::to_string(n), kDocs, &why)) {
        engine.log().warning("picture " + picture + " saved, but not " + kImagesSavedFile + " (" +
                             why + "): the next launch finds the newest picture itself");
    }
    return n;
}

void AlbumRingEnsureCounter(engine::Engine& engine) {
    engine::Files& files = engine.files();
    if (!files.usable(kDocs) || files.exists(kImagesSavedFile, kDocs)) return;
    // "0" makes the next save picture 1.
    if (!files.writeText(kImagesSavedFile, "0", kDocs)) {
        engine.log().warning(std::string("cannot create ") + kImagesSavedFile);
    }
}

}  // namespace medplay
