// The procedure frame: layers, tray and drags, step driver, guidance effects, end page.
#include "procedures/ProcedureScene.h"

#include <algorithm>

#include "content/data.h"
#include "engine/Alerts.h"
#include "engine/DisplayHelper.h"
#include "shell/AlbumRing.h"
#include "shell/audiodata.h"

namespace medplay {

namespace {

constexpr const char* kCopyPicture = "Images/tools/Vornel_AlcoholSwab.png";
constexpr double kCopyWidth = 360;
constexpr double kCopyHeight = 297;
constexpr double kSwabCopyScale = 0.5;
constexpr double kCottonCopyScale = 0.35;
constexpr const char* kArrowPicture = "Images/tools/arrow1.png";
constexpr double kArrowSize = 50;
constexpr double kBlinkMs = 300;
constexpr double kSparkleSize = 512;
constexpr double kSparkleScale = 0.3;
constexpr double kStickerSize = 115;
constexpr double kStickerPitch = 180;
constexpr int kStickersPerRow = 4;

// A tap listener for objects that answer touches only: the tap ends there instead of
// reaching a button that lies beneath.
bool SwallowTap(engine::TapEvent&) {
    return true;
}

std::string StickerPicture(int n) {
    return "Images/STICKERS/" + std::to_string(n) + ".png";
}

}  // namespace

// --- Free helpers ---

bool IsOverlapping(const engine::Obj& a, const engine::Obj& b) {
    if (!a || !b) return false;
    const auto ba = a->contentBounds();
    const auto bb = b->contentBounds();
    if (!ba || !bb) return false;
    return !(ba->xMax < bb->xMin || ba->xMin > bb->xMax || ba->yMax < bb->yMin ||
             ba->yMin > bb->yMax);
}

engine::Vec2 ContentPosition(const engine::DisplayObject& obj) {
    return obj.worldTransform().apply({0, 0});
}

void MoveToContent(engine::DisplayObject& obj, engine::Vec2 p) {
    engine::Group* parent = obj.parent();
    if (parent == nullptr) {
        obj.x = p.x;
        obj.y = p.y;
        return;
    }
    engine::Affine inv;
    if (!parent->worldTransform().invert(inv)) return;
    const engine::Vec2 local = inv.apply(p);
    const engine::Vec2 off = parent->anchorOffset();
    obj.x = local.x - off.x;
    obj.y = local.y - off.y;
}

// --- Scene ---

ProcedureScene::ProcedureScene(const engine::SceneContext& ctx, Shell& shell,
                               ProcedureDefinition definition, ModeProfile profile)
    : Scene(ctx),
      StepList(definition.StepList),
      BannerList(definition.BannerList),
      baseGroup(std::make_shared<engine::Group>()),
      placedStickerGroup(std::make_shared<engine::Group>()),
      StickerPicker(std::make_shared<engine::Group>()),
      shell_(shell),
      def_(std::move(definition)),
      profile_(std::move(profile)),
      table_(profile_.content != nullptr ? profile_.content : &data()) {
    if (profile_.content == nullptr) {
        engine().log().error("procedure \"" + name() + "\": profile names no content table");
    }
    baseGroup->name = "baseGroup";
    StickerPicker->name = "StickerPicker";
}

void ProcedureScene::create() {
    placedStickerGroup = std::make_shared<engine::Group>();
    placedStickerGroup->name = "placedStickerGroup";
    stepIndex = 1;
    phaseIndex = 1;
    uiGroup = std::make_shared<engine::Group>();
    uiGroup->name = "uiGroup";
    toolPages.clear();
    for (int i = 1; i <= std::max(1, def_.toolPageCount); ++i) {
        auto page = std::make_shared<engine::Group>();
        page->name = "toolPage" + std::to_string(i);
        toolPages.push_back(page);
    }
    sceneObjects = {};
    uiObjects.gameplayUI.clear();
    patient_ = profile_.PatientFor(shell_);

    BuildPatient(*baseGroup);
    BuildTools();

    view().insert(baseGroup);
    phaseLayer = std::make_shared<engine::Group>();
    phaseLayer->name = "phaseLayer";
    view().insert(phaseLayer);
    for (const auto& page : toolPages) {
        page->isVisible = false;
        view().insert(page);
    }
    view().insert(uiGroup);

    gameplayPage = 1;
    for (const LayoutRecord& r : content().GAMEPLAY_OBJ) {
        auto button = shell_.CreateImage(r);
        uiGroup->insert(button);
        uiObjects.gameplayUI.push_back(button);
        if (button->name == "undoSticker") {
            button->addTouchListener([this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
            button->addTapListener(SwallowTap);
        } else {
            button->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        }
    }
    SetGameplayPage();
    BuildStickerPicker();
    view().insert(placedStickerGroup);
    view().insert(StickerPicker);

    auto sparkles = [this](const std::string& prefix, int count, const char* name) {
        std::vector<engine::Obj> out;
        for (int i = 1; i <= count; ++i) {
            auto pic =
                engine().newImage(prefix + std::to_string(i) + ".png", kSparkleSize, kSparkleSize);
            pic->name = name;
            pic->xScale = pic->yScale = kSparkleScale;
            pic->isVisible = false;
            view().insert(pic);
            out.push_back(pic);
        }
        return out;
    };
    CompletionSparkle =
        sparkles("Images/effect/complete/found", kCompletionFrames, "CompletionSparkle");
    HintSparkle = sparkles("Images/effect/hint/hint", kHintFrames, "HintSparkle");

    currentToolName = CurrentStepName();
    PlayHintSparkle();
    if (!BannerList.empty() && !BannerList.front().empty()) ShowBanner(BannerList.front().front());
}

void ProcedureScene::enter() {
    const std::string previous = engine().scenes().previousName();
    if (!previous.empty()) engine().scenes().removeScene(previous);
}

void ProcedureScene::exit() {
    if (placedStickerGroup) placedStickerGroup->removeSelf();
    for (const std::string& tag : def_.exitTags) CancelTag(tag);
    shell_.StopSoundEffect();
}

void ProcedureScene::BuildPatient(engine::Group& group) {
    // A replacement keeps the old group's layer: the patient stays beneath the tools.
    std::size_t layer = group.numChildren();
    if (patientGroup) {
        if (auto at = group.indexOf(patientGroup.get())) layer = *at;
        patientGroup->removeSelf();
    }
    patientGroup.reset();
    patientFrames.clear();
    const PatientArt* art = profile_.ArtFor(patient_);
    if (art == nullptr || art->pictures.empty()) return;
    patientGroup = std::make_shared<engine::Group>();
    patientGroup->name = "patientGroup";
    const ContentTable& t = content();
    for (std::size_t i = 0; i < art->pictures.size(); ++i) {
        auto pic = engine().newImage(profile_.artFolder + art->pictures[i], t.W_, t.H_);
        pic->name = i == 0 ? "body" : "body" + std::to_string(i + 1);
        pic->isVisible = i == 0;
        patientGroup->insert(pic);
        patientFrames.push_back(pic);
    }
    patientGroup->x = 0.5 * t.W_;
    patientGroup->y = 0.5 * t.H_;
    group.insertAt(layer, patientGroup);
}

void ProcedureScene::BuildTools() {
    const ContentTable& t = content();
    if (def_.decorationTable != nullptr) {
        for (const LayoutRecord& r : t.*def_.decorationTable) {
            auto obj = shell_.CreateImage(r);
            if (r.VALUE) obj->value = *r.VALUE;
            baseGroup->insert(obj);
            sceneObjects.care.push_back(obj);
        }
    }
    overlayGroup = std::make_shared<engine::Group>();
    overlayGroup->name = "overlayGroup";
    baseGroup->insert(overlayGroup);

    if (def_.toolTable != nullptr) AddTrayTools(t.*def_.toolTable);

    for (const FirstTarget& ft : def_.firstTargets) {
        const std::optional<Placement> at = ft.at ? ft.at : profile_.PlaceFor(patient_, ft.name);
        if (!at) {
            engine().log().warning("no place for target \"" + ft.name + "\"");
            continue;
        }
        auto rect = engine().newRect(ft.w, ft.h);
        rect->name = ft.name;
        rect->x = at->x;
        rect->y = at->y;
        rect->isVisible = false;
        baseGroup->insert(rect);
        firstTargets[ft.name] = rect;
        if (ft.name == "swabTarget") swabTarget = rect;
        if (ft.name == "bandTarget") bandTarget = rect;
    }
    AttachToolListeners();
}

void ProcedureScene::AddTrayTools(const RecordList& records) {
    for (const LayoutRecord& r : records) {
        auto tool = shell_.CreateImage(r);
        ToolFields& f = tool->fields<ToolFields>();
        f.originalX = tool->x;
        f.originalY = tool->y;
        f.hasTrayPlace = true;
        int page = r.page.value_or(1);
        if (page < 1 || page > static_cast<int>(toolPages.size())) {
            engine().log().warning("tool \"" + r.NAME + "\" names tray page " +
                                   std::to_string(page) + ", which the scene lacks");
            page = 1;
        }
        toolPages[static_cast<std::size_t>(page - 1)]->insert(tool);
        sceneObjects.tools.push_back(tool);
    }
}

void ProcedureScene::AttachToolListeners() {
    for (const engine::Obj& tool : sceneObjects.tools) {
        auto kind = def_.listeners.find(tool->name);
        const ToolListener form = kind == def_.listeners.end() ? ToolListener::None : kind->second;
        ToolFields& f = tool->fields<ToolFields>();
        switch (form) {
            case ToolListener::None:
                break;
            case ToolListener::Drag:
                ListenToTool(tool);
                break;
            case ToolListener::SwabCopy:
            case ToolListener::CottonCopy:
                f.listener = tool->addTouchListener(
                    [this, form](engine::TouchEvent& e) { return SpawnToolCopy(e, form); });
                break;
        }
        for (const FirstTarget& ft : def_.firstTargets) {
            if (std::find(ft.tools.begin(), ft.tools.end(), tool->name) == ft.tools.end()) continue;
            if (auto it = firstTargets.find(ft.name); it != firstTargets.end()) {
                f.targetArea = it->second;
            }
        }
    }
}

// --- Dragging ---

void ProcedureScene::ListenToTool(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    if (f.listener != 0) tool->removeListener(f.listener);
    f.listener = tool->addTouchListener([this](engine::TouchEvent& e) { return OnToolTouch(e); });
}

bool ProcedureScene::OnToolTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t) return false;
    ToolFields& f = t->fields<ToolFields>();
    if (f.disabled) return false;
    if (f.isFocus) t->toFront();
    switch (e.phase) {
        case engine::Phase::Began:
            f.isFocus = true;
            f.touchId = e.id;
            engine().touch().setFocus(t, e.id);
            ShowHintArrow(t);
            MoveToContent(*t, {e.x, e.y});
            PlaySound(POP_SOUND);
            OnToolPickedUp(t);
            PauseTag("next");
            HideHintSparkle();
            break;
        case engine::Phase::Moved:
            if (!f.isFocus) break;
            MoveToContent(*t, {e.x, e.y});
            if (IsOverlapping(t, f.targetArea) && HasStepBranch(t->name) &&
                IsCurrentStep(t->name)) {
                RunStepBranch(t, e);
            }
            break;
        case engine::Phase::Ended:
        case engine::Phase::Cancelled:
            // A cancelled touch (the app went to the background) must not leave the tool
            // off its tray with the hint frozen.
            ReleaseTool(t);
            break;
    }
    return true;
}

void ProcedureScene::ReleaseTool(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    ShowHintArrow(nullptr);
    if (engine().touch().focus(f.touchId) == tool) engine().touch().setFocus(nullptr, f.touchId);
    f.isFocus = false;
    if (f.hasTrayPlace) {
        tool->x = f.originalX;
        tool->y = f.originalY;
    }
    if (f.parentTool) {
        engine::SetObjectShown(f.parentTool, true);
    } else {
        engine::SetObjectShown(tool, true);
    }
    if (f.destroyOnEnd) tool->removeSelf();
    OnToolReleased(tool);
    ResumeTag("next");
}

void ProcedureScene::EndDrag(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    f.isFocus = false;
    if (engine().touch().focus(f.touchId) == tool) engine().touch().setFocus(nullptr, f.touchId);
    if (f.listener != 0) {
        tool->removeListener(f.listener);
        f.listener = 0;
    }
    ShowHintArrow(nullptr);
}

bool ProcedureScene::SpawnToolCopy(engine::TouchEvent& e, ToolListener form) {
    if (e.phase != engine::Phase::Began || !e.target) return true;
    const engine::Obj tool = e.target;
    PlaySound(POP_SOUND);
    auto copy = engine().newImage(kCopyPicture, kCopyWidth, kCopyHeight);
    copy->name = tool->name;
    copy->xScale = copy->yScale =
        form == ToolListener::SwabCopy ? kSwabCopyScale : kCottonCopyScale;
    ToolFields& f = copy->fields<ToolFields>();
    if (form == ToolListener::CottonCopy && tool->parent() != nullptr) {
        tool->parent()->insert(copy);
        f.parentTool = tool;
    } else {
        // Above the whole scene view, and still the scene's: it goes with the scene.
        topLayer().insert(copy);
    }
    MoveToContent(*copy, {e.x, e.y});
    f.targetArea = tool->fields<ToolFields>().targetArea;
    f.isFocus = true;
    f.touchId = e.id;
    f.destroyOnEnd = true;
    ListenToTool(copy);
    engine().touch().setFocus(copy, e.id);
    ShowHintArrow(copy);
    return true;
}

void ProcedureScene::SetStepBranch(const std::string& name, StepBranch branch) {
    branches_[name] = std::move(branch);
}

bool ProcedureScene::HasStepBranch(const std::string& name) const {
    auto it = branches_.find(name);
    return it != branches_.end() && it->second;
}

void ProcedureScene::RunStepBranch(const engine::Obj& tool, engine::TouchEvent& e) {
    auto it = branches_.find(tool->name);
    if (it == branches_.end()) return;
    const StepBranch branch = it->second;  // the branch may replace itself
    branch(tool, e);
}

engine::Obj ProcedureScene::MakeTarget(const std::string& toolName, double x, double y, double w,
                                       double h, engine::Group* into) {
    auto rect = engine().newRect(w, h);
    rect->name = toolName + "Target";
    rect->x = x;
    rect->y = y;
    rect->isVisible = false;
    (into != nullptr ? *into : view()).insert(rect);
    for (const engine::Obj& tool : sceneObjects.tools) {
        if (tool->name == toolName) tool->fields<ToolFields>().targetArea = rect;
    }
    return rect;
}

// --- Step driver ---

std::string ProcedureScene::CurrentStepName() const {
    if (phaseIndex < 1 || phaseIndex > static_cast<int>(StepList.size())) return {};
    const auto& phase = StepList[static_cast<std::size_t>(phaseIndex - 1)];
    if (stepIndex < 1 || stepIndex > static_cast<int>(phase.size())) return {};
    return phase[static_cast<std::size_t>(stepIndex - 1)];
}

bool ProcedureScene::IsCurrentStep(const std::string& name) const {
    const std::string current = CurrentStepName();
    return !current.empty() && current == name;
}

void ProcedureScene::CompleteStep(const engine::Obj& obj) {
    // A late completion after the last step would run past the end of the list.
    if (phaseIndex < 1 || phaseIndex > static_cast<int>(StepList.size())) return;
    PlaySound(CHIME_SOUND);
    ++stepIndex;
    engine::Obj target;
    if (obj) {
        ToolFields& f = obj->fields<ToolFields>();
        const auto& keep = def_.keepEnabledOnComplete;
        if (std::find(keep.begin(), keep.end(), obj->name) == keep.end()) f.disabled = true;
        target = f.targetArea;
    }
    PlayCompletionSparkle(target);

    bool finished = false;
    bool phaseChanged = false;
    if (stepIndex > static_cast<int>(StepList[static_cast<std::size_t>(phaseIndex - 1)].size())) {
        ++phaseIndex;
        stepIndex = 1;
        if (phaseIndex > static_cast<int>(StepList.size())) {
            CancelTag("next");
            // A swab copy's drag does not pause the hint: its last picture would stay lit.
            HideHintSparkle();
            finished = true;
        } else {
            phaseChanged = true;
        }
    } else {
        RestartHint();
        OnStepBegins();
    }

    RemoveBanner();
    if (phaseIndex >= 1 && phaseIndex <= static_cast<int>(BannerList.size())) {
        const auto& banners = BannerList[static_cast<std::size_t>(phaseIndex - 1)];
        if (stepIndex >= 1 && stepIndex <= static_cast<int>(banners.size())) {
            ShowBanner(banners[static_cast<std::size_t>(stepIndex - 1)]);
        }
    }
    if (finished) {
        OnProcedureFinished(obj);
    } else if (phaseChanged) {
        OnPhaseChange(obj);
    }
}

void ProcedureScene::OnToolPickedUp(const engine::Obj&) {}
void ProcedureScene::OnToolReleased(const engine::Obj&) {}
void ProcedureScene::OnStepBegins() {}
void ProcedureScene::OnPhaseChange(const engine::Obj&) {}

void ProcedureScene::OnProcedureFinished(const engine::Obj&) {
    switch (def_.finish) {
        case FinishAction::NextScene:
            if (profile_.nextScene.empty()) {
                engine().log().warning("procedure \"" + name() + "\" has no next scene");
                return;
            }
            engine().scenes().gotoScene(profile_.nextScene, engine::Transition::plainFade());
            break;
        case FinishAction::EndPage:
            gameplayPage = 3;
            SetGameplayPage();
            break;
    }
}

// --- Guidance ---

engine::Group& ProcedureScene::HintArrowGroup() {
    return def_.hintArrowLayer == HintArrowLayer::SceneView ? view() : *uiGroup;
}

void ProcedureScene::ShowHintArrow(const engine::Obj& tool, bool flip) {
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    ShowHintArrowAt(f != nullptr ? f->targetArea : nullptr, flip);
}

void ProcedureScene::ShowHintArrowAt(const engine::Obj& target, bool flip) {
    if (HintArrow) {
        engine().tweens().cancel(HintArrowHandle);
        HintArrow->removeSelf();
        HintArrow.reset();
        HintArrowHandle = {};
    }
    if (!target || !target->exists()) return;
    const engine::Vec2 p = ContentPosition(*target);
    auto arrow = engine().newImage(kArrowPicture, kArrowSize, kArrowSize);
    arrow->name = "HintArrow";
    HintArrowGroup().insert(arrow);
    MoveToContent(*arrow, {p.x - kArrowSize, p.y + kArrowSize / 2});
    if (flip) arrow->xScale = -1;
    HintArrow = arrow;
    BlinkHintArrow(arrow);
}

void ProcedureScene::BlinkHintArrow(const engine::Obj& arrow) {
    if (!arrow || !arrow->exists()) return;
    const std::weak_ptr<engine::DisplayObject> weak = arrow;
    auto back = [this, weak] {
        auto a = weak.lock();
        if (!a || !a->exists()) return;
        const engine::TweenId id =
            tween(a, {.alpha = 1,
                      .timeMs = kBlinkMs,
                      .onComplete = [this, weak] { BlinkHintArrow(weak.lock()); },
                      .tag = "animations"});
        if (a == HintArrow) HintArrowHandle = id;
    };
    const engine::TweenId id =
        tween(arrow, {.alpha = 0, .timeMs = kBlinkMs, .onComplete = back, .tag = "animations"});
    if (arrow == HintArrow) HintArrowHandle = id;
}

void ProcedureScene::HideHintSparkle() {
    for (const engine::Obj& pic : HintSparkle) pic->isVisible = false;
}

void ProcedureScene::RestartHint() {
    currentToolName = CurrentStepName();
    CancelTag("next");
    HideHintSparkle();
    PlayHintSparkle();
}

void ProcedureScene::PlayHintSparkle(int i) {
    if (currentToolName.empty()) return;
    if (i < 1 || i > kHintFrames) i = 1;
    engine::Obj tool;
    for (auto it = sceneObjects.tools.rbegin(); it != sceneObjects.tools.rend(); ++it) {
        if ((*it)->name == currentToolName) {
            tool = *it;
            break;
        }
    }
    if (!tool || !tool->exists()) return;
    if (!def_.sparkleHiddenTools && (!tool->isVisible || tool->alpha <= 0)) return;
    if (i > static_cast<int>(HintSparkle.size())) return;
    const engine::Obj pic = HintSparkle[static_cast<std::size_t>(i - 1)];
    if (!pic->exists()) return;
    MoveToContent(*pic, ContentPosition(*tool));
    pic->isVisible = true;
    pic->toFront();
    const std::weak_ptr<engine::DisplayObject> weak = pic;
    tween(pic, {.timeMs = kFrameMs,
                .onComplete =
                    [this, weak, i] {
                        if (auto p = weak.lock()) p->isVisible = false;
                        PlayHintSparkle(i + 1);
                    },
                .tag = "next"});
}

void ProcedureScene::PlayCompletionSparkle(const engine::Obj& pos, int i) {
    if (i < 1 || i > kCompletionFrames || !pos) return;
    if (i > static_cast<int>(CompletionSparkle.size())) return;
    const engine::Obj pic = CompletionSparkle[static_cast<std::size_t>(i - 1)];
    if (!pic->exists()) return;
    MoveToContent(*pic, ContentPosition(*pos));
    pic->isVisible = true;
    pic->toFront();
    const std::weak_ptr<engine::DisplayObject> weak = pic;
    tween(pic, {.timeMs = kFrameMs,
                .onComplete =
                    [this, weak, pos, i] {
                        if (auto p = weak.lock()) p->isVisible = false;
                        PlayCompletionSparkle(pos, i + 1);
                    },
                .tag = "animations"});
}

void ProcedureScene::ShowBanner(const std::string& file) {
    RemoveBanner();
    auto banner = engine().newImage("Images/text/" + file, 768, 128);
    banner->name = "InstructionBanner";
    banner->x = 0.5 * content().W_;
    banner->y = 0.075 * content().H_;
    view().insert(banner);
    InstructionBanner = banner;
}

void ProcedureScene::RemoveBanner() {
    if (InstructionBanner) InstructionBanner->removeSelf();
    InstructionBanner.reset();
}

// --- Interface pages ---

engine::Obj ProcedureScene::GameplayButton(int index) const {
    const engine::Obj* b = ItemAt(uiObjects.gameplayUI, index);
    return b != nullptr ? *b : nullptr;
}

void ProcedureScene::SetGameplayPage() {
    const engine::Obj home = GameplayButton(content().INDEX_HOME);
    const engine::Obj undo = GameplayButton(content().INDEX_RESTART);
    switch (gameplayPage) {
        case 1:
        case 2:
            engine::SetObjectShown(home, false);
            engine::SetObjectShown(undo, false);
            engine::SetObjectShown(StickerPicker, false);
            RemoveEndPageButtons();
            break;
        case 3:
            engine::SetObjectShown(home, true);
            engine::SetObjectShown(undo, true);
            MakeEndPageButtons();
            break;
        default:
            break;
    }
    ApplyToolPages();
}

void ProcedureScene::ApplyToolPages() {
    for (const auto& page : toolPages) page->isVisible = false;
    if (gameplayPage == 4) return;
    if (gameplayPage >= 1 && gameplayPage <= static_cast<int>(toolPages.size())) {
        toolPages[static_cast<std::size_t>(gameplayPage - 1)]->isVisible = true;
    }
}

void ProcedureScene::MakeEndPageButtons() {
    const ContentTable& t = content();
    // The page is the closing one: entering it again keeps the pair it made.
    if (!stickersButton) {
        stickersButton = shell_.CreateImage({.IMG = t.DIR_GUI + "button_stickers.png",
                                             .W = 229,
                                             .H = 94,
                                             .X = t.WMID_ - 225,
                                             .Y = t.H_ - 100,
                                             .NAME = "stickers",
                                             .CLICKABLE = true});
        stickersButton->addTouchListener(
            [this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
        stickersButton->addTapListener(SwallowTap);
        uiGroup->insert(stickersButton);
    }
    if (!saveAlbumButton) {
        saveAlbumButton = shell_.CreateImage({.IMG = t.DIR_GUI + "button_gallery.png",
                                              .W = 128,
                                              .H = 128,
                                              .X = t.WMID_ + 275,
                                              .Y = t.H_ - 100,
                                              .NAME = "saveAlbumButton",
                                              .CLICKABLE = true});
        saveAlbumButton->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        uiGroup->insert(saveAlbumButton);
    }
}

void ProcedureScene::RemoveEndPageButtons() {
    if (stickersButton) stickersButton->removeSelf();
    if (saveAlbumButton) saveAlbumButton->removeSelf();
    stickersButton.reset();
    saveAlbumButton.reset();
}

bool ProcedureScene::OnSceneUITouch(engine::TapEvent& e) {
    PlaySound(CLICK_SOUND);
    if (!e.target) return false;
    const std::string& n = e.target->name;
    if (n == "homeButton") {
        engine().scenes().gotoScene("mainmenu", engine::Transition::plainFade());
        engine().send("showInterstitial");
        return true;
    }
    if (n == "close") {
        PlaySound(CLICK_SOUND);
        engine::SetObjectShown(StickerPicker, false);
        return true;
    }
    if (n == "stickerOption") {
        PlaySound(CLICK_SOUND);
        PlaceSticker(e.target->value);
        after(kPickerDelayMs, [this] { engine::SetObjectShown(StickerPicker, false); });
        return true;
    }
    if (n == "saveAlbumButton") {
        SaveToAlbum();
        return true;
    }
    if (n == "backward" || n == "forward") {
        gameplayPage += n == "forward" ? 1 : -1;
        SetGameplayPage();
        return true;
    }
    return false;
}

bool ProcedureScene::OnSceneUITouch(engine::TouchEvent& e) {
    if (!e.target) return false;
    const std::string& n = e.target->name;
    if (n == "stickers") {
        if (e.phase == engine::Phase::Ended) {
            PlaySound(CLICK_SOUND);
            after(kPickerDelayMs, [this] { engine::SetObjectShown(StickerPicker, true); });
        }
        return true;
    }
    if (n == "selectedSticker") return OnStickerTouch(e);
    if (n == "undoSticker") {
        if (e.phase == engine::Phase::Ended) UndoSticker();
        return true;
    }
    return false;
}

bool ProcedureScene::OnStickerTouch(engine::TouchEvent& e) {
    const engine::Obj s = e.target;
    StickerFields& f = s->fields<StickerFields>();
    switch (e.phase) {
        case engine::Phase::Began:
            engine().touch().setFocus(s, e.id);
            s->toFront();
            f.isFocus = true;
            f.x0 = e.x - s->x;
            f.y0 = e.y - s->y;
            break;
        case engine::Phase::Moved:
            if (!f.isFocus) break;
            s->x = e.x - f.x0;
            s->y = e.y - f.y0;
            break;
        case engine::Phase::Ended:
        case engine::Phase::Cancelled:
            if (engine().touch().focus(e.id) == s) engine().touch().setFocus(nullptr, e.id);
            f.isFocus = false;
            break;
    }
    return true;
}

// --- Stickers ---

void ProcedureScene::BuildStickerPicker() {
    const ContentTable& t = content();
    auto bg = engine().newRect(t.W_, t.H_);
    bg->name = "stickerBG";
    bg->fill = {0, 0, 0, 100};
    bg->x = t.W_ / 2;
    bg->y = t.H_ / 2;
    StickerPicker->insert(bg);
    uiObjects.stickerBG = bg;

    auto scroll = shell_.CreateScrollview(t.SCROLL_STICKER);
    scroll->name = "scrollSticker";
    StickerPicker->insert(scroll);
    uiObjects.scrollSticker = scroll;

    for (const LayoutRecord& r : t.SCROLL_STICKER_OBJECT) {
        auto obj = shell_.CreateImage(r);
        obj->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        scroll->insert(obj);
        uiObjects.stickerObj = obj;
    }
    uiObjects.stickerOption.clear();
    for (int i = 1; i <= t.TOTAL_STICKER; ++i) {
        const int col = (i - 1) % kStickersPerRow;
        const int row = (i - 1) / kStickersPerRow;
        auto obj = shell_.CreateImage({.IMG = StickerPicture(i),
                                       .W = kStickerSize,
                                       .H = kStickerSize,
                                       .X = 90 + kStickerPitch * col,
                                       .Y = 175 + kStickerPitch * row,
                                       .NAME = "stickerOption",
                                       .CLICKABLE = true});
        obj->value = i;
        obj->addTapListener([this](engine::TapEvent& e) { return OnSceneUITouch(e); });
        uiObjects.stickerOption.push_back(obj);
        scroll->insert(obj);
    }
    engine::SetObjectShown(StickerPicker, false);
}

void ProcedureScene::PlaceSticker(int n) {
    const ContentTable& t = content();
    ++stickerShown;
    const int w = static_cast<int>(t.W_), h = static_cast<int>(t.H_);
    const int x = engine().random().between(100, w - 100);
    const int y = engine().random().between(h / 2 - 100, h / 2 + 100);
    auto sticker = shell_.CreateImage({.IMG = StickerPicture(n),
                                       .W = kStickerSize,
                                       .H = kStickerSize,
                                       .X = static_cast<double>(x),
                                       .Y = static_cast<double>(y),
                                       .NAME = "selectedSticker",
                                       .CLICKABLE = true});
    sticker->fields<StickerFields>();
    sticker->addTouchListener([this](engine::TouchEvent& e) { return OnSceneUITouch(e); });
    // A tap on a sticker dragged over the home button must not go home.
    sticker->addTapListener(SwallowTap);
    auto& slots = uiObjects.selectedSticker;
    if (static_cast<int>(slots.size()) < stickerShown)
        slots.resize(static_cast<std::size_t>(stickerShown));
    slots[static_cast<std::size_t>(stickerShown - 1)] = sticker;
    placedStickerGroup->insert(sticker);
}

void ProcedureScene::UndoSticker() {
    auto& slots = uiObjects.selectedSticker;
    if (stickerShown <= 0 || stickerShown > static_cast<int>(slots.size())) return;
    engine::Obj& top = slots[static_cast<std::size_t>(stickerShown - 1)];
    if (!top) return;
    PlaySound(UNDO_SOUND);
    top->removeSelf();
    top.reset();
    --stickerShown;
    slots.resize(static_cast<std::size_t>(stickerShown));
}

// --- Saving ---

void ProcedureScene::SaveToAlbum() {
    if (def_.saveForm == SaveForm::Capture) {
        CaptureSaveToAlbum();
    } else {
        FileSaveToAlbum();
    }
}

bool ProcedureScene::FileSaveToAlbum() {
    PlaySound(CLICK_SOUND);
    const std::optional<int> n = AlbumRingWrite(engine(), view(), shell_.imagesSaved);
    if (!n) return false;
    shell_.imagesSaved = *n;
    engine().alerts().show({.title = "", .message = kSavedMessage, .buttons = {"OK"}});
    return true;
}

bool ProcedureScene::CaptureSaveToAlbum() {
    PlaySound(CLICK_SOUND);
    if (!engine().device().captureToAlbum()) {
        engine().log().warning("screen capture into the photo album failed");
        return false;
    }
    engine().alerts().show({.title = "", .message = kSavedMessage, .buttons = {"OK"}});
    return true;
}

// --- Sound and tags ---

void ProcedureScene::PlaySound(int index) {
    if (profile_.sounds != nullptr && profile_.sounds->EffectFile(index) == nullptr) return;
    shell_.PlayGameSound(index);
}

void ProcedureScene::PauseTag(const std::string& tag) {
    engine().tweens().pause(tag, owner());
}

void ProcedureScene::ResumeTag(const std::string& tag) {
    engine().tweens().resume(tag, owner());
}

void ProcedureScene::CancelTag(const std::string& tag) {
    engine().tweens().cancel(tag, owner());
}

}  // namespace medplay
