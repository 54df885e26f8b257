// The engine's drawing of a draw list against raw SDL drawing the same quads, one call per item,
// from vertices worked out once (what is left is SDL's own work), in interleaved rounds whose
// order swaps each round. Judged on CPU time: the drawing thread's before the present, the
// process's for the whole frame (the GL driver fills the pixels on threads of its own).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "engine/Engine.h"

struct SDL_Renderer;

namespace engine::sdl {
class Fonts;
class Renderer;
}  // namespace engine::sdl

namespace bench {

struct DrawComparison {
    Span engineBefore, rawBefore, engineWhole, rawWhole;  // medians per frame
    double listMs = 0, prepareMs = 0;                     // the engine's own steps, CPU
    std::size_t items = 0;
    int rounds = 0, framesPerRound = 0;
};

// `e` is drawn through `renderer` onto `r` at `view`; pictures are read from `resources`.
DrawComparison CompareDrawing(SDL_Renderer* r, engine::Engine& e, engine::sdl::Renderer& renderer,
                              engine::sdl::Fonts& fonts, const engine::Affine& view,
                              const std::filesystem::path& resources, int rounds = 16,
                              int framesPerRound = 40);

// The two rows: CPU before the present (at most 1.3x raw) and the whole frame (1.1x).
std::vector<Goal> DrawingGoals(const std::string& page, const DrawComparison& c);
extern const char* const kDrawingCpu;

}  // namespace bench
