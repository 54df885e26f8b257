// "admob" adapter: preloads both kinds after start, shows on request or on the next load.
#include "adWaterfall/admob.h"

#include "shell/WaterfallEntry.h"

namespace medplay::ads {

using engine::ads::AdKind;
using engine::ads::AdPhase;
using engine::ads::BannerPosition;

AdmobAdapter::AdmobAdapter(engine::Engine& engine, int position,
                           std::unique_ptr<engine::ads::AdNetwork> network)
    : AdAdapter(engine, "admob", position, std::move(network)) {}

void AdmobAdapter::initialize(const std::string& intId, const std::string& bannerId) {
    intId_ = intId;
    bannerId_ = bannerId;
    keepSecret(intId);
    keepSecret(bannerId);
    hasIntId_ = IsPresent(intId);
    hasBannerId_ = IsPresent(bannerId);
    if (!hasIntId_ && !hasBannerId_) return;
    const std::string& appId = hasIntId_ ? intId_ : bannerId_;
    network().start({.key = appId, .testMode = false},
                    [this](const engine::ads::AdReport& r) { onReport(r); });
}

void AdmobAdapter::loadInterstitial() {
    network().load({.kind = AdKind::Interstitial, .unitId = intId_, .childSafe = true});
}

void AdmobAdapter::loadBanner() {
    // Banners too are asked for child-safe content: the players are young children.
    network().load({.kind = AdKind::Banner, .unitId = bannerId_, .childSafe = true});
}

void AdmobAdapter::showInterstitial() {
    if (!hasIntId_) {
        reportFailed();
        return;
    }
    intPending_ = true;
    if (network().isLoaded(AdKind::Interstitial)) {
        intPending_ = false;
        network().show(AdKind::Interstitial);
        return;
    }
    loadInterstitial();
}

void AdmobAdapter::showBanner() {
    const BannerPosition at = position_.value_or(BannerPosition::Top);
    position_.reset();
    engine_.log().console(std::string("BANNER POSITION : ") + engine::ads::BannerPositionName(at));
    network().show(AdKind::Banner, at);
}

void AdmobAdapter::showBannerAd(std::optional<bool> isBottom) {
    if (!hasBannerId_) return;
    hideAd();
    position_ = isBottom.value_or(false) ? BannerPosition::Bottom : BannerPosition::Top;
    bannerPending_ = true;
    if (network().isLoaded(AdKind::Banner)) {
        bannerPending_ = false;
        showBanner();
        return;
    }
    loadBanner();
}

void AdmobAdapter::hideAd() {
    network().hide();
}

void AdmobAdapter::onReport(const engine::ads::AdReport& r) {
    logReport(r, true);
    switch (r.phase) {
        case AdPhase::Init:
            waiting_ = false;
            if (hasBannerId_) {
                engine_.log().console("LOADING BANNER");
                loadBanner();
            }
            if (hasIntId_) {
                engine_.log().console("LOADING INT");
                loadInterstitial();
            }
            break;
        case AdPhase::Loaded:
            if (r.kind == AdKind::Banner) {
                if (bannerPending_) {
                    bannerPending_ = false;
                    showBanner();
                }
            } else if (intPending_) {
                // Only the interstitial's own load may answer a waiting interstitial request.
                intPending_ = false;
                network().show(AdKind::Interstitial);
            }
            break;
        case AdPhase::Closed:
            engine_.log().console(std::string("CLOSED ") + engine::ads::AdKindName(r.kind));
            if (r.kind != AdKind::Banner && hasIntId_) loadInterstitial();
            reportShown();
            break;
        case AdPhase::Failed: {
            const bool wasPending = intPending_;
            intPending_ = false;
            // A failure is passed on as a failure, so the waterfall asks the next network. Before
            // the start only a request that is waiting hears of it; otherwise it would wait for
            // ever.
            if (!waiting_ || wasPending) reportFailed();
            break;
        }
        default:
            break;
    }
}

}  // namespace medplay::ads
