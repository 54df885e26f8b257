// Records of the surgery scenes in the standard table. The tools stand in one row over the
// tray, clear of every target the patient and the heart view offer, with their upper part
// above the 64-unit banner strip.
#include "content/TableBuilders.h"

namespace medplay::content_detail {

namespace {

constexpr double kRowY = 0.91;  // of the content height: about 1034

LayoutRecord RowTool(const ContentTable& t, const char* name, const char* file, double w, double h,
                     double x, int page) {
    return {.IMG = ToolPath(file),
            .W = w,
            .H = h,
            .X = x * t.W_,
            .Y = kRowY * t.H_,
            .NAME = name,
            .page = page};
}

}  // namespace

void AddSurgeryTables(ContentTable& t) {
    t.ANGIO_BG = Backdrop(t, "Images/background/Kestrin_OperatingRoom.png");
    t.ANGIO_OBJ = {{.IMG = "Images/background/Kestrin_SurgeryLamp.png",
                    .W = 220,
                    .H = 120,
                    .X = 0.5 * t.W_,
                    .Y = 60,
                    .NAME = "lamp"}};
    // Page 2 never shows: the angio skips the chest opening.
    t.ANGIO_TOOLS = {
        TrayPicture(t, 1),
        RowTool(t, "shot", "Trallis_Tool_Syringe.png", 40, 150, 0.15, 1),
        RowTool(t, "iv", "Trallis_Tool_IVa.png", 90, 130, 0.38, 1),
        RowTool(t, "xray2", "Trallis_Tool_Monitor.png", 130, 110, 0.62, 1),
        RowTool(t, "mask", "Trallis_Tool_OxygenMask.png", 110, 110, 0.85, 1),
        TrayPicture(t, 3),
        RowTool(t, "pump", "Kestrin_BalloonPump.png", 70, 140, 0.12, 3),
        RowTool(t, "magnifier", "Kestrin_Magnifier.png", 110, 110, 0.31, 3),
        RowTool(t, "gel", "Kestrin_BoneGel.png", 50, 150, 0.5, 3),
        RowTool(t, "sew", "Kestrin_SutureNeedle.png", 90, 90, 0.69, 3),
        RowTool(t, "bandage", "Kestrin_Bandaid1.png", 110, 90, 0.88, 3),
    };
}

}  // namespace medplay::content_detail
