// The asset manifest: every picture (with the sizes it is shown at) and sound the game loads.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentTable.h"
#include "content/audiodata.h"

namespace medplay {

// Data: a JSON file the game reads at run time.
enum class AssetKind { Sound, Picture, Data };

// A sound or data file has no size (W = H = 0). Ordered by path, then size.
struct AssetEntry {
    std::string path;
    double W = 0;
    double H = 0;
    AssetKind kind = AssetKind::Picture;

    auto operator<=>(const AssetEntry&) const = default;
};

// Pictures of every record of `table`, at their record sizes.
void AddTableAssets(const ContentTable& table, std::vector<AssetEntry>& out);
// Pictures of the records (IMG, IMGDEF, IMGOVR and every frame of FILE_NAME), at their sizes.
void AddRecordAssets(const std::vector<NamedRecords>& fields, std::vector<AssetEntry>& out);
// The effect files and the music of `catalogue`.
void AddCatalogueAssets(const AudioCatalogue& catalogue, std::vector<AssetEntry>& out);
// Pictures whose paths scenes build in code rather than read from a table.
void AddCodeAssets(std::vector<AssetEntry>& out);
// One picture at the size it is shown at; each area lists what its scenes build in code so.
void AddPicture(std::vector<AssetEntry>& out, const std::string& path, double w, double h);

// Everything above for the three mode tables and both catalogues, sorted, each
// (path, size) once.
std::vector<AssetEntry> BuildAssetManifest();

// One manifest line: the path, then a tab and "W x H" for a picture ("100x100").
std::string FormatAssetLine(const AssetEntry& entry);

// A picture's size in whole pixels, as its source is drawn and rasterised: the largest size it
// is listed at (by area), fractions rounded up.
struct PictureSize {
    std::string path;
    int W = 0;
    int H = 0;
};
// One per picture of the manifest, ordered by path.
std::vector<PictureSize> PictureSizes(const std::vector<AssetEntry>& manifest);

// Where an asset of the shipped build comes from.
enum class AssetSource {
    Drawn,        // a drawing under art/, or a real file dropped into the tree
    Synthesised,  // a sound recipe
    Missing,      // a placeholder card, or silence
};

// The sources a tree holds: the drawing of "Images/<folder>/<name>.png" is
// "art/<folder>/<name>.svg"; files dropped into the tree's own Images/ and Audio/ are used as
// they are; `recipes` holds the sound file names ("pop.mp3") that have a recipe.
struct AssetSources {
    std::filesystem::path root;
    std::set<std::string> recipes;
};

// The drawing that makes a picture (relative to the tree), empty for a path outside Images/.
std::filesystem::path ArtSource(std::string_view picturePath);
// The file names that a recipe list (one "name<TAB>recipe" a line, '#' comments) makes.
std::set<std::string> RecipeNames(std::string_view recipeList);
AssetSource SourceOf(const AssetEntry& entry, const AssetSources& sources);
// "drawn", "synthesised", then "placeholder" for a picture and "silent" for a sound; a data
// file is "shipped" or "missing".
std::string_view SourceName(AssetSource source, AssetKind kind);

}  // namespace medplay
