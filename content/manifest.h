// The asset manifest: every picture (with the sizes it is shown at) and sound the game loads.
#pragma once

#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "shell/audiodata.h"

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

// Everything above for the three mode tables and both catalogues, sorted, each
// (path, size) once.
std::vector<AssetEntry> BuildAssetManifest();

// One manifest line: the path, then a tab and "W x H" for a picture ("100x100").
std::string FormatAssetLine(const AssetEntry& entry);

}  // namespace medplay
