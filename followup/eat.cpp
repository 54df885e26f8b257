// The feeding scenes "eat" and "eat_vaccine": foods, copies and the drink, the end page with
// stickers, the capture into the photo album and the way home.
#include "followup/eat.h"

#include <algorithm>
#include <optional>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "procedures/BothModes.h"
#include "procedures/ProcedureAssets.h"

namespace medplay {

namespace {

// Feeds the chosen patient by dragging foods and a drink to an invisible mouth target.
// EatDefinition and EatProfile supply the tools and the places for each patient; create() settles
// the patient first, lets the base class build the scene, then fixes the point where the drink is
// held. A tool that reaches the mouth arrives in OnToolOverTarget, which lets it go and starts
// either a fade or the drinking pictures. Both keep the tool disabled while they run and end by
// giving it back with ReleaseTool, so feeding can go on without end.
constexpr const char* kTablePicture = "Images/pamper/pampertable.png";
constexpr double kTableWidth = 1673;
constexpr double kTableHeight = 598;
constexpr double kTableScale = 0.5;
constexpr const char* kDrinkFramePrefix = "Images/pamper/drink";
constexpr double kMouthAlpha = 0.01;

// Patient n at entry n - 1; a mouth centre and the drink point beside it.
PatientArt EatPatient(int n, bool vaccine, engine::Vec2 mouth, engine::Vec2 drink) {
    // The suffix picks the picture set: patient 2 is "Trallis_Patient2c.png" in vaccine mode and
    // "Trallis_Patient2a.png" otherwise. The place names must match the ones that create() and the
    // first target look up.
    return {.pictures = {"Trallis_Patient" + std::to_string(n) + (vaccine ? "c.png" : "a.png")},
            .places = {{"mouthTarget", {mouth.x, mouth.y}}, {"drinkPoint", {drink.x, drink.y}}}};
}

}  // namespace

ProcedureDefinition EatDefinition() {
    const auto copy = [](const char* img, double w, double h, double scale) {
        return CopyArt{.img = img, .w = w, .h = h, .scale = scale};
    };
    // Chip, orange and banana work through copies, while a tool not listed here, such as the
    // drink, is dragged itself. The start page lies one past the two tool pages, so the scene
    // opens on its end page. Only tweens tagged "animations" are named for cancelling on exit,
    // which covers the fade in Eat but not the waits in Drink.
    return {
        .toolTable = &ContentTable::EAT_TOOLS,
        .firstTargets = {{.name = "mouthTarget",
                          .w = EatScene::kMouthSize,
                          .h = EatScene::kMouthSize,
                          .allTools = true,
                          .alpha = kMouthAlpha}},
        .listeners = {{"chip", ToolListener::Copy},
                      {"orange", ToolListener::Copy},
                      {"banana", ToolListener::Copy}},
        .unlistedTools = ToolListener::Drag,
        .copies = {{"chip", copy("Images/pamper/Babbadoon_Chip2.png", 315, 310, 0.3)},
                   {"orange", copy("Images/pamper/Babbadoon_Snack_Oranges2.png", 670, 600, 0.1)},
                   {"banana", copy("Images/pamper/Babbadoon_Bananas2.png", 735, 1290, 0.1)}},
        .toolPageCount = 2,
        .sparkles = false,
        .startPage = 3,
        .exitTags = {"animations"},
        .stopSoundsOnExit = false,
        .endPage = {.stickersButton = LayoutRecord{.IMG = "Images/GUI/button_stickers.png",
                                                   .W = 120,
                                                   .H = 120,
                                                   .X = 680,
                                                   // Above the bottom banner strip.
                                                   .Y = 1000,
                                                   .NAME = "stickers",
                                                   .CLICKABLE = true},
                    .saveButton = LayoutRecord{.IMG = "Images/GUI/button_gallery.png",
                                               .W = 120,
                                               .H = 120,
                                               .X = 80,
                                               .Y = 80,
                                               .NAME = "saveAlbumButton",
                                               .CLICKABLE = true},
                    .pickerCloseDelayMs = 0,
                    .saveForm = SaveForm::Capture},
    };
}
void AddEatAssets(std::vector<AssetEntry>& out) {
    const ProcedureDefinition def = EatDefinition();
    AddDefinitionAssets(def, out);
    // Both buttons are optional in the definition, and an absent one adds no asset.
    for (const auto& button : {def.endPage.stickersButton, def.endPage.saveButton}) {
        if (button) AddPicture(out, button->IMG, button->W.value_or(0), button->H.value_or(0));
    }
    AddPicture(out, kTablePicture, kTableWidth, kTableHeight);
    AddBothModesAssets(EatProfile, out, [](const ModeProfile& profile, PlayMode, auto& into) {
        // The drinking pictures are drawn at the drink's own size.
        for (const LayoutRecord& r : profile.content->EAT_TOOLS) {
            if (r.NAME != "drink") continue;
            // Runs over 2, 3 and 4, the same numbers ShowDrinkFrame goes through. A change to the
            // naming or the count has to reach both loops, or a picture is shown that the manifest
            // does not list.
            for (int n = 2; n <= 1 + EatScene::kDrinkFrames; ++n) {
                AddPicture(into, kDrinkFramePrefix + std::to_string(n) + ".png", r.W.value_or(0),
                           r.H.value_or(0));
            }
        }
    });
}

ModeProfile EatProfile(PlayMode mode) {
    const bool vaccine = mode == PlayMode::Vaccine;
    const ContentTable& table = vaccine ? dataVaccine() : data();
    const double W = table.W_, H = table.H_;
    std::vector<PatientArt> patients;
    if (vaccine) {
        // All three vaccine patients share one mouth place and one drink point. The mouth scales
        // with the content area, the drink point is fixed in content units.
        for (int n = 1; n <= 3; ++n) {
            patients.push_back(EatPatient(n, true, {0.5 * W, 0.26 * H}, {460, 415}));
        }
    } else {
        // Patient 2 stands for every number but 1 and 3.
        const engine::Vec2 mouths[] = {
            {0.35 * W, 0.43 * H}, {0.51 * W, 0.46 * H}, {0.45 * W, 0.38 * H}};
        // The drink point follows the mouth by a fixed offset. In a content area of 1000 by 1000,
        // patient 1 has the mouth at 350, 430 and the drink at 400, 555.
        for (int n = 1; n <= 3; ++n) {
            const engine::Vec2 m = mouths[n - 1];
            patients.push_back(EatPatient(n, false, m, {m.x + 50, m.y + 125}));
        }
    }
    return {
        .sceneName = vaccine ? "eat_vaccine" : "eat",
        .content = &table,
        .sounds = vaccine ? &audiodataVaccine() : &audiodata(),
        .artFolder = "Images/patient/",
        .patients = std::move(patients),
    };
}

EatScene::EatScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)) {}

void EatScene::create() {
    // Has to come before the base create: ChoosePatient turns an empty choice into 2, so a run
    // without a choice would otherwise show patient 2 instead of 1.
    if (!shell().selectedChar) shell().selectedChar = 1;
    ProcedureScene::create();
    const std::optional<Placement> drink = profile().PlaceFor(patient(), "drinkPoint");
    const engine::Obj mouth = mouthTarget();
    // Falls back from the profile's place to the mouth target and then to the middle of the
    // content area, so the drink has a point to go to even when the profile lacks one. The target
    // exists only after the base create.
    drinkPoint_ = drink   ? engine::Vec2{drink->x, drink->y}
                  : mouth ? engine::Vec2{mouth->x, mouth->y}
                          : engine::Vec2{0.5 * content().W_, 0.5 * content().H_};
}

int EatScene::ChoosePatient() const {
    const std::optional<int>& c = shell().selectedChar;
    // An empty choice compares unequal to both numbers, so the value is read only when there is
    // one. A choice of 3 stays 3, while 2, 5 or none gives 2.
    return c == 1 || c == 3 ? *c : 2;
}

void EatScene::BuildPatient(engine::Group& group) {
    const ContentTable& t = content();
    Shell& s = shell();
    if (t.EAT_BG) group.insert(s.CreateImage(*t.EAT_BG));
    // Needs at least one tool page to exist already; front() on an empty list is undefined.
    const engine::GroupRef& page1 = toolPages().front();
    // A patient without art leaves patientPicture_ empty, and the scene is built without that
    // picture.
    if (const PatientArt* art = profile().ArtFor(patient());
        art != nullptr && !art->pictures.empty()) {
        patientPicture_ = s.CreateImage({.IMG = profile().artFolder + art->pictures.front(),
                                         .W = t.W_,
                                         .H = t.H_,
                                         .X = 0.5 * t.W_,
                                         .Y = 0.5 * t.H_,
                                         .NAME = "patient"});
        page1->insert(patientPicture_);
    }
    tablePicture_ = s.CreateImage({.IMG = kTablePicture,
                                   .W = kTableWidth,
                                   .H = kTableHeight,
                                   .X = 0.5 * t.W_,
                                   .Y = 0.9 * t.H_,
                                   .NAME = "pampertable"});
    // The table is drawn at half size, 836.5 by 299. It goes into the page after the patient, so
    // it covers the patient's lower part where they overlap.
    tablePicture_->xScale = tablePicture_->yScale = kTableScale;
    page1->insert(tablePicture_);
}

void EatScene::ApplyToolPages(int) {
    // The page number is ignored, since the foods of both pages have to be within reach at once.
    for (const auto& page : toolPages()) page->isVisible = true;
}

// --- Feeding ---

void EatScene::OnToolOverTarget(const engine::Obj& t, engine::TouchEvent&) {
    PlaySound(POP_SOUND);
    // The hold ends before the tool is disabled and animated, so the finger and the animation do
    // not both work on it.
    LetGo(t);
    if (t->name == "drink") {
        Drink(t);
    } else {
        Eat(t);
    }
}

void EatScene::Eat(const engine::Obj& food) {
    food->fields<ToolFields>().disabled = true;
    PlaySound(EAT_SOUND);  // the vaccine catalogue has none: only the pop
    // The callback holds the food weakly, so a fade in progress neither keeps a removed food alive
    // nor touches it.
    const std::weak_ptr<engine::DisplayObject> weak = food;
    tween(food, {.alpha = 0,
                 .timeMs = kFadeMs,
                 .onComplete =
                     [this, weak] {
                         auto f = weak.lock();
                         if (!f || !f->exists()) return;
                         // Cleared before ReleaseTool, so the food comes back ready for the next
                         // bite.
                         f->fields<ToolFields>().disabled = false;
                         ReleaseTool(f);
                     },
                 .tag = "animations"});
}

void EatScene::Drink(const engine::Obj& drink) {
    drinking_ = true;
    drink->fields<ToolFields>().disabled = true;
    PlaySound(DRINK_SOUND);
    MoveToContent(*drink, drinkPoint_);
    // Mirrored to match the drinking pictures, which are drawn with an xScale of -1. EndDrink
    // negates the scale again, so each Drink needs exactly one EndDrink.
    drink->xScale = -drink->xScale;
    ShowHintArrow(nullptr);
    // Untagged waits, the scene's own: leaving lets them run on, removing the scene ends
    // them together with their pictures.
    const std::weak_ptr<engine::DisplayObject> weak = drink;
    // With waits of 350 ms, the drink itself shows until 350, then picture 2 until 700, picture 3
    // until 1050 and picture 4 until 1400, when EndDrink runs.
    after(kDrinkWaitMs, [this, weak] {
        if (auto d = weak.lock()) d->isVisible = false;
        ShowDrinkFrame(2, weak);
    });
}

void EatScene::ShowDrinkFrame(int n, const std::weak_ptr<engine::DisplayObject>& drink) {
    // The previous picture goes first, also on the closing call with n = 5, so at most one shows
    // and none is left when the drink returns.
    if (drinkPicture_) drinkPicture_->removeSelf();
    drinkPicture_.reset();
    if (n > 1 + kDrinkFrames) {
        EndDrink(drink);
        return;
    }
    // The drinking pictures are drawn at the drink's own size.
    const auto d = drink.lock();
    // The size is read from the hidden drink; if the drink is gone, the picture gets a size of
    // zero and the sequence still runs to its end.
    auto pic = engine().newImage(kDrinkFramePrefix + std::to_string(n) + ".png", d ? d->width() : 0,
                                 d ? d->height() : 0);
    pic->name = "drinkPicture";
    pic->xScale = -1;
    topLayer().insert(pic);
    MoveToContent(*pic, drinkPoint_);
    drinkPicture_ = pic;
    after(kDrinkWaitMs, [this, drink, n] { ShowDrinkFrame(n + 1, drink); });
}

void EatScene::EndDrink(const std::weak_ptr<engine::DisplayObject>& drink) {
    // Cleared before the check for the drink, so drinking() does not stay true when the drink was
    // removed meanwhile.
    drinking_ = false;
    const auto d = drink.lock();
    if (!d || !d->exists()) return;
    d->fields<ToolFields>().disabled = false;
    ReleaseTool(d);
    d->xScale = -d->xScale;
}

}  // namespace medplay
