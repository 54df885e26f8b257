// The nursery scene: the drawn bed and blanket, the three spots' tools, the pickers and the
// lullaby that puts the puppy to sleep.
#include "puppy/nursery.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "puppy/PuppyAssets.h"

namespace medplay {

namespace {

// The content area as the content table gives it.
const double W = data().W_;
// These constants initialise in the order written, so W and H must stay above the places that
// multiply them.
const double H = data().H_;
const engine::Vec2 kDrinkPlace{0.495 * W, 0.45 * H};
const engine::Vec2 kCoverPlace{0.49 * W, 0.77 * H};
const engine::Vec2 kToyPlace{0.4 * W, 0.65 * H};
const engine::Vec2 kRewardPlace{0.55 * W, 0.55 * H};
const engine::Vec2 kPacifierPlace{0.51 * W, 0.375 * H};

}  // namespace

// The table of listeners leaves out "bed", so the bed gets no drag entry here. The tools named by
// the three targets are the same seven that have a branch in the constructor, so a new tool needs
// its name in all three places.
CareDefinition NurseryDefinition() {
    ListenerTable listeners;
    for (const char* name : {"bottle", "treat", "pacifier", "toy", "reward", "blanket", "mp3"}) {
        listeners[name] = ToolListener::Drag;
    }
    ByBreed<engine::Vec2> place = SameForEveryBreed({0.5 * W, 0.35 * H});
    // ByBreed is indexed from zero, so index 2 is breed 3 and index 4 is breed 5.
    place[2] = {0.46 * W, 0.37 * H};
    place[4] = {0.5 * W, 0.37 * H};
    // The exit tags must match the tags the scene works with: StartLullaby pauses "blink", and
    // Wobble starts its swings under "radio".
    return {
        .background = &ContentTable::NURSERY_BG,
        .decorations = &ContentTable::NURSERY_OBJ,
        .toolTable = &ContentTable::NURSERY_TOOLS,
        .figures = {{.kind = PetFigureLayout::Kind::Puppy,
                     .place = place,
                     .inner = PuppyPictureOffsets()}},
        .blinkTag = "blink",
        .targets =
            {
                {.name = "mouthSpot",
                 .w = 30,
                 .h = 30,
                 .at = Placement{0.5 * W, 0.33 * H},
                 .tools = {"bottle", "treat", "pacifier"}},
                {.name = "musicSpot",
                 .w = 10,
                 .h = 10,
                 .at = Placement{0.8 * W, 0.6 * H},
                 .tools = {"mp3"},
                 .alpha = 0.6},
                {.name = "bedSpot",
                 .w = 10,
                 .h = 10,
                 .at = Placement{0.4 * W, 0.55 * H},
                 .tools = {"toy", "reward", "blanket"}},
            },
        .listeners = std::move(listeners),
        .picker = {.rowStep = 0.1, .choiceStopsSounds = false},
        .exitTags = {"blink", "radio"},
        .cancelWorkOnExit = true,
        .ignoredTouchesPass = true,
        .restoresMenuMusic = true,
    };
}

NurseryScene::NurseryScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    SetBranch("bottle", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(MILK_DRINK);
        // The worn pacifier is hidden while the puppy drinks and shown again when the drink ends.
        // The test is repeated in the callback because the pacifier may be gone by then.
        if (PacifierWorn()) engine::SetObjectShown(pacifier_, false);
        DrinkFromBottle(t, {.at = kDrinkPlace}, [this] {
            if (PacifierWorn()) engine::SetObjectShown(pacifier_, true);
        });
    });
    SetBranch("treat", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(BONE);
        const std::weak_ptr<engine::DisplayObject> weak = t;
        FadeAndReturn(t, kTreatFadeMs, true,
                      [this, weak] { VoiceAfter(weak.lock(), kTreatVoiceMs, true); });
    });
    SetBranch("pacifier", [this](const engine::Obj& t, engine::TouchEvent&) {
        ReleaseTool(t);
        OpenAccessoryPicker("pacifier");
    });
    SetBranch("toy", [this](const engine::Obj& t, engine::TouchEvent&) {
        // A puppy with a pacifier in its mouth stays silent here, while the reward branch plays
        // the voice either way.
        if (!PacifierWorn()) PlayDogVoice(true);
        ReleaseTool(t);
        OpenAccessoryPicker("toy");
    });
    SetBranch("reward", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlayDogVoice(true);
        OpenAccessoryPicker("reward");
        ReleaseTool(t);
    });
    SetBranch("blanket", [this](const engine::Obj& t, engine::TouchEvent&) { CoverPuppy(t); });
    // The player changes from a tool that is dragged to one that is tapped: its tool listening
    // stops, and a tap now leads to TapPlayer, which undoes all this. The listener holds the
    // player weakly because the player itself owns the listener, and a strong pointer would keep
    // it alive in a cycle.
    SetBranch("mp3", [this](const engine::Obj& t, engine::TouchEvent&) {
        RemoveHintArrow();
        StopListening(t);
        const std::weak_ptr<engine::DisplayObject> weak = t;
        t->addTapListener([this, weak](engine::TapEvent&) {
            TapPlayer(weak.lock());
            return true;
        });
        // Without a music spot the player stays where it was dropped, and the lullaby still
        // starts.
        if (const engine::Obj spot = Target("musicSpot")) {
            engine::MoveToContent(*t, engine::ContentPosition(*spot));
        }
        StartLullaby(t);
    });
}

// For these two tools the table's IMG is only the start of a file name, and the drawn number
// completes it: a draw of 3 appends "3.png". AddNurseryAssets builds the same names, so the two
// must change together.
void NurseryScene::PrepareToolRecord(LayoutRecord& r) {
    if (r.NAME == "bed") {
        r.IMG += std::to_string(engine().random().between(1, kBeds)) + ".png";
    } else if (r.NAME == "blanket") {
        r.IMG += std::to_string(engine().random().between(1, kBlankets)) + ".png";
    }
}

void NurseryScene::OnToolsBuilt() {
    engine::Group& base = *baseGroup();
    const engine::GroupRef& figure = figures().front().group;
    toyLayer_ = engine().newGroup();
    toyLayer_->name = "toyLayer";
    // Inserting at the figure's index puts the layer directly beneath the puppy. If the figure is
    // not found in the group, the layer goes on top instead.
    base.insertAt(base.indexOf(figure.get()).value_or(base.numChildren()), toyLayer_);
    // The bed lies between the toys and the puppy.
    bed_ = Tool("bed");
    // The figure's index is looked up again because inserting the toy layer has moved it.
    if (bed_) base.insertAt(base.indexOf(figure.get()).value_or(base.numChildren()), bed_);
    blanketLayer_ = engine().newGroup();
    blanketLayer_->name = "blanketLayer";
    base.insert(blanketLayer_);
}

// The answer is the same for every tool. The lullaby ends through the tap listener on the player,
// not through a tool touch.
bool NurseryScene::IgnoresTouch(const engine::Obj&, const engine::TouchEvent&) {
    return asleep_;
}

// The focus is let go before the branch runs, since branches hide the tool, fade it or stop its
// listening.
void NurseryScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    PlaySound(POP_SOUND);
    LetGo(tool);
    CareScene::OnToolOverTarget(tool, e);
}

// --- Blanket ---

void NurseryScene::CoverPuppy(const engine::Obj& blanket) {
    RemoveHintArrow();
    engine::SetObjectShown(blanket, false);
    if (cover_) cover_->removeSelf();
    cover_ = engine().newImage(blanket->file, kCoverWidth, kCoverHeight);
    cover_->name = "blanketCover";
    cover_->x = kCoverPlace.x;
    cover_->y = kCoverPlace.y;
    blanketLayer_->insert(cover_);
    const std::weak_ptr<engine::DisplayObject> weakCover = cover_;
    const std::weak_ptr<engine::DisplayObject> weakBlanket = blanket;
    // The tap removes the cover but leaves cover_ set, which is why OnAccessoryChosen also asks
    // whether it exists.
    cover_->addTapListener([this, weakCover, weakBlanket](engine::TapEvent&) {
        if (auto c = weakCover.lock()) c->removeSelf();
        const engine::Obj b = weakBlanket.lock();
        if (!b || !b->exists()) return true;
        engine::SetObjectShown(b, true);
        // Asleep, the tool's end of drag is ignored like every tool touch.
        if (!asleep_) ReleaseTool(b);
        return true;
    });
}

// --- Lullaby ---

void NurseryScene::StartLullaby(const engine::Obj& player) {
    asleep_ = true;
    StopSounds();
    // The channel is switched between the stop and the start, so the menu music is stopped before
    // MUSIC_CHANNEL names the lullaby's channel.
    shell().StopMusic();
    shell().MUSIC_CHANNEL = audiodata().LULLABY_LOOP;
    shell().PlayMusic();
    Wobble(player, 0);
    // Blinking is paused before the closed eyes are made opaque, otherwise the running blink would
    // change their alpha again.
    engine().tweens().pause("blink", owner());
    const PetFigure& puppy = figures().front();
    puppy.eyes->alpha = 1;
}

void NurseryScene::Wobble(const engine::Obj& player, int step) {
    if (!player || !player->exists()) return;
    struct Swing {
        double to;
        double ms;
    };
    const Swing swings[] = {
        {-kWobbleDegrees, kWobbleMs}, {kWobbleDegrees, 2 * kWobbleMs}, {0, kWobbleMs}};
    // The steps repeat in threes: to -10 degrees in 300 ms, to 10 in 600 ms, back to 0 in 300 ms.
    // The middle swing covers twice the angle and so gets twice the time. Step 4, for example, is
    // 4 % 3 = 1, the long swing. Each finished swing starts the next until the player is gone or
    // "radio" is cancelled.
    const Swing& s = swings[step % 3];
    const std::weak_ptr<engine::DisplayObject> weak = player;
    tween(player, {.rotation = s.to,
                   .timeMs = s.ms,
                   .onComplete = [this, weak, step] { Wobble(weak.lock(), step + 1); },
                   .tag = "radio"});
}

void NurseryScene::TapPlayer(const engine::Obj& player) {
    if (!player || !player->exists()) return;
    // The wobble is cancelled before the rotation is reset, or the running swing would turn the
    // player again. Removing the tap listeners keeps them from piling up, as each drop on the
    // music spot adds one.
    CancelTag("radio");
    player->rotation = 0;
    player->removeTapListeners();
    ListenToTool(player);
    const ToolFields& f = player->fields<ToolFields>();
    player->x = f.originalX;
    player->y = f.originalY;
    StopLullaby();
}

void NurseryScene::StopLullaby() {
    asleep_ = false;
    engine().tweens().resume("blink", owner());
    const PetFigure& puppy = figures().front();
    puppy.eyes->alpha = 0;
    // A blink held while closed would leave no picture showing until it goes on.
    puppy.body->alpha = 1;
    shell().StopMusic();
    shell().MUSIC_CHANNEL = audiodata().MENU_CHANNEL;
    shell().PlayMusic();
}

// --- Picker ---

engine::Obj NurseryScene::Replace(engine::Obj& worn, const std::string& cat,
                                  const std::string& file, double side, double scale,
                                  engine::Vec2 at, engine::Group& into) {
    const AccessoryCategory* c = FindAccessoryCategory(name(), cat);
    // An unknown category returns before `worn` is touched, so the old picture stays on.
    if (c == nullptr) return nullptr;
    if (worn) worn->removeSelf();
    worn = engine().newImage(file, c->w, c->h);
    worn->name = cat;
    // With side 150, a 300 by 200 picture gets the scale 150 / 300 = 0.5 and shows as 150 by 100.
    worn->xScale = worn->yScale = side > 0 ? side / std::max(c->w, c->h) : scale;
    worn->x = at.x;
    worn->y = at.y;
    into.insert(worn);
    return worn;
}

void NurseryScene::OnAccessoryChosen(const std::string& cat, const std::string& file) {
    engine::Group& base = *baseGroup();
    if (cat == "toy") {
        PlaySound(TOY);
        Replace(toy_, cat, file, kToySide, 0, kToyPlace, *toyLayer_);
        // The toy layer starts beneath the bed and the puppy, and the first chosen toy brings it
        // to the front. A cover in use is then raised again so that it still lies over the toy.
        toyLayer_->toFront();
        if (cover_ && cover_->exists()) blanketLayer_->toFront();
    } else if (cat == "reward") {
        MakeMovable(Replace(reward_, cat, file, 0, kRewardScale, kRewardPlace, base));
    } else if (cat == "pacifier") {
        PlaySound(PACIFIER);
        const engine::Obj p = Replace(pacifier_, cat, file, kPacifierSide, 0, kPacifierPlace, base);
        if (!p) return;
        const std::weak_ptr<engine::DisplayObject> weak = p;
        p->addTapListener([this, weak](engine::TapEvent&) {
            FallAway(weak.lock());
            return true;
        });
    }
}

// --- Assets ---

void AddNurseryAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("nursery", NurseryDefinition(), out);
    AddPicture(out, DrinkArt::kPicture, 256, 256);
    for (const LayoutRecord& r : data().NURSERY_TOOLS) {
        // Tools other than the bed and the blanket get a count of 0, so the loop below adds
        // nothing for them.
        const int count = r.NAME == "bed"       ? NurseryScene::kBeds
                          : r.NAME == "blanket" ? NurseryScene::kBlankets
                                                : 0;
        for (int n = 1; n <= count; ++n) {
            const std::string file = r.IMG + std::to_string(n) + ".png";
            AddPicture(out, file, r.W.value_or(0), r.H.value_or(0));
            // Each blanket is added at a second size because CoverPuppy shows the same file as the
            // large cover.
            if (r.NAME == "blanket") {
                AddPicture(out, file, NurseryScene::kCoverWidth, NurseryScene::kCoverHeight);
            }
        }
    }
}

}  // namespace medplay
