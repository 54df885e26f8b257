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

std::string AdAdapter::scrub(const std::string& s) const {
    return ScrubIdentifiers(s, secrets_);
}

void AdAdapter::logReport(const engine::ads::AdReport& r, bool withKind) {
    // Only the network's own words can hold an identifier: the line's fixed parts are never
    // scrubbed, so a short identifier cannot garble them.
    std::string line = adType_ + " : " + engine::ads::AdPhaseName(r.phase);
    if (withKind && r.phase != engine::ads::AdPhase::Init)
        line += std::string(" ") + engine::ads::AdKindName(r.kind);
    if (!r.detail.empty()) line += " - " + scrub(r.detail);
    engine_.log().console(line);
}

namespace {

bool WordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

std::string ScrubIdentifiers(const std::string& text, const std::vector<std::string>& ids) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // The longest identifier that stands here as a whole word.
        std::size_t match = 0;
        if (at == 0 || !WordChar(text[at - 1])) {
            for (const std::string& id : ids) {
                const std::size_t end = at + id.size();
                if (id.empty() || id.size() <= match || text.compare(at, id.size(), id) != 0)
                    continue;
                if (end == text.size() || !WordChar(text[end])) match = id.size();
            }
        }
        if (match > 0) {
            out += "<id>";
            at += match;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace medplay::ads
