// "fuse" module: shows an interstitial on each request.
#include "adWaterfall/legacy/fuse.h"

#include "adWaterfall/AdAdapter.h"

namespace medplay::legacy_ads {

// Passes each showInterstitial event straight to the network's show, ignoring all of the network's
// reports.
Fuse::Fuse(engine::Engine& engine, LegacyAdSettings settings,
           std::unique_ptr<engine::ads::AdNetwork> network)
    : engine_(engine), settings_(std::move(settings)), network_(std::move(network)) {}

Fuse::~Fuse() {
    // Zero means initialize has not registered a listener, so there is nothing to remove.
    // Otherwise the callback, which captures this, must go first.
    if (listener_ != 0) engine_.events().remove(listener_);
}

void Fuse::initialize() {
    network_->start({.key = settings_.FUSE_INT_ID}, [](const engine::ads::AdReport&) {});
    listener_ = engine_.events().add(ads::kShowInterstitial, [this](const engine::AppEvent&) {
        network_->show(engine::ads::AdKind::Interstitial);
    });
}

}  // namespace medplay::legacy_ads
