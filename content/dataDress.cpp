// The dress-up scene's table: six category buttons, the items each offers and where they sit
// on the baby, and the chooser views.
#include "content/BabyContentTable.h"
#include "content/TableBuilders.h"

namespace medplay {

using namespace content_detail;

// Turns the shared baby table into the dress-up scene's table, with a first page of category
// buttons and an end page after it. Each button record carries its own DressCategory, which tells
// how many items there are, their size and their offset. The category numbers 1 to 6 tie together
// the button heights, the order of the list and PUT_GROUP_ORDER, so they have to be changed
// together. dataDress() keeps one copy for the default area.
BabyContentTable BuildDataDress(ContentArea area) {
    BabyContentTable t = BuildBabyTable(area);
    t.DIR_DRESS = "Images/GAMEPLAY/DRESS/";
    // Comes after the shared table is built, so that whatever speed it set is emptied for this
    // scene.
    t.ANIM_SPEED_CRYING.reset();
    t.GAMEPLAY_BG = BabyBackground(t, "dressBG.png");
    t.PAD = BabyPad(t, t.DIR_TOOLS + "Tamsorel_ChangingPad_002.png");
    // Only the two blink pictures exist in this scene.
    t.GAMEPLAY_CHARACTERS = BabyRecords(t, 2);
    // The number c counts from 1 and sets only the height: button 1 stands at 150, button 6 at 150
    // + 150 * 5 = 900, each step equal to a button's height. Writing 150.0 makes the sum a double,
    // since an int variable may not be narrowed inside braces. The items come in by value, so
    // setting BOTTOM_LIMIT changes this copy alone.
    const auto category = [&](int c, const char* button, DressCategory items) {
        items.BOTTOM_LIMIT = -400;
        return BabyToolRecord{.record = {.IMG = t.DIR_DRESS + button,
                                         .W = 150,
                                         .H = 150,
                                         .X = 90,
                                         .Y = 150.0 + 150 * (c - 1),
                                         .NAME = "scrollDress",
                                         .CLICKABLE = true},
                              .CATEGORY = items};
    };
    // The clothes share one size and place; hats, shoes and toys have their own.
    const auto clothes = [](const char* items, int count) {
        // BOTTOM_LIMIT is left out because category() sets it for every group.
        return DressCategory{.ITEMS = items,
                             .ITEMS_NUM = count,
                             .ITEMS_W = 450,
                             .ITEMS_H = 448,
                             .SCALE = 3,
                             .X_OFFSET = -15,
                             .Y_OFFSET = 125};
    };
    t.TOOLS = {
        {
            category(1, "Tamsorel_FullOutfit.png", clothes("full", 22)),
            category(2, "Tamsorel_Tops.png", clothes("top", 16)),
            category(3, "Tamsorel_Bottoms.png", clothes("bottom", 16)),
            category(4, "Tamsorel_Hats.png",
                     {.ITEMS = "hat",
                      .ITEMS_NUM = 15,
                      .ITEMS_W = 567,
                      .ITEMS_H = 378,
                      .SCALE = 3,
                      .X_OFFSET = -15,
                      .Y_OFFSET = -325}),
            category(5, "Tamsorel_Socks&Shoes.png",
                     {.ITEMS = "shoes",
                      .ITEMS_NUM = 5,
                      .ITEMS_W = 350,
                      .ITEMS_H = 150,
                      .SCALE = 2.5,
                      .X_OFFSET = -8,
                      .Y_OFFSET = 355}),
            category(6, "Tamsorel_Toys.png",
                     {.ITEMS = "toy",
                      .ITEMS_NUM = 20,
                      .ITEMS_W = 128,
                      .ITEMS_H = 128,
                      .SCALE = 1,
                      .X_OFFSET = 220,
                      .Y_OFFSET = 100}),
        },
        BabyEndPage(t),
    };
    t.IDX_TOOLS_DRESS = 1;
    // Every category view is set like the sticker list.
    t.ITEMS_CONTAINER = t.SCROLL_STICKER;
    // Holds each of the six category numbers once; read by those numbers it runs hats, bottoms,
    // tops, full outfits, shoes, toys. A new category needs its number here too.
    t.PUT_GROUP_ORDER = {4, 3, 2, 1, 5, 6};
    t.DEL_DRESS = {.IMG = "Images/GUI/delete.png",
                   .W = 100,
                   .H = 100,
                   .X = t.WMID_,
                   .Y = 55,
                   .NAME = "close",
                   .CLICKABLE = true};
    return t;
}

const BabyContentTable& dataDress() {
    static const BabyContentTable table = BuildDataDress({});
    return table;
}

}  // namespace medplay
