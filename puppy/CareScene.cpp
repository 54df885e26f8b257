// The puppy-care frame: layers in their order, the tools' touch rules, the page stepping and
// the shared effects' wiring.
#include "puppy/CareScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "procedures/ProcedureScene.h"
#include "shell/BlinkLoop.h"

namespace medplay {

std::string TowelPicture(int n) {
    return "Images/Towels/Tuvash_Towel_" + std::to_string(n) + ".png";
}

EndPageLayout CareEndPageLayout(const ContentTable& t, int pageCount) {
    return {.stickersButton = LayoutRecord{.IMG = t.DIR_GUI + CareScene::kStickersButton,
                                           .W = CareScene::kStickersSize,
                                           .H = CareScene::kStickersSize,
                                           .X = t.WMID_ - 225,
                                           .Y = t.H_ - 100,
                                           .NAME = "stickers",
                                           .CLICKABLE = true},
            .saveButton = LayoutRecord{.IMG = t.DIR_GUI + CareScene::kSaveButton,
                                       .W = CareScene::kSaveSize,
                                       .H = CareScene::kSaveSize,
                                       .X = t.WMID_ + 300,
                                       .Y = t.H_ - 100,
                                       .NAME = "saveAlbumButton"},
            .endPageNumber = pageCount,
            .pageButtons = t.CARE_PAGE_OBJ,
            .interstitialOnEntry = true,
            .homeSendsInterstitial = false};
}

CareScene::CareScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : Scene(ctx),
      shell_(shell),
      def_(std::move(definition)),
      table_(def_.table != nullptr ? def_.table : &data()),
      tray_(engine(), shell),
      guidance_(*this),
      endPage_(*this, shell, CareEndPageLayout(*table_, def_.pageCount)),
      picker_(*this, shell, def_.picker,
              [this](const std::string& cat, const std::string& file) {
                  OnAccessoryChosen(cat, file);
              }),
      spray_(*this),
      baseGroup_(std::make_shared<engine::Group>()) {
    baseGroup_->name = "baseGroup";
}

void CareScene::create() {
    if (def_.sprayBurst) spray_.Make(topLayer());
    sceneLayer_ = MakeSceneLayer();
    uiGroup_ = std::make_shared<engine::Group>();
    uiGroup_->name = "uiGroup";
    tray_.MakePages(def_.pageCount);
    guidance_.SetLayers(uiGroup_.get(), nullptr, content().W_, content().H_);

    if (def_.background != nullptr) {
        if (const auto& r = content().*def_.background) {
            bg_ = shell_.CreateImage(*r);
            baseGroup_->insert(bg_);
        }
    }
    BuildTools();

    view().insert(baseGroup_);
    if (sceneLayer_) view().insert(sceneLayer_);
    tray_.InsertHidden(view());
    view().insert(uiGroup_);

    endPage_.Build(
        content(), *uiGroup_, [this](int index) { PlaySound(index); },
        [this](int page) {
            tray_.ShowOnly(page);
            OnPageShown(page);
        });
    endPage_.SetGameplayPage(1);
    endPage_.BuildStickerPicker();
    view().insert(endPage_.placedStickerGroup());
    view().insert(endPage_.StickerPicker());
    OnCreated();
}

void CareScene::enter() {
    const std::string previous = engine().scenes().previousName();
    if (!previous.empty()) engine().scenes().removeScene(previous);
}

void CareScene::exit() {
    endPage_.RemovePlacedStickers();
    spray_.Remove();
    // Copies, drops and the gel lie outside every group; a copy a busy scene left lying
    // would otherwise outlast the visit on screen.
    while (topLayer().numChildren() > 0) topLayer().child(0)->removeSelf();
    for (const std::string& tag : def_.exitTags) CancelTag(tag);
    if (def_.cancelWorkOnExit) {
        engine().tweens().cancelOwner(owner());
        engine().timers().cancelOwner(owner());
    }
    if (def_.stopSoundsOnExit) StopSounds();
    if (def_.restoresMenuMusic && shell_.MUSIC_CHANNEL != audiodata().MENU_CHANNEL) {
        shell_.StopMusic();
        shell_.MUSIC_CHANNEL = audiodata().MENU_CHANNEL;
        shell_.PlayMusic();
    }
}

void CareScene::CancelTag(const std::string& tag) {
    engine().tweens().cancel(tag, owner());
}

// --- Building ---

void CareScene::BuildFigures() {
    for (const PetFigureLayout& layout : def_.figures) {
        PetFigure f = BuildPetFigure(engine(), layout, breed());
        baseGroup_->insert(f.group);
        BlinkLoop(*this, f.body, f.eyes, def_.blinkTag);
        figures_.push_back(std::move(f));
    }
}

void CareScene::BuildTools() {
    const ContentTable& t = content();
    if (def_.figuresFirst) BuildFigures();
    if (def_.decorations != nullptr) {
        for (const LayoutRecord& r : t.*def_.decorations) {
            auto obj = shell_.CreateImage(r);
            if (r.VALUE) obj->value = *r.VALUE;
            baseGroup_->insert(obj);
            decorations_.push_back(obj);
        }
    }
    OnDecorationsBuilt();
    if (!def_.figuresFirst) BuildFigures();
    if (def_.toolTable != nullptr) {
        RecordList records;
        for (const LayoutRecord& r : t.*def_.toolTable) {
            records.push_back(r);
            // The table keeps its own picture: the next visit draws again.
            if (def_.towelDrawnAfresh && r.NAME == "towel") {
                records.back().IMG = TowelPicture(engine().random().between(1, kTowelPictures));
            }
            PrepareToolRecord(records.back());
        }
        tray_.AddTools(records);
    }
    OnToolsBuilt();
    for (const CareTarget& target : def_.targets) targets_.push_back(MakeTargetRect(target));
    AttachToolListeners();
}

engine::Obj CareScene::MakeTargetRect(const CareTarget& target) {
    auto rect = engine().newRect(target.w, target.h);
    rect->name = target.name;
    const engine::Vec2 c = target.centre[static_cast<std::size_t>(breed() - 1)];
    rect->x = c.x;
    rect->y = c.y;
    rect->alpha = target.alpha;
    baseGroup_->insert(rect);
    return rect;
}

engine::Obj CareScene::Target(const std::string& name) const {
    for (const engine::Obj& t : targets_) {
        if (t->name == name) return t;
    }
    return nullptr;
}

void CareScene::AttachToolListeners() {
    for (const engine::Obj& tool : tray_.tools()) {
        auto kind = def_.listeners.find(tool->name);
        if (kind == def_.listeners.end()) continue;
        ToolFields& f = tool->fields<ToolFields>();
        for (std::size_t i = 0; i < def_.targets.size(); ++i) {
            const auto& named = def_.targets[i].tools;
            if (std::find(named.begin(), named.end(), tool->name) != named.end()) {
                f.targetArea = targets_[i];
            }
        }
        if (kind->second == CareListener::Drag) {
            ListenToTool(tool);
        } else if (auto art = def_.copies.find(tool->name); art != def_.copies.end()) {
            f.listener = tool->addTouchListener([this, copy = art->second](engine::TouchEvent& e) {
                return SpawnToolCopy(e, copy);
            });
        } else {
            engine().log().warning("tool \"" + tool->name + "\" has no copy picture");
        }
    }
}

// --- Dragging ---

void CareScene::SetBranch(const std::string& name, Branch branch) {
    branches_[name] = std::move(branch);
}

void CareScene::ListenToTool(const engine::Obj& tool) {
    if (!tool || !tool->exists()) return;
    StopListening(tool);
    tool->fields<ToolFields>().listener =
        tool->addTouchListener([this](engine::TouchEvent& e) { return OnToolTouch(e); });
}

void CareScene::StopListening(const engine::Obj& tool) {
    if (!tool) return;
    ToolFields& f = tool->fields<ToolFields>();
    if (f.listener != 0) tool->removeListener(f.listener);
    f.listener = 0;
}

void CareScene::LetGo(const engine::Obj& tool) {
    if (!tool) return;
    engine::ui::LetGo(engine(), tool, tool->fields<ToolFields>());
}

void CareScene::ReleaseTool(const engine::Obj& tool) {
    if (!tool) return;
    RemoveHintArrow();
    LetGo(tool);
    tray_.ReturnToTray(tool);
    OnToolReleased(tool);
}

void CareScene::FadeAndReturn(const engine::Obj& tool, double ms, bool deaf,
                              std::function<void()> then) {
    if (!tool) return;
    if (deaf) {
        LetGo(tool);
        StopListening(tool);
    }
    const std::weak_ptr<engine::DisplayObject> weak = tool;
    tween(tool, {.alpha = 0,
                 .timeMs = ms,
                 .onComplete =
                     [this, weak, deaf, then = std::move(then)] {
                         const engine::Obj t = weak.lock();
                         if (!t || !t->exists()) return;
                         ReleaseTool(t);
                         if (deaf) ListenToTool(t);
                         if (then) then();
                     },
                 .tag = "animations"});
}

void CareScene::RestAndFade(const engine::Obj& obj, double restMs, double fadeMs,
                            std::function<void(const engine::Obj&)> then) {
    if (!obj) return;
    const std::weak_ptr<engine::DisplayObject> weak = obj;
    auto fade = [this, weak, fadeMs, then = std::move(then)] {
        tween(weak.lock(), {.alpha = 0,
                            .timeMs = fadeMs,
                            .onComplete =
                                [weak, then] {
                                    const engine::Obj o = weak.lock();
                                    if (!o) return;
                                    if (then) {
                                        then(o);
                                    } else {
                                        o->removeSelf();
                                    }
                                },
                            .tag = "animations"});
    };
    if (restMs <= 0) {
        fade();
    } else {
        tween(obj, {.timeMs = restMs, .onComplete = std::move(fade), .tag = "animations"});
    }
}

void CareScene::VoiceAfter(const engine::Obj& on, double ms, bool puppy) {
    tween(on, {.timeMs = ms,
               .onComplete =
                   [this, puppy] {
                       StopSounds();
                       PlayDogVoice(puppy);
                   },
               .tag = "animations"});
}

void CareScene::DrinkFromBottle(const engine::Obj& bottle, const DrinkArt& art,
                                std::function<void()> then) {
    if (!bottle) return;
    LetGo(bottle);
    if (art.deaf) StopListening(bottle);
    engine::SetObjectShown(bottle, false);
    bottle->alpha = 1;
    const ToolFields& f = bottle->fields<ToolFields>();
    bottle->x = f.originalX;
    bottle->y = f.originalY;
    auto drink = engine().newImage(DrinkArt::kPicture, art.size, art.size);
    drink->name = "drinkPicture";
    if (engine::Group* page = bottle->parent()) page->insert(drink);
    engine::MoveToContent(*drink, art.at);
    RemoveHintArrow();
    const std::weak_ptr<engine::DisplayObject> weak = bottle;
    const std::weak_ptr<engine::DisplayObject> picture = drink;
    tween(bottle, {.timeMs = DrinkArt::kMs,
                   .onComplete =
                       [this, weak, picture, deaf = art.deaf, then = std::move(then)] {
                           if (auto d = picture.lock()) d->removeSelf();
                           const engine::Obj b = weak.lock();
                           if (!b || !b->exists()) return;
                           engine::SetObjectShown(b, true);
                           if (deaf) ListenToTool(b);
                           if (then) then();
                       },
                   .tag = art.tag});
    drinkPicture_ = drink;
}

void CareScene::DabOintment(const engine::Obj& ointment, engine::Vec2 at) {
    if (dab_ && dab_->exists()) return;
    engine::Group* page = ointment->parent();
    if (page == nullptr) return;
    PlaySound(GEL);
    dab_ = engine().newImage(kDabPicture, kDabWidth, kDabHeight);
    dab_->name = "ointmentDab";
    page->insert(dab_);
    engine::MoveToContent(*dab_, at);
    ointment->toFront();
    RestAndFade(dab_, kDabRestMs, kDabFadeMs);
}

void CareScene::RashSpray(const engine::Obj& spray, engine::Vec2 park) {
    PlaySound(HAIRSPRAY);
    LetGo(spray);
    StopListening(spray);
    engine::MoveToContent(*spray, park);
    PlaySprayBurst(park.x + 15, park.y - 100, spray);
}

void CareScene::MakeMovable(const engine::Obj& item) {
    if (!item) return;
    item->addTouchListener([this](engine::TouchEvent& e) {
        const engine::Obj o = e.target;
        if (!o || !o->exists()) return false;
        return engine::ui::Drag(engine(), o, o->fields<engine::ui::DragHold>(), e,
                                {.follow = engine::ui::Follow::Centre,
                                 .began = [this] { PlaySound(POP_SOUND); },
                                 .endOnlyWhenHeld = true});
    });
}

void CareScene::RemovedByTap(const engine::Obj& item) {
    if (!item) return;
    const std::weak_ptr<engine::DisplayObject> weak = item;
    item->addTapListener([weak](engine::TapEvent&) {
        if (auto i = weak.lock()) i->removeSelf();
        return true;
    });
}

void CareScene::FallAway(const engine::Obj& item) {
    if (!item) return;
    item->removeTapListeners();  // it is already on its way
    const std::weak_ptr<engine::DisplayObject> weak = item;
    tween(item, {.y = item->y + 200,
                 .alpha = 0,
                 .timeMs = kFallMs,
                 .onComplete =
                     [weak] {
                         if (auto i = weak.lock()) i->removeSelf();
                     },
                 .tag = "animations"});
}

void CareScene::ShowHintArrow(const engine::Obj& tool) {
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    guidance_.ShowHintArrowAt(f != nullptr ? f->targetArea : nullptr);
}

bool CareScene::OnToolTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t || !t->exists()) return false;
    ToolFields& f = t->fields<ToolFields>();
    if (IgnoresTouch(t, e)) {
        // Ignored, but never left held: the finger that held it is gone.
        if (e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled) LetGo(t);
        return !def_.ignoredTouchesPass;
    }
    if (def_.toolsToFrontAlways || f.isFocus) t->toFront();
    return engine::ui::Drag(engine(), t, f, e,
                            {.follow = engine::ui::Follow::Centre,
                             .began =
                                 [&] {
                                     ShowHintArrow(t);
                                     OnToolPickedUp(t);
                                 },
                             .moved = [&] { OnToolMoved(t, e); },
                             .ended = [&] { ReleaseTool(t); }});
}

void CareScene::OnToolPickedUp(const engine::Obj&) {
    PlaySound(POP_SOUND);
}

void CareScene::OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e) {
    if (IsOverlapping(tool, tool->fields<ToolFields>().targetArea)) OnToolOverTarget(tool, e);
}

void CareScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    auto it = branches_.find(tool->name);
    if (it == branches_.end() || !it->second) return;
    const Branch branch = it->second;  // the branch may replace itself
    branch(tool, e);
}

bool CareScene::SpawnToolCopy(engine::TouchEvent& e, const CopyArt& art) {
    const engine::Obj tool = e.target;
    if (!tool || IgnoresTouch(tool, e)) return true;
    if (e.phase != engine::Phase::Began) return true;
    PlaySound(POP_SOUND);
    const engine::Obj copy = tray_.MakeCopy(tool, art, {e.x, e.y}, topLayer());
    ListenToTool(copy);
    engine::ui::Hold(engine(), copy, copy->fields<ToolFields>(), e, engine::ui::Follow::None);
    OnCopyMade(tool, copy);
    ShowHintArrow(copy);
    return true;
}

// --- Effects ---

void CareScene::OpenAccessoryPicker(const std::string& category) {
    const AccessoryCategory* c = FindAccessoryCategory(name(), category);
    if (c == nullptr) {
        engine().log().warning("no accessory category \"" + category + "\" in " + name());
        return;
    }
    picker_.Open(*c, *uiGroup_);
}

void CareScene::PlaySprayBurst(double x, double y, const engine::Obj& tool) {
    const std::weak_ptr<engine::DisplayObject> weak = tool;
    spray_.Play({x, y}, [this, weak] {
        const engine::Obj t = weak.lock();
        if (!t || !t->exists()) return;
        ReleaseTool(t);
        ListenToTool(t);
    });
}

void CareScene::CombStroke(const engine::Obj& comb, const CombPoints& points) {
    PlaySound(COMB);
    ReleaseTool(comb);
    engine::SetObjectShown(comb, false);
    engine::Group* page = comb->parent();
    if (page == nullptr) return;
    auto stroke = engine().newImage(kCombStrokePicture, kCombStrokeWidth, kCombStrokeHeight);
    stroke->name = "combStroke";
    page->insert(stroke);
    CombStrokeStep(stroke, comb, points, 0);
}

void CareScene::CombStrokeStep(const std::weak_ptr<engine::DisplayObject>& stroke,
                               const std::weak_ptr<engine::DisplayObject>& comb,
                               const CombPoints& points, int i) {
    const engine::Obj s = stroke.lock();
    if (!s || !s->exists()) return;
    struct Stroke {
        engine::Vec2 from;
        double rotation;
        engine::Vec2 by;
    };
    const Stroke strokes[] = {
        {points.p1, 45, {-75, -75}}, {points.p2, 90, {0, -100}}, {points.p3, 135, {75, -75}}};
    if (i == static_cast<int>(std::size(strokes))) {
        tween(s, {.alpha = 0,
                  .timeMs = kCombFadeMs,
                  .onComplete =
                      [stroke, comb] {
                          if (auto s = stroke.lock()) s->removeSelf();
                          engine::SetObjectShown(comb.lock(), true);
                      },
                  .tag = "animations"});
        return;
    }
    if (i > 0) PlaySound(COMB);
    const Stroke& k = strokes[i];
    engine::MoveToContent(*s, k.from);
    s->rotation = k.rotation;
    tween(s, {.x = s->x + k.by.x,
              .y = s->y + k.by.y,
              .timeMs = kCombStrokeMs,
              .onComplete = [this, stroke, comb, points,
                             i] { CombStrokeStep(stroke, comb, points, i + 1); },
              .tag = "animations"});
}

}  // namespace medplay
