// Sprite sheets: one picture cut into equal cells, shown as a frame animation whose frames
// are cells of the sheet.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine::ui {

struct SpriteSheetOptions {
    std::string file;
    BaseDir baseDir = BaseDir::Resource;
    double wholeWidth = 0, wholeHeight = 0;  // the sheet's size in its own pixels
    int frameCount = 0;
    double pieceWidth = 0, pieceHeight = 0;  // one cell; also the sprite's size
};

// Which cells play and how fast. Frames are numbered from 1, row by row from the top left.
struct SpriteSequence {
    std::string name;
    int start = 1;  // with count: the cells start .. start + count - 1
    int count = 0;
    std::vector<int> frames;  // when not empty: these cells in this order (start/count unused)
    double timeMs = 0;        // one pass through the sequence; 0: one cell per display frame
    int times = -1;           // passes: -1 for ever
};

// The cell of frame n (from 1) in sheet pixels, or none when n is not on the sheet.
std::optional<Bounds> SpriteFrameRect(const SpriteSheetOptions& sheet, int frame);

// A frame animation of the sequence's cells, sized as one piece and already playing.
// frameMs is the length of one display frame.
std::shared_ptr<FrameAnimation> MakeSprite(const SpriteSheetOptions& sheet,
                                           const SpriteSequence& sequence,
                                           double frameMs = 1000.0 / 60);

}  // namespace engine::ui
