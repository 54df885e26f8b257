// The surgery frame: the multi-phase frame in its surgery form, with the three-face patient,
// the preparation and closing phases, the heart view between them, and the end page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "line/PhasedProcedureScene.h"
#include "line/Premedication.h"
#include "surgery/ChestOpening.h"
#include "surgery/Closing.h"

namespace medplay {

// Where one surgery scene differs from the others.
struct SurgeryForm {
    std::vector<std::string> heartViewSteps;  // the steps of phase 3
    bool playsChestOpening = true;
    int toolPageCount = 4;
    const std::optional<LayoutRecord> ContentTable::*background = nullptr;
    const RecordList ContentTable::*decorations = nullptr;
    const RecordList ContentTable::*tools = nullptr;
    // The heart view's spots, made at the start with the others.
    std::vector<ToolTarget> heartViewSpots;
    std::string arteryPicture = "Images/problems/Kestrin_PinchedArtery3a.png";
    // The hidden heart1 still takes touches.
    bool heartHitTestable = false;
    // A held tool touching its target stops every sound effect first.
    bool silenceOnTarget = false;
    // The closing phase shows page 4; false: it leaves the heart view's page.
    bool closingOwnPage = true;
    // The end page shows tool page 3.
    bool endPageShowsTray = true;
};

class SurgeryScene : public PhasedProcedureScene {
  public:
    static constexpr const char* kHeartBackdrop = "Images/background/Kestrin_HeartBG.png";
    static constexpr const char* kArteries = "Images/background/Kestrin_Arteries2.png";
    static constexpr const char* kHeart1 = "Images/background/Kestrin_Heart1.png";
    static constexpr const char* kHeart2 = "Images/background/Kestrin_Heart2.png";
    static constexpr double kHeartWidth = 588;
    static constexpr double kHeartHeight = 774;
    static constexpr double kArteryWidth = 500;
    static constexpr double kArteryHeight = 600;

    SurgeryScene(const engine::SceneContext& ctx, Shell& shell, const std::string& name,
                 SurgeryForm form);

    // The EnterPhase of phase 3: the heart, the artery and the beating, then AimHeartView.
    void ShowHeartView();
    // Tool pages hidden, overlayGroup gone, the end page, the happy face.
    void FinishProcedure(const engine::Obj& obj) override;
    // The surgery form of the pointing arrow loop, from content point `at`.
    void ShowPointingArrow(engine::Vec2 at);

    // The artery picture of the heart view is replaced by `file` at its place; the heart
    // comes to the front again.
    engine::Obj ReplaceArtery(const std::string& file);
    // The heart view's picture named "heart" comes to the front.
    void HeartToFront();

    const SurgeryForm& form() const { return form_; }
    const engine::Obj& heart1() const { return heart1_; }
    const engine::Obj& heart2() const { return heart2_; }
    const engine::Obj& arteryPicture() const { return artery_; }
    Premedication& premedication() { return premedication_; }
    ClosingPhase& closing() { return closing_; }
    const ClosingPhase& closing() const { return closing_; }
    // The chest opening of phase 2, null where the form plays none.
    ChestOpening* chest() { return chest_ ? &*chest_ : nullptr; }
    const ChestOpening* chest() const { return chest_ ? &*chest_ : nullptr; }
    // What waits for a plain tap now (a tape spot, a pumped balloon), else null.
    virtual engine::Obj PendingTap() const { return closing_.tapeSpot(); }
    // Grows with every part of a step that needs no new tool (a stitch, a tap).
    virtual int SubSteps() const {
        return closing_.stitchCount() + closing_.tapeCount() + (chest_ ? chest_->spreadCount() : 0);
    }

    // A 30 x 30 target at (x W, y H), the first target of `tools`.
    static ToolTarget Spot(const char* name, double x, double y,
                           std::vector<std::string> tools = {});
    // The layers, tables and phases shared by every surgery scene.
    static ProcedureDefinition Definition(const SurgeryForm& form);
    static ModeProfile Profile(const std::string& name);
    static PhasedSettings Settings(const SurgeryForm& form);
    // The frame's pictures of every surgery scene.
    static void AddAssets(std::vector<AssetEntry>& out);

  protected:
    // The scene's phase-3 tools get their targets.
    virtual void AimHeartView() {}
    // A new heart1 (a replacement heart) for HeartToFront and heart1().
    void SetHeart1(const engine::Obj& heart) { heart1_ = heart; }
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnPhaseChange(const engine::Obj& obj) override;
    void OnProcedureFinished(const engine::Obj& obj) override;
    void ApplyToolPages(int page) override;

  private:
    const SurgeryForm form_;
    Premedication premedication_;
    std::optional<ChestOpening> chest_;
    ClosingPhase closing_;
    engine::Obj heart1_;
    engine::Obj heart2_;
    engine::Obj artery_;
};

// A scene factory of a SurgeryScene class T(ctx, shell).
template <class T>
engine::SceneFactory SurgerySceneFactory(Shell& shell) {
    return [&shell](const engine::SceneContext& ctx) { return std::make_unique<T>(ctx, shell); };
}

}  // namespace medplay
