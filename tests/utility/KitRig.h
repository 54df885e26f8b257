// The kit on the headless rig: a kit over the rig's engine, files written into its two
// folders, and the small readers the kit's tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/headless/TestRig.h"
#include "utility/Kit.h"
#include "utility/factory.h"

namespace medplay::utility::testing {

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct KitRig {
    explicit KitRig(engine::RigOptions options = {}, std::set<std::string> allowed = {})
        : rig(std::move(options)), kit(rig.engine(), {.allowedEvents = std::move(allowed)}) {}

    engine::Group& layer() { return rig.engine().scenesLayer(); }
    // A file of the kit's data folder.
    void writeData(const std::string& path, const std::string& text) {
        WriteFile(rig.resourceDir() / kDataFolder / path, text);
    }
    void writeDocument(const std::string& path, const std::string& text) {
        WriteFile(rig.documentsDir() / path, text);
    }
    // The record of one JSON object, failing the test when it does not read.
    static AssetRecord Record(const std::string& text) {
        std::string problem;
        auto r = ReadAssetRecord(nlohmann::json::parse(text), problem);
        EXPECT_TRUE(r.has_value()) << problem;
        return r.value_or(AssetRecord{});
    }
    // Made and put on the scenes' layer.
    engine::Obj make(const std::string& json) {
        engine::Obj obj = createObject(kit, Record(json));
        if (obj) layer().insert(obj);
        return obj;
    }
    // The last event of the name; an empty one (and a failure) when none was sent.
    engine::AppEvent last(const std::string& name) const {
        if (const engine::AppEvent* e = rig.lastEvent(name)) return *e;
        ADD_FAILURE() << "no event " << name;
        return {};
    }
    std::size_t utilityLines() const {
        std::size_t n = 0;
        for (const std::string& line : rig.logLines()) {
            if (line.find("utility: ") != std::string::npos) ++n;
        }
        return n;
    }

    engine::TestRig rig;
    Kit kit;
};

inline engine::Vec2 Centre(const engine::Obj& o) {
    const auto b = o ? o->contentBounds() : std::nullopt;
    return b ? b->centre() : engine::Vec2{};
}

}  // namespace medplay::utility::testing
