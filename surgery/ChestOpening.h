// Opening the chest before the heart can be reached: the antiseptic rubbed on, the skin and
// then the breastbone cut down the middle, and the rib spreader's two arms placed and pulled
// apart. One phase, the same in every surgery scene that plays it.
#pragma once

#include <array>
#include <vector>

#include "content/manifest.h"
#include "engine/DisplayObject.h"
#include "surgery/ChestGestures.h"
#include "surgery/Closing.h"

namespace medplay {

class SurgeryScene;

// What a finger is asked to do on the phase's tools right now.
enum class ChestGesture {
    None,
    Rub,     // the bottle, up and down inside the band
    Cut,     // the scalpel or the bone cutter, downwards
    Spread,  // the arms still to arrive, outwards
};

// The "betadine", "scalpel", "bonecutter", "prong1" and "prong2" steps and ShowClosedChest, the
// EnterPhase of `phase`, on a surgery scene whose first targets hold "chestSpot",
// "incisionSpot", "leftProngSpot" and "rightProngSpot". Each gesture listens on its tool with
// a listener of its own, so it needs a fresh touch after the drop.
class ChestOpening {
  public:
    static constexpr double kRubBandTop = 0.33;    // of the content height
    static constexpr double kRubBandBottom = 0.8;  // of the content height
    static constexpr double kFadeMs = 300;         // tools, the cut line, the slice
    static constexpr double kSliceHoldMs = 300;    // the deep slice before the open chest
    // Where the left and the right arm arrive, of the content width.
    static constexpr std::array<double, 2> kArmEnds = {0.2, 0.8};
    static constexpr const char* kCoat = "Images/tools/Kestrin_Butadiene.png";
    static constexpr const char* kCutLine = "Images/tools/Kestrin_CutLine.png";
    static constexpr const char* kSlice1 = ClosingPhase::kIncisions[0];
    static constexpr const char* kSlice2 = "Images/tools/Kestrin_Slice2a.png";
    static constexpr std::array<const char*, 2> kRibHalves = {
        "Images/background/Kestrin_Ribs1.png", "Images/background/Kestrin_Ribs2.png"};

    ChestOpening(SurgeryScene& scene, int phase);
    ChestOpening(const ChestOpening&) = delete;
    ChestOpening& operator=(const ChestOpening&) = delete;

    // The closed chest in a new phaseView; the finisher hides and the scalpel gets its target.
    void ShowClosedChest(const engine::Obj& finisher);

    ChestGesture waiting() const;
    // The tools the waiting gesture is made on (both arms until the first arrives).
    std::vector<engine::Obj> gestureTools() const;

    double rubDistance() const { return rub_.distance(); }
    int spreadCount() const { return spreadCount_; }
    const engine::Obj& coat() const { return coat_; }
    const engine::Obj& cutLine() const { return cutLine_; }
    const engine::Obj& slice() const { return slice_; }
    // The left and the right rib half once the breastbone is cut, else null.
    const engine::Obj& ribHalf(int side) const { return ribs_[static_cast<std::size_t>(side)]; }

    static void AddAssets(std::vector<AssetEntry>& out);

  private:
    struct Arm {
        engine::Obj tool;
        engine::ListenerId listener = 0;
        SpreadArm measure;
        double lastX = 0;
    };

    void Betadine(const engine::Obj& bottle);
    void RubTest(const engine::Obj& bottle);
    void CutIncision(const engine::Obj& scalpel);
    // The tool fades out, back to scale 1 and its tray; with `complete` its step ends, with
    // `hide` it stays hidden there.
    void FadeToTray(const engine::Obj& tool, bool complete, bool hide);
    void IncisionDone(const engine::Obj& scalpel);
    void ShowOpenChest();
    void Bonecutter(const engine::Obj& cutter);
    void RibsCut(const engine::Obj& cutter);
    void SpreadRibs();
    void Spread(Arm& arm, double fingerX);
    // The cut rule on the tool, then `done` once it passes the line.
    void ListenForCut(const engine::Obj& tool, void (ChestOpening::*done)(const engine::Obj&));
    // The gesture listener on the tool goes, and its hold with it.
    void StopListening(const engine::Obj& tool, engine::ListenerId& id);
    // The rub or the cut is over: its listener goes.
    void EndGesture();
    engine::Obj Picture(const char* file, double w, double h, engine::Vec2 fraction,
                        double scale = 1, double rotation = 0);
    engine::Obj Tool(const char* name) const;
    engine::Vec2 At(engine::Vec2 fraction) const;

    SurgeryScene& s_;
    RubMeasure rub_;
    DownwardCut cut_;
    int spreadCount_ = 0;
    bool opened_ = false;
    ChestGesture waiting_ = ChestGesture::None;
    engine::Obj gestureTool_;
    engine::ListenerId listener_ = 0;
    std::array<Arm, 2> arms_;
    engine::Obj coat_;
    std::array<engine::Obj, 2> rubArrows_;
    engine::Obj cutLine_;
    engine::Obj slice_;
    engine::Obj ribCage_;
    std::array<engine::Obj, 2> ribs_;
};

}  // namespace medplay
