// Waterfall: adapters by entry, the interstitial state machine, banner and hide requests.
#include "adWaterfall/waterfall.h"

#include "adWaterfall/admob.h"
#include "adWaterfall/applovin.h"

namespace medplay::ads {

namespace {

// Tries advertising networks in order until one serves the interstitial. Start-up turns each
// usable entry into an adapter and then subscribes to the bus. A request asks the first adapter,
// whose adShown ends the request and whose adFailed moves it to the next. currentAdIndex_ and
// isShowingAd_ hold that progress and must change together. Banner requests skip this chain and go
// to a single adapter.
std::unique_ptr<AdAdapter> MakeAdapter(engine::Engine& engine, const std::string& adType,
                                       int position, std::unique_ptr<engine::ads::AdNetwork> net) {
    if (adType == "applovin")
        return std::make_unique<ApplovinAdapter>(engine, position, std::move(net));
    if (adType == "admob") return std::make_unique<AdmobAdapter>(engine, position, std::move(net));
    return nullptr;
}

}  // namespace

Waterfall::Waterfall(engine::Engine& engine, WaterfallOrder order, NetworkFactory factory)
    : engine_(engine), order_(std::move(order)), factory_(std::move(factory)) {}

Waterfall::~Waterfall() {
    for (auto id : listeners_) engine_.events().remove(id);
}

void Waterfall::initialize() {
    if (initialized_) {
        engine_.log().warning("the advertising waterfall is already started");
        return;
    }
    initialized_ = true;
    adapters_.clear();
    currentAdIndex_ = 0;
    for (const WaterfallEntry& entry : order_) {
        // The types let through here must match those MakeAdapter knows: it returns null for
        // others, and its result is used below without a check.
        if (entry.adType != "applovin" && entry.adType != "admob") {
            engine_.log().warning("no advertising adapter for the type \"" + entry.adType + "\"");
            continue;
        }
        auto net = factory_ ? factory_(entry) : nullptr;
        if (!net) {
            engine_.log().warning("no advertising network for the type \"" + entry.adType + "\"");
            continue;
        }
        // Counted from the adapters kept, not from the entries. If the first of two entries is
        // left out, the second gets position 1, which matches its slot 0 in adapters_.
        const int position = static_cast<int>(adapters_.size()) + 1;
        auto adapter = MakeAdapter(engine_, entry.adType, position, std::move(net));
        if (IsPresent(entry.BANNER_ID)) {
            if (adapter->servesBanners()) {
                engine_.log().console(entry.adType + " CONTAINS BANNERS");
                adapter->hasBanner = true;
            } else {
                engine_.log().warning(entry.adType +
                                      " serves no banners; its banner identifier is ignored");
            }
        }
        if (IsPresent(entry.INT_ID)) {
            engine_.log().console(entry.adType + " CONTAINS INTS");
            adapter->hasInt = true;
        }
        adapter->initialize(entry.INT_ID, entry.BANNER_ID);
        engine_.log().console(entry.adType + " HAS SHOW BANNER ");
        adapters_.push_back(std::move(adapter));
    }
    auto& bus = engine_.events();
    listeners_.push_back(
        bus.add(kShowInterstitial, [this](const engine::AppEvent&) { requestInterstitial(); }));
    listeners_.push_back(
        bus.add(kShowBannerAd, [this](const engine::AppEvent& e) { onBanner(e); }));
    listeners_.push_back(bus.add(kHideAd, [this](const engine::AppEvent&) { onHide(); }));
    listeners_.push_back(bus.add(kAdShown, [this](const engine::AppEvent& e) { onShown(e); }));
    listeners_.push_back(bus.add(kAdFailed, [this](const engine::AppEvent& e) { onFailed(e); }));
}

void Waterfall::requestInterstitial() {
    if (isShowingAd_) return;  // dropped, not queued
    ++currentAdIndex_;
    isShowingAd_ = true;
    // With two adapters that both fail, the index goes 1, 2, then 3, which is past the end and
    // resets it to 0, so the next request starts from the first again.
    if (currentAdIndex_ > static_cast<int>(adapters_.size())) {
        // Every network failed: the request ends quietly.
        currentAdIndex_ = 0;
        isShowingAd_ = false;
        return;
    }
    engine_.log().console("SHOWING AD : " + std::to_string(currentAdIndex_));
    // The adapter may report within the call; the state is consistent for that.
    adapters_[static_cast<std::size_t>(currentAdIndex_ - 1)]->showInterstitial();
}

bool Waterfall::fromAskedAdapter(const engine::AppEvent& e) const {
    // A background load of a network not asked says nothing about the request in progress.
    auto from = e.getNumber(kAdapterField);
    // A report without the field counts as coming from another adapter and is ignored.
    return from && static_cast<int>(*from) == currentAdIndex_;
}

void Waterfall::onShown(const engine::AppEvent& e) {
    if (!isShowingAd_ || !fromAskedAdapter(e)) return;
    currentAdIndex_ = 0;
    isShowingAd_ = false;
}

void Waterfall::onFailed(const engine::AppEvent& e) {
    if (!isShowingAd_ || !fromAskedAdapter(e)) return;
    // The flag must be cleared first, or requestInterstitial would return at once. The index is
    // kept, so that call moves on to the next adapter.
    isShowingAd_ = false;
    requestInterstitial();
}

void Waterfall::onBanner(const engine::AppEvent& e) {
    const std::optional<bool> isBottom = e.getBool(kIsBottomField);
    for (const auto& adapter : adapters_) {
        // The first adapter with a banner takes the request; later ones are not tried, even if it
        // fails.
        if (!adapter->hasBanner) continue;
        engine_.log().console(std::to_string(adapter->position()) + " HAS SHOW BANNER ");
        adapter->showBannerAd(isBottom);
        return;
    }
}

void Waterfall::onHide() {
    // Every adapter is told, since none is recorded as showing the banner; those without banners
    // inherit a hideAd that does nothing.
    for (const auto& adapter : adapters_) adapter->hideAd();
}

}  // namespace medplay::ads
