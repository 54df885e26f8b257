// A resource folder for the benchmarks with a picture file, at its size, for every picture the
// game shows, and the game's settings; made once and kept.
#pragma once

#include <filesystem>

namespace bench {

// The folder, made on first use under the system's temporary folder. Empty on failure.
std::filesystem::path GameAssets();

}  // namespace bench
