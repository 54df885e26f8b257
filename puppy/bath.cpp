// The puppy bath: the shower's stream and rinse, the lathering tools, the towel, the treat,
// the hair spray, the comb and the tiara.
#include "puppy/bath.h"

#include <algorithm>
#include <cmath>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "puppy/PuppyAssets.h"

namespace medplay {

namespace {

// The content area as the content table gives it.
const double W = data().W_;
// W and H are initialized at program start in the order they are written, so they must stay above
// the tables here that multiply by them.
const double H = data().H_;

// The three drops of a triple leave the shower's head here, relative to the shower.
const engine::Vec2 kDropStarts[] = {
    {0.025 * W, -0.035 * H}, {0.045 * W, -0.055 * H}, {0.07 * W, -0.07 * H}};
// Added to each drop's own starting point, so the three drops of a triple fall along parallel
// lines, right and down.
constexpr engine::Vec2 kDropFall{200, 300};

// Indexed by breed() - 1: the second entry, furthest right, is for breed 2.
const ByBreed<engine::Vec2> kTiaraPlaces = {{{0.5 * W, 0.2 * H},
                                             {0.525 * W, 0.27 * H},
                                             {0.5 * W, 0.25 * H},
                                             {0.5 * W, 0.27 * H},
                                             {0.5 * W, 0.25 * H}}};

const CombPoints kCombPoints{{0.385 * W, 0.38 * H}, {0.5 * W, 0.38 * H}, {0.65 * W, 0.38 * H}};

}  // namespace

// Each tool named here is also in the tools of exactly one target below. All but the shower have a
// branch of the same name in the BathScene constructor; the shower works through OnToolPickedUp
// and OnToolReleased. A new tool needs its name in all of these places.
CareDefinition BathDefinition() {
    ListenerTable listeners;
    for (const char* name : {"shower", "soap", "shampoo", "conditioner", "towel", "hairspray",
                             "comb", "treat", "tiara"}) {
        listeners[name] = ToolListener::Drag;
    }
    ByBreed<engine::Vec2> place = SameForEveryBreed({0.5 * W, 0.5 * H});
    // Index 2 is breed 3, whose place is 5% of W further left than the others'.
    place[2].x = 0.45 * W;
    return {
        .background = &ContentTable::BATH_BG,
        .decorations = &ContentTable::BATH_OBJ,
        .toolTable = &ContentTable::BATH_TOOLS,
        .towelDrawnAfresh = true,
        .figures = {{.kind = PetFigureLayout::Kind::Puppy,
                     .place = place,
                     .inner = PuppyPictureOffsets()}},
        .targets =
            {
                {.name = "mouthTarget",
                 .w = 15,
                 .h = 15,
                 .byNumber =
                     MovedByBreed({0.5 * W, 0.49 * H}, {{{0, 0}, {0, -30}, {0, 0}, {0, -20}}}),
                 .tools = {"treat"}},
                {.name = "headTarget",
                 .w = 220,
                 .h = 100,
                 .at = Placement{0.485 * W, 0.28 * H},
                 .tools = {"shower", "shampoo", "conditioner", "hairspray", "comb", "tiara"}},
                {.name = "bodyTarget",
                 .w = 50,
                 .h = 50,
                 .at = Placement{0.5 * W, 0.6 * H},
                 .tools = {"soap", "towel"}},
            },
        .listeners = std::move(listeners),
        .sprayBurst = true,
        .picker = {.rowStep = 0.2},
    };
}

BathScene::BathScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    SetBranch("soap", [this](const engine::Obj&, engine::TouchEvent& e) {
        const auto& sud = content().SUD;
        if (!sud) return;
        engine::GroupRef& g = SudsGroup(soapSuds_, "soapSuds");
        // MAX limits the soap's own group, so suds from shampoo and conditioner don't count. With
        // a MAX of 50 the 51st sud is refused; without the entry there is no limit.
        const auto max = sud->EXTRA.find("MAX");
        if (max != sud->EXTRA.end() && static_cast<double>(g->numChildren()) >= max->second) return;
        AddSud(*g, {e.x, e.y});
    });
    SetBranch("shampoo", [this](const engine::Obj&, engine::TouchEvent&) {
        Lather(shampooSuds_, "shampooSuds", SHAMPOO, false);
    });
    SetBranch("conditioner", [this](const engine::Obj&, engine::TouchEvent&) {
        Lather(conditionerSuds_, "conditionerSuds", CONDITIONER, true);
    });
    SetBranch("towel", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(TOWEL);
        FadeAndReturn(t, kFadeMs, true);
    });
    SetBranch("treat", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(BONE);
        // Held weakly, so the callback waiting for the fade to end doesn't keep the tool alive.
        const std::weak_ptr<engine::DisplayObject> weak = t;
        FadeAndReturn(t, kFadeMs, true,
                      [this, weak] { VoiceAfter(weak.lock(), kTreatVoiceMs, true); });
    });
    SetBranch("hairspray", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(HAIRSPRAY);
        // Deaf before the burst starts, so further touch events of the same drag don't start
        // another one.
        StopListening(t);
        const engine::Vec2 at = engine::ContentPosition(*t);
        // The burst starts 15 right of and 110 above the can: from (300, 400) that is (315, 290).
        PlaySprayBurst(at.x + 15, at.y - 110, t);
        FadeAndReturn(t, kFadeMs, true);
    });
    SetBranch("comb",
              [this](const engine::Obj& t, engine::TouchEvent&) { CombStroke(t, kCombPoints); });
    SetBranch("tiara", [this](const engine::Obj& t, engine::TouchEvent&) {
        // The drag ends before the picker opens; the player's choice comes back through
        // OnAccessoryChosen.
        ReleaseTool(t);
        OpenAccessoryPicker("tiara");
    });
}

// One layer holds the suds of all three tools, so rinsing can fade them together through its
// alpha. The suds code uses it without a null check, so it must be made before any tool can be
// used.
engine::GroupRef BathScene::MakeSceneLayer() {
    sudsLayer_ = engine().newGroup();
    sudsLayer_->name = "sudsLayer";
    return sudsLayer_;
}

// --- Suds ---

engine::GroupRef& BathScene::SudsGroup(engine::GroupRef& group, const char* name) {
    // Makes the group on first use and again after a rinse has removed it. The reference returned
    // is the member handle passed in, so OnToolReleased sees the same group.
    if (!group || !group->exists()) {
        group = engine().newGroup();
        group->name = name;
        sudsLayer_->insert(group);
    }
    return group;
}

void BathScene::AddSud(engine::Group& group, engine::Vec2 at) {
    auto sud = shell().CreateImage(*content().SUD);
    // Inserted before it is moved, because its local coordinates for a content position depend on
    // its parent group.
    group.insert(sud);
    engine::MoveToContent(*sud, at);
}

void BathScene::Lather(engine::GroupRef& group, const char* name, int sound, bool interstitial) {
    // An existing group means this lather is already on the dog, so the repeated touch events of a
    // drag add nothing until a rinse removes it. All the early returns come before the
    // interstitial and the sound, so neither happens without suds.
    if ((group && group->exists()) || !content().SUD) return;
    const engine::Obj head = Target("headTarget");
    const auto box = head ? head->contentBounds() : std::nullopt;
    if (!box) return;
    if (interstitial) engine().send("showInterstitial");
    PlaySound(sound);
    engine::GroupRef& g = SudsGroup(group, name);
    engine::Random& random = engine().random();
    for (int i = 0; i < kLatherSuds; ++i) {
        // Rounding inwards keeps the whole-number points inside the target: bounds of 10.4 to 20.7
        // give 11 to 20.
        const int x = random.between(static_cast<int>(std::ceil(box->xMin)),
                                     static_cast<int>(std::floor(box->xMax)));
        const int y = random.between(static_cast<int>(std::ceil(box->yMin)),
                                     static_cast<int>(std::floor(box->yMax)));
        AddSud(*g, {static_cast<double>(x), static_cast<double>(y)});
    }
}

// --- Shower ---

void BathScene::OnToolPickedUp(const engine::Obj& tool) {
    if (tool->name != "shower") {
        CareScene::OnToolPickedUp(tool);
        return;
    }
    // Old sounds stop first, since stopping later would cut off the voice and the water started
    // here. The flag must be set before LoopShowerSound, which returns at once without it.
    StopSounds();
    PlayDogVoice(true);
    showering_ = true;
    LoopShowerSound(tool);
    PlayWaterStream(tool);
    PlaySound(POP_SOUND);
}

void BathScene::LoopShowerSound(const engine::Obj& shower) {
    if (!showering_ || !shower) return;
    PlaySound(SHOWER);
    const std::weak_ptr<engine::DisplayObject> weak = shower;
    // This tween changes no property and serves as a timer: when it completes, the sound is played
    // again, until the release clears showering_ and cancels the tag.
    tween(shower, {.timeMs = kShowerSoundMs,
                   .onComplete = [this, weak] { LoopShowerSound(weak.lock()); },
                   .tag = "shower"});
}

void BathScene::PlayWaterStream(const engine::Obj& shower) {
    const auto& sprinkle = content().SPRINKLE;
    if (!shower || !sprinkle) return;
    // The drops are made once per hold and reused by every round of the stream. They stay hidden
    // until their triple pours, and OnToolReleased removes them.
    if (waterStream_.empty()) {
        for (int i = 0; i < 3 * kStreamTriples; ++i) {
            auto drop = shell().CreateImage(*sprinkle);
            drop->name = "waterDrop";
            drop->isVisible = false;
            topLayer().insert(drop);
            waterStream_.push_back(drop);
        }
    }
    const std::weak_ptr<engine::DisplayObject> weakShower = shower;
    for (int k = 0; k < kStreamTriples; ++k) {
        auto pour = [this, weakShower, k] {
            const engine::Obj s = weakShower.lock();
            // The release empties waterStream_, so the size is checked before indexing into it.
            if (!s || !s->exists() || waterStream_.size() < 3 * kStreamTriples) return;
            // Read when the triple pours, not when it is scheduled, so the stream follows the
            // shower as it is dragged.
            const engine::Vec2 head = engine::ContentPosition(*s);
            for (int j = 0; j < 3; ++j) {
                // Triple k owns three neighbouring drops: k = 1 uses indices 3, 4 and 5.
                const engine::Obj drop = waterStream_[static_cast<std::size_t>(3 * k + j)];
                drop->isVisible = true;
                engine::MoveToContent(*drop,
                                      {head.x + kDropStarts[j].x, head.y + kDropStarts[j].y});
                const bool third = j == 2;
                const std::weak_ptr<engine::DisplayObject> weakDrop = drop;
                tween(drop, {.x = drop->x + kDropFall.x,
                             .y = drop->y + kDropFall.y,
                             .timeMs = kDropFallMs,
                             .onComplete =
                                 [this, weakDrop, weakShower, third, k] {
                                     if (auto d = weakDrop.lock()) d->isVisible = false;
                                     // Only the third drop reports, so a triple counts once
                                     // towards the rinse. In the last triple it also starts the
                                     // next round, which keeps the water running while the shower
                                     // is held.
                                     if (!third) return;
                                     TripleLanded();
                                     if (k == kStreamTriples - 1)
                                         PlayWaterStream(weakShower.lock());
                                 },
                             .tag = "shower"});
            }
        };
        // The first triple pours at once; a wait of no time would wait for the next step.
        if (k == 0) {
            pour();
        } else {
            tween(shower, {.timeMs = kTripleStepMs * k, .onComplete = pour, .tag = "shower"});
        }
    }
}

void BathScene::TripleLanded() {
    // The count stops at the number of triples that makes the suds fully transparent. If each
    // triple took 0.3, that would be 4, and the lower bound of 0 would catch the 1 - 1.2 that
    // results.
    const int fully = static_cast<int>(std::ceil(1 / kRinsePerTriple));
    rinsedTriples_ = std::min(rinsedTriples_ + 1, fully);
    sudsLayer_->alpha = std::max(0.0, 1 - kRinsePerTriple * rinsedTriples_);
}

void BathScene::OnToolReleased(const engine::Obj& tool) {
    if (tool->name != "shower") return;
    // Cancelled before the drops are removed: the sound timer, the waiting triples and the falling
    // drops all carry this tag, and their callbacks would otherwise go on working with the stream.
    CancelTag("shower");
    showering_ = false;
    StopSounds();
    for (const engine::Obj& drop : waterStream_) drop->removeSelf();
    waterStream_.clear();
    // After too short a rinse the suds, their faded alpha and the count all stay, so the next
    // shower continues from there.
    if (rinsedTriples_ < kRinseTriples) return;
    // Resetting the handles lets shampoo and conditioner lather again. The layer's alpha goes back
    // to 1 below, or new suds would appear already faded.
    for (engine::GroupRef* g : {&soapSuds_, &shampooSuds_, &conditionerSuds_}) {
        if (*g) (*g)->removeSelf();
        g->reset();
    }
    rinsedTriples_ = 0;
    sudsLayer_->alpha = 1;
}

// --- Tiara ---

void BathScene::OnAccessoryChosen(const std::string& cat, const std::string& file) {
    if (cat != "tiara") return;
    // A new choice replaces the tiara being worn, so two never show together.
    if (wornTiara_) wornTiara_->removeSelf();
    auto tiara = engine().newImage(file, kTiaraWidth, kTiaraHeight);
    tiara->name = "wornTiara";
    tiara->xScale = tiara->yScale = kTiaraScale;
    const engine::Vec2 at = kTiaraPlaces[static_cast<std::size_t>(breed() - 1)];
    tiara->x = at.x;
    tiara->y = at.y;
    // The tiara owns this listener, so a strong handle inside it would form a cycle and keep the
    // picture alive.
    const std::weak_ptr<engine::DisplayObject> weak = tiara;
    tiara->addTapListener([weak](engine::TapEvent&) {
        if (auto t = weak.lock()) t->removeSelf();
        return true;
    });
    // baseGroup lies beneath the suds layer, so suds cover the tiara.
    baseGroup()->insert(tiara);
    wornTiara_ = tiara;
}

// --- Assets ---

void AddBathAssets(std::vector<AssetEntry>& out) {
    // The name must equal the scene field of the bath's accessory categories; otherwise their
    // pictures and the picker's close button are left out of the manifest.
    AddCareSceneAssets("bath", BathDefinition(), out);
}

}  // namespace medplay
