// The desktop networks of the waterfall: the engine's stand-in network in the form of each
// entry type, for builds without the mobile plug-ins.
#pragma once

#include "adWaterfall/waterfall.h"
#include "engine/ads/StandInNetwork.h"

namespace medplay::ads {

// "applovin" gets an interstitial-only stand-in, "admob" one with banners; other types none.
// The base options give the failing setting and the delays; kind and label are filled in.
NetworkFactory StandInNetworks(engine::Engine& engine, engine::ads::StandInOptions base = {});

}  // namespace medplay::ads
