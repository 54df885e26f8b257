// The asset manifest against what the game draws and plays: every registered scene is played
// through for each patient, and each picture drawn on the way must be listed at its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/EventBus.h"
#include "game.h"
#include "tests/soak/Players.h"
#include "tests/soak/SoakDriver.h"
#include "tests/support/GameRig.h"

namespace medplay::soak {
namespace {

struct Drawn {
    std::string path;
    double w = 0;
    double h = 0;
    auto operator<=>(const Drawn&) const = default;
};

// Pictures of the resource folder in the draw list, at their sizes.
void Record(const engine::Engine& engine, std::set<Drawn>& out) {
    std::vector<engine::DrawItem> list;
    engine.buildDrawList(list);
    for (const engine::DrawItem& item : list) {
        if (const auto* image = dynamic_cast<const engine::Image*>(item.obj)) {
            if (image->baseDir != engine::BaseDir::Resource) continue;
            out.insert({image->file, image->width(), image->height()});
        } else if (const auto* anim = dynamic_cast<const engine::FrameAnimation*>(item.obj)) {
            if (anim->baseDir != engine::BaseDir::Resource) continue;
            for (const auto& frame : anim->frames()) {
                out.insert({frame.file, anim->width(), anim->height()});
            }
        }
    }
}

// Plays the scene as --scene opens it, recording every frame, until it has led on (or for a
// while when it has no way out).
std::set<Drawn> PlayAndRecord(const std::string& scene, int patient) {
    testing::GameRig g;
    g.start();
    g.shell().selectedChar = patient;
    std::set<Drawn> drawn;
    engine::Engine& engine = g.rig.engine();
    engine.events().add(engine::kEnterFrame,
                        [&](const engine::AppEvent&) { Record(engine, drawn); });
    g.rig.gotoScene(scene);
    g.rig.advance(1000);
    if (const engine::Scene* current = g.rig.currentScene()) {
        if (const Player player = FindPlayer(*current)) player(g);
    }
    g.rig.advance(1000);
    return drawn;
}

TEST(Manifest, ListsEveryPictureThePlayedScenesDraw) {
    const std::vector<AssetEntry> manifest = GameAssetManifest();
    auto listed = [&](const Drawn& d) {
        return std::any_of(manifest.begin(), manifest.end(), [&](const AssetEntry& e) {
            return e.kind == AssetKind::Picture && e.path == d.path && e.W == d.w && e.H == d.h;
        });
    };
    std::set<Drawn> missing;
    std::size_t seen = 0;
    for (const std::string& scene : RegisteredScenes()) {
        for (int patient = 1; patient <= 3; ++patient) {
            const std::set<Drawn> drawn = PlayAndRecord(scene, patient);
            seen += drawn.size();
            for (const Drawn& d : drawn) {
                if (!listed(d)) missing.insert(d);
            }
        }
    }
    std::ostringstream report;
    for (const Drawn& d : missing) report << "  " << d.path << " " << d.w << "x" << d.h << "\n";
    EXPECT_TRUE(missing.empty()) << "drawn but not in the manifest:\n" << report.str();
    EXPECT_GT(seen, 100u) << "the scenes drew almost nothing";
}

TEST(Manifest, ListsEverySoundTheGameLoads) {
    const std::vector<AssetEntry> manifest = GameAssetManifest();
    // The mixer is handed full paths inside the resource folder.
    auto listed = [&](const std::string& path) {
        return std::any_of(manifest.begin(), manifest.end(), [&](const AssetEntry& e) {
            return e.kind == AssetKind::Sound && path.ends_with("/" + e.path);
        });
    };
    testing::GameRig g;
    g.start();
    g.rig.advance(1000);
    std::size_t loads = 0;
    for (const engine::SoundCall& call : g.rig.mixer().calls()) {
        if (call.op != engine::SoundCall::Op::Load) continue;
        ++loads;
        EXPECT_TRUE(listed(call.path)) << call.path;
    }
    EXPECT_GT(loads, 0u);
}

}  // namespace
}  // namespace medplay::soak
