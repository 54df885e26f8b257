// The puppy care scene: the pickers and what the puppy wears, the powder puffs, the ointment
// dab, the rash spray, the jerky, the bottle and the comb.
#include "puppy/care.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "puppy/PuppyAssets.h"

namespace medplay {

namespace {

// The content area as the content table gives it.
const double W = data().W_;
// W and H are read from the content table at static initialisation, in the order they stand here.
// The tables below multiply by both, so they must stay underneath these two lines.
const double H = data().H_;
constexpr double kCollarWidth = 280;
constexpr double kCollarHeight = 100;

const CombPoints kCombPoints{{0.385 * W, 0.23 * H}, {0.5 * W, 0.23 * H}, {0.65 * W, 0.23 * H}};
const engine::Vec2 kRashSprayPark{0.4 * W, 0.75 * H};

// Indexed by breed() - 1. Each entry is a finished position in baseGroup, a share of the content
// area plus a nudge in units: breed 1 sits 23 to the right of 0.48 W and 305 below 0.41 H.
const ByBreed<engine::Vec2> kDiaperPlaces = {{{0.48 * W + 23, 0.41 * H + 305},
                                              {0.48 * W + 21, 0.41 * H + 293},
                                              {0.48 * W + 10, 0.41 * H + 293},
                                              {0.48 * W + 20, 0.41 * H + 293},
                                              {0.48 * W + 23, 0.41 * H + 288}}};
const ByBreed<engine::Vec2> kPacifierPlaces = {{{0.48 * W + 25, 0.41 * H + 45},
                                                {0.48 * W + 21, 0.41 * H + 45},
                                                {0.48 * W + 15, 0.41 * H + 45},
                                                {0.48 * W + 21, 0.41 * H + 45},
                                                {0.48 * W + 25, 0.41 * H + 45}}};
const ByBreed<engine::Vec2> kLeashGroupOffsets = {
    {{5, -53}, {5, -58}, {-4, -65}, {5, -63}, {5, -63}}};
const engine::Vec2 kDrinkPlace{0.497 * W, 0.535 * H};
const engine::Vec2 kDrinkPlaceBreed3{0.497 * W - 11, 0.535 * H - 5};

}  // namespace

// The names used as listener keys, in the targets' tool lists and in the constructor's SetBranch
// calls must agree. Each of the nine tools has one entry in all three places, so adding or
// renaming a tool means changing all of them.
CareDefinition CareSceneDefinition() {
    ListenerTable listeners;
    for (const char* name : {"comb", "pacifier", "bottle", "powder", "leash", "diaper", "jerky",
                             "ointment", "rashspray"}) {
        listeners[name] = ToolListener::Drag;
    }
    // The index is the breed number less one, so these two overrides move breeds 3 and 5 away from
    // the shared place.
    ByBreed<engine::Vec2> place = SameForEveryBreed({0.5 * W, 0.435 * H});
    place[2] = {0.45 * W, 0.45 * H};
    place[4] = {0.505 * W, 0.45 * H};
    return {
        .background = &ContentTable::CARE_BG,
        .decorations = &ContentTable::CARE_OBJ,
        .toolTable = &ContentTable::CARE_TOOLS,
        .figures = {{.kind = PetFigureLayout::Kind::Puppy,
                     .place = place,
                     .inner = PuppyPictureOffsets()}},
        .targets =
            {
                {.name = "mouthTarget",
                 .w = 30,
                 .h = 30,
                 .at = Placement{0.5 * W, 0.41 * H},
                 .tools = {"pacifier", "bottle", "jerky"}},
                {.name = "combTarget",
                 .w = 400,
                 .h = 200,
                 .byNumber = {{384, 200}, {384, 260}, {384, 200}, {384, 240}, {384, 200}},
                 .tools = {"comb"}},
                {.name = "bodyTarget",
                 .w = 180,
                 .h = 200,
                 .at = Placement{0.5 * W, 0.6 * H},
                 .tools = {"powder", "ointment", "rashspray"}},
                {.name = "neckTarget",
                 .w = 20,
                 .h = 20,
                 .at = Placement{0.5 * W, 0.52 * H},
                 .tools = {"leash"}},
                {.name = "diaperTarget",
                 .w = 180,
                 .h = 200,
                 .at = Placement{0.5 * W, 0.7 * H},
                 .tools = {"diaper"}},
            },
        .listeners = std::move(listeners),
        .toolsToFrontAlways = false,
        .sprayBurst = true,
        .picker = {.rowStep = 0.2},
        .exitTags = {"animations", "desire"},
        .stopSoundsOnExit = true,
    };
}

PuppyCareScene::PuppyCareScene(const engine::SceneContext& ctx, Shell& shell,
                               CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    // One handler serves the three tools that open a picker. The tool's name is handed on as the
    // picker's category, and OnAccessoryChosen compares the category with the same three words.
    for (const char* name : {"pacifier", "diaper", "leash"}) {
        SetBranch(name, [this](const engine::Obj& t, engine::TouchEvent&) {
            if (t->name == "leash") PlayDogVoice(true);
            LetGo(t);
            OpenAccessoryPicker(t->name);
            ReleaseTool(t);
        });
    }
    SetBranch("powder", [this](const engine::Obj& t, engine::TouchEvent&) { QueuePowderPuff(t); });
    // The dab goes 20 below the body target's position in content coordinates, not to where the
    // ointment was let go. Without that target nothing is drawn.
    SetBranch("ointment", [this](const engine::Obj& t, engine::TouchEvent&) {
        if (const engine::Obj body = Target("bodyTarget")) {
            const engine::Vec2 b = engine::ContentPosition(*body);
            DabOintment(t, {b.x, b.y + 20});
        }
    });
    SetBranch("rashspray",
              [this](const engine::Obj& t, engine::TouchEvent&) { RashSpray(t, kRashSprayPark); });
    SetBranch("jerky", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(BACON);
        // The bark is asked for after the fade has ended, when the tool may be gone. The weak
        // pointer keeps this callback from prolonging its life.
        const std::weak_ptr<engine::DisplayObject> weak = t;
        FadeAndReturn(t, kFadeMs, true,
                      [this, weak] { VoiceAfter(weak.lock(), kJerkyBarkMs, true); });
    });
    SetBranch("bottle", [this](const engine::Obj& t, engine::TouchEvent&) {
        // A worn pacifier would cover the mouth while the puppy drinks, so it is hidden for that
        // time and shown again by the callback below.
        if (wornPacifier_) engine::SetObjectShown(wornPacifier_, false);
        PlaySound(MILK_DRINK);
        DrinkFromBottle(
            t, {.at = breed() == 3 ? kDrinkPlaceBreed3 : kDrinkPlace, .tag = "animations"}, [this] {
                // The member is read again when the drink ends. The pacifier may have been tapped
                // off meanwhile, hence the exists() test, or replaced, in which case the new one
                // is shown.
                if (wornPacifier_ && wornPacifier_->exists()) {
                    engine::SetObjectShown(wornPacifier_, true);
                }
            });
    });
    SetBranch("comb",
              [this](const engine::Obj& t, engine::TouchEvent&) { CombStroke(t, kCombPoints); });
}

// The stop has to come before the base handler, or a sound started there would be cut off at once.
void PuppyCareScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    if (tool->name != "powder" && tool->name != "ointment") StopSounds();
    CareScene::OnToolOverTarget(tool, e);
}

void PuppyCareScene::OnToolReleased(const engine::Obj& tool) {
    if (tool->name != "powder") return;
    // The tag is carried by the wait alone, not by the puffs' flight. Cancelling the wait also
    // drops the callback that would have led to puffPending_ being cleared, so it is cleared here;
    // otherwise QueuePowderPuff would turn down the next request.
    CancelTag("powderpuff");
    puffPending_ = false;
}

// Makes the puffs once, and each burst reuses them. Their number is the record's NUM entry;
// without the entry it is 0, and without the record puffs_ stays empty too.
void PuppyCareScene::OnCreated() {
    const auto& record = content().POWDER_PUFF;
    if (!record) return;
    const auto num = record->EXTRA.find("NUM");
    const int count = num == record->EXTRA.end() ? 0 : static_cast<int>(num->second);
    for (int i = 0; i < count; ++i) {
        auto puff = shell().CreateImage(*record);
        engine::SetObjectShown(puff, false);
        baseGroup()->insert(puff);
        puffs_.push_back(puff);
    }
}

// --- Powder ---

void PuppyCareScene::QueuePowderPuff(const engine::Obj& powder) {
    if (puffPending_) return;
    puffPending_ = true;
    const std::weak_ptr<engine::DisplayObject> weak = powder;
    // This tween changes no property and serves as a timer on the powder. Its tag is what lets
    // OnToolReleased call it off.
    tween(powder, {.timeMs = kPuffWaitMs,
                   .onComplete = [this, weak] { PlayPowderPuffs(weak.lock()); },
                   .tag = "powderpuff"});
}

void PuppyCareScene::PlayPowderPuffs(const engine::Obj& powder) {
    if (!powder || !powder->exists()) return;
    // The gate limits the sound, not the picture: a burst 400 ms after one that sounded still
    // shows its puffs but stays silent, as the gate reopens after 500 ms.
    if (powderGateOpen_) {
        PlaySound(POWDER);
        powderGateOpen_ = false;
        after(kPowderGateMs, [this] { powderGateOpen_ = true; });
    }
    const engine::Vec2 from = engine::ContentPosition(*powder);
    engine::Random& random = engine().random();
    for (const engine::Obj& puff : puffs_) {
        const int dx = random.between(-5, 5);
        // dy is used twice, once for the start and once for the rise. With dy = -100 a puff
        // appears 100 above the powder and then climbs another 100 while it fades.
        const int dy = random.between(-110, -80);
        engine::SetObjectShown(puff, true);
        engine::MoveToContent(*puff, {from.x - dx, from.y + dy});
        const std::weak_ptr<engine::DisplayObject> weak = puff;
        tween(puff,
              {.y = puff->y + dy, .alpha = 0, .timeMs = kPuffFlightMs, .onComplete = [this, weak] {
                   // The fade leaves alpha at 0, and a burst does not set it before showing the
                   // puff. Hiding the puff and restoring alpha to 1 makes it ready for reuse.
                   if (auto p = weak.lock()) {
                       engine::SetObjectShown(p, false);
                       p->alpha = 1;
                   }
                   puffPending_ = false;
               }});
    }
}

// --- What the puppy wears ---

void PuppyCareScene::OnAccessoryChosen(const std::string& cat, const std::string& file) {
    const AccessoryCategory* c = FindAccessoryCategory(name(), cat);
    if (c == nullptr) return;
    // Breeds count from 1 and the place tables from 0.
    const auto b = static_cast<std::size_t>(breed() - 1);
    if (cat == "leash") {
        PlaySound(LEASH);
        WearLeash(file);
    } else if (cat == "diaper") {
        Wear(wornDiaper_, file, c->w, c->h, 1, kDiaperPlaces[b], "wornDiaper");
    } else if (cat == "pacifier") {
        PlaySound(PACIFIER);
        // The scale brings the longer side to kPacifierSide: a picture of 320 by 200 gets 160 /
        // 320 = 0.5 and shows as 160 by 100.
        Wear(wornPacifier_, file, c->w, c->h, kPacifierSide / std::max(c->w, c->h),
             kPacifierPlaces[b], "wornPacifier");
    }
}

void PuppyCareScene::Wear(engine::Obj& worn, const std::string& file, double w, double h,
                          double scale, engine::Vec2 at, const char* name) {
    // `worn` refers to the scene's own member, so the old picture must leave the display before
    // the pointer is overwritten below.
    if (worn) worn->removeSelf();
    auto item = engine().newImage(file, w, h);
    item->name = name;
    item->xScale = item->yScale = scale;
    item->x = at.x;
    item->y = at.y;
    // The listener is stored on the item itself. A strong pointer in it would make the item own
    // itself and stay alive after its removal.
    const std::weak_ptr<engine::DisplayObject> weak = item;
    item->addTapListener([this, weak](engine::TapEvent&) {
        FallAway(weak.lock());
        return true;
    });
    baseGroup()->insert(item);
    worn = item;
}

void PuppyCareScene::WearLeash(const std::string& file) {
    engine::GroupRef group = MakeLeashGroup(
        engine(), file,
        {.collarW = kCollarWidth, .collarH = kCollarHeight, .collarAt = {0.5 * W, 0.595 * H}});
    // Leaving before the old group is removed means that the puppy keeps its present leash when no
    // new group could be made.
    if (!group) return;
    if (leashGroup_) leashGroup_->removeSelf();
    leashGroup_ = std::move(group);
    const engine::Vec2 off = kLeashGroupOffsets[static_cast<std::size_t>(breed() - 1)];
    leashGroup_->x = off.x;
    leashGroup_->y = off.y;
    baseGroup()->insert(leashGroup_);
}

// --- Assets ---

void AddCareAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("care", CareSceneDefinition(), out);
    // The scene's definition does not name the pictures that the effects create while running, so
    // the dab, the drink, the leashes and the collars are added by hand.
    AddPicture(out, CareScene::kDabPicture, CareScene::kDabWidth, CareScene::kDabHeight);
    AddPicture(out, DrinkArt::kPicture, 256, 256);
    // Leash and collar pictures are numbered from 1, and each number has one of both.
    for (int n = 1; n <= kLeashes; ++n) {
        AddPicture(out, LeashInUsePicture(n), kLeashUseWidth, kLeashUseHeight);
        AddPicture(out, CollarPicture(n), kCollarWidth, kCollarHeight);
    }
}

}  // namespace medplay
