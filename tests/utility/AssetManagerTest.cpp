// The asset manager: the shipped ear patient files, drawing order and names, the other
// readers, and descriptions that are missing, broken or reach outside the resource folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "tests/utility/KitRig.h"
#include "utility/assetManager.h"
#include "utility/utility.h"

namespace medplay::utility {
namespace {

using testing::KitRig;

// The children run from back to front, so this list is the drawing order. The table that getAssets
// returns is keyed by name and cannot show that order.
std::vector<std::string> ChildNames(const engine::Group& g) {
    std::vector<std::string> out;
    for (const engine::Obj& c : g.children()) out.push_back(c->name);
    return out;
}

// The rig reads the repository's resource folder, as the game does.
KitRig ShippedRig() {
    return KitRig({.resourceDir = MEDPLAY_SOURCE_DIR});
}

TEST(ShippedPatients, EarPatientTwoInDrawingOrderAsImageProblems) {
    KitRig k = ShippedRig();
    auto group = newGroup(k.kit);
    const Assets problems = getAssets(k.kit, "ear_patient2", *group);
    EXPECT_EQ(ChildNames(*group),
              (std::vector<std::string>{"wax1", "wax2", "fluid1", "fluid2", "bump1"}));
    ASSERT_EQ(problems.size(), 5u);
    const engine::Obj wax2 = problems.at("wax2");
    EXPECT_EQ(group->child(1), wax2);
    const KitFields& f = *FindKitFields(wax2);
    EXPECT_EQ(f.type, "image");
    EXPECT_EQ(f.tool, "water_sprayer");
    EXPECT_EQ(f.filename, "Images/problems/Trallis_Ear_Wax2.png");
    EXPECT_EQ(wax2->width(), 110);
    EXPECT_EQ(wax2->x, 450);
    EXPECT_EQ(wax2->rotation, 30);
    EXPECT_EQ(wax2->alpha, 1);
    EXPECT_FALSE(wax2->hasTouchListener());
    // No console line from the utilities means that reading the shipped file raised no complaint
    // about a record.
    EXPECT_EQ(k.utilityLines(), 0u);
}

TEST(ShippedPatients, EveryPatientHasCleanableProblemsListedInTheManifest) {
    const std::vector<AssetEntry> manifest = GameAssetManifest();
    auto listed = [&](const AssetEntry& want) {
        return std::find(manifest.begin(), manifest.end(), want) != manifest.end();
    };
    const std::set<std::string> tools = {"water_sprayer", "suction", "laser", "burn"};
    for (int patient = 1; patient <= 3; ++patient) {
        SCOPED_TRACE(patient);
        // A new rig for each patient, so the console lines counted below belong to this
        // description alone.
        KitRig k = ShippedRig();
        auto group = newGroup(k.kit);
        const Assets problems = getAssets(k.kit, EarPatientDescription(patient), *group);
        EXPECT_FALSE(problems.empty());
        // A repeated name would leave fewer table entries than drawn children, as the later record
        // takes the earlier one's entry.
        EXPECT_EQ(problems.size(), group->numChildren()) << "names are distinct";
        EXPECT_EQ(k.utilityLines(), 0u);
        EXPECT_TRUE(
            listed({.path = std::string(kDataFolder) + EarPatientDescription(patient) + ".json",
                    .kind = AssetKind::Data}));
        for (const auto& [name, obj] : problems) {
            const KitFields* f = FindKitFields(obj);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->type, "image") << name;
            // The tool is optional: its presence is tested before it is read, so a problem without
            // one fails here by name instead of reading an empty value.
            EXPECT_TRUE(f->tool && tools.count(*f->tool)) << name;
            // The size is looked up along with the path, and it is taken from the object as it was
            // made.
            EXPECT_TRUE(listed({.path = f->filename, .W = obj->width(), .H = obj->height()}))
                << f->filename;
        }
    }
}

TEST(AssetManager, ALaterRecordOfOneNameTakesTheTableWhileBothAreDrawn) {
    KitRig k;
    k.writeData("twice.json", R"({"display_objects": [
        {"type": "image", "name": "spot", "filename": "a.png", "width": 10, "height": 10},
        {"type": "image", "name": "spot", "filename": "b.png", "width": 10, "height": 10}]})");
    auto group = newGroup(k.kit);
    const Assets got = getAssets(k.kit, "twice", *group);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(group->numChildren(), 2u);
    // Both records are drawn, but the table holds the second, on top at index 1. The first can
    // then be reached only through the group.
    EXPECT_EQ(got.at("spot"), group->child(1));
    EXPECT_EQ(got.at("spot")->file, "b.png");
}

struct BadFileCase {
    const char* what;
    // Null and "" are different cases: null leaves the rig without the file, "" writes a file with
    // nothing in it.
    const char* text;  // the description; null: no file
    std::size_t made;  // objects that still come out
};
// GoogleTest finds this by argument-dependent lookup and prints the case's words in place of the
// struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.what;
}

class BadDescriptionTest : public ::testing::TestWithParam<BadFileCase> {};

// One good record after the bad one shows that the rest of the file still comes out.
constexpr const char* kGood =
    R"({"type": "image", "name": "ok", "filename": "ok.png", "width": 5, "height": 5})";

// The good record comes second, so it appears only if reading goes on after the bad one. The bad
// one has to be valid JSON by itself; otherwise the whole text would fail to parse and kGood would
// be lost with it.
std::string WithBad(const std::string& bad) {
    return std::string(R"({"display_objects": [)") + bad + ", " + kGood + "]}";
}

TEST_P(BadDescriptionTest, SkipsWithAConsoleLineAndNeverThrows) {
    KitRig k;
    if (GetParam().text) k.writeData("p.json", GetParam().text);
    auto group = newGroup(k.kit);
    const Assets got = getAssets(k.kit, "p", *group);
    EXPECT_EQ(got.size(), GetParam().made);
    EXPECT_EQ(group->numChildren(), GetParam().made);
    // At least one line, so a case may be reported more than once. An exception from getAssets
    // would fail the test before this.
    EXPECT_GE(k.utilityLines(), 1u);
}

// The cases below pick these by index and keep pointers into the strings, so new records go at the
// end and the array has to last as long as the tests run.
const std::string kBadRecords[] = {
    WithBad("42"),
    WithBad(R"({"type": "image", "name": "w", "filename": "w.png", "width": "wide"})"),
    WithBad(R"({"type": "image", "name": "h", "filename": "h.png", "height": -3})"),
    WithBad(R"({"type": "image", "name": 7, "filename": "n.png"})"),
    WithBad(R"({"type": "image", "filename": "nameless.png"})"),
    WithBad(R"({"type": "image", "name": "t", "filename": "t.png", "tool": ["laser"]})"),
    WithBad(R"({"type": "sparkle", "name": "s", "filename": "s.png"})"),
    WithBad(R"({"type": "animation", "name": "a", "filename": "a", "frames": 2})"),
    WithBad(R"({"type": "image", "name": "abs", "filename": "/etc/passwd"})"),
    WithBad(R"({"type": "image", "name": "up", "filename": "../../secret.png"})"),
    WithBad(R"({"type": "image", "name": "none", "filename": ""})"),
    WithBad(R"({"type": "text", "name": "c", "text": "hi", "color": [1, 2]})"),
};

// Faults of the whole file, where nothing is made. A description with an empty list is reported
// too, although its form is right.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDescriptionTest,
    ::testing::Values(BadFileCase{"missing file", nullptr, 0},
                      BadFileCase{"not JSON", "{\"display_objects\": [", 0},
                      BadFileCase{"empty file", "", 0}, BadFileCase{"a list at the top", "[]", 0},
                      BadFileCase{"no display_objects", "{}", 0},
                      BadFileCase{"display_objects not a list", R"({"display_objects": {}})", 0},
                      BadFileCase{"no records", R"({"display_objects": []})", 0}));

// Faults of one record: the 1 is kGood, which follows it. An animation is refused in this list,
// although getAnimation reads that type from under "properties".
INSTANTIATE_TEST_SUITE_P(
    Records, BadDescriptionTest,
    ::testing::Values(BadFileCase{"not an object", kBadRecords[0].c_str(), 1},
                      BadFileCase{"width a text", kBadRecords[1].c_str(), 1},
                      BadFileCase{"negative height", kBadRecords[2].c_str(), 1},
                      BadFileCase{"name a number", kBadRecords[3].c_str(), 1},
                      BadFileCase{"no name", kBadRecords[4].c_str(), 1},
                      BadFileCase{"tool a list", kBadRecords[5].c_str(), 1},
                      BadFileCase{"unknown type", kBadRecords[6].c_str(), 1},
                      BadFileCase{"an animation", kBadRecords[7].c_str(), 1},
                      BadFileCase{"absolute path", kBadRecords[8].c_str(), 1},
                      BadFileCase{"path climbing out", kBadRecords[9].c_str(), 1},
                      BadFileCase{"empty path", kBadRecords[10].c_str(), 1},
                      BadFileCase{"two colours", kBadRecords[11].c_str(), 1}));

TEST(AssetManager, ADescriptionNameCannotClimbOutOfTheResourceFolder) {
    KitRig k;
    // A real file beside the resource folder, so that only the refusal keeps it out.
    const std::string outside = k.rig.resourceDir().filename().string() + "-outside";
    const auto file = k.rig.resourceDir().parent_path() / (outside + ".json");
    // The text holds a good record, so reading the file would give a table with "ok" in it and the
    // checks for emptiness would fail.
    testing::WriteFile(file, WithBad("1"));
    auto group = newGroup(k.kit);
    EXPECT_TRUE(getAssets(k.kit, "../../" + outside, *group).empty());
    // The second way out is the absolute path. Its last five characters, ".json", are cut off, as
    // getAssets takes names without the ending.
    EXPECT_TRUE(
        getAssets(k.kit, file.string().substr(0, file.string().size() - 5), *group).empty());
    EXPECT_EQ(group->numChildren(), 0u);
    // The file lies outside the rig's resource folder, so the test removes it itself.
    std::filesystem::remove(file);
}

TEST(AssetManager, PatientSetsAreNumberedAndShareOnePlace) {
    KitRig k({}, {"pat"});
    // The count turns this one record into three: the number is appended to the name, the dispatch
    // and the filename, so "Images/kid" becomes "Images/kid2.png" for pat2. The position is
    // shared.
    k.writeData("kids.json", R"({"num_patients": 3, "name": "pat", "type": "one_state_button",
        "filename": "Images/kid", "width": 200, "height": 400, "xPos": 384, "yPos": 600})");
    auto group = newGroup(k.kit);
    const Assets got = getPatients(k.kit, "kids", *group);
    EXPECT_EQ(ChildNames(*group), (std::vector<std::string>{"pat1", "pat2", "pat3"}));
    for (int i = 1; i <= 3; ++i) {
        const engine::Obj p = got.at("pat" + std::to_string(i));
        EXPECT_EQ(p->file, "Images/kid" + std::to_string(i) + ".png");
        EXPECT_EQ(FindKitFields(p)->dispatch, "pat" + std::to_string(i));
        EXPECT_EQ(p->x, 384);
        EXPECT_EQ(p->y, 600);
    }
    // A count this large is refused as a whole: the result is empty, not a shortened set.
    k.writeData("many.json", R"({"num_patients": 100000000, "name": "p", "type": "image"})");
    EXPECT_TRUE(getPatients(k.kit, "many", *group).empty());
}

TEST(AssetManager, ChallengeItemsAreNumberedAfreshOnEveryCall) {
    KitRig k({}, {"star"});
    const std::string star = R"({"type": "one_state_button", "name": "star", "filename": "s.png"})";
    k.writeData("assetManager/stages/stage1/stage1challenge.json",
                R"({"items": [)" + star + "," + star + "," + star + "]}");
    k.writeData("assetManager/stages/stage1/stage1.json", R"({"items": [)" + star + "]}");
    // The second call must start at star1 again; a counter kept between calls would give star4 to
    // star6.
    for (int call = 0; call < 2; ++call) {
        auto group = newGroup(k.kit);
        const Assets got = getLevelItems(k.kit, 1, *group, "button_challenge");
        EXPECT_EQ(ChildNames(*group), (std::vector<std::string>{"star1", "star2", "star3"}));
        EXPECT_EQ(FindKitFields(got.at("star2"))->dispatch, "star2");
    }
    // A kind other than "button_challenge" reads stage1.json here, and the name stays as written,
    // without a number.
    auto plain = newGroup(k.kit);
    EXPECT_EQ(getLevelItems(k.kit, 1, *plain, "button_other").count("star"), 1u);
}

TEST(AssetManager, BackgroundsGameplayDescriptionsAndAnimations) {
    KitRig k;
    k.writeData("assetManager/stages/stage4/stage4data.json",
                R"({"background": {"type": "image", "name": "bg", "filename": "bg.png"}})");
    k.writeData("gameplay/girl.json", WithBad("1"));
    k.writeData("spin.json", R"({"properties": {"type": "animation", "name": "spin",
        "filename": "Images/spin", "frames": 3, "width": 50, "height": 50}})");
    // No group is passed, so the background comes back without a parent and the caller has to
    // insert it.
    const engine::Obj bg = getLevelBackground(k.kit, 4);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->parent(), nullptr);
    // No description was written for stage 5; that gives null, not an exception.
    EXPECT_EQ(getLevelBackground(k.kit, 5), nullptr);

    auto group = newGroup(k.kit);
    EXPECT_EQ(createPatient(k.kit, *group, "girl").count("ok"), 1u);
    const auto spin = getAnimation(k.kit, "spin", *group);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->parent(), group.get());
    EXPECT_EQ(spin->numFrames(), 3);
    EXPECT_EQ(getAnimation(k.kit, "missing", *group), nullptr);
}

}  // namespace
}  // namespace medplay::utility
