// The last phase of an operation: bone gel down the breastbone, four stitches along the
// incision, then a dressing fixed by three taps of tape.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "content/manifest.h"
#include "line/PhasedProcedureScene.h"

namespace medplay {

// A new phaseView holding the open chest, bottom to top: the heart, the shade, the whole rib
// cage and the opened skin (named "body"). Returns the rib cage.
engine::Obj ShowOpenChestView(PhasedProcedureScene& scene);

// The needle's stroke across its targetArea: from 100 right of it, turning from -45 to 45
// while it moves `travel` left in 400 ms; then it listens again, upright, back in its tray,
// and `then` runs.
void NeedleStroke(PhasedProcedureScene& s, const engine::Obj& needle, double travel,
                  std::function<void()> then);

// The "gel", "sew" and "bandage" steps and the closing view, the EnterPhase of `phase`, on a
// scene whose first targets hold "closeSpot". All three drops are quiet in the frame.
class ClosingPhase {
  public:
    static constexpr int kStitches = 4;
    static constexpr int kTapes = 3;
    static constexpr double kGelMs = 1200;
    static constexpr double kGelFadeMs = 400;
    static constexpr double kGelWaitMs = 400;
    static constexpr double kStrokeMs = 400;
    static constexpr const char* kClosedChest = "Images/background/Kestrin_ClosedChest.png";
    // Stitch spot n at n - 1, tape spot n at n - 1 (fractions of the content size).
    static constexpr std::array<engine::Vec2, kStitches> kStitchSpots = {
        {{0.475, 0.35}, {0.475, 0.42}, {0.475, 0.5}, {0.475, 0.58}}};
    static constexpr std::array<engine::Vec2, kTapes> kTapeSpots = {
        {{0.45, 0.4}, {0.45, 0.5}, {0.45, 0.6}}};
    // The incision picture shown at stitchCount n, at n - 1.
    static constexpr std::array<const char*, kStitches + 1> kIncisions = {
        "Images/tools/Kestrin_Slice1.png", "Images/tools/Kestrin_Stitch1.png",
        "Images/tools/Kestrin_Stitch2.png", "Images/tools/Kestrin_Stitch3.png",
        "Images/tools/Kestrin_Stitch4.png"};

    ClosingPhase(PhasedProcedureScene& scene, int phase);
    ClosingPhase(const ClosingPhase&) = delete;
    ClosingPhase& operator=(const ClosingPhase&) = delete;

    void ShowClosingView();

    int stitchCount() const { return stitchCount_; }
    int tapeCount() const { return tapeCount_; }
    const engine::Obj& incision() const { return incision_; }
    // The rectangle waiting for the tape tap, else null.
    const engine::Obj& tapeSpot() const { return tapeRect_; }

    static void AddAssets(std::vector<AssetEntry>& out);

  private:
    void Gel(const engine::Obj& gel);
    void SewIncision();
    void AdvanceStitch();
    void Stitch(const engine::Obj& needle);
    void TapeBandage(const engine::Obj& bandage);
    engine::Obj Picture(const char* file, double w, double h, double scale, engine::Vec2 fraction);
    engine::Obj Tool(const char* name) const;

    PhasedProcedureScene& s_;
    int stitchCount_ = 0;
    int tapeCount_ = 0;
    engine::Obj incision_;
    engine::GroupRef tapeGroup_;
    engine::Obj tapeRect_;
};

}  // namespace medplay
