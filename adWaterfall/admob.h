// The "admob" adapter: a network with interstitials and banners, started with one of its unit
// identifiers as application identifier and test mode off.
#pragma once

#include <optional>

#include "adWaterfall/AdAdapter.h"

namespace medplay::ads {

class AdmobAdapter : public AdAdapter {
  public:
    AdmobAdapter(engine::Engine& engine, int position,
                 std::unique_ptr<engine::ads::AdNetwork> network);

    // Without either identifier the network is never started.
    void initialize(const std::string& intId, const std::string& bannerId) override;
    // Without an interstitial identifier it answers adFailed within the call.
    void showInterstitial() override;
    bool servesBanners() const override { return true; }
    // Bottom only when isBottom is true; a banner on screen is hidden and shown again.
    void showBannerAd(std::optional<bool> isBottom) override;
    void hideAd() override;

    bool waitingForStart() const { return waiting_; }
    bool interstitialPending() const { return intPending_; }
    bool bannerPending() const { return bannerPending_; }
    std::optional<engine::ads::BannerPosition> keptPosition() const { return position_; }

  private:
    void onReport(const engine::ads::AdReport& r);
    void loadInterstitial();
    void loadBanner();
    void showBanner();

    std::string intId_, bannerId_;
    bool hasIntId_ = false, hasBannerId_ = false;
    bool waiting_ = true;
    bool intPending_ = false;
    bool bannerPending_ = false;
    std::optional<engine::ads::BannerPosition> position_;
};

}  // namespace medplay::ads
