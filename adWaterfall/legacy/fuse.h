// The older single-network "fuse" module: interstitials on request, without the waterfall and
// without reporting back. Nothing in the game builds it.
#pragma once

#include <memory>

#include "adWaterfall/legacy/LegacyAdSettings.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace medplay::legacy_ads {

class Fuse {
  public:
    Fuse(engine::Engine& engine, LegacyAdSettings settings,
         std::unique_ptr<engine::ads::AdNetwork> network);
    ~Fuse();
    Fuse(const Fuse&) = delete;
    Fuse& operator=(const Fuse&) = delete;

    // Starts the network with the interstitial identifier and listens to showInterstitial
    // until destroyed.
    void initialize();

  private:
    engine::Engine& engine_;
    LegacyAdSettings settings_;
    std::unique_ptr<engine::ads::AdNetwork> network_;
    engine::EventBus::Id listener_ = 0;
};

}  // namespace medplay::legacy_ads
