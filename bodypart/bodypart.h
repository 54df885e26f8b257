// The body-part treatment scenes "hand", "foot", "knee", "heart", "ear", "sinus" and "stomach",
// opened by their names.
#pragma once

#include <string>
#include <vector>

#include "bodypart/BodyPartScene.h"
#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// The scenes, on the standard table. The factories keep the shell by reference.
void RegisterBodyPartScenes(Shell& shell);
// Every picture the body-part scenes build in code, for the asset manifest.
void AddBodyPartAssets(std::vector<AssetEntry>& out);

// The scene of that name ("hand", "foot", "knee", "heart", "ear", "sinus", "stomach") on the
// table; null for another name.
engine::SceneFactory BodyPartSceneFactory(Shell& shell, const std::string& scene,
                                          const ContentTable* table);
// The scene's table of the frame, values included.
BodyPartForm HandForm();
BodyPartForm FootForm();
BodyPartForm KneeForm();
BodyPartForm HeartForm();
BodyPartForm EarForm();
BodyPartForm SinusForm();
BodyPartForm StomachForm();

engine::SceneFactory HandFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory FootFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory KneeFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory HeartFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory EarFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory SinusFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory StomachFactory(Shell& shell, const ContentTable* table);

// The knee's, the heart's, the ear's, the sinus's and the stomach's own pictures.
void AddKneeAssets(std::vector<AssetEntry>& out);
void AddHeartAssets(std::vector<AssetEntry>& out);
void AddEarAssets(std::vector<AssetEntry>& out);
void AddSinusAssets(std::vector<AssetEntry>& out);
void AddStomachAssets(std::vector<AssetEntry>& out);

namespace bodypart {

// The values of the treatment branches in the hand, which the other scenes change in part.
TreatmentValues HandValues();

// The patient pictures: the full body of patient n (1 to 3) as the end page shows it.
std::string FullBody(int n);

// A target spot at (f.x W, f.y H) of the standard table, the first target of the tools.
ToolTarget Spot(const char* name, engine::Vec2 f, std::vector<std::string> tools = {});
// The places of "shotSpot" (at shot) and "ivSpot" (at iv), fractions of W and H, for
// patients 1 to 3: for patients 2 and 3 the shot spot lies 30 further right and the IV spot
// 50 higher.
std::vector<PatientArt> ShotAndIvPlaces(engine::Vec2 shot, engine::Vec2 iv = {0.35, 0.72});

}  // namespace bodypart

}  // namespace medplay
