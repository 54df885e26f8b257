// The settings of one advertising network in the waterfall's order of preference.
#pragma once

#include <string>
#include <vector>

namespace medplay {

struct WaterfallEntry {
    std::string adType;     // "applovin" or "admob"
    std::string INT_ID;     // interstitial identifier (the SDK key for "applovin")
    std::string BANNER_ID;  // banner identifier; empty when the network serves none
};

using WaterfallOrder = std::vector<WaterfallEntry>;

// An identifier counts as present when it is set and not empty.
inline bool IsPresent(const std::string& id) {
    return !id.empty();
}

}  // namespace medplay
