// The feeding scene that ends every run: the patient is fed from a table of foods and a
// drink, the picture decorated with stickers and captured into the photo album.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// "eat" (standard mode) and "eat_vaccine" (vaccine and line mode). The frame's end page for
// the whole visit, without steps, banners or sparkles; left only by "homeButton". The exit
// removes the placed stickers and cancels "animations"; it stops no sound. The drinking
// animation's waits are the scene's own and end when the scene is removed.
class EatScene : public ProcedureScene {
  public:
    static constexpr double kFadeMs = 300;
    static constexpr double kDrinkWaitMs = 350;
    static constexpr int kDrinkFrames = 3;  // "drink2.png" to "drink4.png"
    static constexpr double kMouthSize = 150;

    EatScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
             ModeProfile profile);

    // A line-mode run never chose a patient: from here on the run has patient 1.
    void create() override;
    // The background into baseGroup; the patient and the table into tool page 1.
    void BuildPatient(engine::Group& group) override;

    engine::Obj mouthTarget() const { return Target("mouthTarget"); }
    engine::Vec2 drinkPoint() const { return drinkPoint_; }
    const engine::Obj& patientPicture() const { return patientPicture_; }
    const engine::Obj& tablePicture() const { return tablePicture_; }
    // The drinking picture that shows, if any.
    const engine::Obj& drinkPicture() const { return drinkPicture_; }
    bool drinking() const { return drinking_; }

  protected:
    // Patient 1 and 3 have places of their own; every other number has patient 2's.
    int ChoosePatient() const override;
    // Any food at the mouth is eaten, the drink drunk, in any order and as often as liked.
    void OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) override;
    // Both tray pages show on the end page.
    void ApplyToolPages(int page) override;

  private:
    void Eat(const engine::Obj& food);
    void Drink(const engine::Obj& drink);
    void ShowDrinkFrame(int n, const std::weak_ptr<engine::DisplayObject>& drink);
    void EndDrink(const std::weak_ptr<engine::DisplayObject>& drink);

    engine::Vec2 drinkPoint_{};
    engine::Obj patientPicture_;
    engine::Obj tablePicture_;
    engine::Obj drinkPicture_;
    bool drinking_ = false;
};

// The profile of "eat" or "eat_vaccine": tables, sounds, the patient pictures and, per
// patient, the places "mouthTarget" and "drinkPoint".
ModeProfile EatProfile(PlayMode mode);
ProcedureDefinition EatDefinition();
// The pictures the feeding scenes build in code.
void AddEatAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
