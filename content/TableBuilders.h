// Building blocks the three mode tables share; private to the content library.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "content/BabyContentTable.h"
#include "content/ContentTable.h"

namespace medplay::content_detail {

// Constant-initialised, so tables built during static initialisation can use it.
inline constexpr const char* kToolDir = "Images/tools/";

inline std::string ToolPath(const char* file) {
    return std::string(kToolDir) + file;
}

// Constants and gameplay records that are the same in every mode.
ContentTable BuildSharedTable(ContentArea area);

// A full-screen backdrop centred on the content area.
LayoutRecord Backdrop(const ContentTable& t, std::string img);

// The home and back buttons that open every selection list.
RecordList SelectionHeader(const ContentTable& t);

// The six procedure buttons of standard and vaccine mode, pictures in `folder`.
RecordList ProcedureChoices(const ContentTable& t, const std::string& folder);

// The selection header and the three patient buttons, pictures "patient_N.png" in `folder`,
// patient N centred at places[N - 1] (x, y).
RecordList PatientChoices(const ContentTable& t, const std::string& folder,
                          const std::array<std::pair<double, double>, 3>& places);

// Tray tables of the procedure, lab and feeding scenes of standard and vaccine mode;
// the lab and feeding backdrops come from `artFolder`.
void AddProcedureTables(ContentTable& t, const std::string& artFolder);

// The tray picture that lies beneath the tools of `page`.
LayoutRecord TrayPicture(const ContentTable& t, int page);

// The baby-care frame's fields, the same in the four baby tables.
BabyContentTable BuildBabyTable(ContentArea area);

// Babies 1 to 5 in the frame's form: frames DIR_CHAR + "Baby_n_" + 1..frames + ".png", the
// bottom edge on the bottom of the content area.
RecordList BabyRecords(const BabyContentTable& t, int frames);

// The tray picture beneath the tools of a page; it takes no touches.
BabyToolRecord BabyTray(const BabyContentTable& t);

// The shell's bottom banner strip: it covers content y from _H - 64 on.
inline constexpr double kBannerStrip = 64;
// How far the record's bottom edge reaches into the banner strip (0 when it ends above it).
double IntoBannerStrip(const BabyContentTable& t, const LayoutRecord& r);
// The page with every record moved up by `lift`, and a record that would still reach into the
// banner strip further, until it ends on it. Sizes and everything else stay.
std::vector<BabyToolRecord> AboveBannerStrip(const BabyContentTable& t,
                                             std::vector<BabyToolRecord> page, double lift = 0);
// A page of tools standing in the tray: they move up with it, the tray ending on the strip.
std::vector<BabyToolRecord> TrayPageAboveBannerStrip(const BabyContentTable& t,
                                                     std::vector<BabyToolRecord> page);

// The end page: "stickers" and "saveAlbumButton", level with each other above the banner strip.
std::vector<BabyToolRecord> BabyEndPage(const BabyContentTable& t);

// The scene background (GAMEPLAY_BG) of picture `img`.
LayoutRecord BabyBackground(const BabyContentTable& t, std::string img);

// The surface the baby lies on (PAD) of picture `img`.
LayoutRecord BabyPad(const BabyContentTable& t, std::string img);

// The two tears from DIR_CARE beside the baby's eyes, the first mirrored.
std::vector<BabyPartRecord> BabyTears(const BabyContentTable& t);
// The records of the puppy-care scenes and their page buttons (standard table only).
void AddPuppyTables(ContentTable& t);
// The backdrop and trays of the body-part treatment scenes (standard table only).
void AddBodyPartTables(ContentTable& t);

// The surgery scenes' backgrounds, decorations and trays.
void AddSurgeryTables(ContentTable& t);

}  // namespace medplay::content_detail
