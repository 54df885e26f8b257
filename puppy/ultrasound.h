// The ultrasound "ultrasound": gel on a mother dog's belly, the probe on the gel with a
// sonogram on the monitor, the stethoscope on her chest, a treat, pills, a tissue and the
// towel. While one action runs the whole scene ignores touches.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class UltrasoundScene : public CareScene {
  public:
    static constexpr int kSonograms = 4;
    static constexpr const char* kSonogramStem = "Images/ultrasound/Tuvash_UltraSound_";
    static constexpr double kSonogramWidth = 475;
    static constexpr double kSonogramHeight = 275;
    static constexpr const char* kGelBlobPicture = "Images/tools/Tuvash_Tools_BellyJelly2.png";
    static constexpr double kGelBlobWidth = 200;
    static constexpr double kGelBlobHeight = 120;
    static constexpr double kActionFadeMs = 300;
    static constexpr double kStethoscopeRestMs = 2000;
    static constexpr double kSonogramInMs = 600;
    static constexpr double kSonogramOutMs = 300;
    static constexpr double kMotherVoiceMs = 500;

    UltrasoundScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // Draws this visit's sonogram first.
    void create() override;

    bool busy() const { return busy_; }
    int sonogramChoice() const { return sonogramChoice_; }
    const engine::Obj& sonogramPicture() const { return sonogramPicture_; }
    const engine::Obj& gelBlob() const { return gelBlob_; }
    const engine::Obj& probeCopy() const { return probeCopy_; }

  protected:
    // The cuff mirrored and turned, the monitor's stand mirrored.
    void OnDecorationsBuilt() override;
    // The sonogram just above the monitor, hidden; the blood-pressure buttons click.
    void OnToolsBuilt() override;
    // While an action runs every tool and copy is deaf, but the tray stethoscope.
    bool IgnoresTouch(const engine::Obj& obj, const engine::TouchEvent& e) override;
    void OnToolPickedUp(const engine::Obj& tool) override;
    // The probe copy, which has no target, lies down on the gel.
    void OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    void OnToolReleased(const engine::Obj& tool) override;
    void OnCopyMade(const engine::Obj& tool, const engine::Obj& copy) override;
    void OnPageShown(int page) override;
    // The probe copy's arrow points at the gel tool, or beside the gel once it is on.
    void ShowHintArrow(const engine::Obj& tool, bool flip = false) override;

  private:
    // The tool or copy fades where it is, then the action is over and it goes home.
    void FadeAndEnd(const engine::Obj& tool);
    void LayProbe(const engine::Obj& probe);
    void TapProbe(const engine::Obj& probe);
    // "forward": a probe out goes back to the tray, the sonogram goes at once.
    void ClearProbe();

    bool busy_ = false;
    int sonogramChoice_ = 1;
    engine::Obj sonogramPicture_;
    engine::TweenId sonogramFade_;
    engine::Obj gelBlob_;
    engine::Obj probeCopy_;
};

CareDefinition UltrasoundDefinition();
void AddUltrasoundAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
