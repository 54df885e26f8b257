// The measures behind opening the chest: how far the antiseptic has been rubbed, how far a
// cut has gone down, and when a spreader arm has reached its end place.
#pragma once

namespace medplay {

// Vertical travel of the bottle, summed over every touch; the coat shows the share of the goal.
class RubMeasure {
  public:
    static constexpr double kGoal = 3000;

    // Band of finger y, in content pixels, inside which moves count (ends excluded).
    RubMeasure(double bandTop, double bandBottom) : top_(bandTop), bottom_(bandBottom) {}

    // A touch-down: the bottle jumps to the finger, and the jump counts wherever it lands.
    // Returns the bottle's new y.
    double Began(double bottleY, double fingerY);
    // A move: ignored outside the band (the bottle stays); otherwise the bottle follows.
    double Moved(double bottleY, double fingerY);

    double distance() const { return distance_; }
    // Coat alpha, capped at 1.
    double ratio() const;
    bool done() const { return distance_ >= kGoal; }

  private:
    double top_, bottom_;
    double distance_ = 0;
};

// A cut that only goes down: the tool moves by the downward part of each finger move.
class DownwardCut {
  public:
    // The cut is done once the tool's y passes this line.
    static constexpr double kDoneBelowY = 960;

    void Began(double fingerY) { lastY_ = fingerY; }
    // Returns the tool's new y.
    double Moved(double toolY, double fingerY);
    static bool Done(double toolY) { return toolY > kDoneBelowY; }

  private:
    double lastY_ = 0;
};

// One spreader arm dragged toward its end place; `direction` -1 moves left, +1 right.
struct SpreadArm {
    double endX;
    int direction;

    // How far the arm moves for a finger move from lastX to fingerX (never backwards).
    double Step(double lastX, double fingerX) const;
    bool Arrived(double armX) const { return direction < 0 ? armX <= endX : armX >= endX; }
    // The shift that snaps an overshooting arm back to exactly its end place.
    double Snap(double armX) const { return endX - armX; }
};

}  // namespace medplay
