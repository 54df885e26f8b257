// Registration of the four baby-care scenes, one frame and a table each.
#include "baby/baby.h"

#include "baby/babyBath.h"
#include "baby/babyCare.h"
#include "baby/babyDress.h"
#include "baby/babyNurse.h"
#include "content/manifest.h"

namespace medplay {

// Lists the pictures of the four baby tables for the asset manifest and ties each scene name to
// its class and table, so that a scene is built only when its factory is called.
void AddBabyAssets(std::vector<AssetEntry>& out) {
    for (const BabyContentTable* t : {&dataBath(), &dataCare(), &dataDress(), &dataNurse()}) {
        AddRecordAssets(BabyRecordFields(*t), out);
        // The sticker list and the placed stickers.
        for (int i = 1; i <= t->TOTAL_STICKER; ++i) {
            // Sticker files count from 1, as in "sticker1.png", and all share one size.
            AddPicture(out, t->DIR_STICKERS + "sticker" + std::to_string(i) + ".png",
                       EndPage::kStickerSize, EndPage::kStickerSize);
        }
        // Each dress item shows as a thumbnail and as worn.
        for (const auto& page : t->TOOLS) {
            for (const BabyToolRecord& r : page) {
                // Only tools with a category stand for a set of dress items.
                if (!r.CATEGORY) continue;
                const DressCategory& c = *r.CATEGORY;
                for (int j = 1; j <= c.ITEMS_NUM; ++j) {
                    const std::string item = t->DIR_DRESS + c.ITEMS + std::to_string(j) + ".png";
                    // The same file is entered twice because it is shown at two sizes.
                    AddPicture(out, item, DressThumbWidth(c), DressThumbHeight(c));
                    AddPicture(out, item, c.ITEMS_W, c.ITEMS_H);
                }
            }
        }
    }
}

// The names must match those passed to gotoScene, since scenes are found by name alone.
void RegisterBabyScenes(Shell& shell) {
    engine::SceneManager& scenes = shell.engine().scenes();
    scenes.registerScene("babyBath", BabySceneFactory<BabyBath>(shell, dataBath()));
    scenes.registerScene("babyCare", BabySceneFactory<BabyCare>(shell, dataCare()));
    scenes.registerScene("babyDress", BabySceneFactory<BabyDress>(shell, dataDress()));
    scenes.registerScene("babyNurse", BabySceneFactory<BabyNurse>(shell, dataNurse()));
}

}  // namespace medplay
