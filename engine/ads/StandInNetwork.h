// The desktop stand-in for an advertising network: it starts and loads after short delays on
// the engine's clock and shows its ads as engine display objects in the system layer, so the
// whole advertising path can be seen and played on a machine without the mobile plug-ins.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace engine::ads {

struct StandInOptions {
    enum class Kind {
        // Interstitials only; reports "displayed" when one comes on screen, "hidden" on close.
        InterstitialOnly,
        // Interstitials and banners; reports "closed" when an interstitial is closed.
        WithBanners,
    };
    Kind kind = Kind::InterstitialOnly;
    bool failLoads = false;  // every load reports "failed", to show the fall-through
    double startDelayMs = 100;
    double loadDelayMs = 300;
    std::string label;  // small print on its ads, to tell the networks apart
};

// Names of the display objects, for tests and the window.
inline constexpr const char* kAdOverlayName = "adInterstitial";
inline constexpr const char* kAdCloseButtonName = "adCloseButton";
inline constexpr const char* kAdBannerName = "adBanner";

// The overlay and banner live in the engine's system layer, never in a scene, so a scene
// change leaves them alone; the overlay swallows every touch until its close button is
// pressed. Both go when the network is destroyed, which must happen before the engine's end.
class StandInNetwork : public AdNetwork {
  public:
    StandInNetwork(Engine& engine, StandInOptions options);
    ~StandInNetwork() override;
    StandInNetwork(const StandInNetwork&) = delete;
    StandInNetwork& operator=(const StandInNetwork&) = delete;

    bool servesBanners() const override {
        return options_.kind == StandInOptions::Kind::WithBanners;
    }
    void start(const StartOptions& options, AdListener listener) override;
    void load(const LoadRequest& request) override;
    bool isLoaded(AdKind kind) const override;
    void show(AdKind kind, BannerPosition position) override;
    void hide() override;

    // What is on screen now (null when nothing).
    const GroupRef& overlay() const { return overlay_; }
    const GroupRef& banner() const { return banner_; }
    // Closes the interstitial as its button does.
    void closeInterstitial();

  private:
    // Reports on the clock; endsLoad marks the answer to a load in flight.
    void later(double ms, AdPhase phase, AdKind kind, std::string detail = {},
               bool endsLoad = false);
    void emit(AdPhase phase, AdKind kind, std::string detail = {});
    void buildOverlay();
    void buildBanner(BannerPosition position);

    Engine& engine_;
    StandInOptions options_;
    AdListener listener_;
    bool starting_ = false;
    bool started_ = false;
    std::map<AdKind, bool> loaded_, loading_;
    GroupRef overlay_, banner_;
    std::vector<TimerId> timers_;
};

}  // namespace engine::ads
