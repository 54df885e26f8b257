// The feeding scene that ends every run: the patient is fed from a table of foods and a
// drink, the picture decorated with stickers and captured into the photo album.
#pragma once

#include <string>
#include <vector>

#include "procedures/ProcedureScene.h"

namespace medplay {

// "eat" (standard mode) and "eat_vaccine" (vaccine and line mode). The frame's end page for
// the whole visit, without steps, banners or sparkles; left only by "homeButton".
class EatScene : public ProcedureScene {
  public:
    static constexpr double kFadeMs = 300;
    static constexpr double kDrinkWaitMs = 350;
    static constexpr int kDrinkFrames = 3;  // "drink2.png" to "drink4.png"
    static constexpr double kMouthSize = 150;

    EatScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
             ModeProfile profile);

    void create() override;
    // Removes the placed stickers and cancels "animations"; stops no sound. The drinking
    // animation's waits are the scene's own and end when the scene is removed.
    void exit() override;

    // Patient, table and foods into tool page 1 (or the record's page), the mouth target;
    // sets selectedChar to 1 when it is unset.
    void BuildFoodTray();
    // Touch listener of a food, the drink and a copy.
    bool OnFoodTouch(engine::TouchEvent& e);
    // Touch listener of a food that hands out a copy ("chip", "orange", "banana").
    bool SpawnFoodCopy(engine::TouchEvent& e);
    // Tap listener of the interface objects.
    bool OnEatUITap(engine::TapEvent& e);

    engine::Obj mouthTarget;
    engine::Vec2 drinkPoint{};
    engine::Obj patientPicture;
    engine::Obj tablePicture;
    engine::Obj drinkPicture;  // the drinking picture that shows, if any
    bool drinking = false;

  private:
    void Eat(const engine::Obj& food);
    void Drink(const engine::Obj& drink);
    void ShowDrinkFrame(int n, const std::weak_ptr<engine::DisplayObject>& drink);
    void EndDrink(const std::weak_ptr<engine::DisplayObject>& drink);
    void MakeEndPageButtons();
};

// The profile of "eat" or "eat_vaccine": tables, sounds, the patient pictures and, per
// patient, the places "mouthTarget" and "drinkPoint".
ModeProfile EatProfile(bool vaccine);
ProcedureDefinition EatDefinition();

}  // namespace medplay
