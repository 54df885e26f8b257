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

// The four preparation tools on page 1.
void AddPremedicationTools(const ContentTable& t, RecordList& out) {
    out.push_back(TrayPicture(t, 1));
    out.push_back(RowTool(t, "shot", "Trallis_Tool_Syringe.png", 40, 150, 0.15, 1));
    out.push_back(RowTool(t, "iv", "Trallis_Tool_IVa.png", 90, 130, 0.38, 1));
    out.push_back(RowTool(t, "xray2", "Trallis_Tool_Monitor.png", 130, 110, 0.62, 1));
    out.push_back(RowTool(t, "mask", "Trallis_Tool_OxygenMask.png", 110, 110, 0.85, 1));
}

// The chest-opening tools on page 2, with its tray picture.
void AddChestOpeningTools(const ContentTable& t, RecordList& out) {
    out.push_back(TrayPicture(t, 2));
    out.push_back(RowTool(t, "betadine", "Kestrin_Betadine.png", 60, 140, 0.12, 2));
    out.push_back(RowTool(t, "scalpel", "Kestrin_Scalpel.png", 40, 150, 0.31, 2));
    out.push_back(RowTool(t, "bonecutter", "Kestrin_BoneCutter.png", 110, 110, 0.5, 2));
    out.push_back(RowTool(t, "prong1", "Kestrin_Prong1.png", 60, 150, 0.69, 2));
    out.push_back(RowTool(t, "prong2", "Kestrin_Prong2.png", 60, 150, 0.88, 2));
}

// The three closing tools on `page`, right of whatever the page shows before them.
void AddClosingTools(const ContentTable& t, int page, RecordList& out) {
    out.push_back(RowTool(t, "gel", "Kestrin_BoneGel.png", 50, 150, 0.5, page));
    out.push_back(RowTool(t, "sew", "Kestrin_SutureNeedle.png", 90, 90, 0.69, page));
    out.push_back(RowTool(t, "bandage", "Kestrin_Bandaid1.png", 110, 90, 0.88, page));
}

LayoutRecord Lamp(const ContentTable& t) {
    return {.IMG = "Images/background/Kestrin_SurgeryLamp.png",
            .W = 220,
            .H = 120,
            .X = 0.5 * t.W_,
            .Y = 60,
            .NAME = "lamp"};
}

// Pages 1 to 4 of a scene that opens the chest, with its heart-view tools on page 3.
RecordList ChestSurgeryTools(const ContentTable& t, std::initializer_list<LayoutRecord> heartView) {
    RecordList out;
    AddPremedicationTools(t, out);
    AddChestOpeningTools(t, out);
    out.push_back(TrayPicture(t, 3));
    out.insert(out.end(), heartView);
    out.push_back(TrayPicture(t, 4));
    AddClosingTools(t, 4, out);
    return out;
}

}  // namespace

void AddSurgeryTables(ContentTable& t) {
    t.ANGIO_BG = Backdrop(t, "Images/background/Kestrin_OperatingRoom.png");
    t.ANGIO_OBJ = {Lamp(t)};
    // Page 2 never shows: the angio skips the chest opening.
    AddPremedicationTools(t, t.ANGIO_TOOLS);
    t.ANGIO_TOOLS.push_back(TrayPicture(t, 3));
    t.ANGIO_TOOLS.push_back(RowTool(t, "pump", "Kestrin_BalloonPump.png", 70, 140, 0.12, 3));
    t.ANGIO_TOOLS.push_back(RowTool(t, "magnifier", "Kestrin_Magnifier.png", 110, 110, 0.31, 3));
    AddClosingTools(t, 3, t.ANGIO_TOOLS);

    t.PACEMAKER_BG = Backdrop(t, "Images/background/Kestrin_OperatingRoom.png");
    t.PACEMAKER_OBJ = {Lamp(t)};
    t.PACEMAKER_TOOLS =
        ChestSurgeryTools(t, {RowTool(t, "lead", "Kestrin_PacingLead.png", 60, 150, 0.2, 3),
                              RowTool(t, "xray3", "Trallis_Tool_Monitor.png", 130, 110, 0.5, 3),
                              RowTool(t, "pacemaker", "Kestrin_Pacemaker.png", 100, 100, 0.8, 3)});

    t.BYPASS_BG = t.ANGIO_BG;
    t.BYPASS_OBJ = {Lamp(t)};
    t.BYPASS_TOOLS =
        ChestSurgeryTools(t, {RowTool(t, "scalpel2", "Kestrin_Scalpel.png", 40, 150, 0.14, 3),
                              // Laid at 2.8 times its size, it reaches from one cut to the other.
                              RowTool(t, "tube", "Kestrin_GraftTube.png", 130, 190, 0.38, 3),
                              RowTool(t, "sew2", "Kestrin_SutureNeedle.png", 90, 90, 0.62, 3),
                              RowTool(t, "tweezer", "Kestrin_Tweezer.png", 40, 150, 0.86, 3)});

    t.TRANSPLANT_BG = t.ANGIO_BG;
    t.TRANSPLANT_OBJ = {Lamp(t)};
    t.TRANSPLANT_TOOLS =
        ChestSurgeryTools(t, {RowTool(t, "rubberband", "Kestrin_RubberBand.png", 90, 90, 0.1, 3),
                              RowTool(t, "scalpel2", "Kestrin_Scalpel.png", 40, 150, 0.29, 3),
                              RowTool(t, "heart", "Kestrin_NewHeart.png", 120, 140, 0.5, 3),
                              RowTool(t, "sew2", "Kestrin_SutureNeedle.png", 90, 90, 0.71, 3),
                              RowTool(t, "scissors", "Kestrin_Scissors.png", 90, 110, 0.9, 3)});
}

}  // namespace medplay::content_detail
