// Stand-in network: delayed start and loads, the interstitial overlay and the banner strip.
#include "engine/ads/StandInNetwork.h"

#include <algorithm>

namespace engine::ads {

// Imitates an advertising network with engine timers and plain shapes drawn on the engine's system
// layer. Start, load and refusals report through later(), which updates the state when its timer
// fires and then calls the listener through emit(); closing the interstitial emits directly. A
// load is accepted only after the start's timer has fired, and a show only after a load has
// succeeded. The overlay and banner pointers double as the record of what is on screen.
StandInNetwork::StandInNetwork(Engine& engine, StandInOptions options)
    : engine_(engine), options_(std::move(options)) {}

StandInNetwork::~StandInNetwork() {
    // The timers and the close button's listener hold this pointer, so both must go before the
    // object does.
    for (TimerId id : timers_) engine_.timers().cancel(id);
    if (overlay_) overlay_->removeSelf();
    if (banner_) banner_->removeSelf();
}

void StandInNetwork::emit(AdPhase phase, AdKind kind, std::string detail) {
    // Copied, so a listener that restarts the network does not free itself mid-call.
    if (AdListener l = listener_) l(AdReport{phase, kind, std::move(detail)});
}

void StandInNetwork::later(double ms, AdPhase phase, AdKind kind, std::string detail,
                           bool endsLoad) {
    std::erase_if(timers_, [this](TimerId id) { return !engine_.timers().isActive(id); });
    timers_.push_back(
        engine_.timers().after(ms, [this, phase, kind, endsLoad, d = std::move(detail)] {
            // The flags change when the timer fires, not when start is called: with a start delay
            // of 300 ms, a load at 100 ms is still refused as not started. They change before the
            // emit, so a listener may load as soon as it hears Init.
            if (phase == AdPhase::Init) {
                starting_ = false;
                started_ = true;
            }
            // Set for both outcomes of an accepted load. The kind is freed before the listener
            // runs, so a listener told of a failure can load again at once. A failure leaves an
            // earlier loaded flag as it was.
            if (endsLoad) {
                loading_[kind] = false;
                if (phase == AdPhase::Loaded) loaded_[kind] = true;
            }
            emit(phase, kind, d);
        }));
}

void StandInNetwork::start(const StartOptions& options, AdListener listener) {
    listener_ = std::move(listener);
    // A repeated start only swaps the listener; an Init still pending goes to the new one, because
    // emit reads the listener when the timer fires.
    if (starting_ || started_) return;
    // Neither flag is set here, so a later start with a key still works.
    if (options.key.empty()) {
        later(options_.startDelayMs, AdPhase::Failed, AdKind::Interstitial,
              "started without a key");
        return;
    }
    starting_ = true;
    later(options_.startDelayMs, AdPhase::Init, AdKind::Interstitial);
}

void StandInNetwork::load(const LoadRequest& request) {
    const AdKind kind = request.kind;
    if (!request.childSafe)
        engine_.log().warnOnce("ads-child-safe", "ad load without the child-safe flag");
    if (kind == AdKind::Banner && !servesBanners()) {
        later(0, AdPhase::Failed, kind, "this network serves no banners");
        return;
    }
    if (!started_) {
        later(0, AdPhase::Failed, kind, "not started");
        return;
    }
    if (loading_[kind]) return;  // one load per kind at a time; its report answers both
    loading_[kind] = true;
    if (options_.failLoads) {
        later(options_.loadDelayMs, AdPhase::Failed, kind, "no fill (failing loads on purpose)",
              true);
    } else {
        later(options_.loadDelayMs, AdPhase::Loaded, kind, {}, true);
    }
}

bool StandInNetwork::isLoaded(AdKind kind) const {
    auto it = loaded_.find(kind);
    return it != loaded_.end() && it->second;
}

void StandInNetwork::show(AdKind kind, BannerPosition position) {
    // A second interstitial may be loaded while the first is on screen, but showing it is refused
    // until that one closes; it stays loaded.
    if (!isLoaded(kind) || (kind == AdKind::Interstitial && overlay_)) {
        later(0, AdPhase::Failed, kind, "nothing loaded to show");
        return;
    }
    if (kind == AdKind::Banner) {
        buildBanner(position);
        return;
    }
    loaded_[kind] = false;
    buildOverlay();
    // This kind reports Displayed now and Hidden at the close; the other reports nothing until
    // Closed.
    if (options_.kind == StandInOptions::Kind::InterstitialOnly) later(0, AdPhase::Displayed, kind);
}

void StandInNetwork::hide() {
    if (banner_) banner_->removeSelf();
    banner_.reset();
}

void StandInNetwork::closeInterstitial() {
    if (!overlay_) return;
    overlay_->removeSelf();
    // Reset before the emit, so a listener that shows the next interstitial from this report is
    // not refused for an overlay still up.
    overlay_.reset();
    emit(
        options_.kind == StandInOptions::Kind::InterstitialOnly ? AdPhase::Hidden : AdPhase::Closed,
        AdKind::Interstitial);
}

void StandInNetwork::buildOverlay() {
    const double W = engine_.contentWidth(), H = engine_.contentHeight();
    overlay_ = engine_.newGroup();
    overlay_->name = kAdOverlayName;
    engine_.systemLayer().insert(overlay_);

    // Every touch that misses the close button ends here, so nothing of the scene beneath
    // reacts while the advertisement is up.
    auto shade = engine_.newRect(W, H);
    shade->name = "adShade";
    shade->x = W / 2;
    shade->y = H / 2;
    shade->fill = {0, 0, 0, 210};
    shade->addTouchListener([](TouchEvent&) { return true; });
    // Taps are hit-tested separately from touches, so the touch listener alone would not stop
    // them.
    shade->addTapListener([](TapEvent&) { return true; });
    overlay_->insert(shade);

    const double cardW = W * 0.86, cardH = H * 0.7;
    auto card = engine_.newRect(cardW, cardH, 24);
    card->name = "adCard";
    card->x = W / 2;
    card->y = H / 2;
    card->fill = {245, 245, 250, 255};
    overlay_->insert(card);

    auto title = engine_.newText("ADVERTISEMENT", "", 48);
    title->name = "adTitle";
    title->x = W / 2;
    // The title's centre sits 150 below the card's top edge: for H = 1000 the card starts at 150
    // and the title is at 300.
    title->y = H / 2 - cardH / 2 + 150;
    title->color = {30, 30, 40, 255};
    overlay_->insert(title);

    auto body = engine_.newText("Desktop stand-in advertisement", "", 30, cardW - 80);
    body->name = "adBody";
    body->x = W / 2;
    body->y = H / 2;
    body->color = {90, 90, 100, 255};
    overlay_->insert(body);

    auto source = engine_.newText(options_.label, "", 26, cardW - 80);
    source->name = "adSource";
    source->x = W / 2;
    source->y = H / 2 + 50;
    source->color = {120, 120, 130, 255};
    overlay_->insert(source);

    const double bw = 200, bh = 84;
    auto close = engine_.newRect(bw, bh, 20);
    close->name = kAdCloseButtonName;
    // Keeps the button 24 inside the card's top right corner: for W = 1000 the card ends at 930,
    // the centre is 806 and the button ends at 906.
    close->x = W / 2 + cardW / 2 - bw / 2 - 24;
    close->y = H / 2 - cardH / 2 + bh / 2 + 24;
    close->fill = {40, 40, 50, 255};
    close->addTouchListener([this](TouchEvent& e) {
        // Only a release closes the advertisement; a cancelled touch is consumed and leaves it up.
        if (e.phase == Phase::Ended) closeInterstitial();
        return true;
    });
    overlay_->insert(close);

    // The label lies over the button but has no listener, so hit-testing passes it by and the
    // button gets the press.
    auto closeLabel = engine_.newText("CLOSE  X", "", 32);
    closeLabel->name = "adCloseLabel";
    closeLabel->x = close->x;
    closeLabel->y = close->y;
    closeLabel->color = {255, 255, 255, 255};
    overlay_->insert(closeLabel);
}

void StandInNetwork::buildBanner(BannerPosition position) {
    // Removes the previous strip first, so showing again moves the banner instead of stacking a
    // second one.
    hide();
    const double W = engine_.contentWidth(), H = engine_.contentHeight();
    // Thin, so that it hides as little as it can of the tray along the bottom.
    const double h = 64;
    banner_ = engine_.newGroup();
    banner_->name = kAdBannerName;
    // Beneath every overlay and alert of the system layer.
    engine_.systemLayer().insertAt(0, banner_);

    auto strip = engine_.newRect(W, h);
    strip->name = "adBannerStrip";
    strip->x = W / 2;
    // Positions are centres: for H = 1000 the bottom strip is centred at 968 and covers 936 to
    // 1000.
    strip->y = position == BannerPosition::Bottom ? H - h / 2 : h / 2;
    strip->fill = {250, 215, 90, 255};
    // A touch on the banner is the banner's, never the scene's beneath it.
    strip->addTouchListener([](TouchEvent&) { return true; });
    strip->addTapListener([](TapEvent&) { return true; });
    banner_->insert(strip);

    auto text = engine_.newText("ADVERTISEMENT - stand-in banner " + options_.label, "", 24);
    text->name = "adBannerLabel";
    text->x = strip->x;
    text->y = strip->y;
    text->color = {40, 30, 10, 255};
    banner_->insert(text);
}

}  // namespace engine::ads
