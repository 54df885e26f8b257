// The older single-network "adbuddiz" module: it serves interstitial requests by itself,
// without the waterfall and without reporting back. Nothing in the game builds it.
#pragma once

#include <memory>
#include <vector>

#include "adWaterfall/legacy/LegacyAdSettings.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace medplay::legacy_ads {

class AdBuddiz {
  public:
    AdBuddiz(engine::Engine& engine, LegacyAdSettings settings, MobilePlatform platform,
             std::unique_ptr<engine::ads::AdNetwork> network);
    ~AdBuddiz();
    AdBuddiz(const AdBuddiz&) = delete;
    AdBuddiz& operator=(const AdBuddiz&) = delete;

    // Starts the network with the publisher key of the platform and listens to
    // showInterstitial and checkCacheAd until destroyed.
    void initialize();

  private:
    void onReport(const engine::ads::AdReport& r);
    void cache();

    engine::Engine& engine_;
    LegacyAdSettings settings_;
    MobilePlatform platform_;
    std::unique_ptr<engine::ads::AdNetwork> network_;
    std::vector<engine::EventBus::Id> listeners_;
};

}  // namespace medplay::legacy_ads
