// The nurse scene's table: seven tools on two trays, their markers on the baby, the heart and
// EKG pictures, and what the towel and bandaid leave lying.
#include "content/BabyContentTable.h"
#include "content/TableBuilders.h"

namespace medplay {

using namespace content_detail;

// Builds the nurse scene's table on top of the shared baby table and returns it by value. Two
// local helpers make the records: one the tools on the trays, the other the markers on the baby. A
// tool finds its marker through P_VAL, a place in INJURIES counted from 1, so the order of that
// list is fixed by the tools' numbers and not by the order on the trays. dataNurse() builds the
// table for the default area once and returns the same object afterwards.
BabyContentTable BuildDataNurse(ContentArea area) {
    BabyContentTable t = BuildBabyTable(area);
    t.DIR_NURSE = "Images/GAMEPLAY/NURSE/";
    t.DIR_CARE = "Images/GAMEPLAY/CARE/";
    const double W = t.W_, H = t.H_;
    const std::string& nurse = t.DIR_NURSE;
    t.GAMEPLAY_BG = BabyBackground(t, "nurseBG.png");
    t.PAD = BabyPad(t, t.DIR_TOOLS + "Tamsorel_ChangingPad_002.png");
    t.GAMEPLAY_CHARACTERS = BabyRecords(t, 4);
    t.DELAY_BACK_ITEM = 2000;

    // Keeps an x and y pair together as one argument; it serves both for places on the tray and
    // for offsets of a marker.
    struct Place {
        double x, y;
    };
    // A picture tool, or (with frames) a frame animation of FILE_NAME nurse + file.
    const auto tool = [&](const char* file, int frames, double w, double h, Place at,
                          const char* refPoint, const char* name, int marker, double sensorY,
                          double rotation, std::optional<double> speed = std::nullopt) {
        // Holds what both kinds of tool share. The picture fields are filled in below, because
        // they depend on the number of frames.
        LayoutRecord r{.W = w,
                       .H = h,
                       .X = at.x,
                       .Y = at.y,
                       .NAME = name,
                       .CLICKABLE = true,
                       .REF_POINT = refPoint,
                       .ANIM_SPEED = speed};
        // The frame count decides how file is read. With 0 it is a whole file name such as
        // "bandaid.png" and goes to IMG; above 0 it is a stem, so "thermo" with 3 frames gets its
        // ".png" from FILE_TYPE. A stem passed with 0 frames would leave IMG without an extension.
        if (frames > 0) {
            r.FILE_NAME = nurse + file;
            r.FILE_TYPE = ".png";
            r.MAX_FRAME = frames;
        } else {
            r.IMG = nurse + file;
        }
        return BabyToolRecord{.record = r,
                              .SENSOR_OFFSET_X = 5,
                              .SENSOR_OFFSET_Y = sensorY,
                              .COL_ROTATION = rotation,
                              .P_VAL = marker};
    };
    // The tray order differs from the marker numbers: the thermometer is on the first page but has
    // marker 7, while the second page has 3 to 6. Only the three animated tools pass a speed; the
    // others leave ANIM_SPEED empty.
    t.TOOLS = {
        TrayPageAboveBannerStrip(
            t,
            {
                BabyTray(t),
                tool("Nimbrel_Tool_Stethoscope_002.png", 0, 96, 300, {150, H - 180}, "TOP",
                     "tool_stethoscope", 1, 0, 0),
                tool("Tamsorel_EKGLead.png", 0, 50, 333, {350, H - 200}, "TOP", "tool_ekg", 2, 0,
                     0),
                tool("thermo", 3, 44, 175, {550, H - 180}, "TOP", "tool_thermo", 7, -50, -15, 0.03),
            }),
        TrayPageAboveBannerStrip(
            t,
            {
                BabyTray(t),
                tool("Tamsorel_FoldedTowel_002.png", 0, 220, 120, {150, H - 100}, "", "tool_towel",
                     3, 0, 0),
                tool("dropper", 3, 83, 200, {350, H}, "BOTTOM", "tool_dropper", 4, -50, 15, 0.01),
                tool("injection", 4, 60, 200, {480, H - 180}, "TOP", "tool_injection", 5, -50, -15,
                     0.05),
                tool("bandaid.png", 0, 88, 88, {580, H - 100}, "", "tool_bandaid", 6, 0, 0),
            }),
        BabyEndPage(t),
    };
    // The pictures argument is a stem, "circle" or "arrow", and both kinds are set to eight frames
    // of 50 x 50. The first offset places the marker, the second belongs to the tool.
    const auto marker = [&](const char* name, const char* pictures, Place offset, int sound,
                            Place toolOffset) {
        return InjuryRecord{.record = {.W = 50,
                                       .H = 50,
                                       .NAME = name,
                                       .FILE_NAME = nurse + pictures,
                                       .FILE_TYPE = ".png",
                                       .MAX_FRAME = 8},
                            .X_OFFSET = offset.x,
                            .Y_OFFSET = offset.y,
                            .SOUND = sound,
                            .X_TOOL_OFF = toolOffset.x,
                            .Y_TOOL_OFF = toolOffset.y};
    };
    // Marker n is the one of the tool whose P_VAL is n; its NAME is the tool's without "tool_".
    // Each tool sounds as itself: the stethoscope STETH_SOUND (11), the EKG lead EKG_SOUND (3).
    t.INJURIES = {
        marker("stethoscope", "circle", {50, 0}, 11, {0, -30}),
        marker("ekg", "circle", {220, 100}, 3, {0, -30}),
        marker("towel", "arrow", {-50, -270}, 9, {60, -30}),
        marker("dropper", "arrow", {-30, -100}, 9, {30, -30}),
        marker("injection", "circle", {-100, -30}, 7, {-10, -10}),
        marker("bandaid", "circle", {-100, -30}, 10, {0, 0}),
        marker("thermo", "circle", {-100, -20}, 7, {0, 0}),
    };
    // The injection's place in INJURIES and also its tool's P_VAL. It is not the place on the
    // tray, where the injection comes fourth after the tray, towel and dropper.
    t.IDX_INJECTION = 5;
    t.CIRCLE_SPEED = 0.2;
    t.HEART = {.IMG = nurse + "Nimbrel_Tools_BloodPressureHeart.png",
               .W = 43,
               .H = 37,
               .X = W - 150,
               .Y = 200};
    t.EKG = {.W = 128,
             .H = 128,
             .X = W - 100,
             .Y = 200,
             .ANIM_SPEED = 0.2,
             .FILE_NAME = nurse + "ekg",
             .FILE_TYPE = ".png",
             .MAX_FRAME = 7};
    // The towel keeps its tray size of 220 x 120, while the bandaid shrinks from 88 x 88 to 50 x
    // 50. Neither gets a position here.
    t.TOWEL = {.IMG = nurse + "Tamsorel_FoldedTowel_002.png", .W = 220, .H = 120};
    t.BANDAID = {.IMG = nurse + "bandaid.png", .W = 50, .H = 50};
    t.TEAR = BabyTears(t);
    return t;
}

// The static is built at the first call, and the language makes that safe when several threads
// call at once. The reference stays valid until the program ends.
const BabyContentTable& dataNurse() {
    static const BabyContentTable table = BuildDataNurse({});
    return table;
}

}  // namespace medplay
