// The artery scalpel moved along fixed cut paths, one press per cut, and the artery needle
// led through fixed stitch spots, each leaving a small stitch picture; one scene's tables.
#pragma once

#include <functional>
#include <vector>

#include "content/manifest.h"
#include "surgery/SurgeryScene.h"

namespace medplay {

// Positions are fractions of the content size; rotations in degrees.
struct ArteryCut {
    engine::Vec2 start;
    double rotation = 0;
    engine::Vec2 end;
};

struct ArteryMark {
    engine::Vec2 at;
    double rotation = 0;
};

struct ArteryTable {
    engine::Vec2 firstScalpelTarget;
    std::vector<ArteryCut> cuts;
    // After each cut; empty: the cuts leave no picture.
    std::vector<ArteryMark> slices;
    std::vector<engine::Vec2> stitchSpots;
    // After each stitch, at spot n - 1.
    std::vector<ArteryMark> stitches;
    double stitchScale = 1;
};

// The tables of the two scenes that cut and sew arteries.
ArteryTable BypassArteries();
ArteryTable TransplantArteries();

// Gives the object a handler for one touch: a press on it takes the focus and does nothing
// more; the next event of that touch (a move, a lift, a cancel) lets go, removes the handler
// and runs `then`. Events without a press before them are ignored, so the drag that brought
// the object there never counts. Returns the handler's id.
engine::ListenerId ArmOneTouch(ProcedureScene& scene, const engine::Obj& object,
                               std::function<void()> then);

// The "scalpel2" and "sew2" steps of one scene.
class ArteryWork {
  public:
    using Ending = std::function<void(const engine::Obj& tool)>;
    // Answers true when it took the drop as the tool's other use.
    using OtherUse = std::function<bool(const engine::Obj& tool)>;

    static constexpr const char* kSlice = "Images/tools/Kestrin_Slice1.png";
    static constexpr engine::Vec2 kSliceSize{243, 984};
    static constexpr double kSliceScale = 0.05;
    static constexpr const char* kStitch = "Images/tools/Kestrin_ArteryStitches.png";
    static constexpr engine::Vec2 kStitchSize{104, 97};
    static constexpr double kCutScale = 2;
    static constexpr double kCutMs = 400;
    static constexpr double kStrokeTravel = 100;

    struct Endings {
        Ending afterCuts;
        Ending afterStitches;
        OtherUse scalpel;  // none: every drop cuts
        OtherUse needle;   // runs after the stroke; none: every stroke sews
    };

    // Registers the drop branches of "scalpel2" and "sew2".
    ArteryWork(SurgeryScene& scene, ArteryTable table, Endings endings);
    ArteryWork(const ArteryWork&) = delete;
    ArteryWork& operator=(const ArteryWork&) = delete;

    // The scalpel's first target in its tray page, and the needle's first spot.
    void Aim();
    void CutArtery(const engine::Obj& scalpel);
    void SewArtery(const engine::Obj& needle);
    // The slices left so far go, last first.
    void RemoveSlices();
    // ArmOneTouch on the object, which waits for its press (WaitingPress) until it comes.
    void ArmPress(const engine::Obj& object, std::function<void()> then);
    // Tweens the object onto a content point (fractions) in `ms` (tag "animations").
    void Glide(const engine::Obj& object, engine::Vec2 fraction, double ms,
               std::function<void()> done) const;

    // A picture of the scene's phase view, on top.
    engine::Obj Picture(const char* file, engine::Vec2 size, double scale, double rotation,
                        engine::Vec2 fraction) const;
    engine::Vec2 At(engine::Vec2 fraction) const;

    int cutIndex() const { return cutIndex_; }
    int stitchIndex() const { return stitchIndex_; }
    const std::vector<engine::Obj>& slices() const { return slices_; }
    const ArteryTable& table() const { return table_; }
    // What waits for the press ArmPress asked for (the scalpel before a cut), else null.
    engine::Obj WaitingPress() const { return waiting_; }

    static void AddAssets(std::vector<AssetEntry>& out);

  private:
    void Stroke(const engine::Obj& needle);

    SurgeryScene& s_;
    const ArteryTable table_;
    const Endings endings_;
    int cutIndex_ = 0;
    int stitchIndex_ = 0;
    std::vector<engine::Obj> slices_;
    engine::Obj waiting_;
};

// A surgery scene whose heart view cuts and sews arteries.
class ArterySurgeryScene : public SurgeryScene {
  public:
    ArterySurgeryScene(const engine::SceneContext& ctx, Shell& shell, const std::string& name,
                       SurgeryForm form, ArteryTable table, ArteryWork::Endings endings);

    const ArteryWork& arteries() const { return arteries_; }
    engine::Obj PendingTap() const override;
    int SubSteps() const override;

  protected:
    ArteryWork arteries_;
};

}  // namespace medplay
