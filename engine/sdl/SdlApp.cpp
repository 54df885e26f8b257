// Command line, SDL set-up and the frame loop of the desktop application.
#include "engine/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/sdl/AppSession.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// Also the frame count of a windowed run given only --screenshot. AppUsage prints the same default
// of 60, so the two change together.
constexpr int kScreenshotFrames = 60;
// An offscreen picture of more pixels than this (4096 x 4096) is refused.
constexpr long kMaxOffscreenPixels = 4096L * 4096;

// Accepts only text that is a number from end to end: "480" gives 480, while "", "+5", " 5", "12a"
// and a value too large for int give nothing. A minus sign passes, so callers check the range
// themselves.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Gives 0 to carry on or the exit code to end with. The start function runs first because it
// registers the scenes that the --scene check looks through; its result is stored in the session,
// which keeps it alive for the run.
int StartGame(AppSession& s, const AppOptions& opt, const StartFunction& start) {
    if (start) s.game = start(*s.engine, opt);
    if (opt.scene.empty()) return 0;
    auto& scenes = s.engine->scenes();
    if (!scenes.isRegistered(opt.scene)) {
        std::string names;
        for (const auto& n : scenes.registeredNames()) names += " " + n;
        std::fprintf(stderr, "medplay: no scene named \"%s\". Scenes:%s\n", opt.scene.c_str(),
                     names.c_str());
        return 2;
    }
    // Comes after the start function, so --scene has the last word over the scene that function
    // went to.
    scenes.gotoScene(opt.scene);
    return 0;
}

// Runs the game with no clock: a set number of frames is advanced one after another, and only the
// last state is drawn and saved. The locals are destroyed in reverse order, so the session goes
// before the canvas whose renderer it uses, and SDL goes last.
int RunOffscreen(const AppOptions& opt, const EngineConfig& config, const StartFunction& start) {
    // No SDL subsystem is asked for, since drawing into memory needs neither a display nor sound;
    // the session is likewise told there is no audio.
    SdlLibraries libs(0);
    if (!libs.ok()) {
        std::fprintf(stderr, "medplay: cannot start SDL: %s\n", libs.error().c_str());
        return 1;
    }
    // A size from --window has already been held to kMaxOffscreenPixels by ParseAppOptions.
    // Without one, a content unit becomes a pixel, with fractions cut off.
    const WindowSize size = opt.window.value_or(
        WindowSize{static_cast<int>(config.contentWidth), static_cast<int>(config.contentHeight)});
    SoftwareCanvas canvas(size.width, size.height);
    if (!canvas.ok()) {
        std::fprintf(stderr, "medplay: cannot make a %dx%d surface: %s\n", size.width, size.height,
                     SDL_GetError());
        return 1;
    }
    AppSession s(canvas.renderer(), opt, config, false);
    if (int rc = StartGame(s, opt, start); rc != 0) return rc;
    const int frames = opt.frames > 0 ? opt.frames : kScreenshotFrames;
    for (int i = 0; i < frames; ++i) {
        s.engine->advanceFrame();
        s.afterFrames();
    }
    s.drawFrame(size.width, size.height);
    // SDL may hold drawing commands in a queue, so they are flushed before the surface's pixels
    // are read.
    canvas.flush();
    if (const WriteOutcome out = SavePng(canvas.surface(), opt.screenshot); !out) {
        std::fprintf(stderr, "medplay: cannot write %s: %s\n", opt.screenshot.string().c_str(),
                     out.error.c_str());
        return 1;
    }
    return 0;
}

// Must run after drawing and before SDL_RenderPresent, because the back buffer's contents are not
// defined once presented. The size is the renderer's output in pixels, which on a high-density
// display is larger than the window's own size. Surface and read-back name the same format, so the
// rows fit the surface's pitch.
WriteOutcome SaveWindow(SDL_Renderer* r, int w, int h, const fs::path& file) {
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        return {{}, std::string("cannot read the window: ") + SDL_GetError()};
    }
    return SavePng(shot.get(), file);
}

// The drivers that draw nowhere: taken only when asked for by name, never as a fallback.
bool DrawsNowhere(const char* driver) {
    // SDL names no driver when video did not start.
    if (driver == nullptr) return true;
    const std::string_view d = driver;
    if (d != "offscreen" && d != "dummy") return false;
    // SDL_GetHint also sees the environment variable of the same name, so a driver chosen there
    // counts as asked for.
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A list of names, such as "x11,offscreen".
    for (std::string_view asked = hint != nullptr ? hint : ""; !asked.empty();) {
        // With "x11,offscreen" and the driver "offscreen", the first pass compares "x11" and
        // leaves "offscreen"; the second finds no comma, compares the whole rest and answers
        // false. A list without the driver runs empty and the answer is true.
        const auto comma = asked.find(',');
        if (asked.substr(0, comma) == d) return false;
        asked = comma == std::string_view::npos ? std::string_view() : asked.substr(comma + 1);
    }
    return true;
}

// A window never larger than the part of the display it may use.
WindowSize Clamped(WindowSize size, const SDL_Rect& usable) {
    // Each side is cut on its own, so proportions may change: 2000x1000 on a usable 1920x1040
    // becomes 1920x1000. A side the display reports as 0 sets no limit.
    if (usable.w > 0) size.width = std::min(size.width, usable.w);
    if (usable.h > 0) size.height = std::min(size.height, usable.h);
    return size;
}

// Sets up in the order library, display check, window, renderer, session, and takes down in
// reverse. Once the window exists, each way out has to destroy what was made so far.
int RunWindow(const AppOptions& opt, const EngineConfig& config, const StartFunction& start,
              const AppHooks& hooks) {
    SdlLibraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    const char* driver = libs.ok() ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!libs.ok() || SDL_GetNumVideoDisplays() < 1 || DrawsNowhere(driver)) {
        // The reasons are tried in the same order as in the condition above, so the driver is
        // named only when SDL did start and the pointer is not null.
        const std::string why = !libs.ok() ? libs.error()
                                : SDL_GetNumVideoDisplays() < 1
                                    ? std::string("no video display")
                                    : std::string("only SDL's \"") + driver + "\" driver";
        std::fprintf(stderr,
                     "medplay: no display to open the window on (%s).\n"
                     "Run it on a desktop, or draw without a window: "
                     "medplay --offscreen --screenshot FILE\n",
                     why.c_str());
        return 1;
    }
    // Started apart from video so that a machine without sound still opens the window; the session
    // is told whether it worked.
    const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Without the display's bounds: 480 wide, of the content's proportions.
    WindowSize size{480, static_cast<int>(480 * config.contentHeight / config.contentWidth)};
    SDL_Rect usable{};
    const bool bounds = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (opt.window) {
        size = bounds ? Clamped(*opt.window, usable) : *opt.window;
        if (size.width != opt.window->width || size.height != opt.window->height) {
            std::fprintf(stderr, "medplay: the display has room for %dx%d; the window is %dx%d\n",
                         usable.w, usable.h, size.width, size.height);
        }
    } else if (bounds) {
        size = InitialWindowSize(usable.w, usable.h, config.contentWidth, config.contentHeight);
    }
    // SDL reads this hint when a texture is created, so it is set before the renderer and the
    // session make one. "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window =
        SDL_CreateWindow("medplay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "medplay: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 96, 142);
    SDL_Renderer* r = MakeWindowRenderer(window);
    if (r == nullptr) {
        std::fprintf(stderr, "medplay: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    int rc = 0;
    {
        // Lives in a block of its own so that the session ends before the renderer it draws with
        // is destroyed below. The input object is declared later and therefore goes first, while
        // the engine it refers to still exists.
        AppSession s(r, opt, config, audio);
        if (SDL_RendererInfo info; SDL_GetRendererInfo(r, &info) == 0) {
            s.engine->log().info(std::string("renderer ") + info.name +
                                 ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : ""));
        }
        // A failure here does not return at once: the loop is skipped and the code falls through
        // to the clean-up with this exit code.
        rc = StartGame(s, opt, start);
        SdlInput input(*s.engine);
        // Either option makes a counted run: each pass advances exactly one frame, however long it
        // took, so the result does not hang on the machine's speed.
        const bool fixed = opt.frames > 0 || !opt.screenshot.empty();
        const int frames = opt.frames > 0 ? opt.frames : kScreenshotFrames;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        // Read after start-up, so the time spent loading is not handed to the first step.
        Uint64 last = SDL_GetPerformanceCounter();
        int frame = 0, presented = 0;
        for (bool running = rc == 0; running;) {
            const Uint64 loopStart = SDL_GetPerformanceCounter();
            int ww = 0, wh = 0;
            // Read anew in each pass because the window can be resized. Mouse events arrive in
            // window units, so the input mapping takes this size and not the output size in pixels
            // used for drawing.
            SDL_GetWindowSize(window, &ww, &wh);
            const Viewport win{static_cast<double>(ww), static_cast<double>(wh),
                               s.engine->contentWidth(), s.engine->contentHeight()};
            for (SDL_Event ev; SDL_PollEvent(&ev);) {
                // Only ends the loop after this pass; the remaining events are still handled and
                // one more frame is drawn.
                if (ev.type == SDL_QUIT) running = false;
                input.handle(ev, win);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            // Ticks to milliseconds: 50,000 ticks at 1,000,000 a second are 50 ms. The mark moves
            // on even while the game is suspended, so time spent in the background is not made up
            // on return.
            const double elapsedMs = static_cast<double>(now - last) * 1000.0 / freq;
            last = now;
            if (fixed) {
                s.engine->advanceFrame();
                ++frame;
            } else if (!input.suspended()) {
                // After a stall the game slows down rather than jumping ahead.
                s.engine->advance(std::min(elapsedMs, 100.0));
            }
            s.afterFrames();
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(r, &ow, &oh);
            s.drawFrame(ow, oh);
            // With --frames 5 the fifth pass ends the run. The picture is taken here, between
            // drawing and presenting, and a failed save sets the exit code but still leaves
            // through the normal clean-up.
            if (fixed && frame >= frames) {
                if (!opt.screenshot.empty()) {
                    if (const WriteOutcome out = SaveWindow(r, ow, oh, opt.screenshot); !out) {
                        std::fprintf(stderr, "medplay: cannot write %s: %s\n",
                                     opt.screenshot.string().c_str(), out.error.c_str());
                        rc = 1;
                    }
                }
                running = false;
            }
            SDL_RenderPresent(r);
            // The count rises only when a hook is set, and the first call passes 1.
            if (hooks.presented && !hooks.presented(++presented)) running = false;
            // Where vsync is missing, hold the loop near the display rate.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - loopStart) * 1000.0 / freq;
            const double budget = s.engine->frameMs();
            // At a budget of 16.7 ms with 4 ms spent, the wait is 12 ms, the fraction being cut
            // off. Where presenting already waited for vsync, the time spent is within 1 ms of the
            // budget or past it and nothing is added.
            if (spent < budget - 1) SDL_Delay(static_cast<Uint32>(budget - spent));
        }
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return rc;
}

}  // namespace

// "480x710" splits at the first x into 480 and 710. "480x710x2" fails because ParseInt refuses
// "710x2", and "x710" because the width is empty. Each side must lie in 1 to 16384.
std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseInt(text.substr(0, x));
    const auto h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return std::nullopt;
    return WindowSize{*w, *h};
}

const char* AppUsage() {
    return "usage: medplay [--scene NAME] [--assets DIR] [--window WIDTHxHEIGHT]\n"
           "               [--screenshot FILE] [--frames N] [--offscreen] [--fail-ads]\n"
           "  --scene NAME       go to that scene once start-up has run\n"
           "  --assets DIR       folder holding Images/ and Audio/ (default: beside the binary)\n"
           "  --window WxH       window size, such as 480x710\n"
           "  --frames N         run N display frames, then quit\n"
           "  --screenshot FILE  save the picture as PNG after the frames (default 60), then quit\n"
           "  --offscreen        no window: draw into memory (needs --screenshot)\n"
           "  --fail-ads         the desktop ad networks fail every load\n";
}

// Stops at the first bad argument and returns what was read so far with the error set. --help does
// not stop the reading; RunSdlApp looks at it before the error.
ParsedOptions ParseAppOptions(int argc, const char* const* argv) {
    ParsedOptions out;
    AppOptions& o = out.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves the
        // loop past it so it is not read again as an option.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                out.error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--fail-ads") {
            o.failAds = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--scene") {
            if (!value(v)) return out;
            o.scene = v;
        } else if (a == "--assets") {
            if (!value(v)) return out;
            o.assetsDir = fs::path(v);
        } else if (a == "--screenshot") {
            if (!value(v)) return out;
            o.screenshot = fs::path(v);
        } else if (a == "--window") {
            if (!value(v)) return out;
            o.window = ParseWindowSize(v);
            if (!o.window) {
                out.error = "--window expects WIDTHxHEIGHT, such as 480x710, not \"" +
                            std::string(v) + "\"";
                return out;
            }
        } else if (a == "--frames") {
            if (!value(v)) return out;
            const auto n = ParseInt(v);
            // Zero is refused because AppOptions uses it for "not given".
            if (!n || *n < 1) {
                out.error =
                    "--frames expects a number of frames above 0, not \"" + std::string(v) + "\"";
                return out;
            }
            o.frames = *n;
        } else {
            out.error = "unknown argument \"" + std::string(a) + "\"";
            return out;
        }
    }
    // Checked after the loop because the options may come in any order.
    if (o.offscreen && o.screenshot.empty()) out.error = "--offscreen needs --screenshot FILE";
    // 4096x4096 and 8192x2048 are both 16,777,216 pixels and pass; 8192x4096 is refused. A
    // windowed run has no such limit here.
    if (o.offscreen && o.window &&
        static_cast<long>(o.window->width) * o.window->height > kMaxOffscreenPixels) {
        out.error = "--offscreen draws at most 4096x4096 pixels; --window asks for more";
    }
    if (!o.assetsDir.empty()) {
        // The error code form makes an unreadable path count as no folder instead of throwing.
        std::error_code ec;
        if (!fs::is_directory(o.assetsDir, ec)) {
            out.error = "--assets: no folder " + o.assetsDir.string();
        }
    }
    return out;
}

// The first random draw fills the upper 32 bits and the second the lower. Mixing in the time by
// XOR keeps launches apart even if the random device repeats itself.
std::uint64_t LaunchClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::random_device entropy;
    const std::uint64_t noise = (std::uint64_t{entropy()} << 32) ^ entropy();
    return static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
           noise;
}

int RunSdlApp(int argc, char** argv, const EngineConfig& config, const StartFunction& start,
              const AppHooks& hooks) {
    ParsedOptions parsed = ParseAppOptions(argc, argv);
    // Set after parsing and before the start function receives the options.
    parsed.options.launchClock = LaunchClock();
    if (parsed.help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "medplay: %s\n%s", parsed.error.c_str(), AppUsage());
        return 2;
    }
    // The hooks reach only the windowed run; offscreen nothing is presented.
    return parsed.options.offscreen ? RunOffscreen(parsed.options, config, start)
                                    : RunWindow(parsed.options, config, start, hooks);
}

}  // namespace engine::sdl
