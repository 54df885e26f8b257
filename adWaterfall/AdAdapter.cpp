// Shared adapter plumbing: reports on the bus and console lines without identifiers.
#include "adWaterfall/AdAdapter.h"

namespace medplay::ads {

AdAdapter::AdAdapter(engine::Engine& engine, std::string adType, int position,
                     std::unique_ptr<engine::ads::AdNetwork> network)
    : engine_(engine),
      adType_(std::move(adType)),
      position_(position),
      network_(std::move(network)) {}

void AdAdapter::reportShown() {
    engine_.send(engine::AppEvent{kAdShown, {{kAdapterField, static_cast<double>(position_)}}});
}

void AdAdapter::reportFailed() {
    engine_.send(engine::AppEvent{kAdFailed, {{kAdapterField, static_cast<double>(position_)}}});
}

void AdAdapter::keepSecret(const std::string& id) {
    if (!id.empty()) secrets_.push_back(id);
}

std::string AdAdapter::scrub(std::string s) const {
    return ScrubIdentifiers(std::move(s), secrets_);
}

void AdAdapter::logReport(const engine::ads::AdReport& r, bool withKind) {
    std::string line = adType_ + " : " + engine::ads::AdPhaseName(r.phase);
    if (withKind && r.phase != engine::ads::AdPhase::Init)
        line += std::string(" ") + engine::ads::AdKindName(r.kind);
    if (!r.detail.empty()) line += " - " + r.detail;
    engine_.log().console(scrub(std::move(line)));
}

std::string ScrubIdentifiers(std::string text, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        if (id.empty()) continue;
        for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at)) {
            text.replace(at, id.size(), "<id>");
            at += 4;
        }
    }
    return text;
}

}  // namespace medplay::ads
