// The puppy-care frame: layers in their order, the tools' touch rules, the page stepping and
// the shared effects' wiring.
#include "puppy/CareScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "procedures/ToolPlayScene.h"
#include "shell/BlinkLoop.h"

namespace medplay {

// Runs a puppy-care scene from a definition that says which pictures, figures, tools, targets and
// exit actions it has. Creation stacks the layers from background to tools, and hooks called
// between the stages let a derived scene add its own parts. The tool effects share one pattern:
// take the tool out of play, run tweens, then give it back in the completion callback. Those
// callbacks hold weak pointers and test them, because an object may be removed while its tween is
// waiting. Leaving the scene clears the top layer first and then stops work, sounds and music as
// far as the definition asks.
std::string TowelPicture(int n) {
    return "Images/Towels/Tuvash_Towel_" + std::to_string(n) + ".png";
}

// The end page is the last page counted, as endPageNumber is pageCount itself. Both buttons stand
// 100 above the bottom edge, 225 left and 300 right of WMID_.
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

namespace {

// The constructor calls this before def_ exists, so it takes the definition as a parameter.
const ContentTable& TableOf(const CareDefinition& def) {
    return def.table != nullptr ? *def.table : data();
}

}  // namespace

// The base class is initialised first and still reads the parameter; only then is it moved into
// def_. The picker reads def_.picker, so def_ has to be declared before picker_ in the class.
CareScene::CareScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition)
    : ToolPlayScene(ctx, shell, TableOf(definition),
                    CareEndPageLayout(TableOf(definition), definition.pageCount),
                    {.toFrontAlways = definition.toolsToFrontAlways,
                     .ignoredTouchesPass = definition.ignoredTouchesPass}),
      def_(std::move(definition)),
      picker_(*this, shell, def_.picker,
              [this](const std::string& cat, const std::string& file) {
                  OnAccessoryChosen(cat, file);
              }),
      spray_(*this) {}

void CareScene::create() {
    if (def_.sprayBurst) spray_.Make(topLayer());
    sceneLayer_ = MakeSceneLayer();
    StartBuilding(def_.pageCount, nullptr, nullptr);

    // Two separate checks: a definition may name no background, and the table it points into may
    // hold none. The picture goes in before figures and tools so that it lies behind them.
    if (def_.background != nullptr) {
        if (const auto& r = content().*def_.background) {
            bg_ = shell().CreateImage(*r);
            baseGroup()->insert(bg_);
        }
    }
    BuildTools();
    InsertLayers(sceneLayer_, 1);
    // The hook comes last, when tools, targets and layers are all in place.
    OnCreated();
}

void CareScene::ApplyToolPages(int page) {
    // The base class goes first, so OnPageShown finds the page's tools already switched.
    ToolPlayScene::ApplyToolPages(page);
    OnPageShown(page);
}

void CareScene::exit() {
    spray_.Remove();
    // Copies, drops and the gel lie outside every group; a copy a busy scene left lying
    // would otherwise outlast the visit on screen.
    while (topLayer().numChildren() > 0) topLayer().child(0)->removeSelf();
    // The tags come from the definition, so each scene chooses which running animations end with
    // the visit.
    EndVisit(def_.exitTags);
    if (def_.cancelWorkOnExit) {
        engine().tweens().cancelOwner(owner());
        engine().timers().cancelOwner(owner());
    }
    if (def_.stopSoundsOnExit) StopSounds();
    // Nothing happens when the menu channel is already current, so its music plays on without a
    // restart. Otherwise the old music is stopped while MUSIC_CHANNEL still names it, and only
    // then is the channel changed.
    if (def_.restoresMenuMusic && shell().MUSIC_CHANNEL != audiodata().MENU_CHANNEL) {
        shell().StopMusic();
        shell().MUSIC_CHANNEL = audiodata().MENU_CHANNEL;
        shell().PlayMusic();
    }
}

// --- Building ---

void CareScene::BuildFigures() {
    for (const PetFigureLayout& layout : def_.figures) {
        PetFigure f = BuildPetFigure(engine(), layout, breed());
        baseGroup()->insert(f.group);
        // Has to come before the move below, which empties f.
        BlinkLoop(*this, f.body, f.eyes, def_.blinkTag);
        figures_.push_back(std::move(f));
    }
}

void CareScene::BuildTools() {
    const ContentTable& t = content();
    // Insertion order decides what covers what: figures built first lie behind the decorations,
    // figures built afterwards lie in front of them.
    if (def_.figuresFirst) BuildFigures();
    if (def_.decorations != nullptr) {
        decorations_ =
            AddDecorations(t.*def_.decorations, *baseGroup(), baseGroup()->numChildren());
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
            // Called after the towel is drawn, so a derived scene sees the final record and may
            // still change it.
            PrepareToolRecord(records.back());
        }
        toolTray().AddTools(records);
    }
    OnToolsBuilt();
    // Targets and listeners follow the tools, because the listeners are attached to objects that
    // must exist by then.
    MakeTargets(def_.targets, breed(), kTargetAlpha);
    AttachListeners(def_.listeners, ToolListener::None, def_.copies, def_.targets);
}

// Fades a tool out where it is and then puts it back for use. With deaf set it cannot be picked up
// again during the fade. The follow-up runs only if the tool still exists at the end.
void CareScene::FadeAndReturn(const engine::Obj& tool, double ms, bool deaf,
                              std::function<void()> then) {
    if (!tool) return;
    if (deaf) {
        // The hold is dropped before the listener goes, since afterwards the lifting finger would
        // no longer be reported to the tool.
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

// Without a follow-up the object is removed after the fade. With one, it is handed over at alpha 0
// and the follow-up decides what becomes of it.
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
    // With no rest the fade starts at once instead of going through a tween of zero length.
    if (restMs <= 0) {
        fade();
    } else {
        tween(obj, {.timeMs = restMs, .onComplete = std::move(fade), .tag = "animations"});
    }
}

void CareScene::VoiceAfter(const engine::Obj& on, double ms, bool puppy) {
    // The object is not changed; its tween only counts the time.
    tween(on, {.timeMs = ms,
               .onComplete =
                   [this, puppy] {
                       // Silence first, so that the voice is heard alone and is not cut off by
                       // this same call.
                       StopSounds();
                       PlayDogVoice(puppy);
                   },
               .tag = "animations"});
}

// The bottle is hidden and sent home while a separate picture shows the drinking, then it
// reappears in its place. A null bottle ends the call without running the follow-up.
void CareScene::DrinkFromBottle(const engine::Obj& bottle, const DrinkArt& art,
                                std::function<void()> then) {
    if (!bottle) return;
    LetGo(bottle);
    if (art.deaf) StopListening(bottle);
    // Hidden before it is moved, so the jump back to its original place is not seen.
    engine::SetObjectShown(bottle, false);
    bottle->alpha = 1;
    const ToolFields& f = bottle->fields<ToolFields>();
    bottle->x = f.originalX;
    bottle->y = f.originalY;
    auto drink = engine().newImage(DrinkArt::kPicture, art.size, art.size);
    drink->name = "drinkPicture";
    if (engine::Group* page = bottle->parent()) page->insert(drink);
    // Done after the insertion, because a content position can only be converted once the picture
    // has its parent.
    engine::MoveToContent(*drink, art.at);
    RemoveHintArrow();
    const std::weak_ptr<engine::DisplayObject> weak = bottle;
    const std::weak_ptr<engine::DisplayObject> picture = drink;
    // The deaf flag is copied into the callback, as the art reference may be gone when it runs.
    tween(bottle, {.timeMs = DrinkArt::kMs,
                   .onComplete =
                       [this, weak, picture, deaf = art.deaf, then = std::move(then)] {
                           // The picture is removed before the bottle is checked, so it goes even
                           // if the bottle no longer exists.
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
    // One dab at a time: until the last one has faded and been removed, further calls do nothing
    // and make no sound.
    if (dab_ && dab_->exists()) return;
    engine::Group* page = ointment->parent();
    if (page == nullptr) return;
    PlaySound(GEL);
    dab_ = engine().newImage(kDabPicture, kDabWidth, kDabHeight);
    dab_->name = "ointmentDab";
    page->insert(dab_);
    engine::MoveToContent(*dab_, at);
    // The new dab was inserted on top, so the ointment has to be raised above it again.
    ointment->toFront();
    RestAndFade(dab_, kDabRestMs, kDabFadeMs);
}

// The spray stays parked and deaf until PlaySprayBurst gives it back after the last drop, 625 ms
// later. Parked at (400, 500), it bursts from (415, 400).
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
        // Taken from the event and not captured, so the item does not hold itself alive through
        // its own listener.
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
    // Weak, because the listener belongs to the item it removes.
    const std::weak_ptr<engine::DisplayObject> weak = item;
    item->addTapListener([weak](engine::TapEvent&) {
        if (auto i = weak.lock()) i->removeSelf();
        return true;
    });
}

// Drops the item by 200 while it fades, for example from y 300 to 500, and then removes it. A tap
// listener set by RemovedByTap is taken off as well.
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

// --- Effects ---

void CareScene::OpenAccessoryPicker(const std::string& category) {
    // The lookup uses the scene's own name, so "leash" is found in "care" but not in "nursery",
    // where the call ends with a warning.
    const AccessoryCategory* c = FindAccessoryCategory(name(), category);
    if (c == nullptr) {
        engine().log().warning("no accessory category \"" + category + "\" in " + name());
        return;
    }
    picker_.Open(*c, *uiGroup());
}

// Coordinates place the burst; the tool is only what gets returned when it ends. With a null tool
// the drops still fly and nothing is given back.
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
    // The comb goes back to its place first and is hidden second, so that it is already home when
    // the last step shows it again.
    ReleaseTool(comb);
    engine::SetObjectShown(comb, false);
    engine::Group* page = comb->parent();
    if (page == nullptr) return;
    auto stroke = engine().newImage(kCombStrokePicture, kCombStrokeWidth, kCombStrokeHeight);
    stroke->name = "combStroke";
    page->insert(stroke);
    CombStrokeStep(stroke, comb, points, 0);
}

// Steps 0 to 2 are the three strokes and step 3 is the fade, each started by the completion of the
// one before. The whole run takes 3 x 600 + 300 = 2100 ms.
void CareScene::CombStrokeStep(const std::weak_ptr<engine::DisplayObject>& stroke,
                               const std::weak_ptr<engine::DisplayObject>& comb,
                               const CombPoints& points, int i) {
    const engine::Obj s = stroke.lock();
    if (!s || !s->exists()) return;
    // The start is a content position, while the movement is added to x and y inside the page.
    // From p1 the comb is turned by 45 and moves 75 left and 75 up.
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
    // CombStroke has already played the sound for the first stroke.
    if (i > 0) PlaySound(COMB);
    const Stroke& k = strokes[i];
    // Has to come before the tween, which works out its end point from the new x and y.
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
