// The game's busy pages drawn by the engine against raw SDL drawing the same draw list (see
// DrawCompare.h), with the pictures the build made: a procedure's end page with the sticker
// picker open over its 80 stickers and 30 stickers placed, the swab's hint arrow blinking.
#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "bench/BenchSupport.h"
#include "bench/DrawCompare.h"
#include "bench/EndPage.h"
#include "engine/headless/TestRig.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Viewport.h"

int main() {
    using namespace engine;
    using namespace engine::sdl;
    SdlLibraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!libs.ok()) {
        std::fprintf(stderr, "pages_bench: %s\n", libs.error().c_str());
        return 1;
    }
    bench::Window win;
    if (!win.ok()) {
        std::fprintf(stderr, "pages_bench: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    const std::filesystem::path made = MEDPLAY_BINARY_DIR;
    if (!std::filesystem::exists(made / "Images")) {
        std::fprintf(stderr, "pages_bench: no made pictures in %s\n", made.string().c_str());
        return 1;
    }
    TestRig rig(RigOptions{.resourceDir = made});
    Fonts fonts(made);
    Renderer renderer(win.renderer, rig.engine().files(), rig.engine().log(), &fonts);
    rig.engine().setPictureLoader(&renderer);
    medplay::Shell shell(rig.engine());
    shell.InitSoundGame();
    bench::OpenEndPage(rig, shell);
    rig.advance(500);
    while (renderer.decodeQueued(1000) > 0) {
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(win.renderer, &ow, &oh);
    const Affine view =
        Viewport{static_cast<double>(ow), static_cast<double>(oh), 768, 1136}.contentToWindow();
    const bench::DrawComparison c =
        bench::CompareDrawing(win.renderer, rig.engine(), renderer, fonts, view, made);
    std::printf("renderer: %s, %dx%d; end page: %zu items (%zu cards), %d rounds of %d frames\n",
                win.rendererName().c_str(), ow, oh, c.items, renderer.cachedCards(), c.rounds,
                c.framesPerRound);
    std::printf("engine steps (CPU medians): draw list %.3f ms, prepare %.3f ms\n", c.listMs,
                c.prepareMs);
    const int missed =
        bench::Report("Busy pages: engine / raw SDL",
                      bench::DrawingGoals("end page, picker open: ", c), bench::kDrawingCpu);
    return missed == 0 ? 0 : 3;
}
