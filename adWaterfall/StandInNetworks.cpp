// Stand-in networks by entry type.
#include "adWaterfall/StandInNetworks.h"

namespace medplay::ads {

NetworkFactory StandInNetworks(engine::Engine& engine, engine::ads::StandInOptions base) {
    return [&engine, base](const WaterfallEntry& entry) -> std::unique_ptr<engine::ads::AdNetwork> {
        // Each call edits its own copy, so one entry's kind and label never carry over to the
        // next.
        engine::ads::StandInOptions o = base;
        if (entry.adType == "applovin") {
            o.kind = engine::ads::StandInOptions::Kind::InterstitialOnly;
        } else if (entry.adType == "admob") {
            o.kind = engine::ads::StandInOptions::Kind::WithBanners;
        } else {
            return nullptr;
        }
        o.label = "(" + entry.adType + ")";
        return std::make_unique<engine::ads::StandInNetwork>(engine, std::move(o));
    };
}

}  // namespace medplay::ads
