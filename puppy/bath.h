// The puppy bath "bath": a shower that rinses while held, soap, shampoo and conditioner that
// lather, a towel, a hair spray, a comb, a treat and a tiara from a picker of nine.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "puppy/CareScene.h"

namespace medplay {

class BathScene : public CareScene {
  public:
    static constexpr int kStreamTriples = 17;
    static constexpr double kTripleStepMs = 225;
    static constexpr double kDropFallMs = 400;
    static constexpr double kShowerSoundMs = 3000;
    // Each landed triple takes this much off the suds; a release at or past kRinseTriples
    // of them rinses the puppy clean.
    static constexpr double kRinsePerTriple = 0.05;
    static constexpr int kRinseTriples = 18;
    static constexpr int kLatherSuds = 20;
    static constexpr double kFadeMs = 500;
    static constexpr double kTreatVoiceMs = 800;
    static constexpr double kTiaraWidth = 105;
    static constexpr double kTiaraHeight = 64;
    static constexpr double kTiaraScale = 2.5;

    BathScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    const engine::GroupRef& sudsLayer() const { return sudsLayer_; }
    const engine::GroupRef& soapSuds() const { return soapSuds_; }
    const engine::GroupRef& shampooSuds() const { return shampooSuds_; }
    const engine::GroupRef& conditionerSuds() const { return conditionerSuds_; }
    // Triples landed since the last full rinse; the suds' alpha follows from it.
    int rinsedTriples() const { return rinsedTriples_; }
    const std::vector<engine::Obj>& waterStream() const { return waterStream_; }
    bool showering() const { return showering_; }
    const engine::Obj& wornTiara() const { return wornTiara_; }

  protected:
    engine::GroupRef MakeSceneLayer() override;
    void OnToolPickedUp(const engine::Obj& tool) override;
    void OnToolReleased(const engine::Obj& tool) override;
    void OnAccessoryChosen(const std::string& cat, const std::string& file) override;

  private:
    void LoopShowerSound(const engine::Obj& shower);
    void PlayWaterStream(const engine::Obj& shower);
    void TripleLanded();
    // The group of suds, made in the suds layer on first use.
    engine::GroupRef& SudsGroup(engine::GroupRef& group, const char* name);
    void Lather(engine::GroupRef& group, const char* name, int sound, bool interstitial);
    void AddSud(engine::Group& group, engine::Vec2 at);

    engine::GroupRef sudsLayer_;
    engine::GroupRef soapSuds_;
    engine::GroupRef shampooSuds_;
    engine::GroupRef conditionerSuds_;
    std::vector<engine::Obj> waterStream_;
    bool showering_ = false;
    int rinsedTriples_ = 0;
    engine::Obj wornTiara_;
};

CareDefinition BathDefinition();
void AddBathAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
