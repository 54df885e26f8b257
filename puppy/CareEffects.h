// The effects the puppy-care scenes share: the dog's figure, the accessory picker, the spray
// burst and its drops, and the numbers each scene gives them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/ui/Drag.h"
#include "shell/Shell.h"

namespace medplay {

inline constexpr int kBreeds = 5;
// One value per breed: breed b at b - 1.
template <class T>
using ByBreed = std::array<T, kBreeds>;

// Breed 1's point for every breed.
ByBreed<engine::Vec2> SameForEveryBreed(engine::Vec2 p);
// Breed 1's point, each further breed moved by its offset (breeds 2 to 5, in order): the
// places by number of a target.
std::vector<engine::Vec2> MovedByBreed(engine::Vec2 base, const std::array<engine::Vec2, 4>& moves);

// --- The dog's figure. ---

// Where one figure of a scene stands, per breed, and where its two pictures lie inside it.
struct PetFigureLayout {
    enum class Kind { Puppy, Mother };
    Kind kind = Kind::Puppy;
    ByBreed<engine::Vec2> place{};
    ByBreed<double> scale{1, 1, 1, 1, 1};
    ByBreed<engine::Vec2> inner{};
};

// A group named "petFigure" holding the base picture "body" and above it the eyes-closed
// picture ("normal_blink" for a puppy, "eyes" for a mother dog), same size, same place.
struct PetFigure {
    engine::GroupRef group;
    engine::Obj body;
    engine::Obj eyes;
};

inline constexpr double kPuppyWidth = 600;
inline constexpr double kPuppyHeight = 800;
inline constexpr double kMotherWidth = 700;
inline constexpr double kMotherHeight = 1100;
// Where a puppy's pictures lie inside its figure, by breed (the puppy of the mother-and-puppy
// scene excepted).
ByBreed<engine::Vec2> PuppyPictureOffsets();

// The base picture of breed b ("Images/Puppies/pup" b ".png", "Images/Momma Dogs/mama" b
// ".png") and its eyes-closed twin ("...-2.png").
std::string PetPicture(PetFigureLayout::Kind kind, int breed, bool eyesClosed);

// The figure of that layout for the breed (clamped to 1-5), not inserted anywhere.
PetFigure BuildPetFigure(engine::Engine& engine, const PetFigureLayout& layout, int breed);

// --- The accessory picker. ---

// One list of choices: item i is stem + i + ".png", i = 1..items, each drawn at w x h (its
// own size); opening it may ask for an interstitial.
struct AccessoryCategory {
    std::string scene;
    std::string name;
    std::string stem;
    int items = 0;
    double w = 0;
    double h = 0;
    bool interstitial = false;
    std::string Picture(int i) const { return stem + std::to_string(i) + ".png"; }
};

// Every category of every puppy-care scene.
const std::vector<AccessoryCategory>& AccessoryCategories();
// The scene's category of that name, or null.
const AccessoryCategory* FindAccessoryCategory(std::string_view scene, std::string_view name);

// Fields of one choice: held by the finger that pressed it.
struct AccessoryChoiceFields : engine::ui::DragHold {
    std::string cat;
};

// The place of choice i (from 0): five to a row from (0.2 W, 0.2 H), 0.15 W apart across,
// rowStep (a fraction of the height) apart down.
engine::Vec2 AccessoryChoicePlace(int i, double rowStep, double width, double height);

// At most one open picker; its pictures are the scene's.
class AccessoryPicker {
  public:
    static constexpr double kChoiceSide = 75;  // the longer side of a choice
    static constexpr double kDimmerAlpha = 0.6;
    static constexpr double kPanelRadius = 25;
    static constexpr double kCloseDelayMs = 50;
    static constexpr const char* kClosePicture = "Images/GUI/delete.png";
    static constexpr double kCloseWidth = 114;
    static constexpr double kCloseHeight = 113;

    // Runs with the choice's category and picture, after the picker started closing.
    using Choice = std::function<void(const std::string& cat, const std::string& file)>;
    struct Options {
        double rowStep = 0.2;
        // A choice first stops every effect.
        bool choiceStopsSounds = true;
    };

    AccessoryPicker(const engine::Scene& scene, Shell& shell, Options options, Choice onChoice);
    AccessoryPicker(const AccessoryPicker&) = delete;
    AccessoryPicker& operator=(const AccessoryPicker&) = delete;

    // Removes the open picker at once and opens the category in `into`: a dimmer that
    // swallows every touch and tap, the panel, the close button, the choices; then asks for
    // an interstitial when the category says so.
    void Open(const AccessoryCategory& category, engine::Group& into);
    // Closes the open picker 50 ms later (a click first, with `click`).
    void Close(bool click);

    // The open picker group, or null.
    const engine::GroupRef& group() const { return open_; }
    const std::vector<engine::Obj>& choices() const { return choices_; }

  private:
    bool OnChoiceTouch(engine::TouchEvent& e);

    const engine::Scene& scene_;
    Shell& shell_;
    const Options options_;
    Choice onChoice_;
    engine::GroupRef open_;
    std::vector<engine::Obj> choices_;
};

// --- The spray burst. ---

// Twenty drops in their own group above the whole scene, made once per visit; each burst
// throws them one after another from its place.
class SprayBurst {
  public:
    static constexpr int kDrops = 20;
    static constexpr const char* kDropPicture = "Images/tools/drop.png";
    static constexpr double kDropSize = 20;
    static constexpr double kDropStepMs = 25;
    static constexpr double kDropFlightMs = 150;
    // When the last drop lands, from the burst's start.
    static constexpr double kBurstMs = (kDrops - 1) * kDropStepMs + kDropFlightMs;

    explicit SprayBurst(const engine::Scene& scene) : scene_(scene) {}

    // The hidden drops, in a group inserted into `into`.
    void Make(engine::Group& into);
    // Drop i (from 1) shows after (i - 1) x 25 ms and flies a random 1..80 right and -35..35
    // down in 150 ms, then hides; onLanded runs when the last one lands. Tweens tagged
    // "animations".
    void Play(engine::Vec2 at, std::function<void()> onLanded);
    void Remove();

    const engine::GroupRef& group() const { return group_; }
    const std::vector<engine::Obj>& drops() const { return drops_; }

  private:
    const engine::Scene& scene_;
    engine::GroupRef group_;
    std::vector<engine::Obj> drops_;
};

// The effect a food of that NAME makes when it is eaten or drunk, 0 for none.
int FoodSound(std::string_view food);

// --- The leash. ---

// Collar c worn with leash n, at n - 1.
inline constexpr int kCollarOfLeash[7] = {4, 7, 1, 2, 5, 6, 3};
inline constexpr int kLeashes = 7;
inline constexpr const char* kLeashStem = "Images/leashes/Tuvash_Leash";
inline constexpr const char* kCollarStem = "Images/leashes/Tuvash_Collar_";
inline constexpr double kLeashUseWidth = 550;
inline constexpr double kLeashUseHeight = 600;
// The leash-in-use picture of leash n and the collar picture of collar c.
std::string LeashInUsePicture(int n);
std::string CollarPicture(int c);
// The number a picture path ends in before ".png" ("...Tuvash_Leash3.png": 3), 0 for none.
int PictureNumber(const std::string& file);

// How a leash group lies: its collar w x h at collarAt, the leash-in-use picture moved by
// leashBy from the collar (mirrored left to right when asked).
struct LeashLayout {
    double collarW = 280;
    double collarH = 100;
    engine::Vec2 collarAt{};
    engine::Vec2 leashBy{-285, -240};
    bool mirrored = false;
};
// A group "leashGroup" of the collar of the chosen leash picture and, above it, the leash in
// use; a tap on it removes it. Null for a picture that names no leash.
engine::GroupRef MakeLeashGroup(engine::Engine& engine, const std::string& leashFile,
                                const LeashLayout& layout);

// --- The comb. ---

// The three points a comb stroke starts from.
struct CombPoints {
    engine::Vec2 p1, p2, p3;
};
inline constexpr const char* kCombStrokePicture = "Images/tools/Tuvash_Tools_Comb.png";
inline constexpr double kCombStrokeWidth = 64;
inline constexpr double kCombStrokeHeight = 154.5;
inline constexpr double kCombStrokeMs = 600;
inline constexpr double kCombFadeMs = 300;

}  // namespace medplay
