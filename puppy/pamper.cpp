// The pamper scene: the foods at the mouth, the comb, towel, ointment and rash spray, and the
// collar and tag that the mother dog wears.
#include "puppy/pamper.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "puppy/PuppyAssets.h"

namespace medplay {

namespace {

// The content area as the content table gives it.
const double W = data().W_;
const double H = data().H_;
constexpr const char* kWaterBowl = "Images/food/TuvashReskin_WaterBowl2b.png";
const engine::Vec2 kRashSprayPark{0.35 * W, 0.75 * H};

// Trays get no drag listener, and IsPamperTool counts them so that they are not taken for food.
bool IsTray(const std::string& name) {
    return name == "tray1" || name == "tray2" || name == "tray3";
}

// Breed 1 keeps the base points. Breed 2 shifts all three by -70 in y and the first also by 30 in
// x, breed 3 shifts only the last two by -50, and breeds from 4 up shift all three by -120.
CombPoints CombPointsFor(int breed) {
    CombPoints p{{0.35 * W, 0.43 * H}, {0.5 * W, 0.43 * H}, {0.6 * W, 0.43 * H}};
    auto move = [](engine::Vec2& v, double dx, double dy) {
        v.x += dx;
        v.y += dy;
    };
    if (breed == 2) {
        move(p.p1, 30, -70);
        move(p.p2, 0, -70);
        move(p.p3, 0, -70);
    } else if (breed == 3) {
        move(p.p2, 0, -50);
        move(p.p3, 0, -50);
    } else if (breed >= 4) {
        for (engine::Vec2* v : {&p.p1, &p.p2, &p.p3}) move(*v, 0, -120);
    }
    return p;
}

// Collar and tag by breed: place and horizontal scale.
struct Worn {
    engine::Vec2 at;
    double xScale;
};
// Rows are in breed order from breed 1, and OnAccessoryChosen reads them at breed() - 1.
const ByBreed<Worn> kCollars = {{{{0.495 * W, 0.585 * H}, 0.8},
                                 {{0.5 * W, 0.522 * H}, 0.65},
                                 {{0.495 * W, 0.56 * H}, 0.65},
                                 {{0.5 * W, 0.46 * H}, 0.65},
                                 {{0.5 * W, 0.46 * H}, 0.65}}};
// Each tag lies 0.035 of H further down than the collar of the same breed, so a moved collar needs
// its tag moved too.
const ByBreed<double> kTagY = {0.62 * H, 0.557 * H, 0.595 * H, 0.495 * H, 0.495 * H};
constexpr double kCollarYScale = 0.8;

}  // namespace

// Any name not listed here counts as a food: PamperDefinition sends it to the mouth and
// OnToolOverTarget has it eaten. A new tool that is not a food must therefore be added to this
// list.
bool IsPamperTool(const std::string& name) {
    for (const char* tool : {"comb", "towel", "collar", "tag", "ointment", "rashspray"}) {
        if (name == tool) return true;
    }
    return IsTray(name);
}

CareDefinition PamperDefinition() {
    ListenerTable listeners;
    std::vector<std::string> foods;
    // The foods come from the table itself: every named record that is neither a tray nor a listed
    // tool joins the mouth's tools. A new food row therefore needs no change to the targets below.
    for (const LayoutRecord& r : data().PAMPER_TOOLS) {
        if (r.NAME.empty() || IsTray(r.NAME)) continue;
        listeners[r.NAME] = ToolListener::Drag;
        if (!IsPamperTool(r.NAME)) foods.push_back(r.NAME);
    }
    return {
        .pageCount = 4,
        .background = &ContentTable::pamperBG,
        .decorations = &ContentTable::PAMPER_OBJ,
        .toolTable = &ContentTable::PAMPER_TOOLS,
        .figures = {{.kind = PetFigureLayout::Kind::Mother,
                     .place = SameForEveryBreed({0.5 * W, 0.5 * H}),
                     .scale = {0.6, 0.6, 0.6, 0.6, 0.6}}},
        .targets =
            {
                {.name = "mouthSpot",
                 .w = 10,
                 .h = 10,
                 .byNumber = MovedByBreed({0.485 * W, 0.525 * H},
                                          {{{0, -60}, {0, -30}, {10, -125}, {0, -130}}}),
                 .tools = foods},
                {.name = "combArea",
                 .w = 220,
                 .h = 100,
                 .byNumber = MovedByBreed({0.35 * W, 0.35 * H},
                                          {{{10, 0}, {20, 15}, {40, -80}, {40, -80}}}),
                 .tools = {"comb"}},
                {.name = "bodySpot",
                 .w = 10,
                 .h = 10,
                 .byNumber = MovedByBreed({0.5 * W, 0.68 * H},
                                          {{{0, -60}, {0, -45}, {0, -100}, {0, -100}}}),
                 .tools = {"towel", "ointment", "rashspray"}},
                {.name = "collarSpot",
                 .w = 20,
                 .h = 20,
                 .byNumber =
                     MovedByBreed({0.5 * W, 0.55 * H}, {{{0, -35}, {0, 0}, {0, -100}, {0, -100}}}),
                 .tools = {"collar", "tag"}},
            },
        .listeners = std::move(listeners),
        .sprayBurst = true,
        .picker = {.rowStep = 0.2},
        .exitTags = {"desire"},
        .cancelWorkOnExit = true,
    };
}

// Only the six tools that are not food have branches here. Foods go to Eat from OnToolOverTarget
// and never reach a branch.
PamperScene::PamperScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    SetBranch("comb", [this](const engine::Obj& t, engine::TouchEvent&) {
        // The points are worked out at each stroke from the current breed.
        CombStroke(t, CombPointsFor(breed()));
    });
    SetBranch("towel", [this](const engine::Obj& t, engine::TouchEvent&) {
        PlaySound(TOWEL);
        FadeAndReturn(t, kFadeMs, true);
    });
    // Both tools share one branch, which opens the picker under the tool's own name. That name
    // must therefore equal the category that OnAccessoryChosen compares.
    for (const char* picker : {"collar", "tag"}) {
        SetBranch(picker, [this](const engine::Obj& t, engine::TouchEvent&) {
            OpenAccessoryPicker(t->name);
            ReleaseTool(t);
        });
    }
    SetBranch("ointment", [this](const engine::Obj& t, engine::TouchEvent&) {
        // The ointment is dabbed around the body spot's place; without that spot the branch does
        // nothing.
        if (const engine::Obj body = Target("bodySpot")) {
            DabOintment(t, engine::ContentPosition(*body));
        }
    });
    SetBranch("rashspray",
              [this](const engine::Obj& t, engine::TouchEvent&) { RashSpray(t, kRashSprayPark); });
}

// The water's picture from the table is replaced, so AddPamperAssets has to add the bowl
// separately.
void PamperScene::PrepareToolRecord(LayoutRecord& r) {
    if (r.NAME == "water") r.IMG = kWaterBowl;
}

void PamperScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    // The ointment keeps its focus when its branch calls DabOintment; every other tool has lost it
    // by then.
    if (tool->name != "ointment") LetGo(tool);
    if (IsPamperTool(tool->name)) {
        CareScene::OnToolOverTarget(tool, e);
    } else {
        Eat(tool);
    }
}

// The name is copied into the callback because it is needed after the fade, when the reference to
// the food may no longer hold.
void PamperScene::Eat(const engine::Obj& food) {
    // Deaf while it fades: a second grab would only be pulled from the finger at its end.
    FadeAndReturn(food, kFadeMs, true, [this, name = food->name] {
        // A FoodSound of 0 means that this food has no sound.
        if (const int sound = FoodSound(name)) PlaySound(sound);
        if (name == "jerky") engine().send("showInterstitial");
        // The mother's voice follows 500 ms after the callback, so that it does not start together
        // with the food's sound.
        after(kMotherVoiceMs, [this] { PlayDogVoice(false); });
    });
}

void PamperScene::OnAccessoryChosen(const std::string& cat, const std::string& file) {
    const auto b = static_cast<std::size_t>(breed() - 1);
    engine::Obj& worn = cat == "collar" ? collar_ : tag_;
    // The line above picks tag_ for anything that is not a collar, so this check must come before
    // `worn` is changed. Otherwise an unknown category would remove the tag.
    if (cat != "collar" && cat != "tag") return;
    PlaySound(COLLAR_TAG);
    if (worn) worn->removeSelf();
    if (cat == "collar") {
        worn = engine().newImage(file, kCollarWidth, kCollarHeight);
        // The 280 by 100 collar shows as 224 by 80 on breed 1 and as 182 by 80 on the others.
        worn->xScale = kCollars[b].xScale;
        worn->yScale = kCollarYScale;
        worn->x = kCollars[b].at.x;
        worn->y = kCollars[b].at.y;
    } else {
        worn = engine().newImage(file, kTagSide, kTagSide);
        worn->x = 0.5 * W;
        worn->y = kTagY[b];
    }
    worn->name = cat;
    // A new picture goes on top of the group, so a collar chosen after a tag would cover it
    // without the step at the end.
    baseGroup()->insert(worn);
    RemovedByTap(worn);
    // A worn tag hangs in front of its collar.
    if (cat == "collar" && tag_ && tag_->exists()) tag_->toFront();
}

// --- Assets ---

void AddPamperAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("pamper", PamperDefinition(), out);
    AddPicture(out, CareScene::kDabPicture, CareScene::kDabWidth, CareScene::kDabHeight);
    // The bowl is added at the size of the water's own table record, with 0 for a missing width or
    // height.
    for (const LayoutRecord& r : data().PAMPER_TOOLS) {
        if (r.NAME == "water") AddPicture(out, kWaterBowl, r.W.value_or(0), r.H.value_or(0));
    }
}

}  // namespace medplay
