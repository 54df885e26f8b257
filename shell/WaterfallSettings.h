// Loads the advertising order from the settings file shipped with the resources, so that no
// advertising identifier is built into the code.
#pragma once

#include <string>
#include <string_view>

#include "engine/Device.h"
#include "shell/WaterfallEntry.h"

namespace medplay {

inline constexpr const char* kAdSettingsFile = "Settings/ads.json";

// `order` is empty whenever `problem` is set. The problem text names the file, the entry
// and the field, never a value, so it may be logged.
struct WaterfallSettings {
    WaterfallOrder order;
    std::string problem;
};

// The file is a JSON list of objects with the texts "adType" ("applovin" or "admob"),
// "INT_ID" and, optionally, "BANNER_ID". A missing, unreadable or malformed file gives
// an empty order and a problem.
WaterfallSettings ParseWaterfallOrder(std::string_view json);
WaterfallSettings LoadWaterfallOrder(const engine::Files& files);

}  // namespace medplay
