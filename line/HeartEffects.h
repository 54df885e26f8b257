// The small self-running effects that make a patient's heart look alive: the beating heart of
// the heart view, the beating icon on a monitor tool, and the running monitor trace.
#pragma once

#include <vector>

#include "content/manifest.h"
#include "engine/DisplayObject.h"
#include "engine/Scene.h"

namespace medplay {

inline constexpr double kHeartBeatShownMs = 1000;    // heart1
inline constexpr double kHeartBeatSqueezedMs = 400;  // heart2

// heart1 for 1000 ms, then heart2 for 400 ms, again and again (tag "heart_pulse"). With
// keepHitTestable, the hidden heart1 still takes touches. Cancelling the tag leaves the
// picture that shows; the caller removes the pictures.
void HeartPulse(const engine::Scene& scene, const engine::Obj& heart1, const engine::Obj& heart2,
                bool keepHitTestable);

inline constexpr const char* kHeartIconPicture = "Images/tools/heart.png";
inline constexpr double kHeartIconWidth = 35;
inline constexpr double kHeartIconHeight = 30;
inline constexpr double kHeartIconSmall = 0.5;
inline constexpr double kHeartIconMs = 300;
inline constexpr double kHeartIconHoldMs = 280;

// The icon shrinks to scale 0.5 and grows to 1 in 300 ms each, then holds 280 ms, again and
// again (tag "heart"). The scales are absolute: an icon made at 2 never returns to 2.
void PulseHeartIcon(const engine::Scene& scene, const engine::Obj& icon);

inline constexpr int kEkgFrames = 7;
inline constexpr double kEkgFrameSize = 100;
inline constexpr double kEkgScale = 0.8;
inline constexpr double kEkgFrameMs = 80;
inline constexpr engine::Vec2 kEkgOffset{78.5, -40};  // from the tool

// "Images/tools/ekg" + i + ".png", i from 1.
std::string EkgFrame(int i);

// The trace: a group of the seven frames, hidden, in the tool's parent at the tool's place
// plus kEkgOffset, with one frame after the other shown for 80 ms (tag "ekg"), starting
// with frame 1. Returns the group; the caller removes it.
engine::GroupRef ShowEkgTrace(const engine::Scene& scene, const engine::Obj& tool);

// The icon and the trace frames.
void AddHeartEffectAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
