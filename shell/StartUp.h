// The launch sequence of the game.
#pragma once

#include <functional>

#include "engine/Device.h"
#include "shell/Shell.h"

namespace medplay {

// What start-up calls in the areas it does not own; an empty hook is skipped.
struct StartHooks {
    // Registers every scene; called before "mainmenu" is requested.
    std::function<void(Shell&)> registerScenes;
    // The advertising waterfall's initialize: called once WATERFALL_ORDER is set and before
    // the first scene is built.
    std::function<void(Shell&)> initializeWaterfall;
};

// The store pages the main menu opens.
inline constexpr const char* kMoreGamesLink = "https://store.example.com/developer/medplay";
inline constexpr const char* kDemoGameUrl = "https://store.example.com/app/medplay-pets";

// Runs once per launch: status bar, tables, leftover temporary files, the saved-picture
// counter, game state, advertising order and waterfall,
// sound flags, scenes, "mainmenu", effect preload, then the per-frame and system listeners
// (on the engine's bus, never removed).
void StartUp(Shell& shell, const StartHooks& hooks);

}  // namespace medplay
