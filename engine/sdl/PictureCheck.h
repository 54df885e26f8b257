// Picture files are measured by their header before they are decoded, so that a small file
// claiming a huge picture costs a warning rather than gigabytes and a stall.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

// More pixels than this (4096 x 4096, 64 MiB decoded) are refused whatever the renderer takes.
inline constexpr std::int64_t kMaxPicturePixels = 4096LL * 4096;

struct PictureSize {
    std::int64_t width = 0, height = 0;
};

// Reads up to n bytes at the offset into out; answers how many it read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, void* out, std::size_t n)>;

// The size a PNG, JPEG, GIF, BMP or WebP header gives; none, with the reason, for anything
// else.
std::optional<PictureSize> ReadPictureSize(const ReadAt& read, std::string& why);

// Empty when a picture of the size may be decoded for a renderer whose largest texture is
// maxW x maxH (0: no limit); else the reason.
std::string RefusePictureSize(PictureSize size, int maxW, int maxH);

// Decodes the file once its header has passed both checks for the renderer; null with the
// reason otherwise.
SDL_Surface* LoadCheckedPicture(SDL_Renderer* renderer, const std::string& file, std::string& why);
// The same for a renderer whose largest texture is maxW x maxH (0: no limit); it touches no
// renderer, so any thread may call it.
SDL_Surface* LoadCheckedPicture(int maxW, int maxH, const std::string& file, std::string& why);

// The largest texture the renderer takes; 0 x 0 when it does not say.
void MaxTextureSize(SDL_Renderer* renderer, int& maxW, int& maxH);

}  // namespace engine::sdl
