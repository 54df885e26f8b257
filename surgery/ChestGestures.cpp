// The measures behind opening the chest.
#include "surgery/ChestGestures.h"

#include <algorithm>
#include <cmath>

namespace medplay {

// Turns finger coordinates into new tool positions and running totals; the caller does the moving
// of the display objects.
double RubMeasure::Began(double bottleY, double fingerY) {
    distance_ += std::abs(fingerY - bottleY);
    return fingerY;
}

double RubMeasure::Moved(double bottleY, double fingerY) {
    if (fingerY >= bottom_ || fingerY <= top_) return bottleY;
    distance_ += std::abs(fingerY - bottleY);
    return fingerY;
}

double RubMeasure::ratio() const {
    return std::min(1.0, distance_ / kGoal);
}

double DownwardCut::Moved(double toolY, double fingerY) {
    const double down = fingerY - lastY_;
    // Upward moves also reset the base, so going down again counts at once.
    lastY_ = fingerY;
    return down > 0 ? toolY + down : toolY;
}

double SpreadArm::Step(double lastX, double fingerX) const {
    // With direction -1, 500 to 480 gives d = 20 and returns -20; 480 to 500 gives 0.
    const double d = (fingerX - lastX) * direction;
    return d > 0 ? d * direction : 0;
}

}  // namespace medplay
