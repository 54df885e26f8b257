// Shared pieces of the advertising tests: identifiers of the configured forms, and a rig with
// a waterfall over scripted networks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adWaterfall/waterfall.h"
#include "engine/ads/ScriptedNetwork.h"
#include "engine/headless/TestRig.h"

namespace medplay::ads::testing {

using engine::ads::AdKind;
using engine::ads::AdPhase;
using engine::ads::BannerPosition;
using engine::ads::ScriptedNetwork;
using Op = ScriptedNetwork::Call::Op;

inline const std::string kSdkKey = "SDK-" + std::string(78, 'x') + "_KEY";  // 86 characters
inline const std::string kAccount = "4815162342424242";
inline const std::string kIntId = "unitpfx-" + kAccount + "/1111111111";
inline const std::string kBannerId = "unitpfx-" + kAccount + "/2222222222";

inline WaterfallOrder ConfiguredOrder() {
    return {{.adType = "applovin", .INT_ID = kSdkKey},
            {.adType = "admob", .INT_ID = kIntId, .BANNER_ID = kBannerId}};
}

inline int CountLines(const engine::TestRig& rig, const std::string& line) {
    const auto& lines = rig.logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Reports of one kind with the adapter position they carry (0: none), in order.
inline std::vector<int> Reports(const engine::TestRig& rig, const std::string& name) {
    std::vector<int> out;
    for (const auto& e : rig.events()) {
        if (e.name == name) out.push_back(static_cast<int>(e.getNumber(kAdapterField).value_or(0)));
    }
    return out;
}

class WaterfallRig : public ::testing::Test {
  protected:
    // Makes scripted networks (banners for "admob") and starts the waterfall on them.
    void build(WaterfallOrder order) {
        waterfall = std::make_unique<Waterfall>(
            rig.engine(), std::move(order), [this](const WaterfallEntry& e) {
                auto n = std::make_unique<ScriptedNetwork>(rig.engine(), e.adType == "admob");
                nets.push_back(n.get());
                return n;
            });
        waterfall->initialize();
    }
    void startAll() {
        for (ScriptedNetwork* n : nets) n->report(AdPhase::Init);
        for (ScriptedNetwork* n : nets) n->clearCalls();
    }
    void send(const std::string& name, std::map<std::string, engine::EventValue> fields = {}) {
        rig.engine().send(engine::AppEvent{name, std::move(fields)});
    }
    std::pair<int, bool> state() const {
        return {waterfall->currentAdIndex(), waterfall->isShowingAd()};
    }

    engine::TestRig rig;
    std::vector<ScriptedNetwork*> nets;  // owned by the waterfall's adapters
    std::unique_ptr<Waterfall> waterfall;
};

}  // namespace medplay::ads::testing
