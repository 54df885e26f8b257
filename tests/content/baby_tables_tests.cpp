// Checks the four baby-care tables against what their frame and scenes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/BabyContentTable.h"
#include "content/manifest.h"

namespace medplay {
namespace {

// One row of the main test's loop: a table held by reference, the name that failure traces show,
// and the two numbers that differ between tables, namely how many tool pages it has and the
// MAX_FRAME that its baby records must carry.
struct Table {
    const char* name;
    const BabyContentTable& t;
    int pages;
    int babyFrames;
};

// Numbers the tools from 1 and counts on across page ends, as the IDX_TOOL_ constants do: with
// pages of 4 and 3 records, number 6 is the second record of the second page. A number below 1 or
// past the last record gives nullptr.
const LayoutRecord* Tool(const BabyContentTable& t, int number) {
    int n = 0;
    for (const auto& page : t.TOOLS) {
        for (const BabyToolRecord& r : page) {
            if (++n == number) return &r.record;
        }
    }
    return nullptr;
}

TEST(BabyTables, HoldWhatTheFrameAndTheirScenesRead) {
    const Table tables[] = {{"dataBath", dataBath(), 3, 4},
                            {"dataCare", dataCare(), 2, 4},
                            {"dataDress", dataDress(), 2, 2},
                            {"dataNurse", dataNurse(), 3, 4}};
    for (const Table& c : tables) {
        SCOPED_TRACE(c.name);
        const BabyContentTable& t = c.t;
        // The page buttons by their INDEX_ numbers.
        const std::pair<int, const char*> buttons[] = {{t.INDEX_BACKWARD, "backward"},
                                                       {t.INDEX_FORWARD, "forward"},
                                                       {t.INDEX_RESTART, "undoSticker"},
                                                       {t.INDEX_HOME, "homeButton"}};
        for (const auto& [index, name] : buttons) {
            const LayoutRecord* b = ItemAt(t.GAMEPLAY_OBJ, index);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->NAME, name);
            EXPECT_TRUE(b->CLICKABLE);
        }
        EXPECT_EQ(ItemAt(t.GAMEPLAY_OBJ, t.INDEX_HOME)->X,
                  ItemAt(t.GAMEPLAY_OBJ, t.INDEX_FORWARD)->X);
        ASSERT_EQ(t.GAMEPLAY_CHARACTERS.size(), 5u);
        for (const LayoutRecord& baby : t.GAMEPLAY_CHARACTERS) {
            EXPECT_EQ(baby.MAX_FRAME, c.babyFrames);
            // Y is the centre, so Y plus half the height is the lower edge. A baby 800 high on a
            // screen 1136 high must therefore have Y 736.
            EXPECT_DOUBLE_EQ(*baby.Y + *baby.H / 2, t.H_) << "bottom-aligned";
        }
        ASSERT_EQ(static_cast<int>(t.TOOLS.size()), c.pages);
        const auto& last = t.TOOLS.back();
        ASSERT_EQ(last.size(), 2u);
        EXPECT_EQ(last[0].record.NAME, "stickers");
        EXPECT_EQ(last[1].record.NAME, "saveAlbumButton");
        for (const auto& page : t.TOOLS) {
            for (const BabyToolRecord& r : page) {
                EXPECT_TRUE(!r.record.IMG.empty() || r.record.MAX_FRAME.value_or(0) > 0);
                // The equality works both ways: a named record that takes no touches fails, and so
                // does a nameless one that takes them.
                EXPECT_EQ(r.record.CLICKABLE, !r.record.NAME.empty()) << r.record.NAME;
            }
        }
        for (const NamedRecords& f : BabyRecordFields(t)) {
            for (const LayoutRecord* r : f.records) {
                // An absent width or height counts as 0 here, so it fails just as a zero size
                // does.
                EXPECT_TRUE(r->W.value_or(0) > 0 && r->H.value_or(0) > 0) << f.name;
            }
        }
    }

    // The tools the scenes reach by number.
    EXPECT_EQ(Tool(dataBath(), dataBath().IDX_TOOL_SOAP)->NAME, "tool_soap");
    EXPECT_EQ(Tool(dataCare(), dataCare().IDX_TOOL_PACIFIER)->NAME, "tool_pacifier");
    EXPECT_EQ(Tool(dataCare(), dataCare().IDX_TOOL_BOTTLE)->NAME, "tool_bottle");
    EXPECT_EQ(Tool(dataCare(), dataCare().IDX_TOOL_DIAPER)->NAME, "tool_diaper");
    for (const auto& page : dataBath().TOOLS) {
        for (const BabyToolRecord& r : page) {
            if (r.record.NAME.starts_with("tool")) {
                EXPECT_NE(ItemAt(dataBath().PARTICLE, r.P_VAL), nullptr) << "a particle kind";
            }
        }
    }
    // A nurse tool's P_VAL numbers its marker, whose NAME is the tool's without "tool_".
    const BabyContentTable& n = dataNurse();
    // The set keeps distinct marker numbers, and each one put in is already known to name a
    // marker. Its size can equal the marker count only when no marker is left without a tool.
    std::set<int> markers;
    for (const auto& page : n.TOOLS) {
        for (const BabyToolRecord& r : page) {
            if (!r.record.NAME.starts_with("tool_")) continue;
            const InjuryRecord* m = ItemAt(n.INJURIES, r.P_VAL);
            ASSERT_NE(m, nullptr) << r.record.NAME;
            EXPECT_EQ("tool_" + m->record.NAME, r.record.NAME);
            markers.insert(r.P_VAL);
        }
    }
    EXPECT_EQ(markers.size(), n.INJURIES.size());
    EXPECT_EQ(ItemAt(n.INJURIES, n.IDX_INJECTION)->record.NAME, "injection");

    // Six categories, 94 items, stacked in a fixed order of all six.
    const BabyContentTable& d = dataDress();
    // IDX_TOOLS_DRESS picks a whole page of TOOLS, unlike the IDX_TOOL_ numbers above, which pick
    // single tools. Each record on this page stands for one category and carries its item count.
    const auto* categories = ItemAt(d.TOOLS, d.IDX_TOOLS_DRESS);
    ASSERT_NE(categories, nullptr);
    ASSERT_EQ(categories->size(), 6u);
    int items = 0;
    for (const BabyToolRecord& r : *categories) {
        ASSERT_TRUE(r.CATEGORY);
        EXPECT_EQ(r.record.NAME, "scrollDress");
        items += r.CATEGORY->ITEMS_NUM;
    }
    EXPECT_EQ(items, 94);
    // Sorting a copy makes the check accept any order of the six numbers. {3, 1, 2, 6, 5, 4}
    // passes, while {1, 1, 2, 3, 4, 5} fails because one category is repeated and another is
    // missing.
    std::vector<int> order = d.PUT_GROUP_ORDER;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(d.ANIM_SPEED_CRYING);
}

}  // namespace
}  // namespace medplay
