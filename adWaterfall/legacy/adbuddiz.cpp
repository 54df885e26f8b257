// "adbuddiz" module: caches ads, shows one on request, logs the network's reports.
#include "adWaterfall/legacy/adbuddiz.h"

#include "adWaterfall/AdAdapter.h"

namespace medplay::legacy_ads {

using engine::ads::AdKind;
using engine::ads::AdPhase;

// Serves interstitials from one network, driven by two bus events. Starting the network leads to a
// first load once it reports Init, and each checkCacheAd event asks for another. A
// showInterstitial event goes straight to the network's show, with no check here that an ad is
// loaded. Reports only produce console lines, apart from Init; nothing is sent back on the bus.
AdBuddiz::AdBuddiz(engine::Engine& engine, LegacyAdSettings settings, MobilePlatform platform,
                   std::unique_ptr<engine::ads::AdNetwork> network)
    : engine_(engine),
      settings_(std::move(settings)),
      platform_(platform),
      network_(std::move(network)) {}

AdBuddiz::~AdBuddiz() {
    // The bus callbacks capture this, so they must be gone before the object is.
    for (auto id : listeners_) engine_.events().remove(id);
}

void AdBuddiz::cache() {
    network_->load({.kind = AdKind::Interstitial, .unitId = {}, .childSafe = true});
}

void AdBuddiz::initialize() {
    const std::string& key = platform_ == MobilePlatform::Ios ? settings_.ADBUDDIZ_IOS_ID
                                                              : settings_.ADBUDDIZ_ANDROID_ID;
    network_->start({.key = key, .logLevel = "Info"},
                    [this](const engine::ads::AdReport& r) { onReport(r); });
    auto& bus = engine_.events();
    listeners_.push_back(bus.add(ads::kShowInterstitial, [this](const engine::AppEvent&) {
        network_->show(AdKind::Interstitial);
    }));
    listeners_.push_back(bus.add(ads::kCheckCacheAd, [this](const engine::AppEvent&) { cache(); }));
}

void AdBuddiz::onReport(const engine::ads::AdReport& r) {
    switch (r.phase) {
        case AdPhase::Init:
            // The network takes loads once it has started.
            cache();
            break;
        case AdPhase::Loaded:
            engine_.log().console("didCacheAd");
            break;
        case AdPhase::Displayed:
            engine_.log().console("didShowAd");
            break;
        case AdPhase::Clicked:
            engine_.log().console("didClick");
            break;
        // Both phases mean the ad has left the screen and share one console line.
        case AdPhase::Hidden:
        case AdPhase::Closed:
            engine_.log().console("didHideAd");
            break;
        case AdPhase::Failed:
            // The detail is the network's own text and may quote a key. Both platforms' keys are
            // masked, whichever one started the network; an empty key is skipped by
            // ScrubIdentifiers.
            engine_.log().console("didFailToShowAd - " +
                                  ads::ScrubIdentifiers(r.detail, {settings_.ADBUDDIZ_ANDROID_ID,
                                                                   settings_.ADBUDDIZ_IOS_ID}));
            break;
    }
}

}  // namespace medplay::legacy_ads
