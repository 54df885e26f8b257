// Loads the advertising order from the settings file shipped with the resources, so that no
// advertising identifier is built into the code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Device.h"
#include "shell/WaterfallEntry.h"

namespace medplay {

inline constexpr const char* kAdSettingsFile = "Settings/ads.json";

// `order` is empty whenever `problem` (the whole file is unusable) is set; `skipped` has a
// line for each entry left out of the order. These texts name the file, the entry and the
// field, never a value, so they may be logged.
struct WaterfallSettings {
    WaterfallOrder order;
    std::string problem;
    std::vector<std::string> skipped;
};

// The file is a JSON list of objects with the texts "adType" ("applovin" or "admob"),
// "INT_ID" and, optionally, "BANNER_ID". A missing, unreadable or malformed file gives
// an empty order and a problem; a bad entry is skipped and the others are kept.
WaterfallSettings ParseWaterfallOrder(std::string_view json);
WaterfallSettings LoadWaterfallOrder(const engine::Files& files);

}  // namespace medplay
