// The launch sequence of the game, and the saved-picture counter it reads back.
#pragma once

#include <functional>
#include <string_view>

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

// Runs once per launch: status bar, tables, game state, advertising order and waterfall,
// sound flags, scenes, "mainmenu", effect preload, then the per-frame and system listeners
// (on the engine's bus, never removed).
void StartUp(Shell& shell, const StartHooks& hooks);

// The counter file the file form of picture saving keeps in the documents folder.
inline constexpr const char* kImagesSavedFile = "imagesSaved.txt";
inline constexpr int kMaxSavedImages = 16;

// The counter from its text: a whole number 0 to 16, blanks around it allowed; anything
// else counts as 0.
int ParseImagesSaved(std::string_view text);
// The counter as last written; 0 when the file is missing or unreadable.
int ReadImagesSaved(const engine::Files& files);

}  // namespace medplay
