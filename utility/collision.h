// The kit's collision rules: how a dragged kit tool treats the problems under its hit box,
// the sound cues it reports as application events, and the mini tray that takes what the
// tweezers carry.
//
// A rule walks the problems by name and treats the first one that has one of its `tool`
// values, is not destroyed and meets the tool's hit box; one call treats one problem. Fades
// count whole hits, the alpha following from them: the fading rules take four hits to clear
// a problem at full alpha, "heater" five; "suction", "suction2", "syringe", "tweezers",
// "ointment" and "poker" one.
#pragma once

#include <string>

#include "engine/DisplayObject.h"
#include "utility/Kit.h"

namespace medplay::utility {

// Sound cues ("water_tool_sound" ...) and the two further events the rules send.
inline constexpr const char* kDropToolSound = "drop_tool_sound";
// Its target is the tweezers that picked a problem up.
inline constexpr const char* kOpenMiniTray = "open_mini_try";
inline constexpr const char* kAttachPliers = "attach_pliars";

// What loading the rules does to the random source: three draws thrown away, once a run,
// before the first scene.
void LoadCollisionRules(engine::Random& random);

// True when the content boxes meet, touching edges included; false when either is missing or
// has left the display.
bool isColliding(const engine::Obj& a, const engine::Obj& b);

// One hit of a fade that clears a problem at full alpha in hitsToClear hits: the alpha is
// derived from the whole hits taken; at 0 the problem is destroyed.
void FadeHit(const engine::Obj& problem, KitFields& f, int hitsToClear);

// Runs the rule of the tool's name on problems (which the water level rule updates: its
// "water" entry), then the mini-tray drop. A tool of a name without a rule only drops. The
// stage word "procedure3" draws the water larger and higher; the view mode "microscopic"
// keeps the "qtip" off "tissue" and "water_sprayer" problems.
void checkCollision(const Kit& kit, const engine::Obj& tool, Assets& problems,
                    const engine::Obj& tray, const std::string& stageWord,
                    const engine::Obj& pliersTarget, const std::string& viewMode);

// Moves the problem the tool carries into the tray at a random whole point of the tray's hit
// box, without an event.
void placeRandomInMiniTray(const Kit& kit, const engine::Obj& tool, const engine::Obj& tray);

}  // namespace medplay::utility
