// medplay_manifest: prints the asset manifest, with --status where each asset comes from, with
// --sizes the pixel size each picture is rasterised at, or with --tools the tray records.
#include "content/manifest.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "content/data.h"
#include "engine/FileIo.h"
#include "game.h"

namespace {

// A line per entry; with `sources`, a last column says where each comes from, and a count
// per source goes to stderr.
void PrintManifest(const medplay::AssetSources* sources = nullptr) {
    std::map<std::string, int> counts;
    std::set<std::string> counted;
    std::string previous;
    for (const medplay::AssetEntry& entry : medplay::GameAssetManifest()) {
        std::string line = medplay::FormatAssetLine(entry);
        if (sources != nullptr) {
            const std::string source(
                medplay::SourceName(medplay::SourceOf(entry, *sources), entry.kind));
            if (counted.insert(entry.path).second) ++counts[source];
            line += "\t" + source;
        }
        // Sizes that differ only past the printed precision would repeat a line.
        if (line == previous) continue;
        std::printf("%s\n", line.c_str());
        previous = std::move(line);
    }
    for (const auto& [what, n] : counts) std::fprintf(stderr, "%s: %d\n", what.c_str(), n);
}

void PrintSizes() {
    for (const medplay::PictureSize& p : medplay::PictureSizes(medplay::GameAssetManifest())) {
        std::printf("%s\t%d\t%d\n", p.path.c_str(), p.W, p.H);
    }
}

int PrintStatus(const std::filesystem::path& root) {
    std::string why;
    const auto recipes =
        engine::ReadWholeFile(root / "assets/sounds.txt", engine::kTextFileCap, &why);
    if (!recipes) {
        std::fprintf(stderr, "no sound recipes in %s: %s\n", root.c_str(), why.c_str());
        return 1;
    }
    const medplay::AssetSources sources{.root = root, .recipes = medplay::RecipeNames(*recipes)};
    PrintManifest(&sources);
    return 0;
}

void PrintToolTables() {
    const std::pair<std::string_view, const medplay::ContentTable*> tables[] = {
        {"data", &medplay::data()},
        {"dataVaccine", &medplay::dataVaccine()},
        {"dataLine", &medplay::dataLine()},
    };
    for (const auto& [module, table] : tables) {
        for (const medplay::NamedRecords& field : medplay::RecordFields(*table)) {
            if (!field.name.ends_with("_TOOLS")) continue;
            for (const medplay::LayoutRecord* r : field.records) {
                std::printf("%.*s.%.*s %s %g %g %g %g %d\n", static_cast<int>(module.size()),
                            module.data(), static_cast<int>(field.name.size()), field.name.data(),
                            r->NAME.c_str(), r->X.value_or(0), r->Y.value_or(0), r->W.value_or(0),
                            r->H.value_or(0), r->page.value_or(0));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view option = argc >= 2 ? argv[1] : "";
    if (argc == 2 && option == "--tools") {
        PrintToolTables();
        return 0;
    }
    if (argc == 2 && option == "--sizes") {
        PrintSizes();
        return 0;
    }
    if ((argc == 2 || argc == 3) && option == "--status") {
        return PrintStatus(argc == 3 ? argv[2] : MEDPLAY_SOURCE_DIR);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--tools | --sizes | --status [SOURCE_DIR]]\n", argv[0]);
        return 2;
    }
    PrintManifest();
    return 0;
}
