// "applovin" adapter: preloads, shows on request or on the next load, retries with a back-off.
#include "adWaterfall/applovin.h"

#include <algorithm>
#include <cmath>

namespace medplay::ads {

using engine::ads::AdKind;
using engine::ads::AdPhase;

ApplovinAdapter::ApplovinAdapter(engine::Engine& engine, int position,
                                 std::unique_ptr<engine::ads::AdNetwork> network)
    : AdAdapter(engine, "applovin", position, std::move(network)) {}

ApplovinAdapter::~ApplovinAdapter() {
    engine_.timers().cancel(retry_);
}

void ApplovinAdapter::initialize(const std::string& intId, const std::string& bannerId) {
    sdkKey_ = intId;
    bannerId_ = bannerId;
    keepSecret(intId);
    keepSecret(bannerId);
    network().start({.key = sdkKey_}, [this](const engine::ads::AdReport& r) { onReport(r); });
}

void ApplovinAdapter::plainLoad() {
    // A plain load names no unit, but it asks for child-safe content all the same.
    network().load({.kind = AdKind::Interstitial, .unitId = {}, .childSafe = true});
}

void ApplovinAdapter::showInterstitial() {
    pending_ = true;
    if (network().isLoaded(AdKind::Interstitial)) {
        pending_ = false;
        network().show(AdKind::Interstitial);
        return;
    }
    network().load({.kind = AdKind::Interstitial, .unitId = sdkKey_, .childSafe = true});
}

double ApplovinAdapter::nextRetryMs() const {
    const double wait = kFirstRetryMs * std::pow(2.0, std::min(failures_, 16));
    return std::min(wait, kMaxRetryMs);
}

void ApplovinAdapter::scheduleRetry() {
    // One retry waits at a time; failures meanwhile only lengthen the next wait.
    if (!engine_.timers().isActive(retry_)) {
        retry_ = engine_.timers().after(nextRetryMs(), [this] {
            retry_ = {};
            plainLoad();
        });
    }
    ++failures_;
}

void ApplovinAdapter::onReport(const engine::ads::AdReport& r) {
    logReport(r, false);
    switch (r.phase) {
        case AdPhase::Init:
            plainLoad();
            break;
        case AdPhase::Loaded:
            failures_ = 0;
            engine_.timers().cancel(retry_);
            retry_ = {};
            if (pending_) {
                pending_ = false;
                network().show(AdKind::Interstitial);
            }
            break;
        case AdPhase::Displayed:
            // Served once it is on screen; the next one loads meanwhile.
            plainLoad();
            reportShown();
            break;
        case AdPhase::Failed:
            pending_ = false;
            scheduleRetry();
            reportFailed();
            break;
        default:
            break;
    }
}

}  // namespace medplay::ads
