// Registration of every scene of the menus area.
#include "menus/menus.h"

#include "content/data.h"
#include "menus/MenuCommon.h"

namespace medplay {

// Gathers the menu area's parts behind two calls, one for the pictures that screens build in code
// and one for the scene factories. Only the gallery needs the content table's size, for its
// background.
void AddMenuAssets(std::vector<AssetEntry>& out) {
    menus::AddMainmenuAssets(out);
    menus::AddGalleryAssets(out, data().W_, data().H_);
    menus::AddSceneTestAssets(out);
}

void RegisterMenuScenes(Shell& shell) {
    menus::RegisterMainmenu(shell);
    menus::RegisterModeSelect(shell);
    menus::RegisterSelectProcedure(shell);
    menus::RegisterSelectPatient(shell);
    menus::RegisterGalleryScreen(shell);
    menus::RegisterRestart(shell);
    menus::RegisterSceneTest(shell);
}

}  // namespace medplay
