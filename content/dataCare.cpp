// The care scene's table: the changing pad, the tray of pacifier, bottle, diaper and powder,
// the wants in a thought bubble, tears, diapers and the drinking bottle.
#include "content/BabyContentTable.h"
#include "content/TableBuilders.h"

namespace medplay {

using namespace content_detail;

// Takes the shared baby table for the given area, fills in what the care scene needs and returns
// it by value. The directories are set first because later paths are built from them, care being a
// reference into the table itself. The first tool page and the three tool indices belong together:
// an index is a place in that page's list, so moving a tool means changing its number. dataCare()
// builds the table for the default area once and shares it.
BabyContentTable BuildDataCare(ContentArea area) {
    BabyContentTable t = BuildBabyTable(area);
    t.DIR_BATH = "Images/GAMEPLAY/BATH/";
    t.DIR_CARE = "Images/GAMEPLAY/CARE/";
    const double W = t.W_, H = t.H_;
    const std::string& care = t.DIR_CARE;
    t.GAMEPLAY_BG = BabyBackground(t, "dressBG.png");
    t.PAD = BabyPad(t, t.DIR_TOOLS + "Tamsorel_ChangingPad_002.png");
    t.GAMEPLAY_CHARACTERS = BabyRecords(t, 4);
    t.CRY_TIME = 8;
    t.BOTTLE = {.SPEED = 0.01};
    // The file name needs its extension, as only the care directory is put in front. The sensor
    // offset is vertical only, since x is fixed at 0.
    const auto tool = [&](const char* file, double w, double h, double x, double y,
                          const char* refPoint, const char* name, double sensorY, double rotation) {
        return BabyToolRecord{.record = {.IMG = care + file,
                                         .W = w,
                                         .H = h,
                                         .X = x,
                                         .Y = y,
                                         .NAME = name,
                                         .CLICKABLE = true,
                                         .REF_POINT = refPoint},
                              .SENSOR_OFFSET_X = 0,
                              .SENSOR_OFFSET_Y = sensorY,
                              .COL_ROTATION = rotation};
    };
    t.TOOLS = {
        TrayPageAboveBannerStrip(
            t,
            {
                BabyTray(t),
                tool("pacifier1.png", 114, 114, 110, H - 120, "", "tool_pacifier", -10, -5),
                tool("bottle_full.png", 171, 250, 230, H - 230, "TOP", "tool_bottle", 20, -5),
                tool("Tamsorel_Diaper.png", 250, 182, 600, H - 100, "", "tool_diaper", -10, -5),
                tool("Tamsorel_Powder.png", 117, 172, 370, H - 180, "TOP", "tool_powder", -10, -15),
            }),
        BabyEndPage(t),
    };
    // Counted from 1 in the list of the first page, where the tray itself is 1: pacifier 2, bottle
    // 3, diaper 4.
    t.IDX_TOOL_PACIFIER = 2;
    t.IDX_TOOL_BOTTLE = 3;
    t.IDX_TOOL_DIAPER = 4;
    t.TEAR = BabyTears(t);
    t.THOUGHT_BUBBLE = {
        .IMG = care + "Tamsorel_ThoughtBubble.png", .W = 203, .H = 192, .X = W - 120, .Y = 140};
    // The icons are the tray pictures made smaller in nearly the same proportions: the bottle's
    // 171 x 250 becomes 62 x 90, the diaper's 250 x 182 becomes 80 x 58.
    t.THOUGHT_ICON = {
        {.IMG = care + "bottle_full.png", .W = 62, .H = 90, .NAME = "FEED"},
        {.IMG = care + "Tamsorel_Diaper.png", .W = 80, .H = 58, .NAME = "DIAPER"},
    };
    t.SOILED_DIAPER = {.record = {.IMG = care + "Tamsorel_SoiledDiaper.png", .W = 265, .H = 265},
                       .X_OFFSET = 5,
                       .Y_OFFSET = 190};
    t.NEW_DIAPER = {.IMG = care + "Tamsorel_Diaper.png", .W = 250, .H = 182};
    // Same 171 x 250 as the bottle on the tray, so changing one for the other keeps the size.
    // FILE_NAME is a stem without extension, for four frames.
    t.SPRITE_BOTTLE = {.W = 171,
                       .H = 250,
                       .X = -270,
                       .Y = -220,
                       .FILE_NAME = care + "bottle",
                       .FILE_TYPE = ".png",
                       .MAX_FRAME = 4};
    t.PACIFIER_ON_MOUTH = {.IMG = care + "pacifier1.png",
                           .W = 114,
                           .H = 114,
                           .X = -100,
                           .Y = -100,
                           .NAME = "mouthPacifier",
                           .CLICKABLE = true};
    // The one picture here taken from the bath directory, which is why DIR_BATH is set in this
    // scene.
    t.POWDER_PUFF = {.record = {.IMG = t.DIR_BATH + "Tamsorel_PowderPuff.png", .W = 100, .H = 100},
                     .NUM = 20};
    return t;
}

const BabyContentTable& dataCare() {
    static const BabyContentTable table = BuildDataCare({});
    return table;
}

}  // namespace medplay
