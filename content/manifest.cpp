// Gathers the manifest from the content tables, the sound catalogues and the code-built paths.
#include "content/manifest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "content/data.h"

namespace medplay {

namespace {

// Builds the list of pictures, with their sizes, and sounds the game loads, then tells where each
// one comes from. The adders append to one vector and may repeat an entry; BuildAssetManifest
// sorts the vector and drops the repeats at the end. PictureSizes cuts such a list down to one
// size for each picture. SourceOf looks for a file, a drawing or a sound recipe behind an entry,
// and SourceName puts the result into a word.
void AddRecordPicture(std::vector<AssetEntry>& out, const std::string& path,
                      const std::optional<double>& w, const std::optional<double>& h) {
    // A record may hold a stem that its scene completes with a number (the nursery's bed and
    // blanket): no picture of that name is ever shown.
    if (!std::filesystem::path(path).has_extension()) return;
    AddPicture(out, path, w.value_or(0), h.value_or(0));
}

}  // namespace

void AddPicture(std::vector<AssetEntry>& out, const std::string& path, double w, double h) {
    out.push_back({.path = path, .W = w, .H = h, .kind = AssetKind::Picture});
}

void AddTableAssets(const ContentTable& table, std::vector<AssetEntry>& out) {
    AddRecordAssets(RecordFields(table), out);
    const ScrollViewRecord& scroll = table.SCROLL_STICKER;
    AddRecordPicture(out, scroll.MASK_FILE, scroll.W, scroll.H);
}

void AddRecordAssets(const std::vector<NamedRecords>& fields, std::vector<AssetEntry>& out) {
    for (const NamedRecords& field : fields) {
        for (const LayoutRecord* r : field.records) {
            // A picture field left empty adds nothing: an empty path has no extension, so
            // AddRecordPicture drops it.
            AddRecordPicture(out, r->IMG, r->W, r->H);
            AddRecordPicture(out, r->IMGDEF, r->W, r->H);
            AddRecordPicture(out, r->IMGOVR, r->W, r->H);
            if (!r->FILE_NAME.empty()) {
                // Frames count from 1: FILE_NAME "walk", MAX_FRAME 3 and FILE_TYPE ".png" give
                // walk1.png, walk2.png and walk3.png. Without MAX_FRAME there are no frames.
                for (int frame = 1; frame <= r->MAX_FRAME.value_or(0); ++frame) {
                    AddRecordPicture(out, r->FILE_NAME + std::to_string(frame) + r->FILE_TYPE, r->W,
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
        AddPicture(out, "Images/STICKERS/" + std::to_string(i) + ".png", 115, 115);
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
    // unique drops only equal neighbours, so the sort must come first. Equality covers path, size
    // and kind: a picture listed at 90x90 and at 130x110 keeps both entries.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::string FormatAssetLine(const AssetEntry& entry) {
    std::ostringstream line;
    line << entry.path;
    if (entry.kind == AssetKind::Picture) line << '\t' << entry.W << 'x' << entry.H;
    return line.str();
}

namespace {

// Sizes worked out from fractions of the screen may miss a whole number by a rounding error.
int RoundUp(double v) {
    // The small step back keeps 512.0000000001 at 512 instead of 513, while 100.5 still becomes
    // 101.
    return static_cast<int>(std::ceil(v - 1e-6));
}

}  // namespace

std::vector<PictureSize> PictureSizes(const std::vector<AssetEntry>& manifest) {
    std::map<std::string, const AssetEntry*> largest;
    for (const AssetEntry& e : manifest) {
        if (e.kind != AssetKind::Picture) continue;
        const AssetEntry*& best = largest[e.path];
        // Width and height are taken together from one entry. 100x50 beats 60x80, as 5000 is more
        // than 4800; at equal areas the wider wins, so 90x40 beats 60x60 in whatever order they
        // come.
        if (best == nullptr || e.W * e.H > best->W * best->H ||
            (e.W * e.H == best->W * best->H && e.W > best->W)) {
            best = &e;
        }
    }
    std::vector<PictureSize> out;
    for (const auto& [path, e] : largest) out.push_back({path, RoundUp(e->W), RoundUp(e->H)});
    return out;
}

std::filesystem::path ArtSource(std::string_view picturePath) {
    constexpr std::string_view kImages = "Images/";
    if (!picturePath.starts_with(kImages)) return {};
    // "Images/STICKERS/7.png" becomes "art/STICKERS/7.svg".
    std::filesystem::path art = std::filesystem::path("art") / picturePath.substr(kImages.size());
    return art.replace_extension(".svg");
}

std::set<std::string> RecipeNames(std::string_view recipeList) {
    std::set<std::string> names;
    std::istringstream lines{std::string(recipeList)};
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        // The test for an empty line must come before line[0] is read. A line with no tab, or with
        // nothing before it, names no file.
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0) continue;
        names.insert(line.substr(0, tab));
    }
    return names;
}

AssetSource SourceOf(const AssetEntry& entry, const AssetSources& sources) {
    std::error_code ec;
    // A real file wins over a drawing or a recipe, whatever the kind. With the error code, a path
    // that cannot be examined counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(sources.root / entry.path, ec)) return AssetSource::Drawn;
    switch (entry.kind) {
        case AssetKind::Picture: {
            const std::filesystem::path art = ArtSource(entry.path);
            if (!art.empty() && std::filesystem::is_regular_file(sources.root / art, ec)) {
                return AssetSource::Drawn;
            }
            return AssetSource::Missing;
        }
        case AssetKind::Sound:
            // Recipes are matched by file name alone, so sounds of the same name in two folders
            // share one recipe.
            return sources.recipes.contains(std::filesystem::path(entry.path).filename().string())
                       ? AssetSource::Synthesised
                       : AssetSource::Missing;
        case AssetKind::Data:
            return AssetSource::Missing;
    }
    return AssetSource::Missing;
}

std::string_view SourceName(AssetSource source, AssetKind kind) {
    // Data is settled first because its words differ for both results; below, only Missing depends
    // on the kind.
    if (kind == AssetKind::Data) return source == AssetSource::Drawn ? "shipped" : "missing";
    switch (source) {
        case AssetSource::Drawn:
            return "drawn";
        case AssetSource::Synthesised:
            return "synthesised";
        case AssetSource::Missing:
            break;
    }
    return kind == AssetKind::Sound ? "silent" : "placeholder";
}

}  // namespace medplay
