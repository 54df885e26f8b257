// What the game benchmarks measure with: the build tree's resource folder, the pictures and
// sounds that ship.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The build tree's resource folder (its Images/, Audio/, Data/ and Settings/); empty, with the
// reason in `why`, when it holds no made pictures or no made sounds. `what` tells how many of
// the manifest's pictures and sounds it holds.
std::filesystem::path ShippedAssets(std::string& what, std::string& why);

}  // namespace bench
