// Checks every mode table against the rules its screens and scenes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/data.h"
#include "content/manifest.h"

namespace medplay {
namespace {

// The size of the content area that expected places are worked out from, so that they can be
// written as the same fractions the layout uses: 0.75 * W is 576. It has to agree with the W_ and
// H_ of the tables, which SharedFieldsAreTheSameInEveryMode pins.
constexpr double W = 768;
constexpr double H = 1136;

// Pairs a table with the name that failure messages show, so that one loop over Modules() can
// apply a rule to all three modes. The table is held by reference, not copied.
struct Module {
    const char* name;
    const ContentTable& table;
};

std::vector<Module> Modules() {
    return {{"data", data()}, {"dataVaccine", dataVaccine()}, {"dataLine", dataLine()}};
}

// The result points into the vector passed in, so that vector has to outlive it. This is why
// callers keep the result of RecordFields in a local variable first. An unknown name gives
// nullptr.
const NamedRecords* FindField(const std::vector<NamedRecords>& fields, std::string_view name) {
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const NamedRecords& f) { return f.name == name; });
    return it == fields.end() ? nullptr : &*it;
}

// The tool names each scene's steps use, by phase; in the line scenes phase p is tray
// page p, elsewhere every tool lies on page 1. The feeding scene has no steps, but needs
// its five foods.
struct SceneSteps {
    std::vector<const char*> modules;
    const char* field;
    // The highest page a record of this field may lie on. It can exceed the number of phases:
    // PICC_TOOLS has two phases but allows pages up to 5, and EAT_TOOLS has one phase but allows
    // page 2.
    int pages;
    // A tool may be named more than once in a phase, as needle and vial are in IVDRIP_TOOLS. Each
    // mention is looked up again and must find the same single record.
    std::vector<std::vector<const char*>> phases;
};

const std::vector<SceneSteps>& AllSceneSteps() {
    static const std::vector<SceneSteps> steps = {
        {{"data", "dataVaccine"}, "ARMINJECT_TOOLS", 1, {{"alcohol", "needle", "cottonball"}}},
        {{"data", "dataVaccine"},
         "BUTTERFLY_TOOLS",
         1,
         {{"band", "alcohol", "needle", "vial", "cottonball"}}},
        {{"data", "dataVaccine"},
         "IVDRIP_TOOLS",
         1,
         {{"band", "alcohol", "needle", "vial", "needle", "vial", "needle", "vial", "cottonball"}}},
        {{"data", "dataVaccine"},
         "SYRINGE_TOOLS",
         1,
         {{"band", "alcohol", "needle", "vial", "needle", "vial", "needle", "vial", "cottonball"}}},
        {{"data", "dataVaccine"},
         "IVDRIP2_TOOLS",
         1,
         {{"needle", "saline", "adapter", "medicine", "cottonball"}}},
        {{"data", "dataVaccine"},
         "IV_DONATE_TOOLS",
         1,
         {{"needle", "blood", "adapter", "medicine", "cottonball"}}},
        {{"data", "dataVaccine"}, "LAB_TOOLS", 1, {{"label"}}},
        {{"data", "dataVaccine"},
         "EAT_TOOLS",
         2,
         {{"chocolate", "drink", "banana", "chip", "orange"}}},
        {{"dataLine"},
         "CENTRAL_TOOLS",
         5,
         {{"drape", "chloro", "betadine", "lidocaine"},
          {"bigLido", "needle", "guidewire", "guidewire2"},
          {"dilator", "scalpel"},
          {"tlc", "saline", "sew", "bandage"}}},
        {{"dataLine"},
         "PICC_TOOLS",
         5,
         {{"band", "chloro", "lidocaine", "guideneedle", "tube"},
          {"lumen", "bandage", "saline", "blood"}}},
    };
    return steps;
}

TEST(ContentTables, EveryStepToolHasOneRecordOnItsPage) {
    for (const SceneSteps& scene : AllSceneSteps()) {
        for (const char* moduleName : scene.modules) {
            SCOPED_TRACE(std::string(moduleName) + "." + scene.field);
            const ContentTable* table = contentTable(moduleName);
            ASSERT_NE(table, nullptr);
            const auto fields = RecordFields(*table);
            const NamedRecords* field = FindField(fields, scene.field);
            ASSERT_NE(field, nullptr);
            for (const LayoutRecord* r : field->records) {
                // The page is optional, so its presence is asserted before it is dereferenced.
                // This covers all records of the field, including trays and bottles that no step
                // names.
                ASSERT_TRUE(r->page.has_value()) << r->NAME;
                EXPECT_GE(*r->page, 1) << r->NAME;
                EXPECT_LE(*r->page, scene.pages) << r->NAME;
            }
            const bool onePage = scene.phases.size() == 1;
            for (size_t phase = 0; phase < scene.phases.size(); ++phase) {
                for (const char* tool : scene.phases[phase]) {
                    std::vector<const LayoutRecord*> found;
                    for (const LayoutRecord* r : field->records) {
                        // All matches are collected instead of stopping at the first, so that a
                        // tool listed twice fails just as a missing one does.
                        if (r->NAME == tool) found.push_back(r);
                    }
                    ASSERT_EQ(found.size(), 1u) << tool;
                    // Phases are counted from 0 and pages from 1. In CENTRAL_TOOLS the third phase
                    // has index 2, so dilator and scalpel are expected on page 3.
                    const int page = onePage ? 1 : static_cast<int>(phase) + 1;
                    EXPECT_EQ(found[0]->page, page) << tool;
                }
            }
        }
    }
}

TEST(ContentTables, EveryRecordIsSizedPlacedAndInTheManifest) {
    const std::vector<AssetEntry> manifest = BuildAssetManifest();
    for (const Module& m : Modules()) {
        for (const NamedRecords& field : RecordFields(m.table)) {
            for (const LayoutRecord* r : field.records) {
                SCOPED_TRACE(std::string(m.name) + "." + std::string(field.name) + " " + r->NAME +
                             " " + r->IMG);
                ASSERT_FALSE(r->IMG.empty());
                // These four are optional values, and this line tests that they are present, not
                // that they differ from zero. The two checks that follow then demand a positive
                // width and height.
                ASSERT_TRUE(r->W && r->H && r->X && r->Y);
                EXPECT_GT(*r->W, 0);
                EXPECT_GT(*r->H, 0);
                // A stem's pictures are listed by the scene that completes it.
                if (!std::filesystem::path(r->IMG).has_extension()) continue;
                // The size is part of the entry sought, so a picture listed only at some other
                // size is not found. The binary search relies on the manifest being sorted, which
                // the manifest tests check.
                const AssetEntry wanted{
                    .path = r->IMG, .W = *r->W, .H = *r->H, .kind = AssetKind::Picture};
                EXPECT_TRUE(std::binary_search(manifest.begin(), manifest.end(), wanted));
            }
        }
    }
}

TEST(ContentTables, ProcedureChoicesLeadToScenes) {
    for (const Module& m : Modules()) {
        SCOPED_TRACE(m.name);
        int choices = 0;
        for (const LayoutRecord& r : m.table.SELECT_PROCEDURE) {
            if (r.NAME != "homeButton" && r.NAME != "backButton") {
                // Apart from the two navigation buttons, a record must start with "select". A
                // misspelt choice therefore fails here instead of quietly dropping out of the
                // count below.
                EXPECT_EQ(r.NAME.substr(0, 6), "select");
            }
            if (r.NAME.starts_with("select")) {
                ++choices;
                ASSERT_TRUE(r.VALUE.has_value());
                // VALUE is the number handed to GameModeScene when a choice is made, so each
                // offered number has to yield a scene name.
                EXPECT_FALSE(m.table.GameModeScene(*r.VALUE).empty()) << *r.VALUE;
            }
        }
        EXPECT_EQ(choices, std::string_view(m.name) == "dataLine" ? 2 : 6);
        // The line table has no patients, so this loop does nothing for it. In the other modes
        // only the select records need a VALUE, and it must be 1, 2 or 3.
        for (const LayoutRecord& r : m.table.SELECT_PATIENT) {
            if (r.NAME.starts_with("select")) {
                ASSERT_TRUE(r.VALUE.has_value());
                EXPECT_GE(*r.VALUE, 1);
                EXPECT_LE(*r.VALUE, 3);
            }
        }
    }
}

TEST(ContentTables, BackdropsAndLogoTakeNoTouches) {
    for (const Module& m : Modules()) {
        for (const auto* bg : {&m.table.MAINMENU_BG, &m.table.MODE_BG, &m.table.SELECT_PROCEDURE_BG,
                               &m.table.SELECT_PATIENT_BG, &m.table.LAB_BG, &m.table.EAT_BG}) {
            // This tests whether the optional backdrop exists. Not every mode has them all: the
            // vaccine table has no MODE_BG and the line table no SELECT_PATIENT_BG.
            if (*bg) {
                EXPECT_FALSE((*bg)->CLICKABLE) << m.name << " " << (*bg)->IMG;
            }
        }
    }
    ASSERT_FALSE(data().MAINMENU_OBJ.empty());
    // Records are drawn in list order, so the last one lies above the rest of the menu. That is
    // where a clickable logo could take touches meant for a button beneath it.
    EXPECT_EQ(data().MAINMENU_OBJ.back().NAME, "logo");
    EXPECT_FALSE(data().MAINMENU_OBJ.back().CLICKABLE);
}

// Hidden targets and touch areas that lie low enough to meet the tray. A tool at its tray
// place (at the scale it is held at) must not already overlap one: it would drop, scrub
// or be shadowed the moment it is picked up. Scenery records are exempt.
struct KeepOut {
    const char* field;
    int page;  // 0: every page
    // The centre of the area, then its full width and height, in the same form as the records' X,
    // Y, W and H.
    double x, y, w, h;
};

// Two boxes overlap unless one lies wholly to the left, right, above or below the other. The
// comparisons are strict, so edges that just meet count as overlap: a tool 100 wide at x 100 ends
// at 150, and a target 30 wide at x 165 starts at 150, so they overlap if their heights do too.
bool Overlaps(double ax, double ay, double aw, double ah, const KeepOut& k) {
    return !(ax + aw / 2 < k.x - k.w / 2 || ax - aw / 2 > k.x + k.w / 2 ||
             ay + ah / 2 < k.y - k.h / 2 || ay - ah / 2 > k.y + k.h / 2);
}

TEST(ContentTables, TrayToolsKeepOffTargets) {
    const std::vector<KeepOut> keepOuts = {
        {"ARMINJECT_TOOLS", 0, 0.15 * W, 0.85 * H, 30, 30},    // needle target
        {"ARMINJECT_TOOLS", 0, 0.35 * W, 0.6 * H, 120, 600},   // arm wipe, patient 1
        {"ARMINJECT_TOOLS", 0, 0.65 * W, 0.65 * H, 120, 600},  // buttock wipe, patient 1
        {"BUTTERFLY_TOOLS", 0, 0.55 * W, 0.72 * H, 250, 200},  // hand area of the pump
        {"IVDRIP_TOOLS", 0, 0.55 * W, 0.72 * H, 250, 200},
        {"SYRINGE_TOOLS", 0, 0.55 * W, 0.72 * H, 250, 200},
        {"IVDRIP_TOOLS", 0, 0.528 * W + 280, 0.35 * H + 210, 30, 30},  // vial target
        {"SYRINGE_TOOLS", 0, 0.528 * W + 280, 0.35 * H + 210, 30, 30},
        // The IV needle, which takes the lift's rub, over the needle and cotton targets.
        {"IVDRIP2_TOOLS", 0, 0.45 * W, 0.6 * H, 165, 279},
        {"IV_DONATE_TOOLS", 0, 0.45 * W, 0.6 * H, 165, 279},
        {"LAB_TOOLS", 0, 0.75 * W, 0.5 * H, 315, 432},  // specimen bag
        {"CENTRAL_TOOLS", 1, 0.68 * W, 0.83 * H, 30, 30},
        {"CENTRAL_TOOLS", 1, 0.846 * W, 0.84 * H, 30, 30},
        {"CENTRAL_TOOLS", 2, 0.45 * W, 0.75 * H, 30, 30},
        {"CENTRAL_TOOLS", 3, 0.5 * W, 0.8 * H, 30, 30},
        {"CENTRAL_TOOLS", 4, 0.5 * W, 0.7 * H, 30, 30},
    };
    // These names are skipped below because they stay on the tray as scenery. A tray spans much of
    // the lower screen and would otherwise meet the targets that the movable tools must keep clear
    // of.
    const std::set<std::string> scenery = {"tray1", "betabottle", "licobottle"};
    for (const Module& m : Modules()) {
        const auto fields = RecordFields(m.table);
        for (const KeepOut& k : keepOuts) {
            const NamedRecords* field = FindField(fields, k.field);
            // The field must be listed for all three modules, whether or not the mode makes use of
            // it. A listed field without records passes, since the loop below then has nothing to
            // test.
            ASSERT_NE(field, nullptr);
            // Central line tools are tested at one and a half times their size: one that is 100
            // wide in the table is treated as 150 wide, still centred on its tray place.
            const double held = std::string_view(k.field) == "CENTRAL_TOOLS" ? 1.5 : 1.0;
            for (const LayoutRecord* r : field->records) {
                // For an area tied to one page, tools on other pages are passed over, and so are
                // records without a page, since an empty optional is unequal to any number. Page 0
                // lets all pages through.
                if (scenery.count(r->NAME) || (k.page != 0 && r->page != k.page)) continue;
                EXPECT_FALSE(Overlaps(*r->X, *r->Y, *r->W * held, *r->H * held, k))
                    << m.name << "." << k.field << " " << r->NAME << " near (" << k.x << ", " << k.y
                    << ")";
            }
        }
    }
}

TEST(ContentTables, LookupByModuleName) {
    // Addresses are compared, so the lookup must return the very table that the accessor does, not
    // an equal copy. A name outside the three modes, such as the baby table's below, gives
    // nullptr.
    EXPECT_EQ(contentTable("data"), &data());
    EXPECT_EQ(contentTable("dataVaccine"), &dataVaccine());
    EXPECT_EQ(contentTable("dataLine"), &dataLine());
    EXPECT_EQ(contentTable("dataBath"), nullptr);
    EXPECT_EQ(contentTable(""), nullptr);
}

TEST(ContentTables, SharedFieldsAreTheSameInEveryMode) {
    for (const Module& m : Modules()) {
        SCOPED_TRACE(m.name);
        const ContentTable& t = m.table;
        EXPECT_EQ(t.DIR_GUI, "Images/GUI/");
        EXPECT_EQ(t.W_, 768);
        EXPECT_EQ(t.H_, 1136);
        EXPECT_EQ(t.WMID_, 384);
        EXPECT_EQ(t.HMID_, 568);
        EXPECT_EQ(t.SCREEN_TRANSITION_FADE.effect, "fade");
        EXPECT_EQ(t.SCREEN_TRANSITION_FADE.timeMs, 200);
        EXPECT_EQ(t.TOTAL_STICKER, 80);
        // Zero means that these modes have no such button: item numbers start at 1, and ItemAt
        // gives nullptr for 0, as shown below. The baby tables share these field names but give
        // them usable numbers.
        EXPECT_EQ(t.INDEX_BACKWARD, 0);
        EXPECT_EQ(t.INDEX_FORWARD, 0);
        EXPECT_EQ(t.IDX_CUFF, 7);

        const LayoutRecord* undo = ItemAt(t.GAMEPLAY_OBJ, t.INDEX_RESTART);
        const LayoutRecord* home = ItemAt(t.GAMEPLAY_OBJ, t.INDEX_HOME);
        ASSERT_TRUE(undo && home);
        EXPECT_EQ(undo->NAME, "undoSticker");
        EXPECT_EQ(undo->IMG, "Images/GUI/button_restart.png");
        EXPECT_EQ(*undo->X, 384);
        EXPECT_EQ(home->NAME, "homeButton");
        EXPECT_EQ(home->IMG, "Images/GUI/button_home2.png");
        EXPECT_EQ(*home->X, 688);
        EXPECT_EQ(*home->Y, 80);
        EXPECT_EQ(ItemAt(t.GAMEPLAY_OBJ, 0), nullptr);
        // The list holds just the undo and home buttons, as items 1 and 2 in some order, so 3 is
        // already past its end.
        EXPECT_EQ(ItemAt(t.GAMEPLAY_OBJ, 3), nullptr);

        const ScrollViewRecord& s = t.SCROLL_STICKER;
        EXPECT_EQ(s.W, 768);
        EXPECT_EQ(s.H, 1136);
        EXPECT_EQ(s.FRICTION, 0.9);
        EXPECT_TRUE(s.HORIZONTAL_SCROLL_DISABLE);
        EXPECT_FALSE(s.VERTICAL_SCROLL_DISABLE);
        EXPECT_TRUE(s.HIDEBG);
        EXPECT_FALSE(s.HIDE_SCROLLBAR);
        EXPECT_EQ(s.BOTTOM_PADDING, 0);
        EXPECT_EQ(s.SCROLLHEIGHT, 0);
        EXPECT_FALSE(s.RIGHT_PADDING || s.SCROLLWIDTH);

        ASSERT_EQ(t.SCROLL_STICKER_OBJECT.size(), 1u);
        EXPECT_EQ(t.SCROLL_STICKER_OBJECT[0].NAME, "close");
        EXPECT_EQ(*t.SCROLL_STICKER_OBJECT[0].X, 384);
        EXPECT_EQ(*t.SCROLL_STICKER_OBJECT[0].Y, 55);
    }
}

TEST(ContentTables, SelectionHomeButtonPlace) {
    for (const Module& m : Modules()) {
        ASSERT_GE(m.table.SELECT_PROCEDURE.size(), 2u);
        const LayoutRecord& home = m.table.SELECT_PROCEDURE[0];
        EXPECT_EQ(home.NAME, "homeButton");
        // The place is a fraction of the screen: 0.91 of 768 is 698.88, and 0.07 of 1136 is 79.52.
        // EXPECT_DOUBLE_EQ allows the tiny rounding error that such products can bring.
        EXPECT_DOUBLE_EQ(*home.X, 698.88);
        EXPECT_DOUBLE_EQ(*home.Y, 79.52);
        EXPECT_EQ(m.table.SELECT_PROCEDURE[1].NAME, "backButton");
        EXPECT_FALSE(home.VALUE.has_value());
    }
}

TEST(ContentTables, PatientsChangeSidesBetweenModes) {
    // One expected patient: the table, the VALUE of its record, and the place and picture it must
    // have there. Patients 1 and 2 swap their X between the two tables, while patient 3 stays in
    // the middle.
    struct Place {
        const ContentTable& table;
        int value;
        double x, y;
        const char* img;
    };
    const Place places[] = {
        {data(), 1, 0.75 * W, 420, "Images/modes/patient_1.png"},
        {data(), 2, 0.25 * W, 420, "Images/modes/patient_2.png"},
        {data(), 3, 0.5 * W, 820, "Images/modes/patient_3.png"},
        {dataVaccine(), 1, 0.25 * W, 420, "Images/modes_vaccine/patient_1.png"},
        {dataVaccine(), 2, 0.75 * W, 420, "Images/modes_vaccine/patient_2.png"},
        {dataVaccine(), 3, 0.5 * W, 820, "Images/modes_vaccine/patient_3.png"},
    };
    for (const Place& p : places) {
        // Two records come before the patients and items are numbered from 1, so patient 1 is item
        // 3 and patient 3 is item 5, the last of the five.
        const LayoutRecord* r = ItemAt(p.table.SELECT_PATIENT, p.value + 2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->VALUE, p.value);
        EXPECT_EQ(r->IMG, p.img);
        EXPECT_DOUBLE_EQ(*r->X, p.x);
        EXPECT_DOUBLE_EQ(*r->Y, p.y);
    }
    EXPECT_EQ(data().SELECT_PATIENT.size(), 5u);
    EXPECT_EQ(dataVaccine().SELECT_PATIENT.size(), 5u);
}

TEST(ContentTables, LineModeHasNoPatientsAndItsOwnSceneNumbers) {
    const ContentTable& line = dataLine();
    EXPECT_TRUE(line.SELECT_PATIENT.empty());
    EXPECT_FALSE(line.SELECT_PATIENT_BG.has_value());
    EXPECT_TRUE(line.EAT_TOOLS.empty());
    EXPECT_TRUE(line.MAINMENU_OBJ.empty());
    EXPECT_EQ(line.GameModeScene(1), "central");
    EXPECT_EQ(line.GameModeScene(2), "picc");
    EXPECT_EQ(line.GameModeScene(3), "");
    // The vaccine list carries the line scenes as 7 and 8, which its screen never offers.
    EXPECT_EQ(dataVaccine().GameModeScene(7), "central");
    EXPECT_EQ(dataVaccine().GameModeScene(8), "picc");
    // Records without a VALUE, such as the home button, count as 0 and cannot raise the maximum.
    // The result 6 shows that scenes 7 and 8 are reachable by number but are not on the list of
    // choices.
    int highest = 0;
    for (const LayoutRecord& r : dataVaccine().SELECT_PROCEDURE)
        highest = std::max(highest, r.VALUE.value_or(0));
    EXPECT_EQ(highest, 6);
    EXPECT_EQ(data().GameModeScene(1), "butterfly");
    EXPECT_EQ(data().GameModeScene(6), "butt_inject");
    EXPECT_EQ(data().GameModeScene(7), "");
    EXPECT_EQ(data().GameModeScene(0), "");
}

TEST(ContentTables, ModeButtonsStackLineVaccineStandard) {
    const RecordList& modes = data().MODE_OBJ;
    ASSERT_EQ(modes.size(), 3u);
    // Indexed by VALUE minus 1, this gives 568, 931.52 and 187.44. Read from the top of the
    // screen, the buttons therefore run 3, 1, 2, although the list itself is in VALUE order.
    const double expectedY[] = {0.5 * H, 0.82 * H, 0.165 * H};
    for (int value = 1; value <= 3; ++value) {
        const LayoutRecord& r = modes[static_cast<size_t>(value - 1)];
        EXPECT_EQ(r.VALUE, value);
        EXPECT_EQ(r.NAME, "play");
        EXPECT_DOUBLE_EQ(*r.Y, expectedY[value - 1]);
    }
    EXPECT_FALSE(dataVaccine().MODE_BG.has_value());
    EXPECT_TRUE(dataVaccine().MODE_OBJ.empty());
}

TEST(ContentTables, PiccToolsAsGiven) {
    const RecordList& picc = dataLine().PICC_TOOLS;
    ASSERT_EQ(picc.size(), 14u);
    // The first four records are the trays of pages 1 to 4. Positions in this test are plain
    // vector indices from 0, unlike the numbers that ItemAt takes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picc[static_cast<size_t>(i)].NAME, "tray1");
        EXPECT_EQ(picc[static_cast<size_t>(i)].page, i + 1);
        EXPECT_EQ(picc[static_cast<size_t>(i)].IMG, "Images/tools/Vornel_InventoryTray.png");
    }
    EXPECT_EQ(picc[9].NAME, "licobottle");
    EXPECT_EQ(picc[13].IMG, "Images/tools/Vornel_BloodNeedle1a.png");
    EXPECT_DOUBLE_EQ(*picc[13].X, 0.8 * W);
    EXPECT_DOUBLE_EQ(*picc[13].Y, 0.91 * H);
}

TEST(ContentTables, TraysLieBeneathTheToolsOfTheirPage) {
    // Records are drawn in list order, so each page's tray must precede that page's tools.
    for (const Module& m : Modules()) {
        for (const NamedRecords& field : RecordFields(m.table)) {
            // Collects the pages on which a tool has already appeared in this field. A tray found
            // later for one of those pages would be drawn over that tool. Pages may be
            // interleaved: a tool on page 1 followed by the tray of page 2 is fine.
            std::set<int> pagesWithTools;
            for (const LayoutRecord* r : field.records) {
                if (!r->page) continue;
                if (r->NAME == "tray1") {
                    EXPECT_FALSE(pagesWithTools.count(*r->page))
                        << m.name << "." << field.name << " page " << *r->page;
                } else {
                    pagesWithTools.insert(*r->page);
                }
            }
        }
    }
    // Starts false, so a table with no betabottle at all fails too, not just one that has it on
    // another page.
    bool bottleOnPageOne = false;
    for (const LayoutRecord& r : dataLine().CENTRAL_TOOLS) {
        if (r.NAME == "betabottle") bottleOnPageOne = r.page == 1;
    }
    EXPECT_TRUE(bottleOnPageOne);
}

TEST(ContentTables, PositionsFollowTheContentArea) {
    // Fractions scale with the area; sizes and pixel places do not.
    const ContentTable wide = BuildData(ContentArea{.width = 1000, .height = 2000});
    EXPECT_EQ(wide.WMID_, 500);
    EXPECT_EQ(wide.HMID_, 1000);
    // Item 3 is the first choice after the home and back buttons. Its place follows the area, 0.3
    // of 1000 being 300 and 0.29 of 2000 being 580, while its width stays at the 204.8 it has on
    // the normal screen.
    const LayoutRecord* choice = ItemAt(wide.SELECT_PROCEDURE, 3);
    ASSERT_NE(choice, nullptr);
    EXPECT_DOUBLE_EQ(*choice->X, 300);
    EXPECT_DOUBLE_EQ(*choice->Y, 580);
    EXPECT_DOUBLE_EQ(*choice->W, 204.8);
    EXPECT_EQ(wide.SCROLL_STICKER.W, 1000);
    EXPECT_EQ(*wide.SCROLL_STICKER_OBJECT[0].X, 500);
    // The home button keeps 80 from the right edge instead of a fraction of the width: 1000 - 80
    // is 920 here, just as 768 - 80 gives the 688 checked above.
    EXPECT_EQ(*ItemAt(wide.GAMEPLAY_OBJ, wide.INDEX_HOME)->X, 920);
}

}  // namespace
}  // namespace medplay
