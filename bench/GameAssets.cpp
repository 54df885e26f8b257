// The shipped resource folder, checked against the asset manifest.
#include "bench/GameAssets.h"

#include <set>

#include "content/manifest.h"
#include "engine/Audio.h"
#include "game.h"

namespace bench {

namespace fs = std::filesystem;

// `what` is filled on success and failure alike, while `why` is written only when an empty path is
// returned.
fs::path ShippedAssets(std::string& what, std::string& why) {
    const fs::path dir = MEDPLAY_BUILD_DIR;
    int pictures = 0, pictureFiles = 0, sounds = 0, soundFiles = 0;
    std::error_code ec;
    std::set<std::string> seen;
    for (const medplay::AssetEntry& a : medplay::GameAssetManifest()) {
        // Counting goes by distinct path, so a picture listed at three sizes adds one to the
        // total, not three.
        if (!seen.insert(a.path).second) continue;  // a picture listed at several sizes
        const std::string full = (dir / a.path).string();
        if (a.kind == medplay::AssetKind::Picture) {
            ++pictures;
            // The error_code overload keeps a failed lookup from throwing; the file then counts as
            // absent.
            pictureFiles += fs::is_regular_file(full, ec) ? 1 : 0;
        } else if (a.kind == medplay::AssetKind::Sound) {
            ++sounds;
            // A sound is looked for under the name SoundFileFor gives, which need not be the
            // manifest's own path.
            soundFiles += fs::is_regular_file(engine::SoundFileFor(full), ec) ? 1 : 0;
        }
    }
    what = std::to_string(pictureFiles) + " of " + std::to_string(pictures) + " pictures, " +
           std::to_string(soundFiles) + " of " + std::to_string(sounds) + " sounds, from " +
           dir.string();
    // Only a kind with no files at all fails: 3 of 200 pictures still passes, and the shortfall
    // shows in `what` alone.
    if (pictureFiles == 0 || soundFiles == 0) {
        why = "the build tree holds no made " +
              std::string(pictureFiles == 0 ? "pictures" : "sounds") + " (" + what +
              "); build the target medplay_assets first";
        return {};
    }
    return dir;
}

}  // namespace bench
