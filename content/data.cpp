// Standard-mode content, the fields every mode shares, and the table lookup by name.
#include "content/data.h"

#include <algorithm>

#include "content/TableBuilders.h"

namespace medplay {

namespace content_detail {

ContentTable BuildSharedTable(ContentArea area) {
    ContentTable t{
        .DIR_GUI = "Images/GUI/",
        .W_ = area.width,
        .H_ = area.height,
        .WMID_ = area.width / 2,
        .HMID_ = area.height / 2,
        .SCREEN_TRANSITION_FADE = {.effect = "fade", .timeMs = 200},
        .TOTAL_STICKER = 80,
        .INDEX_RESTART = 1,
        .INDEX_HOME = 2,
        .INDEX_BACKWARD = 0,
        .INDEX_FORWARD = 0,
        .IDX_CUFF = 7,
    };
    const double W = t.W_;
    t.GAMEPLAY_OBJ = {
        {.IMG = t.DIR_GUI + "button_restart.png",
         .W = 100,
         .H = 100,
         .X = W / 2,
         .Y = 80,
         .NAME = "undoSticker",
         .CLICKABLE = true},
        {.IMG = t.DIR_GUI + "button_home2.png",
         .W = 100,
         .H = 100,
         .X = W - 80,
         .Y = 80,
         .NAME = "homeButton",
         .CLICKABLE = true},
    };
    t.SCROLL_STICKER = {
        .TOP = 0,
        .LEFT = 0,
        .W = t.W_,
        .H = t.H_,
        .FRICTION = 0.9,
        .HORIZONTAL_SCROLL_DISABLE = true,
        .HIDEBG = true,
        .HIDE_SCROLLBAR = false,
        .BOTTOM_PADDING = 0,
        .SCROLLHEIGHT = 0,
    };
    t.SCROLL_STICKER_OBJECT = {
        {.IMG = t.DIR_GUI + "button_delete.png",
         .W = 100,
         .H = 100,
         .X = t.SCROLL_STICKER.W / 2,
         .Y = 55,
         .NAME = "close",
         .CLICKABLE = true},
    };
    return t;
}

LayoutRecord Backdrop(const ContentTable& t, std::string img) {
    return {.IMG = std::move(img), .W = 768, .H = 1136, .X = t.WMID_, .Y = t.HMID_};
}

RecordList SelectionHeader(const ContentTable& t) {
    const double W = t.W_, H = t.H_;
    return {
        {.IMG = "Images/GUI/button_home2.png",
         .W = 113,
         .H = 113,
         .X = 0.91 * W,
         .Y = 0.07 * H,
         .NAME = "homeButton",
         .CLICKABLE = true},
        {.IMG = "Images/GUI/button_back.png",
         .W = 113,
         .H = 113,
         .X = 0.07 * W,
         .Y = 0.07 * H,
         .NAME = "backButton",
         .CLICKABLE = true},
    };
}

RecordList ProcedureChoices(const ContentTable& t, const std::string& folder) {
    const double W = t.W_;
    auto choice = [&](const char* file, double x, double y, int value) {
        return LayoutRecord{.IMG = folder + file,
                            .W = 204.8,
                            .H = 204.8,
                            .X = x,
                            .Y = y,
                            .NAME = "select",
                            .CLICKABLE = true,
                            .VALUE = value};
    };
    RecordList list = SelectionHeader(t);
    list.push_back(choice("button_blooddraw.png", 0.3 * W, 580, 1));
    list.push_back(choice("button_blooddrawsyringe.png", 0.7 * W, 580, 2));
    list.push_back(choice("button_IVstart.png", 0.3 * W, 840, 3));
    list.push_back(choice("button_IVMEDS.png", 0.7 * W, 840, 4));
    list.push_back(choice("button_arminjection.png", 0.3 * W, 320, 5));
    list.push_back(choice("button_buttinjection.png", 0.7 * W, 320, 6));
    return list;
}

RecordList PatientChoices(const ContentTable& t, const std::string& folder,
                          const std::array<std::pair<double, double>, 3>& places) {
    RecordList list = SelectionHeader(t);
    for (int value = 1; value <= 3; ++value) {
        const auto& [x, y] = places[static_cast<std::size_t>(value - 1)];
        list.push_back({.IMG = folder + "patient_" + std::to_string(value) + ".png",
                        .W = 256,
                        .H = 256,
                        .X = x,
                        .Y = y,
                        .NAME = "select",
                        .CLICKABLE = true,
                        .VALUE = value});
    }
    return list;
}

LayoutRecord TrayPicture(const ContentTable& t, int page) {
    return {.IMG = ToolPath("Vornel_InventoryTray.png"),
            .W = 747,
            .H = 243,
            .X = 0.5 * t.W_,
            .Y = 0.9 * t.H_,
            .NAME = "tray1",
            .page = page};
}

namespace {

// The specimen label's height, as a fraction of the content height: its lower edge clears
// the 64-unit banner strip at the bottom.
constexpr double kLabelRowY = 0.87;

// One tray tool on page 1 at height 0.91H, the row over the tray picture.
LayoutRecord RowTool(const ContentTable& t, const char* name, const char* file, double w, double h,
                     double xFraction) {
    return {.IMG = ToolPath(file),
            .W = w,
            .H = h,
            .X = xFraction * t.W_,
            .Y = 0.91 * t.H_,
            .NAME = name,
            .page = 1};
}

// The banner strip at the bottom of the screen, and the gap a tool keeps above it.
constexpr double kBannerStrip = 64;
constexpr double kStripGap = 6;

// A row tool standing above the bottom banner strip: its lower edge clears the strip, so the
// whole tool can be taken, however tall it is.
LayoutRecord StandingTool(const ContentTable& t, const char* name, const char* file, double w,
                          double h, double xFraction) {
    LayoutRecord r = RowTool(t, name, file, w, h, xFraction);
    r.Y = std::min(r.Y.value_or(0), t.H_ - kBannerStrip - kStripGap - h / 2);
    return r;
}

// The vial-draw tray, shared by the syringe draw and both IV draws. The swab picture is
// the one the swab copy shows, at a smaller size. The tall needle and vial stand clear of
// the fist pump's hand area, which takes touches over the middle of the row.
RecordList VialDrawTools(const ContentTable& t) {
    return {
        TrayPicture(t, 1),
        StandingTool(t, "needle", "Vornel_BloodNeedle1a.png", 52, 226.8, 0.1),
        StandingTool(t, "band", "Tourniquet.png", 173, 108, 0.26),
        StandingTool(t, "alcohol", "Vornel_AlcoholSwab.png", 144, 118.8, 0.5),
        StandingTool(t, "cottonball", "Vornel_CottonBall.png", 110, 90, 0.72),
        StandingTool(t, "vial", "Vornel_BloodVial1a.png", 79.5, 174.5, 0.9),
    };
}

// The IV medication tray; `bagName` and `bagFile` are the saline or the blood bag.
RecordList IvMedicationTools(const ContentTable& t, const char* bagName, const char* bagFile) {
    return {
        TrayPicture(t, 1),
        StandingTool(t, "needle", "Vornel_IVNeedle1.png", 82.5, 139.5, 0.15),
        StandingTool(t, bagName, bagFile, 108, 195, 0.33),
        StandingTool(t, "adapter", "Vornel_IVMedAdapter.png", 99, 117, 0.5),
        StandingTool(t, "medicine", "Vornel_MedNeedle1.png", 39.9, 205.5, 0.66),
        StandingTool(t, "cottonball", "Vornel_CottonBall.png", 110, 90, 0.84),
    };
}

}  // namespace

void AddProcedureTables(ContentTable& t, const std::string& artFolder) {
    const double W = t.W_, H = t.H_;

    // The injection needle target lies at (0.15W, 0.85H), inside the tray band, and two
    // wipe areas reach down into it: the buttock's (patient 1) to 0.91H over 0.57W..0.73W,
    // the arm's (patient 1) to 0.86H over 0.27W..0.43W. The tools stand in the gaps, with
    // only a short one under the arm's area.
    t.ARMINJECT_TOOLS = {
        TrayPicture(t, 1),
        RowTool(t, "vial", "Lidocaine.png", 56.4, 126.6, 0.22),
        RowTool(t, "cottonball", "Vornel_CottonBall.png", 110, 90, 0.35),
        RowTool(t, "needle", "Injection_Needle2.png", 40, 200, 0.5),
        RowTool(t, "alcohol", "Vornel_AlcoholSwab.png", 144, 118.8, 0.85),
    };
    t.ARMINJECT_OBJ = {};

    t.BUTTERFLY_TOOLS = {
        TrayPicture(t, 1),
        RowTool(t, "band", "Tourniquet.png", 173, 108, 0.15),
        RowTool(t, "alcohol", "Vornel_AlcoholSwab.png", 144, 118.8, 0.33),
        RowTool(t, "needle", "Vornel_ButterflyNeedle1a.png", 137, 180.5, 0.5),
        RowTool(t, "vial", "Vornel_BloodVial1a.png", 79.5, 174.5, 0.67),
        RowTool(t, "cottonball", "Vornel_CottonBall.png", 110, 90, 0.84),
    };
    t.BUTTERFLY_OBJ = {};

    t.IVDRIP_TOOLS = VialDrawTools(t);
    t.SYRINGE_TOOLS = VialDrawTools(t);
    t.IVDRIP2_TOOLS = IvMedicationTools(t, "saline", "Vornel_SalineIVBag.png");
    t.IV_DONATE_TOOLS = IvMedicationTools(t, "blood", "Vornel_BloodIVBag.png");

    t.LAB_BG = Backdrop(t, artFolder + "BG_lab.png");
    // The label stands higher than the row: at 0.91H half of it would lie under the
    // bottom banner strip.
    LayoutRecord label = RowTool(t, "label", "Vornel_SpecimenLabel.png", 63, 144, 0.5);
    label.Y = kLabelRowY * H;
    t.LAB_TOOLS = {TrayPicture(t, 1), label};

    t.EAT_BG = Backdrop(t, artFolder + "BG_eat.png");
    const std::string pamper = "Images/pamper/";
    t.EAT_TOOLS = {
        {.IMG = pamper + "chocolate.png",
         .W = 118.3,
         .H = 134.4,
         .X = 0.8 * W,
         .Y = 0.845 * H,
         .NAME = "chocolate",
         .page = 1},
        {.IMG = pamper + "drink1.png",
         .W = 123,
         .H = 193,
         .X = 0.15 * W,
         .Y = 0.77 * H,
         .NAME = "drink",
         .page = 1},
        {.IMG = pamper + "Babbadoon_Bananas1.png",
         .W = 109,
         .H = 99.5,
         .X = 0.28 * W,
         .Y = 0.85 * H,
         .NAME = "banana",
         .page = 1},
        {.IMG = pamper + "Babbadoon_Snack.png",
         .W = 178,
         .H = 204,
         .X = 0.48 * W,
         .Y = 0.84 * H,
         .NAME = "chip",
         .page = 1},
        {.IMG = pamper + "Babbadoon_Snack_Oranges1.png",
         .W = 101,
         .H = 99.5,
         .X = 0.65 * W,
         .Y = 0.83 * H,
         .NAME = "orange",
         .page = 1},
    };
}

}  // namespace content_detail

using namespace content_detail;

ContentTable BuildData(ContentArea area) {
    ContentTable t = BuildSharedTable(area);
    const double W = t.W_, H = t.H_;

    t.MAINMENU_BG = Backdrop(t, "Images/background/Tarrowind_MenuBG.png");
    t.MODE_BG = t.MAINMENU_BG;
    // The logo stays last: the main menu animates the last object it builds.
    t.MAINMENU_OBJ = {
        {.IMG = "Images/GUI/button_moregames.png",
         .W = 200,
         .H = 200,
         .X = 0.85 * W,
         .Y = 0.85 * H,
         .NAME = "moreGames",
         .CLICKABLE = true},
        {.IMG = "Images/GUI/button_play.png",
         .W = 200,
         .H = 200,
         .X = 0.49 * W,
         .Y = 0.65 * H,
         .NAME = "menuplay",
         .CLICKABLE = true},
        {.IMG = "Images/background/main_gamelogo.png",
         .W = 760,
         .H = 617.5,
         .X = 0.5 * W,
         .Y = 0.2 * H,
         .NAME = "logo"},
    };
    t.MODE_OBJ = {
        {.IMG = "Images/modes/gamemode1.png",
         .W = 499.2,
         .H = 341.25,
         .X = 0.5 * W,
         .Y = 0.5 * H,
         .NAME = "play",
         .CLICKABLE = true,
         .VALUE = 1},
        {.IMG = "Images/modes/gamemode2.png",
         .W = 499.2,
         .H = 341.25,
         .X = 0.5 * W,
         .Y = 0.82 * H,
         .NAME = "play",
         .CLICKABLE = true,
         .VALUE = 2},
        {.IMG = "Images/modes/gamemode3.png",
         .W = 520,
         .H = 422.5,
         .X = 0.5 * W,
         .Y = 0.165 * H,
         .NAME = "play",
         .CLICKABLE = true,
         .VALUE = 3},
    };

    t.SELECT_PROCEDURE_BG = Backdrop(t, "Images/background/BG_armgirl.png");
    t.SELECT_PATIENT_BG = Backdrop(t, "Images/background/BG_armboy2.png");
    t.SELECT_PROCEDURE = ProcedureChoices(t, "Images/modes/");
    t.SELECT_PATIENT =
        PatientChoices(t, "Images/modes/", {{{0.75 * W, 420}, {0.25 * W, 420}, {0.5 * W, 820}}});
    t.GAME_MODE = {"butterfly", "syringe", "iv_drip", "iv_donation", "arm_inject", "butt_inject"};

    AddProcedureTables(t, "Images/background/");
    AddPuppyTables(t);
    AddSurgeryTables(t);
    AddBodyPartTables(t);
    return t;
}

const ContentTable& data() {
    static const ContentTable table = BuildData(ContentArea{});
    return table;
}

const ContentTable* contentTable(std::string_view name) {
    if (name == "data") return &data();
    if (name == "dataVaccine") return &dataVaccine();
    if (name == "dataLine") return &dataLine();
    return nullptr;
}

}  // namespace medplay
