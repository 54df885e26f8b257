// What the menu screens share: their fade, the banner request, building a screen from its
// records, and the patient-choice handler that the test scene borrows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/ContentTable.h"
#include "content/manifest.h"
#include "engine/Scene.h"
#include "shell/Shell.h"

namespace medplay::menus {

// The table's screen change option as an engine transition (a fade; none for another effect).
engine::Transition ScreenFade(const ContentTable& table);

// The menu screens ask for a banner at the bottom when they are created.
void RequestBottomBanner(engine::Engine& engine);

// Entering a screen ends the visit of the one before it.
void RemovePreviousScene(engine::Scene& scene);

// A choice button: its name begins with "select".
bool IsChoice(std::string_view name);

// Makes the background and then each record in order with CreateImage, copies VALUE to value
// (0 where there is none) and puts the group into the scene view. Set the screen's handler
// slot before calling: CreateImage attaches the slot as it stands.
void BuildScreen(Shell& shell, engine::Scene& scene, const LayoutRecord* background,
                 const RecordList& records);

// How a patient choice is handled on one screen.
struct PatientChoice {
    const ContentTable& (*table)();
    const char* backScene;  // where "backButton" leads
    bool interstitial;      // sends "showInterstitial" 50 ms after a patient is chosen
};

// Click on "began"; on "ended" a choice sets selectedChar and goes to the mode's GAME_MODE
// entry of selectedProcedure, "homeButton" goes to "mainmenu", "backButton" to backScene.
// With selectedProcedure unset (or naming no scene) a choice is only logged. Answers true.
TouchHandler MakePatientHandler(Shell& shell, PatientChoice choice);

// Per-scene registration, in the scene's own file.
void RegisterMainmenu(Shell& shell);
void RegisterModeSelect(Shell& shell);
void RegisterSelectProcedure(Shell& shell);
void RegisterSelectPatient(Shell& shell);
void RegisterGalleryScreen(Shell& shell);
void RegisterRestart(Shell& shell);
void RegisterSceneTest(Shell& shell);

// The pictures each screen builds in code, for the asset manifest.
void AddMainmenuAssets(std::vector<AssetEntry>& out);
void AddGalleryAssets(std::vector<AssetEntry>& out, double width, double height);
void AddSceneTestAssets(std::vector<AssetEntry>& out);

}  // namespace medplay::menus
