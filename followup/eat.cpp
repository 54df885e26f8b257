// The feeding scenes "eat" and "eat_vaccine": foods, copies and the drink, the end page with
// stickers, the capture into the photo album and the way home.
#include "followup/eat.h"

#include <algorithm>
#include <optional>

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "shell/audiodata.h"

namespace medplay {

namespace {

constexpr const char* kTablePicture = "Images/pamper/pampertable.png";
constexpr double kTableWidth = 1673;
constexpr double kTableHeight = 598;
constexpr double kTableScale = 0.5;
constexpr const char* kDrinkFramePrefix = "Images/pamper/drink";
constexpr double kMouthAlpha = 0.01;

// The foods that hand out a copy, and the copy's picture.
struct CopyArt {
    const char* name;
    const char* img;
    double w;
    double h;
    double scale;
};
constexpr CopyArt kCopies[] = {
    {"chip", "Images/pamper/Babbadoon_Chip2.png", 315, 310, 0.3},
    {"orange", "Images/pamper/Babbadoon_Snack_Oranges2.png", 670, 600, 0.1},
    {"banana", "Images/pamper/Babbadoon_Bananas2.png", 735, 1290, 0.1},
};

const CopyArt* CopyFor(const std::string& name) {
    for (const CopyArt& c : kCopies) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// A tap on an object that answers touches only ends there, instead of reaching a button or
// a food beneath it.
bool SwallowTap(engine::TapEvent&) {
    return true;
}

constexpr double W = 768;
constexpr double H = 1136;

// Patient n at entry n - 1; a mouth centre and the drink point beside it.
PatientArt EatPatient(int n, bool vaccine, engine::Vec2 mouth, engine::Vec2 drink) {
    return {.pictures = {"Trallis_Patient" + std::to_string(n) + (vaccine ? "c.png" : "a.png")},
            .places = {{"mouthTarget", {mouth.x, mouth.y}}, {"drinkPoint", {drink.x, drink.y}}}};
}

}  // namespace

ProcedureDefinition EatDefinition() {
    return {
        .toolTable = &ContentTable::EAT_TOOLS,
        .toolPageCount = 2,
        .exitTags = {"animations"},
        .saveForm = SaveForm::Capture,
    };
}

ModeProfile EatProfile(bool vaccine) {
    std::vector<PatientArt> patients;
    if (vaccine) {
        for (int n = 1; n <= 3; ++n) {
            patients.push_back(EatPatient(n, true, {0.5 * W, 0.26 * H}, {460, 415}));
        }
    } else {
        // Patient 2 stands for every number but 1 and 3.
        const engine::Vec2 mouths[] = {
            {0.35 * W, 0.43 * H}, {0.51 * W, 0.46 * H}, {0.45 * W, 0.38 * H}};
        for (int n = 1; n <= 3; ++n) {
            const engine::Vec2 m = mouths[n - 1];
            patients.push_back(EatPatient(n, false, m, {m.x + 50, m.y + 125}));
        }
    }
    return {
        .sceneName = vaccine ? "eat_vaccine" : "eat",
        .content = vaccine ? &dataVaccine() : &data(),
        .sounds = vaccine ? &audiodataVaccine() : &audiodata(),
        .artFolder = "Images/patient/",
        .patients = std::move(patients),
    };
}

EatScene::EatScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)) {}

void EatScene::create() {
    const ContentTable& t = content();
    placedStickerGroup = std::make_shared<engine::Group>();
    placedStickerGroup->name = "placedStickerGroup";
    uiGroup = std::make_shared<engine::Group>();
    uiGroup->name = "uiGroup";
    toolPages.clear();
    for (int i = 1; i <= std::max(1, definition().toolPageCount); ++i) {
        auto page = std::make_shared<engine::Group>();
        page->name = "toolPage" + std::to_string(i);
        toolPages.push_back(page);
    }
    sceneObjects = {};
    uiObjects.gameplayUI.clear();

    if (t.EAT_BG) baseGroup->insert(shell().CreateImage(*t.EAT_BG));
    BuildFoodTray();

    view().insert(baseGroup);
    for (const auto& page : toolPages) {
        page->isVisible = false;
        view().insert(page);
    }
    view().insert(uiGroup);

    for (const LayoutRecord& r : t.GAMEPLAY_OBJ) {
        auto button = shell().CreateImage(r);
        uiGroup->insert(button);
        uiObjects.gameplayUI.push_back(button);
        if (button->name == "undoSticker") {
            button->addTouchListener([this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
            button->addTapListener(SwallowTap);
        } else {
            button->addTapListener([this](engine::TapEvent& e) { return OnEatUITap(e); });
        }
    }
    // The end page from the first moment.
    gameplayPage = 3;
    engine::SetObjectShown(GameplayButton(t.INDEX_HOME), true);
    engine::SetObjectShown(GameplayButton(t.INDEX_RESTART), true);
    MakeEndPageButtons();
    for (const auto& page : toolPages) page->isVisible = true;

    BuildStickerPicker();
    for (const engine::Obj& option : uiObjects.stickerOption) {
        option->removeTapListeners();
        option->addTapListener([this](engine::TapEvent& e) { return OnEatUITap(e); });
    }
    view().insert(placedStickerGroup);
    view().insert(StickerPicker);
}

void EatScene::exit() {
    if (placedStickerGroup) placedStickerGroup->removeSelf();
    for (const std::string& tag : definition().exitTags) CancelTag(tag);
}

void EatScene::MakeEndPageButtons() {
    const ContentTable& t = content();
    stickersButton = shell().CreateImage({.IMG = t.DIR_GUI + "button_stickers.png",
                                          .W = 120,
                                          .H = 120,
                                          .X = 680,
                                          .Y = 1030,
                                          .NAME = "stickers",
                                          .CLICKABLE = true});
    stickersButton->addTouchListener([this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
    stickersButton->addTapListener(SwallowTap);
    uiGroup->insert(stickersButton);

    saveAlbumButton = shell().CreateImage({.IMG = t.DIR_GUI + "button_gallery.png",
                                           .W = 120,
                                           .H = 120,
                                           .X = 80,
                                           .Y = 80,
                                           .NAME = "saveAlbumButton",
                                           .CLICKABLE = true});
    saveAlbumButton->addTapListener([this](engine::TapEvent& e) { return OnEatUITap(e); });
    uiGroup->insert(saveAlbumButton);
}

void EatScene::BuildFoodTray() {
    const ContentTable& t = content();
    Shell& s = shell();
    // A line-mode run never chose a patient; from here on the run has patient 1.
    if (!s.selectedChar) s.selectedChar = 1;
    // Every patient has a picture of its own here, in both modes.
    const int p = PatientNumber(s);
    const engine::GroupRef& page1 = toolPages.front();

    if (const PatientArt* art = profile().ArtFor(p); art != nullptr && !art->pictures.empty()) {
        patientPicture = s.CreateImage({.IMG = profile().artFolder + art->pictures.front(),
                                        .W = t.W_,
                                        .H = t.H_,
                                        .X = 0.5 * t.W_,
                                        .Y = 0.5 * t.H_,
                                        .NAME = "patient"});
        page1->insert(patientPicture);
    }
    tablePicture = s.CreateImage({.IMG = kTablePicture,
                                  .W = kTableWidth,
                                  .H = kTableHeight,
                                  .X = 0.5 * t.W_,
                                  .Y = 0.9 * t.H_,
                                  .NAME = "pampertable"});
    tablePicture->xScale = tablePicture->yScale = kTableScale;
    page1->insert(tablePicture);

    AddTrayTools(t.EAT_TOOLS);

    const std::optional<Placement> mouth = profile().PlaceFor(p, "mouthTarget");
    auto rect = engine().newRect(kMouthSize, kMouthSize);
    rect->name = "mouthTarget";
    rect->alpha = kMouthAlpha;
    rect->x = mouth ? mouth->x : 0.5 * t.W_;
    rect->y = mouth ? mouth->y : 0.5 * t.H_;
    baseGroup->insert(rect);
    mouthTarget = rect;
    const std::optional<Placement> drink = profile().PlaceFor(p, "drinkPoint");
    drinkPoint = drink ? engine::Vec2{drink->x, drink->y} : engine::Vec2{rect->x, rect->y};

    for (const engine::Obj& tool : sceneObjects.tools) {
        ToolFields& f = tool->fields<ToolFields>();
        f.targetArea = mouthTarget;
        if (CopyFor(tool->name) != nullptr) {
            f.listener =
                tool->addTouchListener([this](engine::TouchEvent& e) { return SpawnFoodCopy(e); });
        } else {
            f.listener =
                tool->addTouchListener([this](engine::TouchEvent& e) { return OnFoodTouch(e); });
        }
    }
}

// --- Feeding ---

bool EatScene::SpawnFoodCopy(engine::TouchEvent& e) {
    if (e.phase != engine::Phase::Began || !e.target) return true;
    const engine::Obj item = e.target;
    const CopyArt* art = CopyFor(item->name);
    if (art == nullptr) return true;
    PlaySound(POP_SOUND);
    auto copy = engine().newImage(art->img, art->w, art->h);
    copy->name = item->name;
    copy->xScale = copy->yScale = art->scale;
    // Above the whole scene view, and still the scene's: it goes with the scene.
    topLayer().insert(copy);
    MoveToContent(*copy, {e.x, e.y});
    ToolFields& f = copy->fields<ToolFields>();
    f.targetArea = item->fields<ToolFields>().targetArea;
    f.isFocus = true;
    f.touchId = e.id;
    f.destroyOnEnd = true;
    f.listener = copy->addTouchListener([this](engine::TouchEvent& ev) { return OnFoodTouch(ev); });
    engine().touch().setFocus(copy, e.id);
    ShowHintArrow(copy);
    return true;
}

bool EatScene::OnFoodTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t || !t->exists()) return false;
    ToolFields& f = t->fields<ToolFields>();
    // Being eaten or drunk: the lift of the finger that fed it must not cut that short.
    if (f.disabled) return false;
    t->toFront();
    switch (e.phase) {
        case engine::Phase::Began:
            f.isFocus = true;
            f.touchId = e.id;
            engine().touch().setFocus(t, e.id);
            ShowHintArrow(t);
            MoveToContent(*t, {e.x, e.y});
            PlaySound(POP_SOUND);
            break;
        case engine::Phase::Moved:
            if (!f.isFocus) break;
            MoveToContent(*t, {e.x, e.y});
            if (!IsOverlapping(t, f.targetArea)) break;
            PlaySound(POP_SOUND);
            f.isFocus = false;
            if (engine().touch().focus(f.touchId) == t) {
                engine().touch().setFocus(nullptr, f.touchId);
            }
            if (t->name == "drink") {
                Drink(t);
            } else {
                Eat(t);
            }
            break;
        case engine::Phase::Ended:
        case engine::Phase::Cancelled:
            ReleaseTool(t);
            break;
    }
    return true;
}

void EatScene::Eat(const engine::Obj& food) {
    food->fields<ToolFields>().disabled = true;
    PlaySound(EAT_SOUND);  // the vaccine catalogue has none: only the pop
    const std::weak_ptr<engine::DisplayObject> weak = food;
    tween(food, {.alpha = 0,
                 .timeMs = kFadeMs,
                 .onComplete =
                     [this, weak] {
                         auto f = weak.lock();
                         if (!f || !f->exists()) return;
                         f->fields<ToolFields>().disabled = false;
                         ReleaseTool(f);
                     },
                 .tag = "animations"});
}

void EatScene::Drink(const engine::Obj& drink) {
    drinking = true;
    drink->fields<ToolFields>().disabled = true;
    PlaySound(DRINK_SOUND);
    MoveToContent(*drink, drinkPoint);
    drink->xScale = -drink->xScale;
    ShowHintArrow(nullptr);
    // Untagged waits, the scene's own: leaving lets them run on, removing the scene ends
    // them together with their pictures.
    const std::weak_ptr<engine::DisplayObject> weak = drink;
    after(kDrinkWaitMs, [this, weak] {
        if (auto d = weak.lock()) d->isVisible = false;
        ShowDrinkFrame(2, weak);
    });
}

void EatScene::ShowDrinkFrame(int n, const std::weak_ptr<engine::DisplayObject>& drink) {
    if (drinkPicture) drinkPicture->removeSelf();
    drinkPicture.reset();
    if (n > 1 + kDrinkFrames) {
        EndDrink(drink);
        return;
    }
    // The drinking pictures are drawn at the drink's own size.
    const auto d = drink.lock();
    auto pic = engine().newImage(kDrinkFramePrefix + std::to_string(n) + ".png", d ? d->width() : 0,
                                 d ? d->height() : 0);
    pic->name = "drinkPicture";
    pic->xScale = -1;
    topLayer().insert(pic);
    MoveToContent(*pic, drinkPoint);
    drinkPicture = pic;
    after(kDrinkWaitMs, [this, drink, n] { ShowDrinkFrame(n + 1, drink); });
}

void EatScene::EndDrink(const std::weak_ptr<engine::DisplayObject>& drink) {
    drinking = false;
    const auto d = drink.lock();
    if (!d || !d->exists()) return;
    d->fields<ToolFields>().disabled = false;
    ReleaseTool(d);
    d->xScale = -d->xScale;
}

// --- Interface ---

bool EatScene::OnEatUITap(engine::TapEvent& e) {
    if (!e.target) return false;
    if (e.target->name == "stickerOption") {
        PlaySound(CLICK_SOUND);
        PlaySound(CLICK_SOUND);
        PlaceSticker(e.target->value);
        engine::SetObjectShown(StickerPicker, false);
        return true;  // never on to the home button or a food beneath
    }
    return OnSceneUITouch(e);
}

}  // namespace medplay
