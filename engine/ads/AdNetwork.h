// The advertising-network interface of the engine: what a game's ad code may ask of a network
// plug-in, and the reports the plug-in sends back.
#pragma once

#include <functional>
#include <string>

namespace engine::ads {

enum class AdKind { Interstitial, Banner };
enum class BannerPosition { Top, Bottom };

// What a report says happened. Networks that report the display of an interstitial rather than
// its close send Displayed and then Hidden; the others send Closed.
enum class AdPhase { Init, Loaded, Displayed, Clicked, Hidden, Closed, Failed };

const char* AdKindName(AdKind k);                  // "interstitial", "banner"
const char* AdPhaseName(AdPhase p);                // "init", "loaded", ...
const char* BannerPositionName(BannerPosition p);  // "top", "bottom"

struct AdReport {
    AdPhase phase = AdPhase::Init;
    AdKind kind = AdKind::Interstitial;
    std::string detail;  // free text from the network (a failure's reason); may be empty
};

// Called on the application thread, later than the call that caused it unless the plug-in
// documents otherwise.
using AdListener = std::function<void(const AdReport&)>;

struct StartOptions {
    std::string key;  // the SDK key or application identifier
    bool testMode = false;
    std::string logLevel;  // empty: the network's default
};

struct LoadRequest {
    AdKind kind = AdKind::Interstitial;
    std::string unitId;     // empty: a plain load of the network's default unit
    bool childSafe = true;  // ask for content fit for young children
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // Interstitial-only networks answer false: a banner load or show then fails.
    virtual bool servesBanners() const = 0;

    // Reports arrive through the listener until the network is destroyed; "init" tells that it
    // started. Loads before that fail.
    virtual void start(const StartOptions& options, AdListener listener) = 0;
    virtual void load(const LoadRequest& request) = 0;
    virtual bool isLoaded(AdKind kind) const = 0;
    // Shows the loaded ad of the kind; an interstitial is used up by showing it, a banner stays
    // loaded while it is shown and after it is hidden. The position is read for banners only.
    virtual void show(AdKind kind, BannerPosition position = BannerPosition::Top) = 0;
    // Takes the banner off the screen.
    virtual void hide() = 0;
};

}  // namespace engine::ads
