// Scripted network: call records and scripted answers.
#include "engine/ads/ScriptedNetwork.h"

#include <algorithm>

namespace engine::ads {

// Plays a network from a script. Start, load and show each record the call with the engine's time,
// then pass their standing reply to answer(), which hands it to report() at once or from an engine
// timer; hide only records. A test's own calls to report() take the same last step, so both routes
// update the loaded flags and reach the listener alike.
ScriptedNetwork::ScriptedNetwork(Engine& engine, bool servesBanners)
    : engine_(engine), banners_(servesBanners) {}

ScriptedNetwork::~ScriptedNetwork() {
    // Pending timers hold this pointer, so none may fire once the object is gone.
    for (TimerId id : timers_) engine_.timers().cancel(id);
}

std::vector<ScriptedNetwork::Call> ScriptedNetwork::callsOf(Call::Op op) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [op](const Call& c) { return c.op == op; });
    return out;
}

void ScriptedNetwork::report(AdPhase phase, AdKind kind, std::string detail) {
    // Set before the listener runs, so one that asks isLoaded at once gets true.
    if (phase == AdPhase::Loaded) loaded_[kind] = true;
    // Copied, so a listener that restarts the network does not free itself mid-call.
    if (AdListener l = listener_) l(AdReport{phase, kind, std::move(detail)});
}

void ScriptedNetwork::answer(const std::optional<Reply>& r, AdKind kind) {
    if (!r) return;
    if (r->withinCall) {
        report(r->phase, kind, r->detail);
        return;
    }
    std::erase_if(timers_, [this](TimerId id) { return !engine_.timers().isActive(id); });
    // The timer keeps its own copy, so replacing the standing reply afterwards does not alter a
    // report already scheduled.
    Reply copy = *r;
    timers_.push_back(engine_.timers().after(
        r->delayMs, [this, copy, kind] { report(copy.phase, kind, copy.detail); }));
}

void ScriptedNetwork::start(const StartOptions& options, AdListener listener) {
    calls_.push_back({.op = Call::Op::Start,
                      .id = options.key,
                      .testMode = options.testMode,
                      .timeMs = engine_.now()});
    listener_ = std::move(listener);
    answer(startReply_, AdKind::Interstitial);
}

void ScriptedNetwork::load(const LoadRequest& request) {
    calls_.push_back({.op = Call::Op::Load,
                      .kind = request.kind,
                      .id = request.unitId,
                      .childSafe = request.childSafe,
                      .timeMs = engine_.now()});
    auto it = loadReply_.find(request.kind);
    if (it != loadReply_.end()) answer(it->second, request.kind);
}

bool ScriptedNetwork::isLoaded(AdKind kind) const {
    auto it = loaded_.find(kind);
    return it != loaded_.end() && it->second;
}

void ScriptedNetwork::show(AdKind kind, BannerPosition position) {
    calls_.push_back(
        {.op = Call::Op::Show, .kind = kind, .position = position, .timeMs = engine_.now()});
    // Cleared before the answer, so a listener told within the call already sees the interstitial
    // as used up.
    if (kind == AdKind::Interstitial) loaded_[kind] = false;
    auto it = showReply_.find(kind);
    if (it != showReply_.end()) answer(it->second, kind);
}

void ScriptedNetwork::hide() {
    calls_.push_back({.op = Call::Op::Hide, .timeMs = engine_.now()});
}

}  // namespace engine::ads
