// The advertising waterfall: the one place that decides which network serves an advertisement.
// Scenes reach it only through application events; it asks its adapters in the configured
// order and hears their reports on the event bus.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "adWaterfall/AdAdapter.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"
#include "shell/WaterfallEntry.h"

namespace medplay::ads {

// Makes the network behind one entry; null leaves the entry out.
using NetworkFactory =
    std::function<std::unique_ptr<engine::ads::AdNetwork>(const WaterfallEntry& entry)>;

class Waterfall {
  public:
    // Takes the order now; later changes to the caller's list have no effect.
    Waterfall(engine::Engine& engine, WaterfallOrder order, NetworkFactory factory);
    // Stops listening and ends every network (their ads leave the screen). Destroy it before
    // the engine.
    ~Waterfall();
    Waterfall(const Waterfall&) = delete;
    Waterfall& operator=(const Waterfall&) = delete;

    // Builds and starts one adapter per entry, then listens to the advertising events for as
    // long as the waterfall lives. Entries of an unknown type are left out with a warning.
    // Runs once; a second call is ignored.
    void initialize();

    // Position of the adapter now asked for an interstitial, from 1; 0 when none.
    int currentAdIndex() const { return currentAdIndex_; }
    // Set while the asked adapter has not yet reported.
    bool isShowingAd() const { return isShowingAd_; }
    const std::vector<std::unique_ptr<AdAdapter>>& adapters() const { return adapters_; }

  private:
    void requestInterstitial();
    void onShown(const engine::AppEvent& e);
    void onFailed(const engine::AppEvent& e);
    void onBanner(const engine::AppEvent& e);
    void onHide();
    bool fromAskedAdapter(const engine::AppEvent& e) const;

    engine::Engine& engine_;
    WaterfallOrder order_;
    NetworkFactory factory_;
    bool initialized_ = false;
    std::vector<std::unique_ptr<AdAdapter>> adapters_;
    int currentAdIndex_ = 0;
    bool isShowingAd_ = false;
    std::vector<engine::EventBus::Id> listeners_;
};

}  // namespace medplay::ads
