// Pictures measured by their header before decoding: the sizes each format gives, the limits,
// and a small file claiming a huge picture drawn as a card with a warning.
#include <cstring>
#include <fstream>

#include "engine/sdl/PictureCheck.h"
#include "tests/sdl/Offscreen.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

constexpr Color kRed{220, 30, 40, 255};

// Highest byte first, as PNG stores its numbers and, in the two-byte form below, JPEG.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// Lowest byte first, as GIF, BMP and WebP store theirs. 40000 in two bytes gives 40 9C in hex. `n`
// may be at most 4, the width of the value.
std::string Le(std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}
std::string Be16(std::uint32_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG's signature and header chunk only: all the check reads.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // The lengths are given because a plain literal would end at its first zero byte. The chunk
    // length 13 is 4 + 4 for the size and 5 for the bytes after it. The checksum is simply zero,
    // so the size must be read without verifying it.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}

std::optional<PictureSize> SizeOf(const std::string& bytes, std::string& why) {
    // Plays a file from memory: a read past the end gives 0 and one across the end gives only what
    // is left. That is how the cut-off headers in the table show themselves.
    return ReadPictureSize(
        [&](std::uint64_t at, void* out, std::size_t n) -> std::size_t {
            if (at >= bytes.size()) return 0;
            const std::size_t k = std::min<std::size_t>(n, bytes.size() - at);
            std::memcpy(out, bytes.data() + at, k);
            return k;
        },
        why);
}

struct HeaderCase {
    const char* what;
    std::string bytes;
    std::int64_t width, height;  // 0: no size
};

TEST(PictureHeader, EachFormatGivesItsSizeAndAnythingElseNone) {
    // A JPEG segment's length includes its own two bytes, so 16 means 14 bytes of filler. The
    // reader has to step over exactly these to reach the frame.
    const std::string app0 = std::string("\xFF\xE0", 2) + Be16(16) + std::string(14, 'j');
    // Each format hides its size differently. JPEG gives the height before the width. The GIF
    // frame starts at 5 and is 40000 wide, so it reaches 40005 and not the screen's 10. A BMP
    // stored top down has a negative height, 0xFFFFFE20 being -480. WebP stores one less than the
    // size, so 16383 means 16384.
    const std::vector<HeaderCase> table = {
        {"PNG", PngHeader(60000, 50000), 60000, 50000},
        {"JPEG after an APP0 segment",
         std::string("\xFF\xD8", 2) + app0 + std::string("\xFF\xC2", 2) + Be16(17) + "\x08" +
             Be16(1136) + Be16(768),
         768, 1136},
        {"GIF whose frame is larger than its screen",
         std::string("GIF89a") + Le(10, 2) + Le(10, 2) + std::string("\x80\x00\x00", 3) +
             std::string(6, '\0') + "\x21\xF9\x04" + std::string(4, '\0') + std::string(1, '\0') +
             "\x2C" + Le(5, 2) + Le(0, 2) + Le(40000, 2) + Le(30, 2),
         40005, 30},
        {"BMP stored top down",
         std::string("BM") + std::string(12, '\0') + Le(40, 4) + Le(640, 4) + Le(0xFFFFFE20, 4),
         640, 480},
        {"WebP VP8X",
         std::string("RIFF") + Le(0, 4) + "WEBPVP8X" + Le(10, 4) + Le(0, 4) + Le(16383, 3) +
             Le(8191, 3),
         16384, 8192},
        {"a PNG without its header chunk", std::string("\x89PNG\r\n\x1a\n", 8) + "xx", 0, 0},
        {"a JPEG that ends before its frame", std::string("\xFF\xD8", 2) + app0, 0, 0},
        {"text", "not a picture at all", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const HeaderCase& c : table) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto size = SizeOf(c.bytes, why);
        ASSERT_EQ(size.has_value(), c.width > 0) << why;
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        } else {
            // A refusal has to come with a reason, since that is what ends up in the warning.
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PictureHeader, TheLimitsAreTheLargestTextureAndAPixelBudget) {
    struct Limit {
        PictureSize size;
        int maxW, maxH;
        const char* refusal;  // "" when allowed
    };
    // Pairs at the edge: 2048 passes and 2049 does not. A limit of 0 means no texture limit,
    // leaving the pixel budget: 4096 x 4096 is 16777216 and allowed, one more column is refused.
    // The last case breaks both limits, and the texture is named first.
    for (const Limit& l :
         {Limit{{2048, 2048}, 2048, 2048, ""}, Limit{{2049, 10}, 2048, 2048, "largest texture"},
          Limit{{10, 4097}, 4096, 4096, "largest texture"}, Limit{{4096, 4096}, 0, 0, ""},
          Limit{{4097, 4096}, 0, 0, "pixels a picture may have"},
          Limit{{60000, 60000}, 16384, 16384, "largest texture"}}) {
        const std::string why = RefusePictureSize(l.size, l.maxW, l.maxH);
        // An empty refusal is found in any text, so the line below is the one that tests the
        // allowed sizes.
        EXPECT_NE(why.find(l.refusal), std::string::npos) << l.size.width << "x" << l.size.height;
        EXPECT_EQ(why.empty(), *l.refusal == '\0') << why;
    }
}

using PictureCheck = Offscreen;

TEST_F(PictureCheck, AHugeHeaderIsACardAndAWarningInEitherFolder) {
    // Both rounds use the same file names, so a warning remembered by name alone would swallow the
    // second one.
    for (const BaseDir dir : {BaseDir::Resource, BaseDir::Documents}) {
        const fs::path root = dir == BaseDir::Resource ? rig.resourceDir() : rig.documentsDir();
        // Only 33 bytes on disk, but decoded it would be 3.6 billion pixels, so it must be refused
        // from the header alone.
        std::ofstream(root / "huge.png", std::ios::binary) << PngHeader(60000, 60000);
        ASSERT_TRUE(WritePicture(root / "small.png", 8, 8, kRed, kRed));
        auto huge = rig.engine().newImage("huge.png", 200, 200, dir);
        huge->x = 200;
        huge->y = 200;
        auto small = rig.engine().newImage("small.png", 100, 100, dir);
        small->x = 500;
        small->y = 200;
        layer().insert(huge);
        layer().insert(small);
        drawFrame();
        // The card spans 100 to 300 both ways, so this point lies well inside it, off the middle.
        EXPECT_TRUE(Near(at(140, 130), PlaceholderColor("huge.png"))) << Describe(at(140, 130));
        // The refused picture must not keep its neighbour from being drawn.
        EXPECT_TRUE(Near(at(500, 200), kRed)) << Describe(at(500, 200));
        // Cleared away so that the next round's pictures are not drawn over these.
        huge->removeSelf();
        small->removeSelf();
    }
    EXPECT_EQ(linesMentioning("60000x60000"), 2) << "one warning per folder";
    // Real files of each format SDL writes here measure as they are.
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "p.jpg", 30, 20, kRed, kRed, true));
    std::string why;
    SDL_Surface* s =
        LoadCheckedPicture(renderer.sdl(), (rig.resourceDir() / "p.jpg").string(), why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->w, 30);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace engine::sdl
