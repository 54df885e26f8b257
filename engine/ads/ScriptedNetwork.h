// A network for headless tests: it records every call and answers with the reports a test
// scripts, on the engine's clock or within the call itself.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdNetwork.h"

namespace engine::ads {

class ScriptedNetwork : public AdNetwork {
  public:
    struct Reply {
        AdPhase phase = AdPhase::Loaded;
        double delayMs = 0;       // on the engine's clock
        bool withinCall = false;  // reported before the call returns
        std::string detail;
    };
    struct Call {
        enum class Op { Start, Load, Show, Hide };
        Op op;
        AdKind kind = AdKind::Interstitial;
        std::string id;  // start: the key; load: the unit identifier
        bool childSafe = false;
        bool testMode = false;
        BannerPosition position = BannerPosition::Top;
        double timeMs = 0;
    };

    ScriptedNetwork(Engine& engine, bool servesBanners);
    ~ScriptedNetwork() override;

    // Standing answers; none by default, so a test reports by hand. A Loaded answer marks the
    // kind loaded when it is delivered.
    void replyToStart(std::optional<Reply> r) { startReply_ = std::move(r); }
    void replyToLoad(AdKind kind, std::optional<Reply> r) { loadReply_[kind] = std::move(r); }
    void replyToShow(AdKind kind, std::optional<Reply> r) { showReply_[kind] = std::move(r); }
    // What isLoaded answers from now on.
    void setLoaded(AdKind kind, bool loaded) { loaded_[kind] = loaded; }

    // Delivers a report now (a Loaded report marks the kind loaded).
    void report(AdPhase phase, AdKind kind = AdKind::Interstitial, std::string detail = {});

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(Call::Op op) const;
    void clearCalls() { calls_.clear(); }
    bool started() const { return static_cast<bool>(listener_); }

    bool servesBanners() const override { return banners_; }
    void start(const StartOptions& options, AdListener listener) override;
    void load(const LoadRequest& request) override;
    bool isLoaded(AdKind kind) const override;
    void show(AdKind kind, BannerPosition position) override;
    void hide() override;

  private:
    void answer(const std::optional<Reply>& r, AdKind kind);
    Engine& engine_;
    bool banners_;
    AdListener listener_;
    std::optional<Reply> startReply_;
    std::map<AdKind, std::optional<Reply>> loadReply_, showReply_;
    std::map<AdKind, bool> loaded_;
    std::vector<Call> calls_;
    std::vector<TimerId> timers_;
};

}  // namespace engine::ads
