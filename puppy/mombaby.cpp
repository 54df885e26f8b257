// The mother-and-puppy scene: two dogs, the brush and stethoscope copies, the tools' effects,
// the four pickers and what the dogs wear.
#include "puppy/mombaby.h"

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
// W and H must stay above kBowY, which is computed from H during static initialisation in file
// order.
const double H = data().H_;
const ByBreed<double> kBowY = {0.2 * H, 0.165 * H, 0.2 * H, 0.125 * H, 0.16 * H};

// Breed 4 is combed further left and higher than the others; its mother also stands furthest left,
// at 0.34 W.
CombPoints CombPointsFor(int breed) {
    if (breed == 4) return {{0.22 * W, 0.15 * H}, {0.35 * W, 0.15 * H}, {0.45 * W, 0.15 * H}};
    return {{0.33 * W, 0.25 * H}, {0.4 * W, 0.25 * H}, {0.55 * W, 0.25 * H}};
}

}  // namespace

// Each of the eleven tools appears in one listener entry, one target and one SetBranch call, under
// the same spelling. A name changed in one of these places must be changed in the others.
CareDefinition MomBabyDefinition() {
    ListenerTable listeners;
    for (const char* name :
         {"hairspray", "water", "comb", "bone", "bow", "bottle", "leash", "reward", "toy"}) {
        listeners[name] = ToolListener::Drag;
    }
    // These two are worked through a copy, so each also needs an entry under its name in `.copies`
    // below. Their branches are handed the copy instead of the tool.
    listeners["brush"] = ToolListener::Copy;
    listeners["stethescope"] = ToolListener::Copy;
    PetFigureLayout mother{.kind = PetFigureLayout::Kind::Mother,
                           .place = {{{0.4 * W, 0.4 * H},
                                      {0.365 * W, 0.4 * H},
                                      {0.365 * W, 0.4 * H},
                                      {0.34 * W, 0.45 * H},
                                      {0.365 * W, 0.45 * H}}},
                           .scale = {0.85, 0.85, 0.85, 0.85, 0.75}};
    PetFigureLayout puppy{.kind = PetFigureLayout::Kind::Puppy,
                          .place = SameForEveryBreed({0.8 * W, 0.6 * H}),
                          .scale = {0.5, 0.5, 0.5, 0.5, 0.5}};
    return {
        .background = &ContentTable::momCareBG,
        .decorations = &ContentTable::MOM_CARE_OBJ,
        .toolTable = &ContentTable::MOM_CARE_TOOLS,
        .figures = {mother, puppy},
        .targets =
            {
                {.name = "mouthTarget",
                 .w = 10,
                 .h = 10,
                 .byNumber = MovedByBreed(
                     {0.4 * W, 0.45 * H},
                     {{{-35, -0.1 * H}, {-35, -0.055 * H}, {-35, -0.13 * H}, {-35, -0.13 * H}}}),
                 .tools = {"bone", "water"}},
                {.name = "headTarget",
                 .w = 220,
                 .h = 100,
                 .byNumber = MovedByBreed({0.4 * W, 0.2 * H},
                                          {{{-30, -30}, {-30, 0}, {-30, -70}, {-30, -40}}}),
                 .tools = {"brush", "hairspray", "comb", "bow"}},
                {.name = "chestTarget",
                 .w = 10,
                 .h = 20,
                 .byNumber = MovedByBreed({0.455 * W, 0.54 * H},
                                          {{{-25, -50}, {-25, -20}, {-45, -80}, {-35, -80}}}),
                 .tools = {"stethescope", "reward"}},
                {.name = "puppyTarget",
                 .w = 20,
                 .h = 20,
                 .byNumber = MovedByBreed({0.805 * W, 0.58 * H},
                                          {{{0, -8}, {0, -0.02 * H}, {-1, -10}, {-1, -10}}}),
                 .tools = {"bottle", "leash", "toy"}},
            },
        .listeners = std::move(listeners),
        .copies =
            {{"brush",
              {.img = data().PAMPER_DIR + MomBabyScene::kBrushCopy,
               .w = MomBabyScene::kBrushCopyWidth,
               .h = MomBabyScene::kBrushCopyHeight,
               .hidesTool = true}},
             {"stethescope",
              {.img = MomBabyScene::kStethoscopeCopy, .w = 120, .h = 500, .hidesTool = true}}},
        .toolsToFrontAlways = false,
        .sprayBurst = true,
        .picker = {.rowStep = 0.1},
        .cancelWorkOnExit = true,
        .restoresMenuMusic = true,
    };
}

MomBabyScene::MomBabyScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    SetBranch("brush", [this](const engine::Obj& copy, engine::TouchEvent&) {
        // From here on the strokes place the copy, so it must stop following touches, which would
        // pull it off its path.
        StopListening(copy);
        BrushStroke(copy, 0);
    });
    SetBranch("hairspray", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(HAIRSPRAY);
        const engine::Vec2 at = engine::ContentPosition(*t);
        // The burst starts 15 to the right of the can's position and 100 above it. That position
        // is read before the can fades and returns.
        PlaySprayBurst(at.x + 15, at.y - 100, t);
        FadeAndReturn(t, kFadeMs, true);
    });
    SetBranch("comb", [this](const engine::Obj& t, engine::TouchEvent&) {
        CombStroke(t, CombPointsFor(breed()));
    });
    for (const char* name : {"bone", "water"}) {
        SetBranch(name, [this](const engine::Obj& t, engine::TouchEvent&) {
            PlaySound(t->name == "bone" ? BONE : WATER_BOTTLE);
            FadeAndReturn(t, kFadeMs, true);
        });
    }
    // Shows the copy resting on the mother's chest while the heartbeat plays. The callback at the
    // end of the fade releases the copy and then stops the sounds, which is what ends the
    // heartbeat.
    SetBranch("stethescope", [this](const engine::Obj& copy, engine::TouchEvent&) {
        PlaySound(STETH_PICK);
        PlaySound(HEARTBEAT_SOUND);
        StopListening(copy);
        copy->toFront();
        if (const engine::Obj chest = Target("chestTarget")) {
            const engine::Vec2 c = engine::ContentPosition(*chest);
            // The copy is 500 high and goes half of that, 250, below the chest target, and 10 to
            // its right.
            engine::MoveToContent(*copy, {c.x + 10, c.y + 250});
        }
        RemoveHintArrow();
        RestAndFade(copy, kStethoscopeRestMs, kStethoscopeFadeMs, [this](const engine::Obj& done) {
            ReleaseTool(done);
            StopSounds();
        });
    });
    SetBranch("bottle", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(MILK_DRINK);
        const engine::Obj puppy = Target("puppyTarget");
        // The place is read from the target, 5 to the left and 75 below it. Without a target the
        // zero point is used instead, which gives -5, 75.
        const engine::Vec2 p = puppy ? engine::ContentPosition(*puppy) : engine::Vec2{};
        DrinkFromBottle(t, {.size = kDrinkSize, .at = {p.x - 5, p.y + 75}});
    });
    // The pickers: a voice first where the dog answers.
    struct Picker {
        const char* name;
        int voice;  // 0: none, 1: the mother's, 2: the puppy's
    };
    for (const Picker& k :
         {Picker{"bow", 0}, Picker{"reward", 1}, Picker{"toy", 1}, Picker{"leash", 2}}) {
        // The voice is copied into the handler because `k` refers to a list that is gone once the
        // loop ends. LetGo is not needed here, since OnToolOverTarget has already called it.
        SetBranch(k.name, [this, voice = k.voice](const engine::Obj& t, engine::TouchEvent&) {
            if (voice != 0) PlayDogVoice(voice == 2);
            OpenAccessoryPicker(t->name);
            ReleaseTool(t);
        });
    }
}

// The pop and LetGo are done here for all tools, ahead of the base handler, so that the branches
// need not repeat them.
void MomBabyScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    PlaySound(POP_SOUND);
    LetGo(tool);
    CareScene::OnToolOverTarget(tool, e);
}

// Runs the brushing as a chain: each stroke's tween calls the method again with the next number.
// Strokes 0 and 1 move the brush, and 2 releases the copy. The weak pointer ends the chain if the
// copy has gone in the meantime.
void MomBabyScene::BrushStroke(const std::weak_ptr<engine::DisplayObject>& copy, int stroke) {
    const engine::Obj c = copy.lock();
    if (!c || !c->exists()) return;
    if (stroke == 2) {
        ReleaseTool(c);
        return;
    }
    if (stroke == 0) {
        // The first stroke runs from 320, 180 to 300, 280 and tilts from 0 to -15 on the way.
        engine::MoveToContent(*c, {320, 180});
        c->rotation = 0;
    } else {
        // 165 is -15 plus half a turn. Together with the flipped yScale this shows the brush
        // mirrored left to right at the tilt where the first stroke ended. The flip reverses the
        // current sign, so it must happen once for each copy.
        c->rotation = 165;
        c->yScale = -c->yScale;
        engine::MoveToContent(*c, {400, 180});
    }
    const engine::Vec2 to = stroke == 0 ? engine::Vec2{300, 280} : engine::Vec2{450, 280};
    // The end points are in content coordinates but the tween moves the copy's own x and y, so the
    // difference is added to them. The first stroke gives x - 20 and y + 100, the second x + 50
    // and y + 100. This holds as long as the copy's parent is not scaled.
    engine::TweenParams p{.x = c->x + (to.x - engine::ContentPosition(*c).x),
                          .y = c->y + (to.y - engine::ContentPosition(*c).y),
                          .timeMs = kBrushStrokeMs,
                          .onComplete = [this, copy, stroke] { BrushStroke(copy, stroke + 1); }};
    // The second stroke keeps its 165 throughout, so it gets no target rotation.
    if (stroke == 0) p.rotation = -15;
    tween(c, std::move(p));
}

// --- What the dogs wear ---

engine::Obj MomBabyScene::Wear(engine::Obj& worn, const std::string& cat, const std::string& file,
                               double scale, engine::Vec2 at) {
    // The size comes from the category's record. An unknown category returns null before anything
    // is removed, so what the dog wears stays as it was.
    const AccessoryCategory* c = FindAccessoryCategory(name(), cat);
    if (c == nullptr) return nullptr;
    // `worn` refers to one of the scene's members; the old picture leaves the display before the
    // pointer is replaced.
    if (worn) worn->removeSelf();
    worn = engine().newImage(file, c->w, c->h);
    worn->name = cat;
    worn->xScale = worn->yScale = scale;
    worn->x = at.x;
    worn->y = at.y;
    baseGroup()->insert(worn);
    return worn;
}

void MomBabyScene::OnAccessoryChosen(const std::string& cat, const std::string& file) {
    const auto b = static_cast<std::size_t>(breed() - 1);
    if (cat == "leash") {
        PlaySound(LEASH);
        WearLeash(file);
    } else if (cat == "bow") {
        // The bow's x is shared by all breeds, and its height is looked up by breed number less
        // one.
        MakeMovable(Wear(bow_, cat, file, kWornScale, {0.3 * W, kBowY[b]}));
    } else if (cat == "reward") {
        // The reward hangs 75 below the chest target, so it follows that target's place for the
        // breed. Without a target it would go to 0, 75.
        const engine::Obj chest = Target("chestTarget");
        const engine::Vec2 c = chest ? engine::ContentPosition(*chest) : engine::Vec2{};
        MakeMovable(Wear(reward_, cat, file, kWornScale, {c.x, c.y + 75}));
    } else if (cat == "toy") {
        PlaySound(TOY);
        const AccessoryCategory* c = FindAccessoryCategory(name(), cat);
        // The longer side is brought to kToySide. The 1 is never used for drawing, since Wear
        // looks up the same category and returns null when it is missing.
        const double scale = c != nullptr ? kToySide / std::max(c->w, c->h) : 1;
        // Breeds 1 to 3 have the toy at 0.75 H, breeds 4 and 5 slightly lower at 0.765 H.
        RemovedByTap(Wear(toy_, cat, file, scale, {0.85 * W, breed() <= 3 ? 0.75 * H : 0.765 * H}));
    }
}

void MomBabyScene::WearLeash(const std::string& file) {
    engine::GroupRef group = MakeLeashGroup(engine(), file,
                                            {.collarW = kCollarWidth,
                                             .collarH = kCollarHeight,
                                             .leashBy = {285, -240},
                                             .mirrored = true});
    // Checked before the old group is removed, so the puppy keeps its leash when no new one could
    // be made.
    if (!group) return;
    if (leashGroup_) leashGroup_->removeSelf();
    leashGroup_ = std::move(group);
    // The group is squeezed more in height than in width: something 100 by 100 inside it shows as
    // 65 by 51. This applies to the collar size and the leash offset given above as well.
    leashGroup_->xScale = 0.65;
    leashGroup_->yScale = 0.51;
    // Breed 1 has the group at exactly 0.8 W, 0.65 H; for the others it sits 3 further right and
    // 15 higher.
    leashGroup_->x = 0.8 * W + (breed() == 1 ? 0 : 3);
    leashGroup_->y = 0.65 * H - (breed() == 1 ? 0 : 15);
    baseGroup()->insert(leashGroup_);
}

// --- Assets ---

void AddMomBabyAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("mombaby", MomBabyDefinition(), out);
    // The drink is listed at kDrinkSize, the size that the bottle's branch asks for.
    AddPicture(out, DrinkArt::kPicture, MomBabyScene::kDrinkSize, MomBabyScene::kDrinkSize);
    // Leash and collar pictures are made when a leash is chosen and are not named in the
    // definition, so each number from 1 to kLeashes adds its pair here.
    for (int n = 1; n <= kLeashes; ++n) {
        AddPicture(out, LeashInUsePicture(n), kLeashUseWidth, kLeashUseHeight);
        AddPicture(out, CollarPicture(n), MomBabyScene::kCollarWidth, MomBabyScene::kCollarHeight);
    }
}

}  // namespace medplay
