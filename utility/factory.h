// The kit's object factory: one display object from one record, by its type, with the touch
// rules of the interactive types reported as application events; and the picture, text,
// group and digit makers.
//
// Types: "image", "text", "rect", "input_net", "input_net_image", "one_state_button",
// "two_state_button", "toggle_button", "animation", "draggable", "draggable_spawner" and
// "hitbox_object". Events the objects send:
//   "inputNetTouched"  every touch phase (field "phase") and every tap (no field) on an input
//                      net, an input-net picture, and every touch phase on a one-state button
//   the dispatch       a tap on a one-state button (target the button, fields "x", "y",
//                      "numTaps"), the release of a two-state button, a tap on a toggle
//                      (field "toggle": "on" or "off")
//   "began_drag"       a draggable is touched, or a spawner (target: the new copy)
//   "check_collision"  a held draggable or copy moves (target: it)
//   "stop_drag"        a held draggable or copy is let go (target: it); a copy then goes
//   "end_" + name      a frame animation with a finite loop count ends (target: it)
// A dispatch the kit's allow-list does not hold is dropped with a console line.
#pragma once

#include <memory>
#include <string>

#include "engine/DisplayObject.h"
#include "utility/AssetRecord.h"
#include "utility/Kit.h"

namespace medplay::utility {

inline constexpr const char* kInputNetTouched = "inputNetTouched";
inline constexpr const char* kBeganDrag = "began_drag";
inline constexpr const char* kCheckCollision = "check_collision";
inline constexpr const char* kStopDrag = "stop_drag";
// The font of text records that name none (or "default").
inline constexpr const char* kKitFont = "Mecha";

// The object of the record, in no group; null (with a console line) for a type the factory
// does not know or a record it cannot make: a picture path that is empty, absolute or climbs
// out of the resource folder, a spawner without its clone, an animation without frames.
engine::Obj createObject(const Kit& kit, const AssetRecord& record);

// The picture of file (checked as above): the record's size (0 where absent: the engine reads
// no picture's own size), the kit's scale factors, the record's place and rotation. Null for a
// refused path.
std::shared_ptr<engine::Image> createNewImage(const Kit& kit, const PictureRecord& record,
                                              const std::string& file);
// One line when width is absent (0), else wrapped to width. The height is not applied: the
// engine sizes a wrapped text by its lines.
std::shared_ptr<engine::Text> newText(const Kit& kit, const std::string& text, double size,
                                      const std::string& font, double width = 0, double height = 0);
// A group whose kit type is "displayGroup".
engine::GroupRef newGroup(const Kit& kit);

// The characters of value, last first: the k-th is prefix + character + ".png", 68 by 88,
// scaled by the kit's factors times scaleX and scaleY, at x = -(k - 1) * spacing; a "0" sits
// 2 units lower.
engine::GroupRef forgeDigitsFromString(const Kit& kit, const std::string& prefix,
                                       const std::string& value, double spacing, double scaleX,
                                       double scaleY);
// Minutes, a colon and two-digit seconds of whole seconds of milliseconds.
engine::GroupRef forgeDigitsForCountdownTimer(const Kit& kit, const std::string& prefix,
                                              double milliseconds, double spacing, double scaleX,
                                              double scaleY);

// Whether a path from a description may be loaded: relative and inside the resource folder.
bool IsResourcePath(const Kit& kit, const std::string& path);

}  // namespace medplay::utility
