// Advertising settings: read and checked without exceptions, reported without values.
#include "shell/WaterfallSettings.h"

#include <nlohmann/json.hpp>

namespace medplay {

namespace {

using nlohmann::json;

// Leaves order and skipped empty, so a caller that sees a problem never also gets half a list of
// networks.
WaterfallSettings Fail(std::string problem) {
    return {{}, std::move(problem), {}};
}

// A text field that may be absent; false when present with another type.
bool ReadText(const json& entry, const char* key, std::string& out) {
    // An absent key or a JSON null passes and leaves out as it was, here the empty string. An
    // entry without INT_ID is therefore kept with an empty identifier, which IsPresent reports as
    // not present.
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

WaterfallSettings ParseWaterfallOrder(std::string_view text) {
    // Without exceptions: a parser message may quote the text, identifiers included.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    // Tested before the array check, because a discarded value is no array either and would be
    // reported as the wrong kind of document.
    if (doc.is_discarded()) return Fail("not valid JSON");
    if (!doc.is_array()) return Fail("not a list of networks");
    WaterfallSettings out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& item = doc[i];
        const std::string where = "entry " + std::to_string(i + 1) + ": ";
        WaterfallEntry e;
        const char* bad = nullptr;
        // The chain stops at the first fault, so an entry yields at most one line. A missing
        // adType passes ReadText as empty text and is caught by the name check after it.
        if (!item.is_object()) {
            bad = "not an object";
        } else if (!ReadText(item, "adType", e.adType)) {
            bad = "adType is not a text";
        } else if (e.adType != "applovin" && e.adType != "admob") {
            bad = "adType is neither \"applovin\" nor \"admob\"";
        } else if (!ReadText(item, "INT_ID", e.INT_ID)) {
            bad = "INT_ID is not a text";
        } else if (!ReadText(item, "BANNER_ID", e.BANNER_ID)) {
            bad = "BANNER_ID is not a text";
        }
        if (bad != nullptr) {
            // Positions count from 1: a bad second item gives "entry 2: ..." while items 1 and 3
            // keep their relative order.
            out.skipped.push_back(where + bad);
        } else {
            out.order.push_back(std::move(e));
        }
    }
    return out;
}

WaterfallSettings LoadWaterfallOrder(const engine::Files& files) {
    const std::string prefix = std::string("advertising settings \"") + kAdSettingsFile + "\": ";
    std::string why;
    auto text = files.readText(kAdSettingsFile, engine::BaseDir::Resource, &why);
    if (!text) return Fail(prefix + "missing or unreadable (" + why + ")");
    WaterfallSettings s = ParseWaterfallOrder(*text);
    // Only a set problem gets the prefix, since callers take any non-empty text as failure.
    if (!s.problem.empty()) s.problem = prefix + s.problem;
    for (std::string& line : s.skipped) line = prefix + line;
    return s;
}

}  // namespace medplay
