// Where the ten stitch points of the sewing step lie around the cut picture, in sewing order.
#pragma once

#include <array>

namespace medplay {

// Content units from the cut picture's centre, not scaled or turned with it.
struct StitchOffset {
    double dx, dy;
};
using StitchOffsets = std::array<StitchOffset, 10>;

// The hand, knee and heart cut.
inline constexpr StitchOffsets kStitchOffsets{{
    {35, -100},
    {0, -100},
    {35, -50},
    {-10, -50},
    {25, 0},
    {-15, 0},
    {15, 50},
    {-20, 50},
    {5, 90},
    {-30, 90},
}};

// The small slanted cut of the foot.
inline constexpr StitchOffsets kFootStitchOffsets{{
    {35, -85},
    {0, -85},
    {55, -25},
    {20, -30},
    {25, 0},
    {-15, 0},
    {15, 10},
    {-20, 10},
    {5, 30},
    {-30, 30},
}};

}  // namespace medplay
