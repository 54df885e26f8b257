// The line procedures: the central venous line and the PICC line, both ending in the lab of
// vaccine mode.
#pragma once

#include <vector>

#include "content/ContentTable.h"
#include "content/manifest.h"
#include "engine/Geometry.h"
#include "line/PhasedProcedureScene.h"
#include "shell/Shell.h"

namespace medplay {

// "central" and "picc". The factories keep the shell by reference.
void RegisterLineScenes(Shell& shell);

void RegisterCentral(Shell& shell);
void RegisterPicc(Shell& shell);

// Every picture the line scenes build in code, for the asset manifest.
void AddLineAssets(std::vector<AssetEntry>& out);
void AddCentralAssets(std::vector<AssetEntry>& out);
void AddPiccAssets(std::vector<AssetEntry>& out);

namespace line {

// A held tool's scale, which a placed tool keeps.
inline constexpr double kHeldScale = 1.5;

// The banner strip of the advertising: a held push let go in it goes back to its place.
inline constexpr double kBannerStrip = 64;
// How much of a pushed object must stay in sight above the strip to be grabbed again.
inline constexpr double kGrabMargin = 40;

// dataLine, audiodata, the vaccine lab next.
ModeProfile LineProfile(const char* scene);
// The frame's line form: held tools at 1.5, the needle group, the fixed patient.
PhasedSettings LineSettings(CreateRequest banner, PhasedPatient patient);
// The definition's parts the two scenes share: the five-page tray, no banners, the scenery
// that takes no touch, the hint arrow on top of the scene, the lab afterwards.
ProcedureDefinition LineDefinition(Steps steps, const RecordList ContentTable::*tools,
                                   ToolTarget first);

// The record size of the tool of that NAME, and the size it shows at while held (and once
// placed); zero when the records lack it.
engine::Vec2 RecordSize(const RecordList& tools, const std::string& name);
engine::Vec2 HeldSize(const RecordList& tools, const std::string& name);
// The pictures the scenes share: the X-ray, the filled lidocaine syringe, the needle group's
// needle.
void AddSharedAssets(std::vector<AssetEntry>& out);

}  // namespace line

}  // namespace medplay
