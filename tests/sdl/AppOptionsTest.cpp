// The command line of the binary.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Alerts.h"
#include "engine/headless/Headless.h"
#include "engine/sdl/AppSession.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/TestScene.h"

namespace engine::sdl {
namespace {

// Checks the options as they are parsed and then whole runs of the application, started in-process
// through RunSdlApp with an argument list, an engine configuration and a start function. Parse
// puts the program name in front, so a test lists just the options. The start functions run once
// the engine exists and record what they see in the test's local variables, which are read after
// the run returns. A screenshot, loaded back from a temporary folder, shows the size that was
// really drawn. Environment variables are process-wide, so each test that changes them has to
// restore them.
ParsedOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "medplay");
    return ParseAppOptions(static_cast<int>(args.size()), args.data());
}

TEST(AppOptions, ReadsEveryOption) {
    const ParsedOptions p = Parse({"--scene", "babyBath", "--assets", "/tmp", "--window", "480x710",
                                   "--screenshot", "shot.png", "--frames", "30", "--offscreen"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.scene, "babyBath");
    EXPECT_EQ(p.options.assetsDir, "/tmp");
    ASSERT_TRUE(p.options.window);
    EXPECT_EQ(p.options.window->width, 480);
    EXPECT_EQ(p.options.window->height, 710);
    EXPECT_EQ(p.options.screenshot, "shot.png");
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_TRUE(p.options.offscreen);
    // An empty command line is valid, since every option has a default.
    EXPECT_TRUE(Parse({}).error.empty());
    EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(AppOptions, RefusesWhatItCannotUse) {
    // A size needs two positive numbers, a frame count must be a number and not negative, an
    // option that takes a value must get one, and an assets folder must exist. Offscreen on its
    // own is refused too; the accepted cases pair it with a screenshot.
    for (const auto& args :
         std::vector<std::vector<const char*>>{{"--window", "480"},
                                               {"--window", "0x710"},
                                               {"--window", "480x"},
                                               {"--window", "axb"},
                                               {"--frames", "-1"},
                                               {"--frames", "ten"},
                                               {"--scene"},
                                               {"--bogus"},
                                               {"--offscreen"},
                                               {"--assets", "/no/such/folder"}}) {
        const ParsedOptions p = Parse(args);
        // Some cases have a single argument, so the second is printed after a check that it is
        // there.
        EXPECT_FALSE(p.error.empty()) << args.front() << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(AppOptions, UnknownSceneAndNoDisplayExitWithAMessage) {
    // No video driver can start under this name, so the window cannot open.
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because the pointer from getenv may no longer hold it after setenv.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::vector<const char*> args{"medplay", "--frames", "1"};
    // Status 1 means that the display could not be opened; the unknown scene below gives 2.
    EXPECT_EQ(RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, {}), 1);
    // An unset variable must be unset again: leaving it empty would not be the same state.
    if (old != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    // Offscreen needs no display; an unknown scene ends the run.
    std::vector<const char*> off{"medplay",    "--offscreen", "--screenshot",
                                 "/tmp/x.png", "--scene",     "nowhere"};
    EXPECT_EQ(RunSdlApp(static_cast<int>(off.size()), const_cast<char**>(off.data()), {}, {}), 2);
}

// Sets an environment variable for the test's length.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name has to outlive the object; the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means that the variable did not exist before, which is different from
        // one that held an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without a display SDL would fall back to a driver that draws nowhere, and the game would
// run unseen until killed.
TEST(App, WithoutADisplayItSaysSoAndStops) {
    ScopedEnv video("SDL_VIDEODRIVER", "");
    // The guard can set a value but not remove one. It is made first to remember the old value,
    // and the variable is then removed; the guard's destructor puts the old state back.
    unsetenv("SDL_VIDEODRIVER");
    ScopedEnv x11("DISPLAY", "");
    unsetenv("DISPLAY");
    ScopedEnv wayland("WAYLAND_DISPLAY", "");
    unsetenv("WAYLAND_DISPLAY");
    // The dummy audio driver keeps the outcome from depending on the machine's sound device.
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    bool started = false;
    const StartFunction start = [&](Engine&, const AppOptions&) {
        // Records that the game was reached, which must not happen when there is no display.
        started = true;
        return std::shared_ptr<void>();
    };
    std::vector<const char*> args{"medplay", "--frames", "2"};
    ::testing::internal::CaptureStderr();
    const int rc =
        RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, start);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(started);
    EXPECT_NE(err.find("no display to open the window on"), std::string::npos) << err;
    // The message has to name the option that works without a display.
    EXPECT_NE(err.find("--offscreen"), std::string::npos) << err;
}

// With no home folder SDL has no folder for the game's files; none other is taken instead.
TEST(App, WithoutAHomeThereIsNoDocumentsFolder) {
    ScopedEnv home("HOME", "");
    unsetenv("HOME");
    // Both variables have to go: on Linux SDL looks for XDG_DATA_HOME first and falls back on
    // HOME.
    ScopedEnv data("XDG_DATA_HOME", "");
    unsetenv("XDG_DATA_HOME");
    TempDir dir("medplay-app");
    const std::string shot = (dir.path() / "shot.png").string();
    // Both variables start with the opposite of what is expected, so the test fails if the start
    // function does not run.
    std::filesystem::path documents = "unset";
    bool usable = true;
    const StartFunction start = [&](Engine& e, const AppOptions&) {
        documents = e.files().root(BaseDir::Documents);
        usable = e.files().usable(BaseDir::Documents);
        return std::shared_ptr<void>();
    };
    std::vector<const char*> args{"medplay", "--offscreen",  "--frames",
                                  "1",       "--screenshot", shot.c_str()};
    // The missing folder must not stop the run, which still ends with status 0.
    ASSERT_EQ(RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, start),
              0);
    EXPECT_EQ(documents, std::filesystem::path());
    EXPECT_FALSE(usable);
}

TEST(AppOptions, AnOffscreenPictureHasAPixelBudget) {
    // 4096 x 4096 is 16,777,216 pixels and passes; 16384 x 16384 is 268,435,456, sixteen times as
    // many, and is refused.
    EXPECT_TRUE(
        Parse({"--offscreen", "--screenshot", "s.png", "--window", "4096x4096"}).error.empty());
    EXPECT_FALSE(
        Parse({"--offscreen", "--screenshot", "s.png", "--window", "16384x16384"}).error.empty());
}

TEST(App, RunsTheWindowWithClicksAndSavesWhatItShows) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    TempDir dir("medplay-app");
    const std::string shot = (dir.path() / "shot.png").string();
    int frames = 0;
    bool alertShown = false;
    const StartFunction start = [&](Engine& e, const AppOptions& o) {
        EXPECT_EQ(o.frames, 4);
        RegisterTestScene(e);
        e.scenes().gotoScene(kTestSceneName);
        e.events().add(kEnterFrame, [&frames, &alertShown, &e](const AppEvent&) {
            ++frames;
            // Once seen, the alert stays recorded, even if it is gone by the last frame.
            alertShown = alertShown || e.alerts().isActive();
        });
        // A click on the alert button, in the coordinates of a half-size window.
        const Obj button = e.scenes().current()->view().findChild("alertButton");
        if (!button) {
            ADD_FAILURE() << "no alert button in the test scene";
            // Both returns must have the same type for the lambda's return type to be deduced,
            // hence the typed empty pointer.
            return std::shared_ptr<void>();
        }
        const Vec2 c = button->contentBounds()->centre();
        // A click needs both the press and the release. They are queued before the first frame, so
        // the run's own event loop delivers them.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.button.button = SDL_BUTTON_LEFT;
            // The window is 384 x 568, half of the content in each direction, so a content point
            // of (400, 600) is clicked at (200, 300).
            ev.button.x = static_cast<int>(c.x / 2);
            ev.button.y = static_cast<int>(c.y / 2);
            SDL_PushEvent(&ev);
        }
        return std::shared_ptr<void>();
    };
    std::vector<const char*> args{"medplay", "--window",     "384x568",   "--frames",
                                  "4",       "--screenshot", shot.c_str()};
    ASSERT_EQ(RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, start),
              0);
    // The frame limit ends the run, and the listener must have been called once for each of the
    // four frames.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(alertShown);
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // Expectations that do not leave the test are used from here on, so the surface is freed even
    // when a size is wrong.
    EXPECT_EQ(s->w, 384);
    EXPECT_EQ(s->h, 568);
    SDL_FreeSurface(s);
}

TEST(App, RunsTheEngineOnTheConfigurationItIsGiven) {
    TempDir dir("medplay-app");
    const std::string shot = (dir.path() / "shot.png").string();
    double width = 0, height = 0, lastFrameAt = 0;
    int frames = 0;
    const StartFunction start = [&](Engine& e, const AppOptions&) {
        width = e.contentWidth();
        height = e.contentHeight();
        e.events().add(kEnterFrame, [&](const AppEvent&) {
            ++frames;
            lastFrameAt = e.now();
        });
        return std::shared_ptr<void>();
    };
    // Without --window the picture takes the content area's size.
    std::vector<const char*> args{"medplay",    "--offscreen", "--screenshot",
                                  shot.c_str(), "--frames",    "3"};
    ASSERT_EQ(RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()),
                        {.contentWidth = 400, .contentHeight = 600, .fps = 30}, start),
              0);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(frames, 3);
    // At 30 frames a second, the third frame falls at 3 * 1000 / 30 = 100 ms of engine time.
    EXPECT_DOUBLE_EQ(lastFrameAt, 100);
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(s->h, 600);
    SDL_FreeSurface(s);
}

TEST(App, TheWindowIsNeverLargerThanTheDisplay) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    TempDir dir("medplay-app");
    const std::string shot = (dir.path() / "shot.png").string();
    SDL_Rect usable{};
    {
        // The libraries are opened in a block of their own to ask for the display's size, and are
        // closed again before the run below starts SDL itself.
        SdlLibraries libs(SDL_INIT_VIDEO);
        ASSERT_TRUE(libs.ok()) << libs.error();
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    }
    // The test needs a display smaller than the requested window, or nothing would be cut down.
    ASSERT_LT(usable.w, 16384);
    std::vector<const char*> args{"medplay", "--window",     "16384x16384", "--frames",
                                  "1",       "--screenshot", shot.c_str()};
    ::testing::internal::CaptureStderr();
    // In a window the oversized request is not an error as it is offscreen: the run succeeds, says
    // so on stderr and uses the room there is.
    const int rc =
        RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, {});
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0) << err;
    EXPECT_NE(err.find("the display has room for"), std::string::npos) << err;
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // The picture's size shows the size the window really got.
    EXPECT_EQ(s->w, usable.w);
    EXPECT_EQ(s->h, usable.h);
    SDL_FreeSurface(s);
}

// The numbers the engine's random source draws first in one offscreen launch.
std::vector<int> FirstDrawsOfALaunch() {
    std::vector<int> draws;
    const StartFunction start = [&](Engine& e, const AppOptions&) {
        // Eight draws from a million values make a chance match between two launches practically
        // impossible.
        for (int i = 0; i < 8; ++i) draws.push_back(e.random().upTo(1000000));
        return std::shared_ptr<void>();
    };
    TempDir dir("medplay-app");
    const std::string shot = (dir.path() / "shot.png").string();
    std::vector<const char*> args{"medplay",    "--offscreen", "--screenshot",
                                  shot.c_str(), "--frames",    "1"};
    // A fatal assertion cannot be used here, because it returns no value and this function returns
    // a vector.
    EXPECT_EQ(RunSdlApp(static_cast<int>(args.size()), const_cast<char**>(args.data()), {}, start),
              0);
    return draws;
}

TEST(App, EveryLaunchDrawsItsOwnRandomNumbersAndAGivenClockRepeatsThem) {
    EXPECT_NE(FirstDrawsOfALaunch(), FirstDrawsOfALaunch());

    SdlLibraries libs(0);
    // No SDL subsystem is requested, as the session below draws on a software canvas and needs no
    // window.
    ASSERT_TRUE(libs.ok()) << libs.error();
    SoftwareCanvas canvas(64, 64);
    auto draws = [&](std::uint64_t clock) {
        AppOptions o;
        // Setting the clock by hand replaces the one thing that should differ between launches.
        o.launchClock = clock;
        // Each call builds a new session, so the numbers compared are the first ones its engine
        // draws.
        AppSession s(canvas.renderer(), o, {}, false);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(s.engine->random().upTo(1000000));
        return out;
    };
    // Clocks one unit apart must already give different numbers, while the same clock gives the
    // same eight.
    EXPECT_NE(draws(1766800000), draws(1766800001));
    EXPECT_EQ(draws(1766800000), draws(1766800000));
}

}  // namespace
}  // namespace engine::sdl
