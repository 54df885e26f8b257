// medplay_manifest: prints the asset manifest, or with --tools the tray records of every table.
#include "content/manifest.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "content/data.h"
#include "game.h"

namespace {

void PrintManifest() {
    std::string previous;
    for (const medplay::AssetEntry& entry : medplay::GameAssetManifest()) {
        std::string line = medplay::FormatAssetLine(entry);
        // Sizes that differ only past the printed precision would repeat a line.
        if (line == previous) continue;
        std::printf("%s\n", line.c_str());
        previous = std::move(line);
    }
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
    if (argc == 2 && std::string_view(argv[1]) == "--tools") {
        PrintToolTables();
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--tools]\n", argv[0]);
        return 2;
    }
    PrintManifest();
    return 0;
}
