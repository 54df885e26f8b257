// Picture files for the asset manifest, written once.
#include "bench/GameAssets.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "content/manifest.h"

namespace bench {

namespace fs = std::filesystem;

fs::path GameAssets() {
    const auto manifest = medplay::BuildAssetManifest();
    const fs::path dir = fs::temp_directory_path() / "medplay-bench-assets";
    const fs::path done = dir / ("made-" + std::to_string(manifest.size()));
    std::error_code ec;
    if (fs::exists(done, ec)) return dir;
    std::fprintf(stderr, "writing the benchmark pictures into %s ...\n", dir.string().c_str());
    fs::create_directories(dir, ec);
    fs::copy(fs::path(MEDPLAY_SOURCE_DIR) / "Settings", dir / "Settings",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    unsigned seed = 1;
    for (const medplay::AssetEntry& a : manifest) {
        if (a.kind != medplay::AssetKind::Picture) continue;
        // A picture listed at several sizes is written once, at the first.
        const fs::path file = dir / a.path;
        if (fs::exists(file, ec)) continue;
        const int w = a.W > 0 ? static_cast<int>(a.W) : 100;
        const int h = a.H > 0 ? static_cast<int>(a.H) : 100;
        if (!WriteArt(file, w, h, seed++)) return {};
    }
    std::ofstream(done) << "ok\n";
    return dir;
}

}  // namespace bench
