// The older single-network "admob" module: banners only, shown and hidden on the application
// events, without the waterfall and without reporting back. Nothing in the game builds it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "adWaterfall/legacy/LegacyAdSettings.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace medplay::legacy_ads {

class AdmobBanners {
  public:
    AdmobBanners(engine::Engine& engine, LegacyAdSettings settings,
                 std::unique_ptr<engine::ads::AdNetwork> network);
    ~AdmobBanners();
    AdmobBanners(const AdmobBanners&) = delete;
    AdmobBanners& operator=(const AdmobBanners&) = delete;

    // Starts the network with the banner identifier and listens to showBannerAd and hideAd
    // until destroyed; interstitial requests are left to others.
    void initialize();

  private:
    void onReport(const engine::ads::AdReport& r);

    engine::Engine& engine_;
    LegacyAdSettings settings_;
    std::unique_ptr<engine::ads::AdNetwork> network_;
    std::optional<engine::ads::BannerPosition> waiting_;  // a banner to show once loaded
    std::vector<engine::EventBus::Id> listeners_;
};

}  // namespace medplay::legacy_ads
