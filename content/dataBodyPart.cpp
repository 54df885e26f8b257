// Body-part treatment content: the shared backdrop and the trays of the hand, foot, knee and
// heart, the ear's backdrop and trays, and the sinus's and the stomach's trays.
#include <initializer_list>

#include "content/TableBuilders.h"

namespace medplay::content_detail {

namespace {

struct TrayTool {
    const char* name;
    const char* file;
    double w, h;
};

// The tools of a page side by side in one row above the banner strip, evenly spaced; every
// target of these scenes lies above 0.75 H, clear of the row.
void AddRow(RecordList& out, const ContentTable& t, int page, std::initializer_list<TrayTool> row) {
    constexpr double kRowY = 0.88;
    const double pitch = t.W_ / static_cast<double>(row.size());
    double x = pitch / 2;
    for (const TrayTool& tool : row) {
        out.push_back({.IMG = ToolPath(tool.file),
                       .W = tool.w,
                       .H = tool.h,
                       .X = x,
                       .Y = kRowY * t.H_,
                       .NAME = tool.name,
                       .page = page});
        x += pitch;
    }
}

constexpr TrayTool kBetadine{"betadine", "Trallis_Tool_Betadine.png", 60, 140};
constexpr TrayTool kShot{"shot", "Trallis_Tool_Syringe.png", 40, 180};
constexpr TrayTool kScalpel{"scalpel", "Trallis_Tool_Scalpel.png", 40, 160};
constexpr TrayTool kTweezer{"tweezer", "Trallis_Tool_Tweezer.png", 40, 160};
constexpr TrayTool kXray{"xray", "Trallis_Tool_Xray.png", 120, 110};
constexpr TrayTool kPuss{"puss", "Trallis_PussSyringe.png", 40, 180};
constexpr TrayTool kSew{"sew", "Trallis_Tool_Needle.png", 80, 80};
constexpr TrayTool kBandage{"bandage", "Trallis_Tool_Bandage.png", 100, 80};
constexpr TrayTool kLaser{"laser", "Trallis_Tool_Laser.png", 60, 170};
constexpr TrayTool kMonitor{"xray2", "Trallis_Tool_Monitor.png", 110, 95};
constexpr TrayTool kEkg{"ekg", "Trallis_Tool_Ekg.png", 90, 90};
constexpr TrayTool kIv{"iv", "Trallis_Tool_IVa.png", 80, 120};
constexpr TrayTool kProng{"prong", "Mirrowen_HeartProng.png", 50, 150};
constexpr TrayTool kScissors{"scissors", "Mirrowen_Scissors.png", 60, 140};
constexpr TrayTool kTube{"tube", "Mirrowen_HeartTube.png", 40, 120};
constexpr TrayTool kGel{"gel", "Mirrowen_HeartGel.png", 50, 150};
constexpr TrayTool kMask{"mask", "Trallis_Tool_OxygenMask.png", 110, 110};
constexpr TrayTool kRetractor{"prong", "Trallis_Tool_MedScissors.png", 60, 150};

// The ear's tools stand higher than the row: the tallest clears the banner strip, and the
// cleaning tools' hit rectangles, well above them, lie off every problem of the patient files
// while the tools rest (laser and burn far to the sides).
constexpr double kEarRowY = 0.86;
struct EarTool {
    TrayTool tool;
    double x;  // fraction of W
    int page;
};
constexpr EarTool kEarTools[] = {
    {kMask, 0.3, 1},
    {{"camera", "Trallis_Tool_Camera.png", 120, 100}, 0.7, 1},
    {{"burn", "Trallis_Tool_Burn.png", 60, 170}, 0.13, 2},
    {{"water_sprayer", "Trallis_Tool_WaterSprayer.png", 80, 160}, 0.39, 2},
    {{"suction", "Trallis_Tool_Suction.png", 50, 180}, 0.62, 2},
    {{"laser", "Trallis_Tool_Laser.png", 60, 170}, 0.91, 2},
};

}  // namespace

void AddBodyPartTables(ContentTable& t) {
    t.STOMACH_BG = Backdrop(t, "Images/background/Trallis_Stomach_BG.png");

    t.HAND_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    AddRow(t.HAND_TOOLS, t, 1, {kBetadine, kShot, kScalpel, kTweezer, kXray});
    AddRow(t.HAND_TOOLS, t, 2, {kPuss, kSew, kBandage});

    t.FOOT_TOOLS = {TrayPicture(t, 1)};
    AddRow(t.FOOT_TOOLS, t, 1, {kXray, kBetadine, kTweezer, kPuss, kShot, kSew});

    t.KNEE_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    AddRow(t.KNEE_TOOLS, t, 1, {kBetadine, kShot, kScalpel, kXray, kPuss, kLaser});
    AddRow(t.KNEE_TOOLS, t, 2, {kSew, kBandage});

    t.HEART_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    AddRow(t.HEART_TOOLS, t, 1, {kMonitor, kEkg, kShot, kIv, kXray, kScalpel});
    AddRow(t.HEART_TOOLS, t, 2, {kProng, kScissors, kTube, kGel, kSew, kBandage});
    t.EAR_BG = Backdrop(t, "Images/background/Trallis_Ear_Room.png");
    t.EAR_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    for (const EarTool& e : kEarTools) {
        t.EAR_TOOLS.push_back({.IMG = ToolPath(e.tool.file),
                               .W = e.tool.w,
                               .H = e.tool.h,
                               .X = e.x * t.W_,
                               .Y = kEarRowY * t.H_,
                               .NAME = e.tool.name,
                               .page = e.page});
    }

    // The sinus: the first three phases on page 1, the sewing and the nose bandage on page 2.
    t.SINUS_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    AddRow(t.SINUS_TOOLS, t, 1, {kShot, kIv, kScalpel, kXray, kTweezer, kLaser});
    AddRow(t.SINUS_TOOLS, t, 2, {kSew, kBandage});

    t.STOMACH_TOOLS = {TrayPicture(t, 1), TrayPicture(t, 2)};
    AddRow(t.STOMACH_TOOLS, t, 1, {kShot, kIv, kEkg, kMask});
    AddRow(t.STOMACH_TOOLS, t, 2, {kBetadine, kScalpel, kRetractor, kTweezer, kSew, kBandage});
}

}  // namespace medplay::content_detail
