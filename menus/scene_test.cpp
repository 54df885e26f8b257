// The layout check "scene_test": the cut picture with the ten stitch points of the sewing step.
#include <memory>

#include "content/StitchOffsets.h"
#include "content/data.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

namespace {

// Draws the cut picture in the middle of the content area with a small square at each stitch
// offset, so the offsets can be checked against the picture by eye. The scene has no motion or
// timers; besides drawing, its create step only fills two shell slots.
constexpr const char* kCutPicture = "Images/problems/Trallis_Cut_Slice.png";
constexpr double kCutWidth = 125;
constexpr double kCutHeight = 285;

class SceneTest : public engine::Scene {
  public:
    SceneTest(const engine::SceneContext& ctx, Shell& shell) : Scene(ctx), shell_(shell) {}

    void create() override {
        shell_.UpdateMainmenu = [] {};
        shell_.OnSelectPatientTouch = MakePatientHandler(
            shell_, {.table = &data, .backScene = "selectProcedure", .interstitial = false});

        const double cx = engine().contentWidth() / 2, cy = engine().contentHeight() / 2;
        auto cut = engine().newImage(kCutPicture, kCutWidth, kCutHeight);
        cut->x = cx;
        cut->y = cy;
        view().insert(cut);
        for (const StitchOffset& p : kStitchOffsets) {
            auto dot = engine().newRect(5, 5);
            // Offsets count from the picture's centre: with the centre at (400, 300), an offset of
            // (10, -20) puts the square at (410, 280).
            dot->x = cx + p.dx;
            dot->y = cy + p.dy;
            view().insert(dot);
        }
    }

    void enter() override { RemovePreviousScene(*this); }

  private:
    Shell& shell_;
};

}  // namespace

void RegisterSceneTest(Shell& shell) {
    shell.engine().scenes().registerScene("scene_test", [&shell](const engine::SceneContext& ctx) {
        return std::make_unique<SceneTest>(ctx, shell);
    });
}

void AddSceneTestAssets(std::vector<AssetEntry>& out) {
    // Uses the same size constants as create. The squares are drawn shapes and need no entry.
    out.push_back({.path = kCutPicture, .W = kCutWidth, .H = kCutHeight});
}

}  // namespace medplay::menus
