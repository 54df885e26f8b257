// The body-part treatment scenes "hand", "foot", "knee", "heart" and "ear", opened by their names.
#pragma once

#include <string>
#include <vector>

#include "bodypart/BodyPartScene.h"
#include "content/manifest.h"
#include "shell/Shell.h"

namespace medplay {

// The five scenes, on the standard table. The factories keep the shell by reference.
void RegisterBodyPartScenes(Shell& shell);
// Every picture the body-part scenes build in code, for the asset manifest.
void AddBodyPartAssets(std::vector<AssetEntry>& out);

// The scene of that name ("hand", "foot", "knee", "heart", "ear") on the table; null for another
// name.
engine::SceneFactory BodyPartSceneFactory(Shell& shell, const std::string& scene,
                                          const ContentTable* table);
// The scene's table of the frame, values included.
BodyPartSpec HandSpec();
BodyPartSpec FootSpec();
BodyPartSpec KneeSpec();
BodyPartSpec HeartSpec();
BodyPartSpec EarSpec();

engine::SceneFactory HandFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory FootFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory KneeFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory HeartFactory(Shell& shell, const ContentTable* table);
engine::SceneFactory EarFactory(Shell& shell, const ContentTable* table);

// The knee's, the heart's and the ear's own pictures.
void AddKneeAssets(std::vector<AssetEntry>& out);
void AddHeartAssets(std::vector<AssetEntry>& out);
void AddEarAssets(std::vector<AssetEntry>& out);

namespace bodypart {

// The values of the treatment branches in the hand, which the other scenes change in part.
TreatmentValues HandValues();

// The patient pictures: the full body of patient n (1 to 3) as the end page shows it.
std::string FullBody(int n);

}  // namespace bodypart

}  // namespace medplay
