// Gathers the manifest from the content tables, the sound catalogues and the code-built paths.
#include "content/manifest.h"

#include <algorithm>
#include <sstream>

#include "content/data.h"

namespace medplay {

namespace {

void AddPicture(std::vector<AssetEntry>& out, const std::string& path,
                const std::optional<double>& w, const std::optional<double>& h) {
    if (path.empty()) return;
    out.push_back(
        {.path = path, .W = w.value_or(0), .H = h.value_or(0), .kind = AssetKind::Picture});
}

}  // namespace

void AddTableAssets(const ContentTable& table, std::vector<AssetEntry>& out) {
    AddRecordAssets(RecordFields(table), out);
    const ScrollViewRecord& scroll = table.SCROLL_STICKER;
    AddPicture(out, scroll.MASK_FILE, scroll.W, scroll.H);
}

void AddRecordAssets(const std::vector<NamedRecords>& fields, std::vector<AssetEntry>& out) {
    for (const NamedRecords& field : fields) {
        for (const LayoutRecord* r : field.records) {
            AddPicture(out, r->IMG, r->W, r->H);
            AddPicture(out, r->IMGDEF, r->W, r->H);
            AddPicture(out, r->IMGOVR, r->W, r->H);
            if (!r->FILE_NAME.empty()) {
                for (int frame = 1; frame <= r->MAX_FRAME.value_or(0); ++frame) {
                    AddPicture(out, r->FILE_NAME + std::to_string(frame) + r->FILE_TYPE, r->W,
                               r->H);
                }
            }
        }
    }
}

void AddCatalogueAssets(const AudioCatalogue& catalogue, std::vector<AssetEntry>& out) {
    for (const std::string& file : catalogue.SOUND_FILENAME) {
        out.push_back({.path = file, .kind = AssetKind::Sound});
    }
    for (const MusicEntry& music : catalogue.MUSIC) {
        if (music.FILE.empty()) continue;
        out.push_back({.path = music.FILE, .kind = AssetKind::Sound});
    }
}

void AddCodeAssets(std::vector<AssetEntry>& out) {
    // The sticker picker shows TOTAL_STICKER numbered pictures at 115 x 115.
    for (int i = 1; i <= data().TOTAL_STICKER; ++i) {
        out.push_back({.path = "Images/STICKERS/" + std::to_string(i) + ".png",
                       .W = 115,
                       .H = 115,
                       .kind = AssetKind::Picture});
    }
}

std::vector<AssetEntry> BuildAssetManifest() {
    std::vector<AssetEntry> entries;
    for (const ContentTable* table : {&data(), &dataVaccine(), &dataLine()}) {
        AddTableAssets(*table, entries);
    }
    AddCatalogueAssets(audiodata(), entries);
    AddCatalogueAssets(audiodataVaccine(), entries);
    AddCodeAssets(entries);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::string FormatAssetLine(const AssetEntry& entry) {
    std::ostringstream line;
    line << entry.path;
    if (entry.kind == AssetKind::Picture) line << '\t' << entry.W << 'x' << entry.H;
    return line.str();
}

}  // namespace medplay
