// Records of the puppy-care scenes in the standard table. The tools stand in one row over a
// tray at the bottom, clear of the dogs' targets and with their upper part above the 64-unit
// banner strip; the page buttons stand at the sides above it.
#include "content/TableBuilders.h"

namespace medplay::content_detail {

namespace {

// Fills the puppy scenes' fields of a table that the caller has already given its size and GUI
// directory, since both are read here. Small helpers build the records: Tray and RowTool for what
// lies on a numbered page, Thing for what has no page of its own. Each scene then gets a backdrop,
// its objects and its tools, with page numbers counted from 1. A few indices set along the way are
// places in these lists, so the order of records matters. X and Y are centres: a tool 140 tall at
// 1000 ends at 1070.
constexpr double kRowY = 1000;  // tools 140 units tall at most still end above 1072
// Above the row, and above the end page's buttons: a quick second tap on "forward" must not
// land on "saveAlbumButton" once the end page is up.
constexpr double kPageButtonY = 900;
constexpr const char* kPuppyTools = "Images/tools/";

// With X and Y as centres the tray covers 104 to 664 across and 930 to 1080 down. These are fixed
// units, while the tools' x values are fractions of W, so another width would move the tools but
// not the tray. Each page needs its own record, and all of them are named "tray1" unless the
// caller renames them.
LayoutRecord Tray(int page) {
    return {.IMG = "Images/tools/Tuvash_Tray.png",
            .W = 560,
            .H = 150,
            .X = 384,
            .Y = 1005,
            .NAME = "tray1",
            .page = page};
}

// Fixes Y for every tool in the row, so a caller chooses only x and must keep h to 140 or less.
// The path is taken by value and moved, which lets callers pass a freshly joined string without
// another copy.
LayoutRecord RowTool(const char* name, std::string img, double w, double h, double x, int page) {
    return {.IMG = std::move(img), .W = w, .H = h, .X = x, .Y = kRowY, .NAME = name, .page = page};
}

// Sets no page, so the record keeps its default one. It serves for scenery and for single records
// such as the sud or the puff.
LayoutRecord Thing(const char* name, std::string img, double w, double h, double x, double y) {
    return {.IMG = std::move(img), .W = w, .H = h, .X = x, .Y = y, .NAME = name};
}

// The prefix is a plain character pointer, so it has to become a std::string before the file name
// can be added.
std::string Tool(const char* file) {
    return std::string(kPuppyTools) + file;
}

}  // namespace

void AddPuppyTables(ContentTable& t) {
    const double W = t.W_, H = t.H_;
    // The buttons mirror each other, 50 units in from either edge. At 80 wide, the back button
    // ends at x = 90, just left of the tray's edge at 104.
    t.CARE_PAGE_OBJ = {
        {.IMG = t.DIR_GUI + "button_back.png",
         .W = 80,
         .H = 80,
         .X = 50,
         .Y = kPageButtonY,
         .NAME = "backward",
         .CLICKABLE = true},
        {.IMG = t.DIR_GUI + "button_forward.png",
         .W = 80,
         .H = 80,
         .X = W - 50,
         .Y = kPageButtonY,
         .NAME = "forward",
         .CLICKABLE = true},
    };
    // Set this early because the ultrasound and mother scenes also take pictures from this
    // directory, well before the pamper scene.
    t.PAMPER_DIR = "Images/pamper/";

    t.BATH_BG = Backdrop(t, "Images/background/Tuvash_BathBG.png");
    t.BATH_OBJ = {
        Thing("shelf", "Images/background/Tuvash_BathShelf.png", 200, 120, 0.83 * W, 0.2 * H),
        Thing("duck", "Images/Toys/Tuvash_RubberDuck.png", 110, 100, 0.14 * W, 0.72 * H),
    };
    // The last argument is the page, so the x values start again at the left for page 2. They are
    // centres: with W at 768 the towel stands at about 568 and ends at 628, inside the tray's
    // right edge at 664.
    t.BATH_TOOLS = {
        Tray(1),
        Tray(2),
        RowTool("shower", Tool("Tuvash_Tools_Shower.png"), 100, 120, 0.23 * W, 1),
        RowTool("soap", Tool("Tuvash_Tools_Soap.png"), 90, 70, 0.36 * W, 1),
        RowTool("shampoo", Tool("Tuvash_Tools_Shampoo.png"), 70, 120, 0.48 * W, 1),
        RowTool("conditioner", Tool("Tuvash_Tools_Conditioner.png"), 70, 120, 0.6 * W, 1),
        RowTool("towel", "Images/Towels/Tuvash_Towel_1.png", 120, 90, 0.74 * W, 1),
        RowTool("hairspray", Tool("Tuvash_Tools_HairSpray.png"), 60, 130, 0.25 * W, 2),
        RowTool("comb", Tool("Tuvash_Tools_Comb.png"), 58, 140, 0.4 * W, 2),
        RowTool("treat", "Images/food/Tuvash_Treat.png", 100, 80, 0.55 * W, 2),
        RowTool("tiara", "Images/tiaras/Tiara1.png", 105, 64, 0.7 * W, 2),
    };
    t.SUD = Thing("sud", Tool("Tuvash_Sud.png"), 60, 60, 0.5 * W, 0.5 * H);
    // The record has to be assigned before the arrow can reach into it, and assigning it again
    // later would drop this entry.
    t.SUD->EXTRA["MAX"] = 30;
    t.SPRINKLE = Thing("sprinkle", Tool("Tuvash_WaterDrop.png"), 24, 36, 0.5 * W, 0.5 * H);

    t.CARE_BG = Backdrop(t, "Images/background/Tuvash_CareBG.png");
    t.CARE_OBJ = {
        Thing("basket", "Images/background/Tuvash_Basket.png", 160, 130, 0.14 * W, 0.27 * H),
        Thing("shelf", "Images/background/Tuvash_Shelf.png", 150, 200, 0.86 * W, 0.22 * H),
    };
    t.CARE_TOOLS = {
        Tray(1),
        Tray(2),
        RowTool("comb", Tool("Tuvash_Tools_Comb.png"), 58, 140, 0.22 * W, 1),
        RowTool("pacifier", "Images/Pacifiers/Tuvash_Pacifier_1.png", 90, 90, 0.35 * W, 1),
        RowTool("bottle", "Images/food/Tuvash_Tools_Bottle1.png", 70, 130, 0.48 * W, 1),
        RowTool("powder", Tool("Tuvash_Tools_Powder.png"), 80, 120, 0.61 * W, 1),
        RowTool("leash", "Images/leashes/Tuvash_Leash1.png", 90, 120, 0.75 * W, 1),
        RowTool("diaper", "Images/diapers/TuvashReskin_Diaper1.png", 110, 90, 0.25 * W, 2),
        RowTool("jerky", "Images/food/Tuvash_Jerky.png", 110, 70, 0.4 * W, 2),
        RowTool("ointment", Tool("Pettigrace_Tools_Ointment_001.png"), 60, 120, 0.55 * W, 2),
        RowTool("rashspray", Tool("Tuvash_Tools_RashSpray.png"), 60, 130, 0.7 * W, 2),
    };
    t.POWDER_PUFF = Thing("puff", Tool("Tuvash_PowderPuff.png"), 90, 90, 0.5 * W, 0.6 * H);
    // Like the sud's MAX, this number goes into EXTRA only once the record exists.
    t.POWDER_PUFF->EXTRA["NUM"] = 6;

    const std::string us = "Images/ultrasound/";
    t.ultrasoundBG = Backdrop(t, us + "Tuvash_UltrasoundBG.png");
    // A column of small things at the left edge, the clock and the monitor's stand at the
    // right, the cuff on the mother's foreleg; IDX_CUFF (7) and IDX_MONITOR name the last two.
    // The monitor stands at the top, clear of the tall mothers' heads.
    t.ULTRASOUND_OBJ = {
        Thing("poster", us + "Tuvash_Poster.png", 120, 100, 70, 160),
        Thing("cabinet", us + "Tuvash_Cabinet.png", 120, 200, 70, 330),
        Thing("plant", us + "Tuvash_Plant.png", 100, 170, 70, 540),
        Thing("clipboard", us + "Tuvash_Clipboard.png", 90, 120, 70, 730),
        Thing("bin", us + "Tuvash_Bin.png", 90, 100, 70, 880),
        Thing("clock", us + "Tuvash_Clock.png", 80, 80, 720, 440),
        Thing("cuff", us + "Tuvash_BPCuff.png", 150, 110, 230, 760),
        Thing("monitorStand", us + "Tuvash_MonitorStand.png", 120, 300, 600, 450),
    };
    // Counted from 1 in ULTRASOUND_OBJ, where the stand is the last of eight. It does not point at
    // the record named "monitor", which is in ULTRASOUND_TOOLS. Putting an object ahead of the
    // cuff or the stand shifts these numbers.
    t.IDX_MONITOR = 8;
    // The monitor and the blood pressure parts are written out in full because RowTool would put
    // them in the row. The monitor covers 0 to 300 down, and its stand, 300 tall around 450,
    // begins exactly there. The machine ends at 810 and its two buttons begin at 815, with 10
    // units between them; they end at 865, above the tools of the row.
    t.ULTRASOUND_TOOLS = {
        Tray(1),
        Tray(2),
        RowTool("gel", Tool("Tuvash_Tools_BellyJelly1.png"), 70, 120, 0.25 * W, 1),
        RowTool("sonogram", us + "Tuvash_UltraSound_Tool1.png", 70, 130, 0.4 * W, 1),
        RowTool("towel", "Images/Towels/Tuvash_Towel_1.png", 120, 90, 0.58 * W, 1),
        {.IMG = us + "Tuvash_Monitor.png",
         .W = 500,
         .H = 300,
         .X = 510,
         .Y = 150,
         .NAME = "monitor",
         .page = 1},
        RowTool("stethescope", Tool("Tuvash_Tools_Stetho1.png"), 100, 120, 0.22 * W, 2),
        RowTool("treat", "Images/food/Tuvash_Treat.png", 100, 80, 0.36 * W, 2),
        RowTool("pills", Tool("Tuvash_Tools_Meds2.png"), 80, 100, 0.5 * W, 2),
        RowTool("tissuebox", t.PAMPER_DIR + "tissuebox.png", 110, 90, 0.65 * W, 2),
        {.IMG = us + "Tuvash_BPMachine.png",
         .W = 160,
         .H = 180,
         .X = 600,
         .Y = 720,
         .NAME = "bloodpressure",
         .page = 2},
        {.IMG = us + "Tuvash_BP_Off.png",
         .W = 50,
         .H = 50,
         .X = 560,
         .Y = 840,
         .NAME = "bp_off",
         .page = 2},
        {.IMG = us + "Tuvash_BP_On.png",
         .W = 50,
         .H = 50,
         .X = 620,
         .Y = 840,
         .NAME = "bp_on",
         .page = 2},
    };
    // Both trays come first in ULTRASOUND_TOOLS, so the gel is third. One more tray in front would
    // make it 4.
    t.IDX_GEL = 3;

    // Six foods over one wide tray; the wish bubble stands above the puppy's right ear.
    const std::string food = "Images/food/";
    t.FEED_BG = Backdrop(t, "Images/background/Tuvash_KitchenBG.png");
    t.FEED_OBJ = {
        Thing("cupboard", "Images/background/Tuvash_Cupboard.png", 160, 220, 0.12 * W, 0.25 * H),
        Thing("mat", "Images/background/Tuvash_FeedMat.png", 300, 80, 0.5 * W, 0.8 * H),
    };
    // Six tools in equal steps of 0.13 W need more room than Tray() gives, so this tray is 700
    // wide and covers 34 to 734. With W at 768 the bottle begins near 96 and the treat ends near
    // 680, both beyond the ends of a 560 tray.
    t.FEED_TOOLS = {
        {.IMG = "Images/tools/Tuvash_Tray.png",
         .W = 700,
         .H = 150,
         .X = 384,
         .Y = 1005,
         .NAME = "tray",
         .page = 1},
        RowTool("bottle", food + "Tuvash_Tools_Bottle1.png", 70, 130, 0.17 * W, 1),
        RowTool("kibble", food + "TuvashReskin_FoodBowl1b.png", 110, 70, 0.3 * W, 1),
        RowTool("water", food + "TuvashReskin_WaterBowl1b.png", 110, 70, 0.43 * W, 1),
        RowTool("wetfood", food + "Tuvash_WetFood.png", 100, 70, 0.56 * W, 1),
        RowTool("rawhide", food + "Tuvash_Rawhide.png", 110, 60, 0.69 * W, 1),
        RowTool("treat", food + "Tuvash_Treat.png", 100, 80, 0.82 * W, 1),
    };
    t.THOUGHT_BUBBLE =
        Thing("thoughtBubble", "Images/background/Tuvash_ThoughtBubble.png", 200, 170, 0, 0);

    // The mother at the left, her puppy at the right; eleven tools over two pages.
    t.momCareBG = Backdrop(t, "Images/background/Tuvash_MomCareBG.png");
    t.MOM_CARE_OBJ = {
        Thing("window", "Images/background/Tuvash_Window.png", 180, 200, 0.82 * W, 0.2 * H),
    };
    // Page 1 holds six tools on the usual 560 tray, so the steps follow the widths: 0.1 W between
    // the narrow hairspray and comb, 0.135 W on either side of the 100 wide stethoscope. A wider
    // picture here means moving its neighbours.
    t.MOM_CARE_TOOLS = {
        Tray(1),
        Tray(2),
        RowTool("brush", t.PAMPER_DIR + "brush.png", 70, 130, 0.19 * W, 1),
        RowTool("hairspray", Tool("Tuvash_Tools_HairSpray.png"), 60, 130, 0.3 * W, 1),
        RowTool("comb", Tool("Tuvash_Tools_Comb.png"), 58, 140, 0.4 * W, 1),
        RowTool("bow", "Images/Bows/bow1.png", 100, 80, 0.52 * W, 1),
        RowTool("stethescope", Tool("Tuvash_Tools_Stetho1.png"), 100, 120, 0.655 * W, 1),
        RowTool("bone", food + "Tuvash_Rawhide.png", 110, 60, 0.79 * W, 1),
        RowTool("water", food + "TuvashReskin_WaterBowl2b.png", 110, 70, 0.22 * W, 2),
        RowTool("bottle", food + "Tuvash_Tools_Bottle1.png", 70, 130, 0.36 * W, 2),
        RowTool("leash", "Images/leashes/Tuvash_Leash1.png", 90, 120, 0.5 * W, 2),
        RowTool("reward", "Images/Rewards/reward1.png", 100, 100, 0.64 * W, 2),
        RowTool("toy", "Images/Toys/Tuvash_Toy_1.png", 100, 100, 0.78 * W, 2),
    };

    // The bed and blanket pictures are drawn at each visit from these stems.
    const std::string nursery = "Images/nursery/";
    t.NURSERY_BG = Backdrop(t, nursery + "Tuvash_NurseryBG.png");
    t.NURSERY_OBJ = {
        Thing("mobile", nursery + "Tuvash_Mobile.png", 160, 200, 0.15 * W, 0.15 * H),
        Thing("lamp", nursery + "Tuvash_Lamp.png", 100, 180, 0.88 * W, 0.35 * H),
    };
    // The bed and blanket have an IMG without extension, so it names no picture until the rest of
    // the name is added. The bed is in the tool list and belongs to page 1, but it stands at 0.6 H
    // and not in the row, hence the full record.
    t.NURSERY_TOOLS = {
        Tray(1),
        Tray(2),
        {.IMG = nursery + "Tuvash_Bed",
         .W = 700,
         .H = 500,
         .X = 384,
         .Y = 0.6 * H,
         .NAME = "bed",
         .page = 1},
        RowTool("bottle", food + "Tuvash_Tools_Bottle1.png", 70, 130, 0.25 * W, 1),
        RowTool("treat", food + "Tuvash_Treat.png", 100, 80, 0.4 * W, 1),
        RowTool("pacifier", "Images/Pacifiers/Tuvash_Pacifier_1.png", 90, 90, 0.55 * W, 1),
        RowTool("mp3", nursery + "Tuvash_MP3.png", 80, 120, 0.7 * W, 1),
        RowTool("blanket", nursery + "Tuvash_Blanket", 140, 60, 0.3 * W, 2),
        RowTool("toy", "Images/Toys/Tuvash_Toy_1.png", 100, 100, 0.5 * W, 2),
        RowTool("reward", "Images/Rewards/reward1.png", 100, 100, 0.7 * W, 2),
    };

    // Eleven tools over three pages, each page on its own tray.
    t.pamperBG = Backdrop(t, "Images/background/Tuvash_PamperBG.png");
    t.PAMPER_OBJ = {
        Thing("mirror", t.PAMPER_DIR + "mirror.png", 160, 220, 0.13 * W, 0.2 * H),
        Thing("plant", t.PAMPER_DIR + "plant.png", 110, 180, 0.88 * W, 0.25 * H),
    };
    // Tray() names every tray "tray1", so the copies for pages 2 and 3 are renamed here and this
    // scene's three trays can be told apart by name. Their page numbers come from the arguments
    // and stay as they are.
    LayoutRecord tray2 = Tray(2), tray3 = Tray(3);
    tray2.NAME = "tray2";
    tray3.NAME = "tray3";
    // Each page is spread evenly about 0.5 W: four tools from 0.26 to 0.74 in steps of 0.16, three
    // from 0.3 to 0.7 in steps of 0.2. With W at 768 that centre is 384, the middle of the tray.
    // Adding a tool means spacing its whole page again.
    t.PAMPER_TOOLS = {
        Tray(1),
        tray2,
        tray3,
        RowTool("comb", Tool("Tuvash_Tools_Comb.png"), 58, 140, 0.26 * W, 1),
        RowTool("towel", "Images/Towels/Tuvash_Towel_2.png", 120, 90, 0.42 * W, 1),
        RowTool("ointment", Tool("Pettigrace_Tools_Ointment_001.png"), 60, 120, 0.58 * W, 1),
        RowTool("rashspray", Tool("Tuvash_Tools_RashSpray.png"), 60, 130, 0.74 * W, 1),
        RowTool("collar", "Images/leashes/Tuvash_Collar_1.png", 140, 50, 0.3 * W, 2),
        RowTool("tag", "Images/leashes/Tuvash_Tag_1.png", 80, 80, 0.5 * W, 2),
        RowTool("jerky", food + "Tuvash_Jerky.png", 110, 70, 0.7 * W, 2),
        RowTool("wetfood", food + "Tuvash_WetFood.png", 100, 70, 0.26 * W, 3),
        RowTool("kibble", food + "TuvashReskin_FoodBowl1b.png", 110, 70, 0.42 * W, 3),
        RowTool("rawhide", food + "Tuvash_Rawhide.png", 110, 60, 0.58 * W, 3),
        RowTool("water", food + "TuvashReskin_WaterBowl1b.png", 110, 70, 0.74 * W, 3),
    };
}

}  // namespace medplay::content_detail
