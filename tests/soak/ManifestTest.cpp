// The asset manifest against what the game draws and plays: every registered scene is played
// through for each patient, and each picture drawn on the way must be listed at its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>
#include <sstream>

#include "content/data.h"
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

// Every picture in the object's tree, shown or not.
void RecordAll(const engine::DisplayObject& obj, std::set<Drawn>& out) {
    if (const auto* image = dynamic_cast<const engine::Image*>(&obj)) {
        if (image->baseDir == engine::BaseDir::Resource) {
            out.insert({image->file, image->width(), image->height()});
        }
    }
    if (const auto* group = dynamic_cast<const engine::Group*>(&obj)) {
        for (const engine::Obj& child : group->children()) RecordAll(*child, out);
    }
}

// Plays the scene as --scene opens it, recording every frame, until it has led on (or for a
// while when it has no way out). `next` gets the scene it led to; with `hidden`, the pictures
// the scene holds hidden (the sticker picker, the other face of a switch) are recorded too.
std::set<Drawn> PlayAndRecord(const std::string& scene, int patient, std::string* next = nullptr,
                              bool hidden = false) {
    testing::GameRig g;
    g.start();
    g.shell().selectedChar = patient;
    std::set<Drawn> drawn;
    engine::Engine& engine = g.rig.engine();
    engine.events().add(engine::kEnterFrame, [&](const engine::AppEvent&) {
        Record(engine, drawn);
        if (!hidden) return;
        if (const engine::Scene* s = g.rig.currentScene()) RecordAll(s->view(), drawn);
    });
    g.rig.gotoScene(scene);
    g.rig.advance(1000);
    if (const engine::Scene* current = g.rig.currentScene()) {
        if (const Player player = FindPlayer(*current)) player(g);
    }
    if (next != nullptr) *next = g.rig.current();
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

// Pictures no play-through shows (a random draw's other beds, a breed's second bowl) are drawn
// too: none of the manifest's pictures is left a placeholder card.
TEST(Manifest, EveryPictureItListsIsDrawn) {
    const AssetSources sources{.root = MEDPLAY_SOURCE_DIR};
    std::set<std::string> placeholders;
    for (const AssetEntry& e : GameAssetManifest()) {
        if (e.kind == AssetKind::Picture && SourceOf(e, sources) == AssetSource::Missing) {
            placeholders.insert(e.path);
        }
    }
    std::ostringstream report;
    for (const std::string& p : placeholders) report << "  " << ArtSource(p).string() << "\n";
    EXPECT_TRUE(placeholders.empty()) << "listed with no drawing:\n" << report.str();
}

// The scenes no menu reaches, each opened by its name.
const std::vector<std::string> kOpenedByName = {
    "angio",    "pacemaker", "bypass",    "transplant", "scene_test", "hand",
    "foot",     "knee",      "heart",     "ear",        "sinus",      "stomach",
    "babyBath", "babyCare",  "babyDress", "babyNurse",  "bath",       "care",
    "feeding",  "mombaby",   "nursery",   "pamper",     "ultrasound"};

// The characters selectedChar picks among: five babies in the baby-care scenes, five breeds in
// the puppy-care scenes, the three patients elsewhere.
int Characters(const std::string& scene) {
    static const std::set<std::string> fives = {"babyBath", "babyCare", "babyDress", "babyNurse",
                                                "bath",     "care",     "feeding",   "mombaby",
                                                "nursery",  "pamper",   "ultrasound"};
    return fives.contains(scene) ? 5 : 3;
}

// The road from the main menu in the three modes: the menu screens, every procedure a
// procedure screen offers, and every scene their play-throughs lead on to (the IV medication,
// the lab, the feeding scene, their end pages and sticker pickers), and the scenes opened by
// name, with the pickers they hold, for each of their characters. Each picture drawn on it
// needs a drawing under art/ or a real file in the tree.
TEST(Manifest, EveryPictureOnTheRoadIsDrawn) {
    std::deque<std::string> road = {"mainmenu",
                                    "modeSelect",
                                    "selectProcedure",
                                    "selectProcedureVaccine",
                                    "selectProcedureLine",
                                    "selectPatient",
                                    "selectPatientVaccine",
                                    "galleryScreen",
                                    "restart"};
    road.insert(road.end(), kOpenedByName.begin(), kOpenedByName.end());
    for (const ContentTable* table : {&data(), &dataVaccine(), &dataLine()}) {
        road.insert(road.end(), table->GAME_MODE.begin(), table->GAME_MODE.end());
    }
    const std::vector<std::string> registered = RegisteredScenes();
    std::set<std::string> visited;
    std::set<Drawn> drawn;
    while (!road.empty()) {
        const std::string scene = road.front();
        road.pop_front();
        if (!visited.insert(scene).second) continue;
        for (int patient = 1; patient <= Characters(scene); ++patient) {
            std::string next;
            drawn.merge(PlayAndRecord(scene, patient, &next, true));
            if (std::find(registered.begin(), registered.end(), next) != registered.end()) {
                road.push_back(next);
            }
        }
    }
    const AssetSources sources{.root = MEDPLAY_SOURCE_DIR};
    std::set<std::string> pictures, placeholders;
    for (const Drawn& d : drawn) {
        pictures.insert(d.path);
        const AssetEntry entry{.path = d.path, .W = d.w, .H = d.h};
        if (SourceOf(entry, sources) == AssetSource::Missing) placeholders.insert(d.path);
    }
    std::ostringstream report;
    for (const std::string& p : placeholders) report << "  " << ArtSource(p).string() << "\n";
    std::string names;
    for (const std::string& scene : visited) names += " " + scene;
    std::printf("%zu scenes on the road:%s\n%zu pictures, %zu still placeholders\n", visited.size(),
                names.c_str(), pictures.size(), placeholders.size());
    EXPECT_TRUE(placeholders.empty()) << "drawn on the road with no drawing:\n" << report.str();
    for (const std::string& scene : registered) {
        EXPECT_TRUE(visited.contains(scene)) << scene << " is on no road: open it by name here";
    }
}

}  // namespace
}  // namespace medplay::soak
