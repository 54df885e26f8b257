// The fields the four baby tables share, and the record list the checks and the manifest read.
#include "content/BabyContentTable.h"

#include <algorithm>
#include <cmath>

#include "content/TableBuilders.h"

namespace medplay {

namespace content_detail {

// Builds the part common to the baby tables, makes the records that several of them can share, and
// lists a finished table's records by field name. The helpers compute places from the table's
// content size and paths from its DIR_ strings, so those must be set before a helper is called;
// BabyTears needs DIR_CARE, which BuildBabyTable leaves empty. The banner helpers measure how far
// a record reaches into the strip at the bottom and raise whole pages by it. BabyRecordFields
// hands out pointers into the table, not copies.
BabyContentTable BuildBabyTable(ContentArea area) {
    // The content area, GUI folder, fade, sticker count and sticker list are the modes'.
    BabyContentTable t{BuildSharedTable(area)};
    t.INDEX_BACKWARD = 1;
    t.INDEX_FORWARD = 2;
    t.INDEX_RESTART = 3;
    t.INDEX_HOME = 4;
    t.IDX_CUFF = 0;
    t.DIR_BG = "Images/BG/";
    t.DIR_CHAR = "Images/GAMEPLAY/CHARACTERS/";
    t.DIR_TOOLS = "Images/GAMEPLAY/TOOLS/";
    t.DIR_STICKERS = "Images/GAMEPLAY/STICKERS/";
    t.FPS = 60;
    t.ANIM_SPEED_BLINKING = 0.01;
    t.ANIM_SPEED_CRYING = 0.1;
    t.COLLISION_OFFSET = 5;
    t.GAMEPLAY_SUBSTATE_PLAY = 1;
    t.GAMEPLAY_SUBSTATE_COLOR = 2;
    t.GAMEPLAY_SUBSTATE_STICKER = 3;
    t.GAMEPLAY_SUBSTATE_DRESS = 4;

    const double W = t.W_;
    // With no REF_POINT the place is the centre, so a button 100 high at Y 55 covers 5 to 105, and
    // X 50 puts its left edge on the screen edge.
    const auto button = [&](const char* file, double x, const char* name) {
        return LayoutRecord{.IMG = t.DIR_GUI + file,
                            .W = 100,
                            .H = 100,
                            .X = x,
                            .Y = 55,
                            .NAME = name,
                            .CLICKABLE = true};
    };
    // In INDEX_ order; the home button takes the forward button's place on the last page.
    t.GAMEPLAY_OBJ = {
        button("backbutton.png", 50, "backward"),
        button("forwardbutton.png", W - 50, "forward"),
        button("restart.png", W / 2, "undoSticker"),
        button("home.png", W - 50, "homeButton"),
    };
    t.SCROLL_STICKER_OBJECT = {button("delete.png", W / 2, "close")};
    return t;
}

// The centre is half the picture height above the bottom, so the feet of the picture stay on the
// lower edge: at height 1136 it covers 112 to 1136. FILE_NAME is only a stem; frame 3 of baby 2
// ends in "Baby_2_3.png". All five babies get the same frame count.
RecordList BabyRecords(const BabyContentTable& t, int frames) {
    RecordList babies;
    for (int n = 1; n <= 5; ++n) {
        babies.push_back({.W = 768,
                          .H = 1024,
                          .X = t.W_ / 2,
                          .Y = t.H_ - 512,
                          .FILE_NAME = t.DIR_CHAR + "Baby_" + std::to_string(n) + "_",
                          .FILE_TYPE = ".png",
                          .MAX_FRAME = frames});
    }
    return babies;
}

// Slightly larger than the area it covers: at 768 x 1136 it sticks out 6 units on each side and
// its lower edge lies at 1146, 10 units below the screen.
BabyToolRecord BabyTray(const BabyContentTable& t) {
    return {.record = {.IMG = t.DIR_TOOLS + "doctor_tray.png",
                       .W = 780,
                       .H = 200,
                       .X = t.W_ / 2,
                       .Y = t.H_ - 90}};
}

// Returns how many units the record's lower edge lies below the top of the banner strip. The tray
// at height 1136 ends at 1146, so it gets the strip height plus 10. A missing Y or H counts as 0,
// and scale and rotation are not considered.
double IntoBannerStrip(const BabyContentTable& t, const LayoutRecord& r) {
    const double y = r.Y.value_or(0), h = r.H.value_or(0);
    // Y is the upper edge for "TOP" and the lower edge for "BOTTOM". Any other value, "LEFT" and
    // "RIGHT" included, is centred vertically.
    const double bottom = r.REF_POINT == "TOP" ? y + h : r.REF_POINT == "BOTTOM" ? y : y + h / 2;
    // Clamped at 0 so that a record clear of the strip is never pushed down towards it.
    return std::max(0.0, bottom - (t.H_ - kBannerStrip));
}

// Here lift is a minimum: a record that needs more to clear the strip goes up further than its
// neighbours and loses its alignment with them. A record without a Y comes out with one, counted
// from 0.
std::vector<BabyToolRecord> AboveBannerStrip(const BabyContentTable& t,
                                             std::vector<BabyToolRecord> page, double lift) {
    for (BabyToolRecord& r : page) {
        r.record.Y = r.record.Y.value_or(0) - std::max(lift, IntoBannerStrip(t, r.record));
    }
    return page;
}

// The lift is what the tray itself needs, so tools keep their places relative to a tray raised by
// the same amount, unless a tool reaches deeper into the strip than the tray does.
std::vector<BabyToolRecord> TrayPageAboveBannerStrip(const BabyContentTable& t,
                                                     std::vector<BabyToolRecord> page) {
    return AboveBannerStrip(t, std::move(page), IntoBannerStrip(t, BabyTray(t).record));
}

// Both buttons are centred at H_ - 100, so the one 94 high ends at H_ - 53 and the one 128 high at
// H_ - 36. The second therefore decides the lift whenever either reaches the strip.
std::vector<BabyToolRecord> BabyEndPage(const BabyContentTable& t) {
    std::vector<BabyToolRecord> page{
        {.record = {.IMG = t.DIR_GUI + "Tamsorel_Stickers.png",
                    .W = 229,
                    .H = 94,
                    .X = t.WMID_ - 225,
                    .Y = t.H_ - 100,
                    .NAME = "stickers",
                    .CLICKABLE = true}},
        {.record = {.IMG = t.DIR_GUI + "gallery.png",
                    .W = 128,
                    .H = 128,
                    .X = t.WMID_ + 300,
                    .Y = t.H_ - 100,
                    .NAME = "saveAlbumButton",
                    .CLICKABLE = true}},
    };
    // Both go up by what the taller one needs, so that they stay on one line.
    const double lift =
        std::max(IntoBannerStrip(t, page[0].record), IntoBannerStrip(t, page[1].record));
    return AboveBannerStrip(t, std::move(page), lift);
}

// Takes a file name below DIR_BG, whereas BabyPad takes the whole path. Centred in a height of
// 1136, the picture leaves 56 units free above and below.
LayoutRecord BabyBackground(const BabyContentTable& t, std::string img) {
    return {.IMG = t.DIR_BG + img, .W = 768, .H = 1024, .X = t.WMID_, .Y = t.HMID_};
}

LayoutRecord BabyPad(const BabyContentTable& t, std::string img) {
    return {.IMG = std::move(img), .W = 768, .H = 1024, .X = t.W_ / 2, .Y = t.H_ / 2};
}

// One picture serves both eyes, flipped by XSCALE -1 for the tear at the negative X offset. The
// records have no X or Y, as the place follows from the baby's position.
std::vector<BabyPartRecord> BabyTears(const BabyContentTable& t) {
    const LayoutRecord tear{.IMG = t.DIR_CARE + "Tamsorel_Tear.png", .W = 40, .H = 68};
    LayoutRecord mirrored = tear;
    mirrored.XSCALE = -1;
    return {{.record = mirrored, .X_OFFSET = -150, .Y_OFFSET = -150},
            {.record = tear, .X_OFFSET = 160, .Y_OFFSET = -150}};
}

}  // namespace content_detail

namespace {

// Keeps the address of r, so it must be given a record that lives in the table, not a temporary.
NamedRecords One(std::string_view name, const LayoutRecord& r) {
    return {.name = name, .records = {&r}};
}

template <class T, class Get>
NamedRecords Each(std::string_view name, const std::vector<T>& list, Get get) {
    // Get must return a reference into the item, because its address is stored; an accessor
    // returning by value would not compile here.
    NamedRecords field{.name = name};
    for (const T& item : list) field.records.push_back(&get(item));
    return field;
}

const LayoutRecord& Itself(const LayoutRecord& r) {
    return r;
}

}  // namespace

// The pointers hold only as long as the table lives and its lists are not changed. A record field
// added to BabyContentTable must be added here as well to be seen.
std::vector<NamedRecords> BabyRecordFields(const BabyContentTable& t) {
    std::vector<NamedRecords> fields;
    // RecordFields sees only the ContentTable part. SPRINKLE, THOUGHT_BUBBLE and POWDER_PUFF exist
    // there too, but the baby table's members of the same names hide them, so the lines below read
    // the baby versions.
    for (const NamedRecords& f : RecordFields(t)) {
        if (!f.records.empty()) fields.push_back(f);
    }
    // The return type is spelled out because a plain lambda would return a copy of the record.
    const auto record = [](const auto& r) -> const LayoutRecord& { return r.record; };
    fields.push_back(One("GAMEPLAY_BG", t.GAMEPLAY_BG));
    fields.push_back(One("PAD", t.PAD));
    fields.push_back(Each("GAMEPLAY_CHARACTERS", t.GAMEPLAY_CHARACTERS, Itself));
    NamedRecords tools{.name = "TOOLS"};
    // All pages go into one field, so an entry's position no longer tells its page.
    for (const auto& page : t.TOOLS) {
        for (const BabyToolRecord& r : page) tools.records.push_back(&r.record);
    }
    fields.push_back(std::move(tools));
    fields.push_back(Each("PARTICLE", t.PARTICLE, record));
    fields.push_back(One("SPRINKLE", t.SPRINKLE.record));
    fields.push_back(Each("TEAR", t.TEAR, record));
    fields.push_back(One("THOUGHT_BUBBLE", t.THOUGHT_BUBBLE));
    fields.push_back(Each("THOUGHT_ICON", t.THOUGHT_ICON, Itself));
    fields.push_back(One("SOILED_DIAPER", t.SOILED_DIAPER.record));
    fields.push_back(One("NEW_DIAPER", t.NEW_DIAPER));
    fields.push_back(One("SPRITE_BOTTLE", t.SPRITE_BOTTLE));
    fields.push_back(One("PACIFIER_ON_MOUTH", t.PACIFIER_ON_MOUTH));
    fields.push_back(One("POWDER_PUFF", t.POWDER_PUFF.record));
    fields.push_back(One("DEL_DRESS", t.DEL_DRESS));
    fields.push_back(Each("INJURIES", t.INJURIES, record));
    fields.push_back(One("HEART", t.HEART));
    fields.push_back(One("EKG", t.EKG));
    fields.push_back(One("TOWEL", t.TOWEL));
    fields.push_back(One("BANDAID", t.BANDAID));
    // A scene's table leaves the other scenes' records empty.
    std::erase_if(fields, [](NamedRecords& f) {
        // Drops records with neither a picture nor frames, which includes one that has only TEXT.
        // The remaining entries close up, so their positions may differ from the table's indexes.
        std::erase_if(f.records,
                      [](const LayoutRecord* r) { return r->IMG.empty() && r->FILE_NAME.empty(); });
        return f.records.empty();
    });
    return fields;
}

// Halves round away from zero: a worn width of 250 at SCALE 4 gives 62.5, hence 63.
double DressThumbWidth(const DressCategory& c) {
    return std::round(c.ITEMS_W / c.SCALE);
}

double DressThumbHeight(const DressCategory& c) {
    return std::round(c.ITEMS_H / c.SCALE);
}

}  // namespace medplay
