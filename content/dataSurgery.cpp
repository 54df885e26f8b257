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

// Page 1 of every surgery scene: the tray picture and the preparation's tools.
RecordList PremedicationRow(const ContentTable& t) {
    return {
        TrayPicture(t, 1),
        RowTool(t, "shot", "Trallis_Tool_Syringe.png", 40, 150, 0.15, 1),
        RowTool(t, "iv", "Trallis_Tool_IVa.png", 90, 130, 0.38, 1),
        RowTool(t, "xray2", "Trallis_Tool_Monitor.png", 130, 110, 0.62, 1),
        RowTool(t, "mask", "Trallis_Tool_OxygenMask.png", 110, 110, 0.85, 1),
    };
}

// Pages 1, 2 and 4 of the scenes that open the chest, after the tray picture of each.
RecordList ChestSurgeryRows(const ContentTable& t) {
    RecordList out = PremedicationRow(t);
    out.insert(out.end(), {
                              TrayPicture(t, 2),
                              RowTool(t, "betadine", "Kestrin_Betadine.png", 60, 140, 0.1, 2),
                              RowTool(t, "scalpel", "Kestrin_Scalpel.png", 40, 150, 0.28, 2),
                              RowTool(t, "bonecutter", "Kestrin_BoneCutter.png", 110, 130, 0.47, 2),
                              RowTool(t, "prong1", "Kestrin_Prong1.png", 70, 140, 0.67, 2),
                              RowTool(t, "prong2", "Kestrin_Prong2.png", 70, 140, 0.87, 2),
                              TrayPicture(t, 4),
                              RowTool(t, "gel", "Kestrin_BoneGel.png", 50, 150, 0.2, 4),
                              RowTool(t, "sew", "Kestrin_SutureNeedle.png", 90, 90, 0.5, 4),
                              RowTool(t, "bandage", "Kestrin_Bandaid1.png", 110, 90, 0.8, 4),
                          });
    return out;
}

void AddArterySurgeryTables(ContentTable& t) {
    // The angio's room and lamp.
    t.BYPASS_BG = t.ANGIO_BG;
    t.BYPASS_OBJ = t.ANGIO_OBJ;
    t.BYPASS_TOOLS = ChestSurgeryRows(t);
    t.BYPASS_TOOLS.insert(
        t.BYPASS_TOOLS.end(),
        {TrayPicture(t, 3), RowTool(t, "scalpel2", "Kestrin_Scalpel.png", 40, 150, 0.14, 3),
         RowTool(t, "tube", "Kestrin_GraftTube.png", 60, 140, 0.38, 3),
         RowTool(t, "sew2", "Kestrin_SutureNeedle.png", 90, 90, 0.62, 3),
         RowTool(t, "tweezer", "Kestrin_Tweezer.png", 40, 150, 0.86, 3)});
    t.TRANSPLANT_BG = t.BYPASS_BG;
    t.TRANSPLANT_OBJ = t.BYPASS_OBJ;
    t.TRANSPLANT_TOOLS = ChestSurgeryRows(t);
    t.TRANSPLANT_TOOLS.insert(
        t.TRANSPLANT_TOOLS.end(),
        {TrayPicture(t, 3), RowTool(t, "rubberband", "Kestrin_RubberBand.png", 90, 90, 0.1, 3),
         RowTool(t, "scalpel2", "Kestrin_Scalpel.png", 40, 150, 0.29, 3),
         RowTool(t, "heart", "Kestrin_NewHeart.png", 120, 140, 0.5, 3),
         RowTool(t, "sew2", "Kestrin_SutureNeedle.png", 90, 90, 0.71, 3),
         RowTool(t, "scissors", "Kestrin_Scissors.png", 90, 110, 0.9, 3)});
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
    t.ANGIO_TOOLS = PremedicationRow(t);
    t.ANGIO_TOOLS.insert(t.ANGIO_TOOLS.end(),
                         {
                             TrayPicture(t, 3),
                             RowTool(t, "pump", "Kestrin_BalloonPump.png", 70, 140, 0.12, 3),
                             RowTool(t, "magnifier", "Kestrin_Magnifier.png", 110, 110, 0.31, 3),
                             RowTool(t, "gel", "Kestrin_BoneGel.png", 50, 150, 0.5, 3),
                             RowTool(t, "sew", "Kestrin_SutureNeedle.png", 90, 90, 0.69, 3),
                             RowTool(t, "bandage", "Kestrin_Bandaid1.png", 110, 90, 0.88, 3),
                         });
    AddArterySurgeryTables(t);
}

}  // namespace medplay::content_detail
