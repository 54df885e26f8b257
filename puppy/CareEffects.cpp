// The dog's figure, the accessory picker and the spray burst.
#include "puppy/CareEffects.h"

#include <algorithm>
#include <cctype>

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"

namespace medplay {

// Builds the pictures and short animations that puppy-care scenes put on screen, and answers small
// lookups such as which picture or sound belongs to a number or name. Figures and leashes are
// handed back as groups for the caller to insert, while the picker and the spray burst insert
// their own group and keep it. Picker choices flow from a touch through a delayed close to the
// callback given at construction. The spray must be made before it is played, and its landing
// callback tells the caller that the burst is over. Delayed callbacks hold weak pointers, so a
// picture removed in the meantime is simply skipped.
ByBreed<engine::Vec2> SameForEveryBreed(engine::Vec2 p) {
    return {p, p, p, p, p};
}

// The moves are all taken from the base and do not add up. With base (100, 200), a move of (10,
// -5) gives (110, 195) whatever stands before it in the list.
std::vector<engine::Vec2> MovedByBreed(engine::Vec2 base,
                                       const std::array<engine::Vec2, 4>& moves) {
    std::vector<engine::Vec2> out{base};
    for (const engine::Vec2& m : moves) out.push_back({base.x + m.x, base.y + m.y});
    return out;
}

// --- Figure ---

ByBreed<engine::Vec2> PuppyPictureOffsets() {
    return {{{0, 0}, {0, 20}, {30, 5}, {0, 20}, {0, 0}}};
}

// The breed number goes into the path unchecked. Puppy 3 gives "Images/Puppies/pup3.png", and
// "Images/Puppies/pup3-2.png" with closed eyes.
std::string PetPicture(PetFigureLayout::Kind kind, int breed, bool eyesClosed) {
    const std::string stem =
        kind == PetFigureLayout::Kind::Puppy ? "Images/Puppies/pup" : "Images/Momma Dogs/mama";
    return stem + std::to_string(breed) + (eyesClosed ? "-2.png" : ".png");
}

PetFigure BuildPetFigure(engine::Engine& engine, const PetFigureLayout& layout, int breed) {
    // Clamped first, because the number both indexes the per-breed arrays and names the picture
    // file: breed 0 becomes 1 (index 0), breed 9 becomes 5 (index 4).
    breed = std::clamp(breed, 1, kBreeds);
    const auto b = static_cast<std::size_t>(breed - 1);
    const bool puppy = layout.kind == PetFigureLayout::Kind::Puppy;
    const double w = puppy ? kPuppyWidth : kMotherWidth;
    const double h = puppy ? kPuppyHeight : kMotherHeight;
    PetFigure f;
    f.group = engine.newGroup();
    f.group->name = "petFigure";
    f.group->x = layout.place[b].x;
    f.group->y = layout.place[b].y;
    f.group->xScale = f.group->yScale = layout.scale[b];
    f.body = engine.newImage(PetPicture(layout.kind, breed, false), w, h);
    f.body->name = "body";
    f.eyes = engine.newImage(PetPicture(layout.kind, breed, true), w, h);
    f.eyes->name = puppy ? "normal_blink" : "eyes";
    // Body goes in before eyes so that the closed eyes cover it. Both leave here visible; showing
    // and hiding them is left to the caller.
    for (const engine::Obj& pic : {f.body, f.eyes}) {
        pic->x = layout.inner[b].x;
        pic->y = layout.inner[b].y;
        f.group->insert(pic);
    }
    return f;
}

// --- Picker ---

const std::vector<AccessoryCategory>& AccessoryCategories() {
    // The sizes are those the pictures are drawn at before a choice scales them.
    static const std::vector<AccessoryCategory> categories = {
        {"bath", "tiara", "Images/tiaras/Tiara", 9, 105, 64, false},
        {"care", "pacifier", "Images/Pacifiers/Tuvash_Pacifier_", 12, 200, 200, true},
        {"care", "diaper", "Images/diapers/TuvashReskin_Diaper", 5, 240, 200, true},
        {"care", "leash", "Images/leashes/Tuvash_Leash", 7, 250, 400, false},
        {"mombaby", "bow", "Images/Bows/bow", 21, 200, 160, true},
        {"mombaby", "reward", "Images/Rewards/reward", 8, 200, 200, false},
        {"mombaby", "toy", "Images/Toys/Tuvash_Toy_", 35, 200, 200, false},
        {"mombaby", "leash", "Images/leashes/Tuvash_Leash", 7, 250, 400, false},
        {"nursery", "toy", "Images/Toys/Tuvash_Toy_", 35, 200, 200, false},
        {"nursery", "pacifier", "Images/Pacifiers/Tuvash_Pacifier_", 12, 200, 200, false},
        {"nursery", "reward", "Images/Rewards/reward", 8, 200, 200, false},
        {"pamper", "collar", "Images/leashes/Tuvash_Collar_", 15, 280, 100, false},
        {"pamper", "tag", "Images/leashes/Tuvash_Tag_", 16, 80, 80, false},
    };
    return categories;
}

// Both keys are needed, since names recur across scenes: "pacifier" asks for an interstitial in
// "care" but not in "nursery". The pointer stays valid because the list is static and handed out
// as const.
const AccessoryCategory* FindAccessoryCategory(std::string_view scene, std::string_view name) {
    for (const AccessoryCategory& c : AccessoryCategories()) {
        if (c.scene == scene && c.name == name) return &c;
    }
    return nullptr;
}

// Choice 7 on 1000 by 800 with rowStep 0.2 is column 2, row 1, at (500, 320). Rows are not limited
// here: 35 items fill seven, and the last one lies at 0.8 of the height only if rowStep is 0.1.
engine::Vec2 AccessoryChoicePlace(int i, double rowStep, double width, double height) {
    const int column = i % 5;
    const int row = i / 5;
    return {0.2 * width + column * 0.15 * width, 0.2 * height + row * rowStep * height};
}

// Scene and shell are kept by reference and have to outlive the picker.
AccessoryPicker::AccessoryPicker(const engine::Scene& scene, Shell& shell, Options options,
                                 Choice onChoice)
    : scene_(scene), shell_(shell), options_(options), onChoice_(std::move(onChoice)) {}

void AccessoryPicker::Open(const AccessoryCategory& category, engine::Group& into) {
    // A picker whose delayed close is still pending is also removed here, so two are never
    // stacked.
    if (open_) open_->removeSelf();
    choices_.clear();
    engine::Engine& engine = scene_.engine();
    const double W = engine.contentWidth(), H = engine.contentHeight();
    open_ = engine.newGroup();
    open_->name = "AccessoryPicker";
    // The pieces are inserted back to front: dimmer, panel, close button, choices. The panel has
    // no listener of its own and relies on the dimmer beneath it.
    into.insert(open_);

    auto dimmer = engine.newRect(W, H);
    dimmer->name = "pickerDimmer";
    dimmer->fill = {0, 0, 0, 255};
    dimmer->alpha = kDimmerAlpha;
    dimmer->x = W / 2;
    dimmer->y = H / 2;
    dimmer->addTouchListener([](engine::TouchEvent&) { return true; });
    dimmer->addTapListener([](engine::TapEvent&) { return true; });
    open_->insert(dimmer);

    auto panel = engine.newRect(0.8 * W, 0.8 * H, kPanelRadius);
    panel->name = "pickerPanel";
    panel->fill = {128, 128, 128, 255};
    panel->x = W / 2;
    panel->y = H / 2;
    open_->insert(panel);

    auto close = engine.newImage(kClosePicture, kCloseWidth, kCloseHeight);
    close->name = "pickerClose";
    close->x = 0.9 * W;
    close->y = 0.1 * H;
    close->addTapListener([this](engine::TapEvent&) {
        Close(true);
        return true;
    });
    open_->insert(close);

    // One factor for both sides keeps the proportions. A leash of 250 by 400 gets 75 / 400 =
    // 0.1875 and is drawn about 47 by 75.
    const double scale = kChoiceSide / std::max(category.w, category.h);
    for (int i = 1; i <= category.items; ++i) {
        auto choice = engine.newImage(category.Picture(i), category.w, category.h);
        choice->name = "accessoryChoice";
        choice->value = i;
        choice->xScale = choice->yScale = scale;
        const engine::Vec2 at = AccessoryChoicePlace(i - 1, options_.rowStep, W, H);
        choice->x = at.x;
        choice->y = at.y;
        // The category travels with the picture, so one handler can serve all the choices.
        choice->fields<AccessoryChoiceFields>().cat = category.name;
        choice->addTouchListener([this](engine::TouchEvent& e) { return OnChoiceTouch(e); });
        open_->insert(choice);
        choices_.push_back(choice);
    }
    if (category.interstitial) engine.send("showInterstitial");
}

// The delay lets the listener that asked for closing return before its own group is removed. With
// nothing open, the timer finds no group and does nothing.
void AccessoryPicker::Close(bool click) {
    if (click) shell_.PlayGameSound(CLICK_SOUND);
    const std::weak_ptr<engine::Group> closing = open_;
    scene_.after(kCloseDelayMs, [this, closing] {
        const engine::GroupRef g = closing.lock();
        if (!g) return;
        g->removeSelf();
        // Open may have put up a new picker during the delay; only the group this call was meant
        // for may clear the members.
        if (g == open_) {
            open_.reset();
            choices_.clear();
        }
    });
}

bool AccessoryPicker::OnChoiceTouch(engine::TouchEvent& e) {
    const engine::Obj choice = e.target;
    if (!choice || !choice->exists()) return false;
    AccessoryChoiceFields& f = choice->fields<AccessoryChoiceFields>();
    // The ended callback captures locals by reference, so it may only run while Drag is still on
    // the stack.
    return engine::ui::Drag(scene_.engine(), choice, f, e,
                            {.follow = engine::ui::Follow::None,
                             .ended =
                                 [&] {
                                     // A touch the system took chooses nothing.
                                     if (e.phase != engine::Phase::Ended) return;
                                     // Stopped before the pop is played, or the pop would be cut
                                     // off too.
                                     if (options_.choiceStopsSounds) shell_.StopSoundEffect();
                                     shell_.PlayGameSound(POP_SOUND);
                                     // Closing comes first so that the callback may open another
                                     // picker: the pending close still points to the old group.
                                     Close(false);
                                     if (onChoice_) onChoice_(f.cat, choice->file);
                                 },
                             .endOnlyWhenHeld = true});
}

int FoodSound(std::string_view food) {
    if (food == "wetfood") return WET_FOOD_EAT;
    if (food == "kibble") return KIBBLE;
    if (food == "jerky") return BACON;
    if (food == "rawhide" || food == "treat") return BONE;
    if (food == "water") return WATER_BOTTLE;
    return 0;
}

// --- Leash ---

std::string LeashInUsePicture(int n) {
    // Leash 3 gives "Images/leashes/Tuvash_Leash3use.png". PictureNumber returns 0 for such a
    // path, as no digit stands directly before ".png".
    return kLeashStem + std::to_string(n) + "use.png";
}

std::string CollarPicture(int c) {
    return kCollarStem + std::to_string(c) + ".png";
}

int PictureNumber(const std::string& file) {
    const std::size_t end = file.rfind(".png");
    if (end == std::string::npos) return 0;
    // Walks back over the digits before the extension. The cast is needed because isdigit is
    // undefined for negative char values.
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(file[start - 1]))) --start;
    // More than four digits count as no number, which keeps stoi within range; without any digit
    // it would throw.
    if (start == end || end - start > 4) return 0;
    return std::stoi(file.substr(start, end - start));
}

engine::GroupRef MakeLeashGroup(engine::Engine& engine, const std::string& leashFile,
                                const LeashLayout& layout) {
    const int n = PictureNumber(leashFile);
    // Guards the index below: leash 1 takes collar 4 and leash 7 takes collar 3.
    if (n < 1 || n > kLeashes) return nullptr;
    auto group = engine.newGroup();
    group->name = "leashGroup";
    auto collar =
        engine.newImage(CollarPicture(kCollarOfLeash[n - 1]), layout.collarW, layout.collarH);
    collar->name = "collar";
    collar->x = layout.collarAt.x;
    collar->y = layout.collarAt.y;
    auto leash = engine.newImage(LeashInUsePicture(n), kLeashUseWidth, kLeashUseHeight);
    leash->name = "leashInUse";
    // The leash is placed from the collar, so moving collarAt moves both. A collar at (300, 500)
    // with the default leashBy puts the leash at (15, 260).
    leash->x = collar->x + layout.leashBy.x;
    leash->y = collar->y + layout.leashBy.y;
    // Only the picture is flipped; leashBy is used as given, so a mirrored layout has to bring its
    // own offset.
    if (layout.mirrored) leash->xScale = -leash->xScale;
    group->insert(collar);
    group->insert(leash);
    // A strong pointer here would make the group own itself through its listener and never be
    // freed.
    const std::weak_ptr<engine::Group> weak = group;
    group->addTapListener([weak](engine::TapEvent&) {
        if (auto g = weak.lock()) g->removeSelf();
        return true;
    });
    return group;
}

// --- Spray ---

void SprayBurst::Make(engine::Group& into) {
    engine::Engine& engine = scene_.engine();
    group_ = engine.newGroup();
    group_->name = "SprayBurst";
    drops_.clear();
    for (int i = 0; i < kDrops; ++i) {
        auto drop = engine.newImage(kDropPicture, kDropSize, kDropSize);
        drop->name = "sprayDrop";
        drop->isVisible = false;
        group_->insert(drop);
        drops_.push_back(drop);
    }
    into.insert(group_);
}

void SprayBurst::Play(engine::Vec2 at, std::function<void()> onLanded) {
    // Without a group onLanded is not called either, so a caller that waits for it needs Make to
    // have run first.
    if (!group_ || !group_->exists()) return;
    for (const engine::Obj& d : drops_) {
        // Flights are relative to the drop's place, so a drop left where it last landed would
        // start the next burst from there.
        d->x = d->y = 0;
        d->isVisible = false;
    }
    group_->x = at.x;
    group_->y = at.y;
    engine::Random& random = scene_.engine().random();
    for (int i = 1; i <= kDrops; ++i) {
        const std::weak_ptr<engine::DisplayObject> weak = drops_[static_cast<std::size_t>(i - 1)];
        // The flights are equally long, so the last drop launched is the last to land: it waits 19
        // x 25 = 475 ms and lands at 625 ms.
        const bool last = i == kDrops;
        auto launch = [this, weak, last, onLanded, &random] {
            const engine::Obj d = weak.lock();
            if (!d || !d->exists()) return;
            const int dx = random.between(1, 80);
            const int dy = random.between(-35, 35);
            d->isVisible = true;
            scene_.tween(d, {.x = d->x + dx,
                             .y = d->y + dy,
                             .timeMs = kDropFlightMs,
                             .onComplete =
                                 [weak, last, onLanded] {
                                     if (auto d = weak.lock()) d->isVisible = false;
                                     if (last && onLanded) onLanded();
                                 },
                             .tag = "animations"});
        };
        // The first drop flies at once; a wait of no time would wait for the next step.
        if (i == 1) {
            launch();
        } else {
            scene_.tween(
                weak.lock(),
                {.timeMs = (i - 1) * kDropStepMs, .onComplete = launch, .tag = "animations"});
        }
    }
}

// Works without an earlier Make, and afterwards Play does nothing until Make runs again.
void SprayBurst::Remove() {
    if (group_) group_->removeSelf();
    group_.reset();
    drops_.clear();
}

}  // namespace medplay
