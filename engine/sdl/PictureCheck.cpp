// Header parsers for the picture formats SDL_image reads here, and the checked load.
#include "engine/sdl/PictureCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {

// Headers are walked a bounded number of blocks deep.
constexpr int kMaxBlocks = 4096;

// Finds a picture's dimensions from a few header bytes and decodes the file only if they are
// acceptable. Bounds-checked reads at absolute offsets feed one parser per format, chosen by the
// file's leading signature. The resulting size is compared with the texture limits and the pixel
// cap, and then the same open file is rewound and given to SDL_image. A short read at any step
// surfaces as an empty optional, which ends as a refusal with a reason. This reader keeps a
// reference to the callback, so the callback must outlive it.
class Bytes {
  public:
    explicit Bytes(const ReadAt& read) : read_(read) {}
    // n bytes at the offset, or false at the end of the file.
    bool at(std::uint64_t offset, unsigned char* out, std::size_t n) const {
        return read_(offset, out, n) == n;
    }
    std::optional<unsigned> u8(std::uint64_t o) const {
        unsigned char b[1];
        if (!at(o, b, 1)) return std::nullopt;
        return b[0];
    }
    // Little-endian, n from 1 to 4: the bytes 80 02 (hex) give 0x0280, which is 640.
    std::optional<std::uint32_t> le(std::uint64_t o, int n) const {
        unsigned char b[4];
        if (!at(o, b, static_cast<std::size_t>(n))) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
        return v;
    }
    std::optional<std::uint32_t> be(std::uint64_t o, int n) const {
        unsigned char b[4];
        if (!at(o, b, static_cast<std::size_t>(n))) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | b[i];
        return v;
    }
    bool is(std::uint64_t o, const char* text) const {
        const std::size_t n = std::strlen(text);
        // Signatures longer than this buffer never match; they also must not contain a zero byte,
        // since strlen measures them.
        unsigned char b[16];
        return n <= sizeof b && at(o, b, n) && std::memcmp(b, text, n) == 0;
    }

  private:
    const ReadAt& read_;
};

std::optional<PictureSize> Png(const Bytes& b) {
    // After the 8-byte signature come the chunk's length and type, so IHDR's name is at 12 and its
    // data, width first, at 16.
    auto w = b.be(16, 4), h = b.be(20, 4);
    if (!b.is(12, "IHDR") || !w || !h) return std::nullopt;
    return PictureSize{*w, *h};
}

// Walks the marker segments from just after the two-byte start marker until one describes a frame.
std::optional<PictureSize> Jpeg(const Bytes& b) {
    std::uint64_t pos = 2;
    for (int i = 0; i < kMaxBlocks; ++i) {
        auto ff = b.u8(pos), marker = b.u8(pos + 1);
        if (!ff || !marker || *ff != 0xFF) return std::nullopt;
        // Markers may be padded with extra FF bytes; moving one byte on lets the last FF pair with
        // the real marker.
        if (*marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        const unsigned m = *marker;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return std::nullopt;  // image data before any frame
        auto len = b.be(pos + 2, 2);
        // The length counts its own two bytes, so less than 2 is malformed.
        if (!len || *len < 2) return std::nullopt;
        // C4, C8 and CC lie within the frame range but are not frame headers: Huffman tables, a
        // reserved marker and arithmetic coding conditions.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // Marker, length and one precision byte come first, then height before width.
            auto h = b.be(pos + 5, 2), w = b.be(pos + 7, 2);
            if (!w || !h) return std::nullopt;
            return PictureSize{*w, *h};
        }
        // The two marker bytes are not in the length: a segment at 2 with length 16 is followed by
        // one at 20.
        pos += 2 + *len;
    }
    return std::nullopt;
}

// The logical screen, or the first frame where that is larger (the frame is what is decoded).
std::optional<PictureSize> Gif(const Bytes& b) {
    auto w = b.le(6, 2), h = b.le(8, 2), flags = b.u8(10);
    if (!w || !h || !flags) return std::nullopt;
    PictureSize size{*w, *h};
    std::uint64_t pos = 13;
    // Skips the global colour table, three bytes per colour: low flag bits of 7 mean 256 colours,
    // so pos goes from 13 to 781.
    if ((*flags & 0x80) != 0) pos += 3u << ((*flags & 7) + 1);
    for (int i = 0; i < kMaxBlocks; ++i) {
        auto kind = b.u8(pos);
        if (!kind) return std::nullopt;
        if (*kind == 0x2C) {
            auto x = b.le(pos + 1, 2), y = b.le(pos + 3, 2);
            auto fw = b.le(pos + 5, 2), fh = b.le(pos + 7, 2);
            if (!x || !y || !fw || !fh) return std::nullopt;
            // The frame's offset counts too: a screen 10 wide with a frame 20 wide at x 5 gives
            // 25.
            size.width = std::max<std::int64_t>(size.width, *x + *fw);
            size.height = std::max<std::int64_t>(size.height, *y + *fh);
            return size;
        }
        if (*kind != 0x21) return std::nullopt;
        pos += 2;  // the extension's label, then its sub-blocks up to an empty one
        // The sub-block count is bounded as well, so a long chain of them cannot keep the loop
        // running.
        for (int j = 0;; ++j) {
            auto n = b.u8(pos);
            if (!n || j > kMaxBlocks) return std::nullopt;
            pos += 1 + *n;
            if (*n == 0) break;
        }
    }
    return std::nullopt;
}

std::optional<PictureSize> Bmp(const Bytes& b) {
    auto header = b.le(14, 4);
    if (!header) return std::nullopt;
    // The 12-byte header is the old form with 16-bit dimensions; the others are read as 32-bit.
    if (*header == 12) {
        auto w = b.le(18, 2), h = b.le(20, 2);
        if (!w || !h) return std::nullopt;
        return PictureSize{*w, *h};
    }
    auto w = b.le(18, 4), h = b.le(22, 4);
    if (!w || !h) return std::nullopt;
    // Signed: a negative height is a picture stored top down.
    const auto sw = static_cast<std::int32_t>(*w), sh = static_cast<std::int32_t>(*h);
    // Widened before abs, because the lowest 32-bit value has no positive counterpart in 32 bits.
    return PictureSize{std::abs(static_cast<std::int64_t>(sw)),
                       std::abs(static_cast<std::int64_t>(sh))};
}

std::optional<PictureSize> Webp(const Bytes& b) {
    if (b.is(12, "VP8 ")) {
        auto w = b.le(26, 2), h = b.le(28, 2);
        if (!w || !h) return std::nullopt;
        // The low 14 bits are the size; the top two are a scaling hint.
        return PictureSize{*w & 0x3FFF, *h & 0x3FFF};
    }
    if (b.is(12, "VP8L")) {
        auto bits = b.le(21, 4);
        if (!bits) return std::nullopt;
        // Both sizes are stored less one in 14 bits each, packed back to back: a stored 639 means
        // 640.
        return PictureSize{1 + (*bits & 0x3FFF), 1 + ((*bits >> 14) & 0x3FFF)};
    }
    if (b.is(12, "VP8X")) {
        // The canvas size, again less one, in three bytes each.
        auto w = b.le(24, 3), h = b.le(27, 3);
        if (!w || !h) return std::nullopt;
        return PictureSize{std::int64_t{*w} + 1, std::int64_t{*h} + 1};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(const ReadAt& read, std::string& why) {
    const Bytes b(read);
    std::optional<PictureSize> size;
    const char* format = nullptr;
    if (b.is(0, "\x89PNG\r\n\x1a\n")) {
        format = "PNG";
        size = Png(b);
    } else if (b.is(0, "\xFF\xD8")) {
        format = "JPEG";
        size = Jpeg(b);
    } else if (b.is(0, "GIF87a") || b.is(0, "GIF89a")) {
        format = "GIF";
        size = Gif(b);
    } else if (b.is(0, "BM")) {
        format = "BMP";
        size = Bmp(b);
    } else if (b.is(0, "RIFF") && b.is(8, "WEBP")) {
        format = "WebP";
        size = Webp(b);
    } else {
        why = "not a PNG, JPEG, GIF, BMP or WebP picture";
        return std::nullopt;
    }
    // A zero dimension is turned down here, whichever parser gave it.
    if (!size || size->width <= 0 || size->height <= 0) {
        why = std::string("a ") + format + " header without a size";
        return std::nullopt;
    }
    return size;
}

std::string RefusePictureSize(PictureSize s, int maxW, int maxH) {
    const std::string dims = std::to_string(s.width) + "x" + std::to_string(s.height);
    if ((maxW > 0 && s.width > maxW) || (maxH > 0 && s.height > maxH)) {
        return dims + " is larger than the renderer's largest texture, " + std::to_string(maxW) +
               "x" + std::to_string(maxH);
    }
    // The cap itself is allowed: 4096x4096 passes, while 5000x4000, at 20 million pixels, is
    // refused even where the texture limit is 16384.
    if (s.width * s.height > kMaxPicturePixels) {
        return dims + " is more than the " + std::to_string(kMaxPicturePixels) +
               " pixels a picture may have";
    }
    return {};
}

void MaxTextureSize(SDL_Renderer* renderer, int& maxW, int& maxH) {
    SDL_RendererInfo info{};
    // Zeroed first, so a null renderer or a failed query reads as no limit.
    maxW = maxH = 0;
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        maxW = info.max_texture_width;
        maxH = info.max_texture_height;
    }
}

SDL_Surface* LoadCheckedPicture(SDL_Renderer* renderer, const std::string& file, std::string& why) {
    int maxW = 0, maxH = 0;
    MaxTextureSize(renderer, maxW, maxH);
    return LoadCheckedPicture(maxW, maxH, file, why);
}

SDL_Surface* LoadCheckedPicture(int maxW, int maxH, const std::string& file, std::string& why) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) {
        why = SDL_GetError();
        return nullptr;
    }
    const ReadAt read = [rw](std::uint64_t offset, void* out, std::size_t n) -> std::size_t {
        if (SDL_RWseek(rw, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return 0;
        return SDL_RWread(rw, out, 1, n);
    };
    const auto size = ReadPictureSize(read, why);
    // Also clears any text the caller left in why, since an empty why is what means accepted from
    // here on.
    if (size) why = RefusePictureSize(*size, maxW, maxH);
    // The header reads moved the file position, and the decoder starts from wherever it stands.
    if (size && why.empty() && SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) why = SDL_GetError();
    if (!size || !why.empty()) {
        SDL_RWclose(rw);
        return nullptr;
    }
    // The 1 hands over the file: SDL_image closes it on success and failure alike, so it must not
    // be closed again here.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (s == nullptr) why = IMG_GetError();
    return s;
}

}  // namespace engine::sdl
