// Older "admob" module: a banner at the top, or at the bottom edge of the content when asked.
#include "adWaterfall/legacy/admob.h"

#include "adWaterfall/AdAdapter.h"

namespace medplay::legacy_ads {

using engine::ads::AdKind;
using engine::ads::AdPhase;
using engine::ads::BannerPosition;

// Shows and hides one network's banners on bus events. A show request is met at once when a banner
// is loaded; otherwise its position is kept in waiting_ and a load is asked for, and the Loaded
// report then shows the banner there. Without a waiting position, a Loaded report does nothing.
AdmobBanners::AdmobBanners(engine::Engine& engine, LegacyAdSettings settings,
                           std::unique_ptr<engine::ads::AdNetwork> network)
    : engine_(engine), settings_(std::move(settings)), network_(std::move(network)) {}

AdmobBanners::~AdmobBanners() {
    for (auto id : listeners_) engine_.events().remove(id);
}

void AdmobBanners::initialize() {
    network_->start({.key = settings_.BANNERS_APP_ID},
                    [this](const engine::ads::AdReport& r) { onReport(r); });
    auto& bus = engine_.events();
    listeners_.push_back(bus.add(ads::kShowBannerAd, [this](const engine::AppEvent& e) {
        const BannerPosition at = e.getBool(ads::kIsBottomField).value_or(false)
                                      ? BannerPosition::Bottom
                                      : BannerPosition::Top;
        if (network_->isLoaded(AdKind::Banner)) {
            network_->show(AdKind::Banner, at);
            return;
        }
        // A further request before the load ends replaces the position, so the latest one wins.
        waiting_ = at;
        network_->load(
            {.kind = AdKind::Banner, .unitId = settings_.BANNERS_APP_ID, .childSafe = true});
    }));
    listeners_.push_back(bus.add(ads::kHideAd, [this](const engine::AppEvent&) {
        // Dropping the waiting position keeps a load that finishes after the hide from putting a
        // banner on screen.
        waiting_.reset();
        network_->hide();
    }));
}

void AdmobBanners::onReport(const engine::ads::AdReport& r) {
    if (r.phase == AdPhase::Loaded && r.kind == AdKind::Banner && waiting_) {
        const BannerPosition at = *waiting_;
        // Cleared before showing, so one request is answered by one load only.
        waiting_.reset();
        network_->show(AdKind::Banner, at);
    }
}

}  // namespace medplay::legacy_ads
