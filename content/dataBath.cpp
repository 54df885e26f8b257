// The bath scene's table: the tub, soap, towel and shower, the suds and the water drops.
#include "content/BabyContentTable.h"
#include "content/TableBuilders.h"

namespace medplay {

using namespace content_detail;

// DIR_BATH has to be set before the pad, tools, suds and drops, since their picture paths are put
// together from it here.
BabyContentTable BuildDataBath(ContentArea area) {
    BabyContentTable t = BuildBabyTable(area);
    t.DIR_BATH = "Images/GAMEPLAY/BATH/";
    const double W = t.W_, H = t.H_;
    t.GAMEPLAY_BG = BabyBackground(t, "nurseBG.png");
    t.PAD = BabyPad(t, t.DIR_BATH + "Tamsorel_Bath_002.png");
    // Blinks on pictures 1 and 2 only; the frame's form of four.
    t.GAMEPLAY_CHARACTERS = BabyRecords(t, 4);
    // Holds what the three tools have in common, such as the sensor offset and P_VAL; it reads
    // DIR_BATH from `t` at each call.
    const auto tool = [&](const char* file, double w, double h, double x, double y,
                          const char* refPoint, const char* name, int sound, int maxCount,
                          double rotation) {
        return BabyToolRecord{.record = {.IMG = t.DIR_BATH + file,
                                         .W = w,
                                         .H = h,
                                         .X = x,
                                         .Y = y,
                                         .NAME = name,
                                         .CLICKABLE = true,
                                         .REF_POINT = refPoint},
                              .SENSOR_OFFSET_X = 5,
                              .SENSOR_OFFSET_Y = 0,
                              .COL_ROTATION = rotation,
                              .SOUND = sound,
                              .P_VAL = 1,
                              .MAX_COUNT = maxCount};
    };
    // The heights are starting values. With the towel at H - 50 and the shower at H + 100, both
    // reach into the strip that begins at H - 64, and AboveBannerStrip raises them until they end
    // on it. Page two is empty, which keeps the end page third.
    t.TOOLS = {
        AboveBannerStrip(
            t,
            {
                tool("Tamsorel_Soap.png", 136, 200, 100, H - 200, "TOP", "tool_soap", 9, 3, 10),
                tool("Tamsorel_Full-Towel.png", 250, 250, W - 120, H - 50, "", "tool_towel", 9, 2,
                     0),
                tool("Tamsorel_Showerhead.png", 150, 300, 350, H + 100, "BOTTOM", "tool_shower", 4,
                     3, 0),
            }),
        {},
        BabyEndPage(t),
    };
    // Counts from 1: the soap is the first tool of the first page, so reordering that page means
    // changing this too.
    t.IDX_TOOL_SOAP = 1;
    // At (-100, -100) a 50-unit picture lies wholly outside the content area.
    t.PARTICLE = {
        {.record =
             {.IMG = t.DIR_BATH + "Tamsorel_Soapsud.png", .W = 50, .H = 50, .X = -100, .Y = -100},
         .MAX = 200}};
    t.SPRINKLE = {
        .record = {.IMG = t.DIR_BATH + "Tamsorel_Water.png", .W = 15, .H = 15, .X = 0, .Y = 0},
        .NUM = 30};
    return t;
}

// Uses the default content area; positions are worked out from it once, so another size needs its
// own BuildDataBath call.
const BabyContentTable& dataBath() {
    static const BabyContentTable table = BuildDataBath({});
    return table;
}

}  // namespace medplay
