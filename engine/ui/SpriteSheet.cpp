// Sprite sheets cut into cells row by row.
#include "engine/ui/SpriteSheet.h"

#include <cmath>

namespace engine::ui {

// Turns cell numbers into rectangles on the sheet, and a sequence of such numbers into a playing
// animation. The sequence is first expanded to a list of cells, each cell becomes a frame of the
// same file, and the speed follows from their number.
std::optional<Bounds> SpriteFrameRect(const SpriteSheetOptions& sheet, int frame) {
    if (sheet.pieceWidth <= 0 || sheet.pieceHeight <= 0 || frame < 1) return std::nullopt;
    if (sheet.frameCount > 0 && frame > sheet.frameCount) return std::nullopt;
    const int columns =
        std::max(1, static_cast<int>(std::floor(sheet.wholeWidth / sheet.pieceWidth)));
    const int rows =
        std::max(1, static_cast<int>(std::floor(sheet.wholeHeight / sheet.pieceHeight)));
    const int index = frame - 1;
    if (index >= columns * rows) return std::nullopt;
    // With 4 columns of 64 by 64 cells, frame 6 has index 5: column 1, row 1, corner at 64, 64.
    const double x0 = (index % columns) * sheet.pieceWidth;
    const double y0 = static_cast<double>(index / columns) * sheet.pieceHeight;
    return Bounds{x0, y0, x0 + sheet.pieceWidth, y0 + sheet.pieceHeight};
}

std::shared_ptr<FrameAnimation> MakeSprite(const SpriteSheetOptions& sheet,
                                           const SpriteSequence& sequence, double frameMs) {
    std::vector<int> cells = sequence.frames;
    if (cells.empty()) {
        // Without a count the sequence runs to the sheet's last frame: start 3 of 8 gives six
        // cells, 3 to 8.
        const int count =
            sequence.count > 0 ? sequence.count : sheet.frameCount - sequence.start + 1;
        for (int i = 0; i < count; ++i) cells.push_back(sequence.start + i);
    }
    std::vector<FrameAnimation::Frame> frames;
    for (int c : cells) {
        // A cell off the sheet shows the whole sheet rather than nothing.
        frames.push_back({sheet.file, SpriteFrameRect(sheet, c)});
    }
    auto anim =
        make<FrameAnimation>(std::move(frames), sheet.pieceWidth, sheet.pieceHeight, sheet.baseDir);
    const double n = static_cast<double>(anim->frames().size());
    // Eight cells in 400 ms at 60 frames a second give speed 0.33, three display frames per cell.
    anim->speed = sequence.timeMs > 0 ? n * frameMs / sequence.timeMs : 1;
    anim->playAll(sequence.times);
    return anim;
}

}  // namespace engine::ui
