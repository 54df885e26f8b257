// Names of the advertising kinds, phases and positions, for logs.
#include "engine/ads/AdNetwork.h"

namespace engine::ads {

// Turns the advertising enumerations into fixed lowercase words for log lines. Each function
// returns a string literal, so the caller has nothing to free.
const char* AdKindName(AdKind k) {
    return k == AdKind::Banner ? "banner" : "interstitial";
}

const char* AdPhaseName(AdPhase p) {
    switch (p) {
        case AdPhase::Init:
            return "init";
        case AdPhase::Loaded:
            return "loaded";
        case AdPhase::Displayed:
            return "displayed";
        case AdPhase::Clicked:
            return "clicked";
        case AdPhase::Hidden:
            return "hidden";
        case AdPhase::Closed:
            return "closed";
        case AdPhase::Failed:
            return "failed";
    }
    // Reached only by a value outside the named phases, such as a cast integer.
    return "?";
}

const char* BannerPositionName(BannerPosition p) {
    return p == BannerPosition::Bottom ? "bottom" : "top";
}

}  // namespace engine::ads
