// The small interface the waterfall drives: one adapter puts one advertising network behind it
// and reports back on the event bus.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace medplay::ads {

// Application events of advertising.
inline constexpr const char* kShowInterstitial = "showInterstitial";
inline constexpr const char* kShowBannerAd = "showBannerAd";  // field "isBottom"
inline constexpr const char* kHideAd = "hideAd";
inline constexpr const char* kAdShown = "adShown";
inline constexpr const char* kAdFailed = "adFailed";
inline constexpr const char* kCheckCacheAd = "checkCacheAd";
inline constexpr const char* kIsBottomField = "isBottom";
// adShown and adFailed carry the reporting adapter's position in the waterfall, from 1.
inline constexpr const char* kAdapterField = "adapter";

class AdAdapter {
  public:
    // position: where the adapter stands in the waterfall, from 1; its reports carry it.
    AdAdapter(engine::Engine& engine, std::string adType, int position,
              std::unique_ptr<engine::ads::AdNetwork> network);
    virtual ~AdAdapter() = default;
    AdAdapter(const AdAdapter&) = delete;
    AdAdapter& operator=(const AdAdapter&) = delete;

    // Takes the entry's identifiers (empty when absent) and starts the network.
    virtual void initialize(const std::string& intId, const std::string& bannerId) = 0;
    // Answered with adShown or adFailed, later or within the call.
    virtual void showInterstitial() = 0;
    // Only adapters that serve banners act on it.
    virtual bool servesBanners() const { return false; }
    virtual void showBannerAd(std::optional<bool> /*isBottom*/) {}
    virtual void hideAd() {}
    // Part of the adapter interface; nothing calls them and they do nothing.
    void loadIntAd(const std::string& /*unused*/) {}
    void stopAds(const std::string& /*unused*/) {}

    // Set by the waterfall before initialize: the entry has an interstitial, a banner identifier.
    bool hasInt = false;
    bool hasBanner = false;

    const std::string& adType() const { return adType_; }
    int position() const { return position_; }
    engine::ads::AdNetwork& network() { return *network_; }

  protected:
    void reportShown();
    void reportFailed();
    // Writes a network report to the console (its kind too when withKind, but for "init");
    // identifiers never reach the console.
    void logReport(const engine::ads::AdReport& r, bool withKind);
    // Identifiers to keep out of every console line.
    void keepSecret(const std::string& id);

    engine::Engine& engine_;

  private:
    std::string scrub(const std::string& s) const;
    std::string adType_;
    int position_;
    std::unique_ptr<engine::ads::AdNetwork> network_;
    std::vector<std::string> secrets_;
};

// Replaces each identifier that stands in the text as a whole word (not inside a longer
// word) by "<id>": for a network's own words, which may quote a unit identifier.
std::string ScrubIdentifiers(const std::string& text, const std::vector<std::string>& ids);

}  // namespace medplay::ads
