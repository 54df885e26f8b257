// Line-mode content: the procedure screen, its two scenes and their five-page trays.
#include "content/TableBuilders.h"
#include "content/data.h"

namespace medplay {

using namespace content_detail;

namespace {

RecordList CentralTools(const ContentTable& t) {
    const double W = t.W_, H = t.H_;
    const double row = 0.91 * H;
    auto tool = [&](const char* name, const char* file, double w, double h, double x, double y,
                    int page) {
        return LayoutRecord{
            .IMG = ToolPath(file), .W = w, .H = h, .X = x, .Y = y, .NAME = name, .page = page};
    };
    // Held tools grow to scale 1.5, so each stays clear of its own target even then: the
    // betadine and lidocaine targets (0.68W, 0.83H) and (0.846W, 0.84H) and the dilator
    // target (0.5W, 0.8H) lie inside the tray band. The two bottles stand just below the
    // betadine and lidocaine targets, where the swab is dipped and the syringe filled.
    return {
        TrayPicture(t, 1),
        TrayPicture(t, 2),
        TrayPicture(t, 3),
        TrayPicture(t, 4),
        // The drape is set to scale 3.4 when placed: 228 x 161.8 becomes about 775 x 550,
        // the drape picture of the later phases.
        tool("drape", "ShoulderDrape.png", 228, 161.8, 0.14 * W, row, 1),
        tool("chloro", "ChlorhexadineApplicator.png", 54.9, 176.4, 0.31 * W, row, 1),
        tool("betadine", "BetadineSwab.png", 40, 180, 0.42 * W, row, 1),
        tool("lidocaine", "LidocaineNeedle1C.png", 26.7, 190.8, 0.53 * W, row, 1),
        tool("betabottle", "Betadine.png", 70, 150, 0.68 * W, 0.9 * H, 1),
        tool("licobottle", "Lidocaine.png", 56.4, 126.6, 0.846 * W, 0.9 * H, 1),
        tool("bigLido", "LidocaineNeedle2A.png", 40, 220, 0.15 * W, row, 2),
        // The needle becomes a group centred on its contents, with the needle picture 220
        // above this one; centring the record at 0.82H puts this picture in the row.
        tool("needle", "BloodExtractorC.png", 50, 200, 0.33 * W, 0.82 * H, 2),
        tool("guidewire", "central_blueguide.png", 40, 180, 0.55 * W, row, 2),
        tool("guidewire2", "central_guidewire.png", 90, 90, 0.75 * W, row, 2),
        tool("dilator", "Dilator.png", 30, 200, 0.2 * W, row, 3),
        tool("scalpel", "Scalpel.png", 40, 160, 0.75 * W, row, 3),
        tool("tlc", "CentralLineCatheterA.png", 60, 200, 0.15 * W, row, 4),
        tool("saline", "SalineA.png", 52, 226.8, 0.35 * W, row, 4),
        tool("sew", "SutureNeedle.png", 80, 80, 0.62 * W, row, 4),
        tool("bandage", "ClearDressing.png", 94.8, 78.8, 0.82 * W, row, 4),
    };
}

RecordList PiccTools(const ContentTable& t) {
    const double W = t.W_, H = t.H_;
    auto tool = [&](const char* name, const char* file, double w, double h, double xFraction,
                    int page) {
        return LayoutRecord{.IMG = ToolPath(file),
                            .W = w,
                            .H = h,
                            .X = xFraction * W,
                            .Y = 0.91 * H,
                            .NAME = name,
                            .page = page};
    };
    // The picc scene has two phases: the trays of pages 3 and 4 are made and never shown.
    return {
        TrayPicture(t, 1),
        TrayPicture(t, 2),
        TrayPicture(t, 3),
        TrayPicture(t, 4),
        tool("band", "Tourniquet.png", 173, 108, 0.15, 1),
        tool("chloro", "ChlorhexadineApplicator.png", 54.9, 176.4, 0.35, 1),
        tool("lidocaine", "LidocaineNeedle1C.png", 26.7, 190.8, 0.47, 1),
        tool("guideneedle", "GuideNeedleA.png", 54.3, 172.5, 0.58, 1),
        tool("tube", "PICCLine_Coiled.png", 78.3, 76.5, 0.7, 1),
        tool("licobottle", "Lidocaine.png", 56.4, 126.6, 0.85, 1),
        tool("lumen", "PiccLineA.png", 53.4, 200.1, 0.2, 2),
        tool("bandage", "ClearDressing.png", 94.8, 78.8, 0.4, 2),
        tool("saline", "SalineA.png", 52, 226.8, 0.6, 2),
        tool("blood", "Vornel_BloodNeedle1a.png", 52, 226.8, 0.8, 2),
    };
}

}  // namespace

ContentTable BuildDataLine(ContentArea area) {
    ContentTable t = BuildSharedTable(area);
    const double W = t.W_;

    t.SELECT_PROCEDURE_BG = Backdrop(t, "Images/background_vaccine/mode_select.png");
    t.SELECT_PROCEDURE = SelectionHeader(t);
    t.SELECT_PROCEDURE.push_back({.IMG = "Images/modes/button_central.png",
                                  .W = 512,
                                  .H = 256,
                                  .X = 0.5 * W,
                                  .Y = 450,
                                  .NAME = "select",
                                  .CLICKABLE = true,
                                  .VALUE = 1});
    t.SELECT_PROCEDURE.push_back({.IMG = "Images/modes/button_PICC.png",
                                  .W = 512,
                                  .H = 256,
                                  .X = 0.5 * W,
                                  .Y = 800,
                                  .NAME = "select",
                                  .CLICKABLE = true,
                                  .VALUE = 2});
    t.GAME_MODE = {"central", "picc"};

    t.CENTRAL_TOOLS = CentralTools(t);
    t.PICC_TOOLS = PiccTools(t);
    return t;
}

const ContentTable& dataLine() {
    static const ContentTable table = BuildDataLine(ContentArea{});
    return table;
}

}  // namespace medplay
