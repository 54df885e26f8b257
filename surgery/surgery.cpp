// The surgery scenes by name, and the pictures they build in code.
#include "surgery/surgery.h"

#include "surgery/angio.h"
#include "surgery/bypass.h"
#include "surgery/pacemaker.h"
#include "surgery/transplant.h"

namespace medplay {

// Ties the four surgery scenes to the engine's scene registry and collects the pictures they build
// in code.
void RegisterSurgeryScenes(Shell& shell) {
    auto& scenes = shell.engine().scenes();
    scenes.registerScene("angio", SurgerySceneFactory<Angio>(shell));
    scenes.registerScene("pacemaker", SurgerySceneFactory<Pacemaker>(shell));
    scenes.registerScene("bypass", SurgerySceneFactory<Bypass>(shell));
    scenes.registerScene("transplant", SurgerySceneFactory<Transplant>(shell));
}

// The artery pictures are added once for the scenes that share them, not by each scene; Pacemaker
// declares no list of its own.
void AddSurgeryAssets(std::vector<AssetEntry>& out) {
    SurgeryScene::AddAssets(out);
    Angio::AddAssets(out);
    ArteryWork::AddAssets(out);
    Bypass::AddAssets(out);
    Transplant::AddAssets(out);
}

}  // namespace medplay
