// The kit's asset manager: reads a JSON description from the kit's data folder of the
// resource folder and makes its objects with the factory. Every call reads its file anew.
//
// A missing or invalid file gives an empty result (or null) with a console line; a record
// that is not an object, has a field of a wrong type, has no name, is an animation in a list
// of display objects, or that the factory cannot make, is skipped with a console line.
#pragma once

#include <memory>
#include <string>

#include "engine/DisplayObject.h"
#include "utility/Kit.h"
#include "utility/animation.h"

namespace medplay::utility {

// The objects of `display_objects` in "<name>.json", each inserted into group in list order
// (the last on top).
Assets getAssets(const Kit& kit, const std::string& name, engine::Group& group);
// The patients 1..num_patients of the patient set "<name>.json", all at one place, each in
// group; patient i is named, and sends, the set's name followed by i.
Assets getPatients(const Kit& kit, const std::string& name, engine::Group& group);
// As getAssets, from "gameplay/<name>.json".
Assets createPatient(const Kit& kit, engine::Group& group, const std::string& name);
// The object of the stage's `background` record, in no group.
engine::Obj getLevelBackground(const Kit& kit, int stage);
// The stage's items for the play mode of the button named modeButton ("button_pictures",
// "button_words", "button_zen", "button_challenge"), each in group; in challenge mode each is
// named, and sends, its name followed by its place in the list.
Assets getLevelItems(const Kit& kit, int stage, engine::Group& group,
                     const std::string& modeButton);
// The animation of the `properties` record of "<name>.json", inserted into group.
std::shared_ptr<Animation> getAnimation(const Kit& kit, const std::string& name,
                                        engine::Group& group);

// The play-mode word of a mode button's name; empty for any other name.
std::string PlayModeWord(const std::string& modeButton);

}  // namespace medplay::utility
