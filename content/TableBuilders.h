// Building blocks the three mode tables share; private to the content library.
#pragma once

#include <array>
#include <string>
#include <utility>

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

// The records of the puppy-care scenes and their page buttons (standard table only).
void AddPuppyTables(ContentTable& t);

}  // namespace medplay::content_detail
