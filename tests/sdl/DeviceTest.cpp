// Device services on the desktop: saving objects as PNG, the photo album, the pictures folder.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/sdl/SdlDevice.h"
#include "tests/sdl/Offscreen.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

constexpr Color kRed{220, 30, 40, 255};
constexpr Color kGreen{30, 200, 60, 255};

// Converts first, so the four bytes are red, green, blue and alpha whatever format the file was
// loaded in. Rows are found by pitch because they may be padded. The point must lie inside the
// surface.
Color PixelOf(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts files left behind by an unfinished save, told by their name alone. Zero after a save
// means the temporary was renamed or removed.
int Temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        n += IsOwnTemporary(e.path().filename().string()) ? 1 : 0;
    }
    return n;
}

class DeviceTest : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        // A device can only take pictures once it knows the renderer and the engine; the album
        // test shows an unattached one failing.
        device.attach(renderer, rig.engine());
        // Two squares with a gap: the picture is their common box.
        group = rig.engine().newGroup();
        group->x = 300;
        group->y = 300;
        // Positions are centres, so the squares span -50 to 50 and 100 to 200 within the group.
        // Their common box is 250 x 100, and on screen it starts at 250,250.
        for (auto [x, c] : {std::pair{0.0, kRed}, {150.0, kGreen}}) {
            auto r = rig.engine().newRect(100, 100);
            r->x = x;
            r->fill = c;
            group->insert(r);
        }
        layer().insert(group);
    }
    // Declared before the device, so the folder is removed only after the device is gone. The
    // device gets a subfolder that does not exist yet.
    TempDir album{"medplay-album"};
    SdlDevice device{album.path() / "medplay"};
    GroupRef group;
};

TEST_F(DeviceTest, SavesAnObjectAsAPngOfItsBox) {
    const fs::path file = rig.documentsDir() / "1.png";
    ASSERT_TRUE(device.saveObjectPng(*group, file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 250);
    EXPECT_EQ(s->h, 100);
    // In the picture red covers x 0 to 100, the gap 100 to 150 and green 150 to 250, so the three
    // points are the middles of each.
    EXPECT_TRUE(Near(PixelOf(s, 50, 50), kRed));
    EXPECT_EQ(PixelOf(s, 125, 50).a, 0) << "the gap stays transparent";
    EXPECT_TRUE(Near(PixelOf(s, 200, 50), kGreen));
    SDL_FreeSurface(s);
    EXPECT_EQ(Temporaries(rig.documentsDir()), 0);
}

// The picture of an area is the object as the screen shows it there: a hidden part or one
// off the area neither stretches nor shows in it.
TEST_F(DeviceTest, SavesAnObjectAsItShowsInAnArea) {
    // Tall enough to stretch the box far beyond the squares if hidden parts were counted.
    auto hidden = rig.engine().newRect(100, 3000);
    hidden->fill = kGreen;
    hidden->isVisible = false;
    group->insert(hidden);
    auto beyond = rig.engine().newRect(100, 100);
    beyond->x = 700;  // 1000 on screen
    beyond->fill = kRed;
    group->insert(beyond);
    struct Case {
        Bounds area;
        Vec2 red, green, clear;  // pixels of the picture
    };
    // Picture pixels are screen positions less the area's corner. With the corner at 240,260 the
    // red centre 300,300 lands on 60,40, the green centre 450,300 on 210,40, and the gap's middle
    // at 375 on 135.
    for (const Case& c : {Case{{0, 0, 768, 1136}, {300, 300}, {450, 300}, {600, 300}},
                          Case{{240, 260, 500, 340}, {60, 40}, {210, 40}, {135, 40}}}) {
        const fs::path file = rig.documentsDir() / "1.png";
        ASSERT_TRUE(device.saveObjectPng(*group, c.area, file));
        SDL_Surface* s = IMG_Load(file.string().c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, static_cast<int>(c.area.width()));
        EXPECT_EQ(s->h, static_cast<int>(c.area.height()));
        const auto at = [&](Vec2 p) {
            return PixelOf(s, static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(Near(at(c.red), kRed)) << Describe(at(c.red));
        EXPECT_TRUE(Near(at(c.green), kGreen)) << Describe(at(c.green));
        EXPECT_EQ(at(c.clear).a, 0) << "the gap stays transparent";
        SDL_FreeSurface(s);
    }
    // Removal comes last because it takes the group off the stage for good; the area itself is
    // still a valid one.
    group->removeSelf();
    EXPECT_FALSE(device.saveObjectPng(*group, {0, 0, 768, 1136}, rig.documentsDir() / "2.png"))
        << "a removed object has no picture";
}

// The picture is encoded in memory and written by the checked writer: a disk that takes a
// little at a time still gets the whole picture, one that fills up gets none, and the
// earlier picture stays as it was.
TEST_F(DeviceTest, AShortOrFullDiskNeverPassesForASavedPicture) {
    const fs::path file = rig.documentsDir() / "1.png";
    {
        // Each write takes at most 100 bytes and reports how many it took, as a real disk may. A
        // writer that ignored the returned count would leave holes in the picture.
        ScopedDiskCalls slow({.write = [](int fd, const void* p, std::size_t n) {
            return static_cast<long>(::write(fd, p, std::min<std::size_t>(n, 100)));
        }});
        ASSERT_TRUE(device.saveObjectPng(*group, file));
    }
    // Kept byte for byte, so that the failed save below can be shown to have left the file alone.
    const std::string earlier = Bytes(file);
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_TRUE(Near(PixelOf(s, 200, 50), kGreen));
    SDL_FreeSurface(s);

    // Child 0 is the red square. Without this change a save that wrongly got through would write
    // the same bytes, and the comparison below would prove nothing.
    static_cast<RectShape&>(*group->child(0)).fill = kGreen;  // a picture that would differ
    {
        ScopedDiskCalls full({.write = [](int fd, const void* p, std::size_t n) -> long {
            // The file's own position tells how much it has taken. The first write gets up to 200
            // bytes, and the next finds position 200 and fails as a full disk does, so the failure
            // comes midway and not at the start.
            if (::lseek(fd, 0, SEEK_CUR) >= 200) {
                errno = ENOSPC;
                return -1;
            }
            return static_cast<long>(::write(fd, p, std::min<std::size_t>(n, 200)));
        }});
        EXPECT_FALSE(device.saveObjectPng(*group, file));
        EXPECT_FALSE(device.captureToAlbum());
    }
    EXPECT_EQ(Bytes(file), earlier);
    EXPECT_EQ(Temporaries(rig.documentsDir()), 0);
    EXPECT_TRUE(device.captures().empty());
    // The album folder may or may not have been made by the failed capture; either will do, as
    // long as no file is left in it.
    EXPECT_TRUE(!fs::exists(album.path() / "medplay") || fs::is_empty(album.path() / "medplay"));
    // One line for the failed save and one for the failed capture.
    EXPECT_EQ(linesMentioning("No space left on device"), 2);
}

TEST_F(DeviceTest, SaveReportsFailureOnAFolderItCannotWriteTo) {
    // Tests may run as root, where permissions stop nothing: a parent that is a file does.
    const fs::path plain = rig.documentsDir() / "plain";
    std::ofstream(plain) << "x";
    // Three ways to fail before anything is written: the parent is a plain file, the parent does
    // not exist, and the path is empty.
    for (const fs::path& bad :
         {plain / "1.png", rig.documentsDir() / "missing" / "1.png", fs::path()}) {
        EXPECT_FALSE(device.saveObjectPng(*group, bad)) << bad;
        EXPECT_FALSE(fs::exists(bad)) << bad;
    }
    group->removeSelf();
    EXPECT_FALSE(device.saveObjectPng(*group, rig.documentsDir() / "gone.png"))
        << "a removed object has no picture";
}

TEST_F(DeviceTest, ARewrittenPictureIsReadAnew) {
    // The file does not exist when the first frame is drawn, so the renderer meets a miss. The
    // save has to make it forget that miss, or the second frame would still find no picture.
    auto shown = rig.engine().newImage("2.png", 100, 100, BaseDir::Documents);
    shown->x = 600;
    shown->y = 800;
    layer().insert(shown);
    drawFrame();
    EXPECT_EQ(renderer.loadedPictures(), 0u);
    ASSERT_TRUE(device.saveObjectPng(*group, rig.documentsDir() / "2.png"));
    drawFrame();
    EXPECT_EQ(renderer.loadedPictures(), 1u);
    // The 250 wide picture is squeezed into 100, from x 550 to 650. Red fills the first 40 of
    // those, up to 590, so 560 falls inside it.
    EXPECT_TRUE(Near(at(560, 800), kRed)) << Describe(at(560, 800));
}

TEST_F(DeviceTest, CapturesTheScreenIntoTheAlbum) {
    ASSERT_TRUE(device.captureToAlbum());
    ASSERT_TRUE(device.captureToAlbum());
    ASSERT_EQ(device.captures().size(), 2u);
    // Two captures taken right after each other still need different names, or the second would
    // replace the first.
    EXPECT_NE(device.captures()[0], device.captures()[1]);
    EXPECT_EQ(device.captures()[0].parent_path(), album.path() / "medplay");
    SDL_Surface* s = IMG_Load(device.captures()[0].string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 768);
    EXPECT_EQ(s->h, 1136);
    EXPECT_TRUE(Near(PixelOf(s, 300, 300), kRed));
    SDL_FreeSurface(s);

    // A plain file where a folder is needed makes the album impossible to create, even for root.
    std::ofstream(album.path() / "file") << "x";
    SdlDevice blocked(album.path() / "file" / "medplay");
    blocked.attach(renderer, rig.engine());
    EXPECT_FALSE(blocked.captureToAlbum());
    // Never attached, so it has no screen to capture, although its folder is fine.
    SdlDevice detached(album.path());
    EXPECT_FALSE(detached.captureToAlbum());
}

// The places are tried in order: the XDG_PICTURES_DIR variable, then the entry in user-dirs.dirs,
// then Pictures under the home folder. The test adds them from the weakest to the strongest, so
// each step has to override the one before.
TEST(PicturesDir, FollowsTheUsersSettings) {
    TempDir home("medplay-home");
    const char* oldHome = std::getenv("HOME");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // replaced it.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    setenv("XDG_CONFIG_HOME", (home.path() / "cfg").c_str(), 1);
    EXPECT_EQ(PicturesDir(), home.path() / "Pictures");
    fs::create_directories(home.path() / "cfg");
    // The reader must skip the comment line and put the home folder in place of $HOME inside the
    // quotes.
    std::ofstream(home.path() / "cfg" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesDir(), home.path() / "Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    EXPECT_EQ(PicturesDir(), fs::path("/srv/pictures"));
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace engine::sdl
