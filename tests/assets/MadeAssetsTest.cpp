// The build tree's made assets: every sound of the catalogue loads through its made file and
// is short (or, for music, long enough to loop calmly), and every drawing is rasterised at its
// picture's size.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/audiodata.h"
#include "content/manifest.h"
#include "engine/Audio.h"

namespace medplay {
namespace {

namespace fs = std::filesystem;

// Both roots are compiled in by the build, so the tests do not depend on the directory they are
// run from.
const fs::path kBuilt = MEDPLAY_BUILD_DIR;
const fs::path kSource = MEDPLAY_SOURCE_DIR;

TEST(MadeAssets, EverySoundLoadsAndIsShortOrLoopsCalmly) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer must be open before a sound is loaded, because Mix_LoadWAV converts each file to
    // the opened format.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format really opened, which may differ from the one requested; the lengths
    // below are worked out from it.
    Mix_QuerySpec(&rate, &format, &channels);
    auto seconds = [&](const std::string& path) {
        const std::string file = engine::SoundFileFor((kBuilt / path).string());
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (chunk == nullptr) {
            // A fatal assertion cannot be used in a lambda that returns a value. The 0.0 returned
            // here also fails the caller's lower bound.
            ADD_FAILURE() << path << ": " << Mix_GetError();
            return 0.0;
        }
        // alen counts bytes and a 16-bit sample takes two of them: at 22050 Hz in mono, 44100
        // bytes make one second.
        const double s = static_cast<double>(chunk->alen) / (rate * channels * 2);
        Mix_FreeChunk(chunk);
        return s;
    };
    const AudioCatalogue& catalogue = audiodata();
    for (const std::string& effect : catalogue.SOUND_FILENAME) {
        const double s = seconds(effect);
        EXPECT_GT(s, 0.02) << effect;
        EXPECT_LT(s, 5.0) << effect << " is no short effect";
    }
    int music = 0;
    for (const MusicEntry& entry : catalogue.MUSIC) {
        // An entry may name no file. It is skipped and left out of the count checked at the end.
        if (entry.FILE.empty()) continue;
        EXPECT_GE(seconds(entry.FILE), 5.0) << entry.FILE << " loops too soon";
        ++music;
    }
    EXPECT_EQ(music, 2) << "the menu music and the lullaby";
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(MadeAssets, EveryDrawingIsRasterisedAtItsPicturesSize) {
    std::ifstream in(kBuilt / "assets/picture-sizes.txt");
    ASSERT_TRUE(in) << "no picture sizes in the build tree";
    std::map<std::string, std::pair<int, int>> sizes;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string path;
        int w = 0, h = 0;
        // Reads up to the tab, so a path containing spaces stays whole; the two numbers are then
        // split at white space.
        std::getline(fields, path, '\t');
        fields >> w >> h;
        sizes[path] = {w, h};
    }
    // Guards against a nearly empty list, with which the comparisons below would have little to go
    // by.
    ASSERT_GT(sizes.size(), 100u);
    const fs::path art = kSource / "art";
    if (!fs::is_directory(art)) GTEST_SKIP() << "nothing drawn yet";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(art)) {
        if (e.path().extension() != ".svg") continue;
        // The path below art is kept and only root and extension change: art/BATH/x.svg becomes
        // Images/BATH/x.png.
        const std::string picture =
            (fs::path("Images") / fs::relative(e.path(), art)).replace_extension(".png").string();
        if (fs::exists(kSource / picture)) continue;  // a real file is used instead
        SDL_Surface* png = IMG_Load((kBuilt / picture).c_str());
        ASSERT_NE(png, nullptr) << picture << ": " << IMG_GetError();
        // A picture missing from the list gets a new entry of 0 by 0 here, so it fails the
        // comparison and does not slip through.
        EXPECT_EQ(std::make_pair(png->w, png->h), sizes[picture]) << picture;
        SDL_FreeSurface(png);
    }
}

}  // namespace
}  // namespace medplay
