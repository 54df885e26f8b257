// medplay_shots: plays one scene the way the soak's player does and saves what it looks like
// every few hundred virtual milliseconds, so every phase of a scene can be looked at without
// playing it by hand.
//   medplay_shots --scene NAME [--patient N] [--every MS] [--out DIR] [--assets DIR] [--sheet]
//                 [--script FILE]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/EventBus.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/Viewport.h"
#include "tests/soak/Players.h"
#include "tests/support/GameRig.h"

namespace fs = std::filesystem;

namespace {

// The defaults here hold for each option the command line leaves out. Only the scene has none:
// main answers an empty one with the usage text. A script that is not empty takes the place of the
// scene's player.
struct Options {
    std::string scene;
    int patient = 1;
    int everyMs = 400;
    fs::path out = "shots";
    fs::path assets = MEDPLAY_BUILD_DIR;
    bool sheet = false;  // ten pictures to a sheet at a third of their size
    fs::path script;     // touches to play instead of the scene's player
};

// One command a line: "tap X Y", "drag X1 Y1 X2 Y2", "dragto NAME TARGET", "tapon NAME",
// "press X Y", "move X Y", "release X Y" (a held touch, to picture a tool at work), "wait MS",
// "shot", "tree"; "#" starts a comment. Answers what it could not do.
std::string RunScript(medplay::testing::GameRig& g, const fs::path& file,
                      const std::function<void()>& shot) {
    // A file that cannot be opened gives a message rather than an empty string, because main takes
    // an empty answer to mean the script was played to its end.
    std::ifstream in(file);
    if (!in) return "cannot read " + file.string();
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream words(line);
        std::string op;
        // Blank lines fail the first read and are skipped before op[0] is looked at. A comment
        // must have "#" at the start of its first word; after a command it is not recognised as
        // one.
        if (!(words >> op) || op[0] == '#') continue;
        double a = 0, b = 0, c = 0, d = 0;
        std::string x, y;
        bool ok = true;
        // Each branch tests the command and reads its arguments in one condition, so a command
        // with too few of them, such as "tap 10", matches no branch and ends in the final else.
        // Words left over after the arguments are ignored.
        if (op == "tap" && (words >> a >> b)) {
            g.rig.tap(a, b);
        } else if (op == "drag" && (words >> a >> b >> c >> d)) {
            g.rig.drag({a, b}, {c, d}, 12, 1000.0 / 60.0);
        } else if (op == "dragto" && (words >> x >> y)) {
            ok = g.rig.dragOnto(x, y, 12);
        } else if (op == "tapon" && (words >> x)) {
            ok = g.rig.tapObject(x);
        } else if (op == "press" && (words >> a >> b)) {
            g.rig.press(a, b);
        } else if (op == "move" && (words >> a >> b)) {
            g.rig.move(a, b);
        } else if (op == "release" && (words >> a >> b)) {
            g.rig.release(a, b);
        } else if (op == "wait" && (words >> a)) {
            g.rig.advance(a);
        } else if (op == "shot") {
            // An asked-for shot comes on top of the timed ones and does not shift their schedule.
            shot();
        } else if (op == "tree") {
            std::printf("%s\n", g.rig.dumpTree().c_str());
        } else {
            // An unreadable line ends the script, since the touches after it would meet a scene in
            // another state than the one they were written for.
            return file.string() + ":" + std::to_string(n) + ": cannot read \"" + line + "\"";
        }
        // Only the commands that look objects up by name can clear ok. That is reported with file
        // and line, and the script goes on.
        if (!ok)
            std::fprintf(stderr, "%s:%d: no such object for \"%s\"\n", file.c_str(), n,
                         line.c_str());
    }
    return {};
}

// Thumbnails of the shots, ten to a sheet (five across, two down).
class Sheets {
  public:
    // Cell sizes are whole-number divisions: a canvas of 768 by 1136 gives cells of 256 by 378 and
    // a sheet of 1280 by 756.
    static constexpr int kAcross = 5, kDown = 2, kShrink = 3;
    Sheets(int w, int h, fs::path stem)
        : w_(w / kShrink), h_(h / kShrink), stem_(std::move(stem)) {}
    // Writes the last sheet when it holds fewer than ten shots; after exactly ten, add() has
    // already written it and flush() finds nothing to do.
    ~Sheets() { flush(); }
    void add(SDL_Surface* shot) {
        // The sheet is made on the first shot that needs it, so a run whose count is a multiple of
        // ten leaves no empty sheet behind.
        if (sheet_ == nullptr) {
            sheet_ = SDL_CreateRGBSurfaceWithFormat(0, w_ * kAcross, h_ * kDown, 32,
                                                    SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(sheet_, nullptr, SDL_MapRGBA(sheet_->format, 40, 40, 40, 255));
        }
        // Fills the cells row by row: with count_ at 7 and cells of 256 by 378, the shot goes to
        // column 2 of row 1, at (512, 378). The two pixels taken off each side length leave the
        // dark fill showing as a line between the pictures.
        SDL_Rect to{(count_ % kAcross) * w_, (count_ / kAcross) * h_, w_ - 2, h_ - 2};
        SDL_BlitScaled(shot, nullptr, sheet_, &to);
        if (++count_ == kAcross * kDown) flush();
    }

  private:
    void flush() {
        if (sheet_ == nullptr) return;
        char name[32];
        // index_ runs on from sheet to sheet while count_ starts again, so a later sheet does not
        // overwrite an earlier one.
        std::snprintf(name, sizeof name, "_sheet%02d.png", index_++);
        engine::sdl::SavePng(sheet_, stem_.string() + name);
        SDL_FreeSurface(sheet_);
        sheet_ = nullptr;
        count_ = 0;
    }
    int w_, h_;
    fs::path stem_;
    SDL_Surface* sheet_ = nullptr;
    int count_ = 0, index_ = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: medplay_shots --scene NAME [--patient N] [--every MS] [--out DIR]\n"
                 "                     [--assets DIR] [--sheet] [--script FILE]\n"
                 "  saves OUT/NAME_pN_0000.png and on every MS of play (default 400) while the\n"
                 "  scene is played through to the scene it leads to; the pictures and sounds\n"
                 "  are read from DIR (default: this build tree); --sheet puts them ten to a\n"
                 "  sheet, OUT/NAME_pN_sheetKK.png, at a third of their size; --script plays the\n"
                 "  file's touches instead (tap X Y, drag X1 Y1 X2 Y2, dragto NAME TARGET,\n"
                 "  tapon NAME, press X Y, move X Y, release X Y, wait MS, shot, tree: one\n"
                 "  a line)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The one option without a value, so it must be handled before the check that another
        // argument follows.
        if (a == "--sheet") {
            o.sheet = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--scene") {
            o.scene = v;
        } else if (a == "--patient") {
            o.patient = std::atoi(v.c_str());
        } else if (a == "--every") {
            // A frame lasts about 16.7 ms and at most one timed picture is taken in each, so an
            // interval under 17 would let the schedule fall behind. Text that is not a number
            // reads as 0 and also becomes 17.
            o.everyMs = std::max(17, std::atoi(v.c_str()));
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else {
            return Usage();
        }
    }
    if (o.scene.empty()) return Usage();

    // Declared before the canvas, fonts and renderer, so it is destroyed after them.
    engine::sdl::SdlLibraries libs(0);
    if (!libs.ok()) {
        std::fprintf(stderr, "medplay_shots: %s\n", libs.error().c_str());
        return 1;
    }
    medplay::testing::GameRig g({.resourceDir = o.assets});
    engine::Engine& engine = g.rig.engine();
    const int w = static_cast<int>(engine.contentWidth());
    const int h = static_cast<int>(engine.contentHeight());
    engine::sdl::SoftwareCanvas canvas(w, h);
    engine::sdl::Fonts fonts(g.rig.resourceDir());
    engine::sdl::Renderer renderer(canvas.renderer(), engine.files(), engine.log(), &fonts);
    fs::create_directories(o.out);
    char stem[64];
    std::snprintf(stem, sizeof stem, "_p%d", o.patient);
    std::optional<Sheets> sheets;
    // With scene "hand" and patient 1 the sheets are named from hand_p1, the first being
    // hand_p1_sheet00.png.
    if (o.sheet) sheets.emplace(w, h, o.out / (o.scene + stem));

    int shot = 0;
    double nextShotMs = 0;
    std::vector<engine::DrawItem> items;
    // Draws the display tree as it stands, without advancing the game, and either adds the picture
    // to the sheet or writes it to a file of its own. The frame listener, the script's "shot" and
    // the end of main all come through here.
    auto save = [&] {
        canvas.clear({0, 0, 0, 255});
        engine.buildDrawList(items);
        const engine::sdl::Viewport v{double(w), double(h), double(w), double(h)};
        renderer.draw(items, v.contentToWindow());
        canvas.flush();
        if (sheets) {
            sheets->add(canvas.surface());
            // Counts pictures, not sheets, so the closing line means the same in both modes.
            ++shot;
            return;
        }
        char name[64];
        std::snprintf(name, sizeof name, "_p%d_%04d.png", o.patient, shot++);
        const fs::path file = o.out / (o.scene + name);
        if (!engine::sdl::SavePng(canvas.surface(), file)) {
            std::fprintf(stderr, "medplay_shots: cannot write %s\n", file.c_str());
        }
    };

    g.start();
    g.shell().selectedChar = o.patient;
    g.rig.gotoScene(o.scene);
    if (g.rig.current() != o.scene) {
        std::fprintf(stderr, "medplay_shots: no scene \"%s\"\n", o.scene.c_str());
        return 1;
    }
    double elapsed = 0;
    // Added once the scene is current, so the timed pictures begin with it. The due time moves on
    // by the interval rather than from the frame that met it, so lateness does not add up: at 100
    // ms, pictures fall due at 0, 100 and 200, each taken on the first frame at or past that time.
    engine.events().add(engine::kEnterFrame, [&](const engine::AppEvent&) {
        elapsed += 1000.0 / 60.0;
        if (elapsed < nextShotMs) return;
        nextShotMs += o.everyMs;
        save();
    });
    // Gives the scene a second of play before the first touch, and is the whole run for a scene
    // that has neither script nor player.
    g.rig.advance(1000);
    std::string outcome = "no player for this scene; played 1 s";
    if (!o.script.empty()) {
        outcome = RunScript(g, o.script, save);
        if (outcome.empty()) outcome = "script played; now in " + g.rig.current();
    } else if (const engine::Scene* current = g.rig.currentScene()) {
        if (const medplay::soak::Player player = medplay::soak::FindPlayer(*current)) {
            outcome = player(g);
            if (outcome.empty()) outcome = "led on to " + g.rig.current();
        }
    }
    // Pictures where the play ended, whatever the schedule says, so even a script that fails at
    // once leaves a last view.
    save();
    std::printf("%s: %d pictures in %s (%s)\n", o.scene.c_str(), shot, o.out.c_str(),
                outcome.c_str());
    return 0;
}
