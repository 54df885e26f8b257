// The AlbumRing, sixteen numbered pictures in the documents folder saved in turn and the
// counter file naming the last one written: the end page writes it, start-up reads it back
// and the gallery shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace medplay {

inline constexpr const char* kImagesSavedFile = "imagesSaved.txt";
inline constexpr int kMaxSavedImages = 16;

// The number after `last`: 1 to 16 in turn; anything out of range starts again at 1.
int AlbumRingNext(int last);
// The picture file of number n: "n.png".
std::string AlbumRingPicture(int n);
// The counter from its text: a whole number 0 to 16, blanks around it allowed; none for
// anything else.
std::optional<int> ParseImagesSaved(std::string_view text);

// The numbers of the pictures that exist, in order.
std::vector<int> AlbumRingPictures(const engine::Files& files);
// The number of the last picture written, as a launch finds it: the counter when it agrees
// with the ring, else the newest picture of the ring (by the time it was written), so that
// the next save overwrites no newer picture; 0 for an empty ring. Says so when it rebuilds.
int AlbumRingReadBack(const engine::Files& files, engine::Log& log);

// Without a usable documents folder nothing is saved; the one warning that says so.
void WarnIfAlbumRingOff(engine::Engine& engine);

// Saves the object as the picture after `last`, as it shows in the content area (hidden and
// off-screen parts left out), then the counter. Answers the number now in
// place, or none (with a warning) when the picture could not be written whole; the old
// picture of that number is then untouched. A counter that cannot be written is warned
// about but does not undo a picture that is in place.
std::optional<int> AlbumRingWrite(engine::Engine& engine, const engine::DisplayObject& obj,
                                  int last);

// Creates the counter holding "0" when there is none; an existing one is left alone.
void AlbumRingEnsureCounter(engine::Engine& engine);

}  // namespace medplay
