// Registration of the puppy-care scenes: one scene class and one definition each.
#include "puppy/puppy.h"

#include "puppy/bath.h"
#include "puppy/care.h"
#include "puppy/feeding.h"
#include "puppy/mombaby.h"
#include "puppy/nursery.h"
#include "puppy/pamper.h"
#include "puppy/ultrasound.h"

namespace medplay {

// Each definition is built once, here, and handed to its scene's factory. The names "nursery" and
// "pamper" are also passed to AddCareSceneAssets by those scenes' asset functions, so a rename has
// to be made in both places.
void RegisterPuppyScenes(Shell& shell) {
    engine::SceneManager& scenes = shell.engine().scenes();
    scenes.registerScene("bath", CareSceneFactory<BathScene>(shell, BathDefinition()));
    scenes.registerScene("care", CareSceneFactory<PuppyCareScene>(shell, CareSceneDefinition()));
    scenes.registerScene("feeding", CareSceneFactory<FeedingScene>(shell, FeedingDefinition()));
    scenes.registerScene("mombaby", CareSceneFactory<MomBabyScene>(shell, MomBabyDefinition()));
    scenes.registerScene("nursery", CareSceneFactory<NurseryScene>(shell, NurseryDefinition()));
    scenes.registerScene("pamper", CareSceneFactory<PamperScene>(shell, PamperDefinition()));
    scenes.registerScene("ultrasound",
                         CareSceneFactory<UltrasoundScene>(shell, UltrasoundDefinition()));
}

// Each of the seven scenes registered above has its call here, though in another order. A new
// scene needs a line in both functions, or its pictures are missing from the asset list.
void AddPuppyAssets(std::vector<AssetEntry>& out) {
    AddBathAssets(out);
    AddCareAssets(out);
    AddUltrasoundAssets(out);
    AddFeedingAssets(out);
    AddMomBabyAssets(out);
    AddNurseryAssets(out);
    AddPamperAssets(out);
}

}  // namespace medplay
