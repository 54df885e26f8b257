// The feeding scene: the wish cycle, the breed's bowls, eating and drinking, the laugh gate.
#include "puppy/feeding.h"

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
// W and H must stay above the places below, which are computed from them during static
// initialisation in file order.
const double H = data().H_;
constexpr const char* kTray = "tray";
const engine::Vec2 kBubblePlace{0.63 * W, 0.125 * H};
const ByBreed<engine::Vec2> kDrinkPlaces = {{{0.497 * W, 0.6 * H},
                                             {0.497 * W, 0.6 * H},
                                             {0.506 * W, 0.58 * H},
                                             {0.497 * W, 0.6 * H},
                                             {0.492 * W, 0.58 * H}}};

}  // namespace

// Breeds 1 and 5 get the "2b" bowls and the others the "1b" ones, so water for breed 5 gives
// WaterBowl2b.png. The empty result tells callers that the food has no bowl of its own and keeps
// its picture.
std::string BreedBowl(const std::string& food, int breed) {
    const bool second = breed == 1 || breed == 5;
    const std::string stem = "Images/food/TuvashReskin_";
    if (food == "kibble") return stem + (second ? "FoodBowl2b.png" : "FoodBowl1b.png");
    if (food == "water") return stem + (second ? "WaterBowl2b.png" : "WaterBowl1b.png");
    return {};
}

// The definition keeps a pointer to `table`, so the table must outlive the definition and any
// scene made from it.
CareDefinition FeedingDefinition(const ContentTable& table) {
    // Every record but the tray is a food, whatever its NAME.
    ListenerTable listeners;
    std::vector<std::string> foods;
    for (const LayoutRecord& r : table.FEED_TOOLS) {
        // Listeners and the target's tool list are keyed by NAME, so a record without one is
        // passed over as well.
        if (r.NAME == kTray || r.NAME.empty()) continue;
        listeners[r.NAME] = ToolListener::Drag;
        foods.push_back(r.NAME);
    }
    ByBreed<engine::Vec2> place = SameForEveryBreed({0.5 * W, 0.5 * H});
    place[2] = {0.475 * W, 0.5 * H};
    const std::vector<engine::Vec2> mouth = {{0.5 * W, 0.48 * H},
                                             {0.5 * W, 0.48 * H},
                                             {0.5 * W, 0.46 * H},
                                             {0.5 * W, 0.48 * H},
                                             {0.5 * W, 0.47 * H}};
    // The last page, number pageCount, is the one on which OpenWish and OnPageShown hide a wish.
    // The exit tag is the one DesireCycle puts on its wait.
    return {
        .table = &table,
        .pageCount = 2,
        .background = &ContentTable::FEED_BG,
        .decorations = &ContentTable::FEED_OBJ,
        .toolTable = &ContentTable::FEED_TOOLS,
        .figures = {{.kind = PetFigureLayout::Kind::Puppy,
                     .place = place,
                     .inner = PuppyPictureOffsets()}},
        .targets = {{.name = "mouthTarget", .w = 15, .h = 15, .byNumber = mouth, .tools = foods}},
        .listeners = std::move(listeners),
        .toolsToFrontAlways = false,
        .exitTags = {"desire"},
        .stopSoundsOnExit = true,
        .cancelWorkOnExit = true,
    };
}

FeedingScene::FeedingScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {}

void FeedingScene::PrepareToolRecord(LayoutRecord& r) {
    // Foods without a breed bowl return an empty path and keep the IMG from their record.
    if (std::string bowl = BreedBowl(r.NAME, breed()); !bowl.empty()) r.IMG = std::move(bowl);
}

void FeedingScene::OnToolsBuilt() {
    const auto& record = content().THOUGHT_BUBBLE;
    // Without a bubble record thoughtBubble_ stays null, and DesireCycle then returns at once, so
    // the scene runs without wishes.
    if (!record) return;
    thoughtBubble_ = shell().CreateImage(*record);
    baseGroup()->insert(thoughtBubble_);
    thoughtBubble_->x = kBubblePlace.x;
    thoughtBubble_->y = kBubblePlace.y;
    engine::SetObjectShown(thoughtBubble_, false);
}

void FeedingScene::OnCreated() {
    // Needs the bubble from OnToolsBuilt, which must therefore have run first.
    DesireCycle();
}

// --- Wishes ---

void FeedingScene::DesireCycle() {
    // wishPending_ covers both the wait and the open wish. It is set here and cleared by WishFed,
    // or by OpenWish when there is nothing to wish for.
    if (wishPending_ || !thoughtBubble_) return;
    wishPending_ = true;
    engine::SetObjectShown(thoughtBubble_, false);
    if (desire_) desire_->removeSelf();
    desire_.reset();
    // An empty tween used as a timer; the tag lets WishFed and leaving the scene cancel it.
    tween(thoughtBubble_,
          {.timeMs = kWishWaitMs, .onComplete = [this] { OpenWish(); }, .tag = "desire"});
}

void FeedingScene::OpenWish() {
    const RecordList& table = content().FEED_TOOLS;
    std::vector<int> candidates;
    // Collects table positions, not names, and stops at kMostCandidates. With the tray first and
    // two foods after it, the list is 1, 2.
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (table[static_cast<std::size_t>(i)].NAME != kTray) candidates.push_back(i);
        if (static_cast<int>(candidates.size()) == kMostCandidates) break;
    }
    // A table without foods has nothing to wish for.
    if (candidates.empty() || tools().size() != table.size()) {
        wishPending_ = false;
        return;
    }
    StopSounds();
    PlaySound(MILK_CRY);
    // k counts from 1, hence the k - 1 below. With candidates 1, 2 and k = 2 the wish is for table
    // position 2.
    const int k = engine().random().between(1, static_cast<int>(candidates.size()));
    const int index = candidates[static_cast<std::size_t>(k - 1)];
    const engine::Obj& food = tools()[static_cast<std::size_t>(index)];
    const auto& r = table[static_cast<std::size_t>(index)];
    const double w = r.W.value_or(kWishSide), h = r.H.value_or(kWishSide);
    // The picture is taken from the built tool and not from the table, so that a bowl put in by
    // PrepareToolRecord shows in the bubble too.
    desire_ = engine().newImage(food->file, w, h);
    desire_->name = "desire";
    // The longer side is scaled to 75: a food of 150 by 100 gets 0.5 and shows as 75 by 50.
    desire_->xScale = desire_->yScale = kWishSide / std::max(w, h);
    desire_->x = thoughtBubble_->x;
    desire_->y = thoughtBubble_->y - 20;
    // The picture goes directly above the bubble, not on top of the whole group.
    const auto at = baseGroup()->indexOf(thoughtBubble_.get());
    baseGroup()->insertAt(at ? *at + 1 : baseGroup()->numChildren(), desire_);
    wantedIndex_ = index;
    ShowWish(true);
    // The wait can end while the last page is up. The wish is then opened but hidden, and enable_
    // makes the return to page 1 show it.
    if (gameplayPage() == definition().pageCount) {
        ShowWish(false);
        enable_ = true;
    }
}

bool FeedingScene::IsWantedItem(const std::string& name) const {
    if (!wantedIndex_) return false;
    const RecordList& table = content().FEED_TOOLS;
    const auto i = static_cast<std::size_t>(*wantedIndex_);
    return i < table.size() && table[i].NAME == name;
}

void FeedingScene::ShowWish(bool shown) {
    engine::SetObjectShown(thoughtBubble_, shown);
    if (desire_) engine::SetObjectShown(desire_, shown);
}

void FeedingScene::OnPageShown(int page) {
    if (page == definition().pageCount) {
        // Both are needed: Feed clears wantedIndex_ while the picture may still exist, and a wish
        // already answered must not be marked for showing again.
        if (desire_ && wantedIndex_) {
            ShowWish(false);
            enable_ = true;
        }
    } else if (page == 1 && enable_) {
        enable_ = false;
        if (desire_) ShowWish(true);
    }
}

// --- Feeding ---

void FeedingScene::OnToolPickedUp(const engine::Obj& tool) {
    if (tool->name == "water") StopSounds();
    CareScene::OnToolPickedUp(tool);
}

void FeedingScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent&) {
    // The base handler is not called here. A food that is not wanted gets no reaction from this
    // method.
    if (IsWantedItem(tool->name)) Feed(tool);
}

void FeedingScene::Feed(const engine::Obj& food) {
    StopSounds();
    PlaySound(POP_SOUND);
    // A second feeding within 8 seconds of a laugh plays the pop without another laugh.
    if (laughGateOpen_) {
        PlaySound(BABY_LAUGH_SOUND);
        laughGateOpen_ = false;
        after(kLaughGateMs, [this] { laughGateOpen_ = true; });
    }
    LetGo(food);
    // Cleared before the animation starts, so no food counts as wanted while this one is being
    // eaten. wishPending_ stays true until WishFed, which holds back the next wish.
    wantedIndex_.reset();
    if (food->name == "bottle") {
        PlaySound(MILK_DRINK);
        ShowWish(false);
        DrinkFromBottle(food,
                        {.at = kDrinkPlaces[static_cast<std::size_t>(breed() - 1)], .deaf = false},
                        [this] { WishFed(); });
        return;
    }
    // A result of 0 means that the food has no sound.
    if (const int sound = FoodSound(food->name)) PlaySound(sound);
    const std::weak_ptr<engine::DisplayObject> weak = food;
    FadeAndReturn(food, kFadeMs, true, [this, weak] {
        WishFed();
        VoiceAfter(weak.lock(), kBarkMs, true);
    });
}

void FeedingScene::WishFed() {
    // Must come before DesireCycle, which does nothing while wishPending_ is set.
    wishPending_ = false;
    CancelTag("desire");
    DesireCycle();
}

// --- Assets ---

void AddFeedingAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("feeding", FeedingDefinition(), out);
    AddPicture(out, DrinkArt::kPicture, 256, 256);
    for (const LayoutRecord& r : data().FEED_TOOLS) {
        // The list covers all breeds, as the bowl depends on which one is played. Some paths
        // recur: kibble gives the same FoodBowl1b.png for breeds 2, 3 and 4.
        for (int breed = 1; breed <= kBreeds; ++breed) {
            const std::string bowl = BreedBowl(r.NAME, breed);
            if (!bowl.empty()) AddPicture(out, bowl, r.W.value_or(0), r.H.value_or(0));
        }
    }
}

}  // namespace medplay
