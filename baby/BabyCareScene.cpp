// The baby-care frame: layers in their order, the substates and their touch handlers, tool
// drags with their sensor, the sliding pages and the end page.
#include "baby/BabyCareScene.h"

#include <algorithm>

#include "content/audiodata.h"
#include "engine/ui/FrameAnimationHelper.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Phase;

// Runs one visit to a baby-care screen. create() builds the layers from the table, back to front,
// and hands the shell a per-frame hook. Touches arrive at OnGameplayTouch, which passes them on by
// the current substate. In play they drag a tool, slide the pages or press a button. A drag moves
// the hidden sensor and records its tool there, and the next frame's contact check reads that
// record. Tools go back to the tray through SendHome, which alone makes them draggable again. The
// scenes fill in the hooks for contacts, the baby's state and their own touches.
constexpr double kTearFallMs = 500;
constexpr double kTearFall = 100;

// Any effect other than "fade" gives no transition at all, and timeMs is then ignored.
engine::Transition Fade(const SceneTransition& t) {
    if (t.effect == "fade") return engine::Transition::fade(t.timeMs);
    return engine::Transition::none();
}

engine::GroupRef NewGroup(const char* name) {
    auto g = std::make_shared<engine::Group>();
    g->name = name;
    return g;
}

EndPageLayout BabyEndPageLayout(const BabyContentTable& t) {
    return {.pickerCloseDelayMs = 0,
            .saveForm = SaveForm::Capture,
            .stickerFolder = t.DIR_STICKERS,
            .stickerPrefix = "sticker"};
}

}  // namespace

// The result can always be used as a number from 1: unset gives 1, 0 gives 1 and 9 gives 5.
int BabyNumber(const Shell& shell) {
    return std::clamp(shell.selectedChar.value_or(1), 1, 5);
}

BabyCareScene::BabyCareScene(const engine::SceneContext& ctx, Shell& shell,
                             const BabyContentTable& table, BabyFrameForm form)
    : Scene(ctx),
      shell_(shell),
      table_(table),
      form_(form),
      endPage_(*this, shell, BabyEndPageLayout(table)) {}

BabyCareScene::~BabyCareScene() = default;

// --- Building ---

void BabyCareScene::create() {
    const BabyContentTable& t = table_;
    const std::weak_ptr<int> alive = alive_;
    // The shell keeps this hook and may call it after the scene is gone. It therefore holds only a
    // weak reference to alive_ and tests it before it touches the scene.
    shell_.UpdateGameplay = [this, alive] {
        if (alive.lock()) UpdateGameplay();
    };
    playLayer_ = NewGroup("playLayer");
    uiGroup_ = NewGroup("uiGroup");
    babyGroup_ = NewGroup("babyGroup");
    // The pages are made empty here and filled later, because ShowPageButtons, run from
    // BuildGameplayUI, already needs their number. They stand side by side at 0, W_, 2 * W_ and so
    // on, so only the first is in place at the start.
    for (std::size_t i = 0; i < t.TOOLS.size(); ++i) {
        auto page = NewGroup("toolPage");
        page->x = static_cast<double>(i) * t.W_;
        toolPages_.push_back(page);
    }
    endPage_.RouteTouches([this](engine::TouchEvent& e) { return OnGameplayTouch(e); });

    gameplayBG_ = shell_.CreateImage(t.GAMEPLAY_BG);
    playLayer_->insert(gameplayBG_);
    pad_ = shell_.CreateImage(t.PAD);
    playLayer_->insert(pad_);
    BuildBaby();
    playLayer_->insert(babyGroup_);
    BuildBelowPages();
    // The end page makes placedStickerGroup, which lies among the tool pages' layers.
    BuildGameplayUI();
    BuildToolPages();
    ChangeSubstate(t.GAMEPLAY_SUBSTATE_PLAY);
    BuildStickerPicker();
    playLayer_->insert(uiGroup_);
    // Insertion order is drawing order: the sticker list covers the play layer, and a scene's own
    // overlays cover both.
    view().insert(playLayer_);
    view().insert(stickerOverlay());
    BuildOverlays();
}

void BabyCareScene::BuildBaby() {
    const RecordList& babies = table_.GAMEPLAY_CHARACTERS;
    const LayoutRecord* r = ItemAt(babies, BabyNumber(shell_));
    // A character without a record of its own falls back to baby 1. With no records at all an
    // empty record is used, so char_ still exists for the steps that follow.
    if (r == nullptr) r = ItemAt(babies, 1);
    static const LayoutRecord kNoBaby;
    if (r == nullptr) {
        engine().log().warning("scene \"" + name() + "\" has no baby records");
        r = &kNoBaby;
    }
    char_ = shell_.CreateFrameAnimation(*r);
    char_->name = "char";
    babyGroup_->insert(char_);
    SetBlinking();
    // This comes after char_ is made and inserted: the parts take their place from its position
    // and are drawn over it.
    BuildBabyParts();
}

void BabyCareScene::BuildToolPages() {
    // The count runs on across the pages. With 3 tools on page 1 and 2 on page 2, the second page
    // holds tools 4 and 5, which matches their places in tools_.
    int value = 0;
    for (std::size_t p = 0; p < table_.TOOLS.size(); ++p) {
        for (const BabyToolRecord& rec : table_.TOOLS[p]) {
            const LayoutRecord& r = rec.record;
            // A record without a single image is built as a frame animation.
            Obj tool = r.IMG.empty() ? Obj(shell_.CreateFrameAnimation(r)) : shell_.CreateImage(r);
            tool->value = ++value;
            // Without a sensor nothing is dragged, so the tools get no drag fields and IsHeld
            // answers false for them.
            if (form_.sensorSize > 0) {
                BabyToolFields& f = tool->fields<BabyToolFields>();
                // The tray place is taken in the page's own coordinates, so it stays right when
                // the page slides.
                f.xFirst = tool->x;
                f.yFirst = tool->y;
                f.toolValue = value;
                f.sensorOffsetX = rec.SENSOR_OFFSET_X;
                f.sensorOffsetY = rec.SENSOR_OFFSET_Y;
                f.rot = rec.COL_ROTATION;
                f.sound = rec.SOUND;
                f.pVal = rec.P_VAL;
                f.maxCount = rec.MAX_COUNT;
            }
            if (r.CLICKABLE) Listen(*tool);
            toolPages_[p]->insert(tool);
            tools_.push_back(tool);
        }
    }
    if (form_.sensorSize > 0) {
        auto sensor = engine().newRect(form_.sensorSize, form_.sensorSize);
        sensor->name = "sensorRect";
        // With the reference point at the top, the sensor's y is its upper edge, and the tool's
        // offset places that edge.
        sensor->setReferencePoint(engine::RefPoint::Top);
        sensor->isVisible = false;
        sensor->fields<SensorFields>();
        sensorRect_ = sensor;
        playLayer_->insert(sensor);
    }
    // The placed stickers go in after the pages, so they lie over the tools. The scene's effects
    // come last and lie over both.
    for (const auto& page : toolPages_) playLayer_->insert(page);
    playLayer_->insert(placedStickerGroup());
    BuildEffects();
}

void BabyCareScene::BuildGameplayUI() {
    endPage_.Build(table_, *uiGroup_, [this](int index) { PlaySound(index); }, {});
    ShowPageButtons();
}

void BabyCareScene::BuildStickerPicker() {
    endPage_.BuildStickerPicker();
}

// The first scene of a run has no previous one, so the name may be empty.
void BabyCareScene::enter() {
    const std::string previous = engine().scenes().previousName();
    if (!previous.empty()) engine().scenes().removeScene(previous);
}

void BabyCareScene::destroy() {
    alive_.reset();
}

// --- Per frame ---

void BabyCareScene::UpdateGameplay() {
    // The baby's cycle stands still while an overlay is open, because its counters advance only
    // through this call.
    if (substate_ != table_.GAMEPLAY_SUBSTATE_PLAY) return;
    // Contacts come first, so a tool that changes the baby's state is already taken into account
    // by this frame's UpdateBabyState.
    CheckToolContacts();
    UpdateBabyState();
}

// Only boxes are compared, so sensors work while invisible. The same margin is used for both axes.
bool BabyCareScene::CheckObjectCollision(const Obj& a, const Obj& b) const {
    const double m = table_.COLLISION_OFFSET;
    return engine::OverlapsWithMargin(b, a, m, m);
}

// --- Substates and touches ---

void BabyCareScene::ChangeSubstate(int s) {
    const BabyContentTable& t = table_;
    const int old = substate_;
    if (s == t.GAMEPLAY_SUBSTATE_PLAY) {
        if (old == t.GAMEPLAY_SUBSTATE_STICKER) engine::SetObjectShown(stickerOverlay(), false);
        if (old == t.GAMEPLAY_SUBSTATE_DRESS) engine::SetObjectShown(dressOverlay_, false);
        engine::SetObjectShown(playLayer_, true);
    } else if (s == t.GAMEPLAY_SUBSTATE_STICKER) {
        engine::SetObjectShown(stickerOverlay(), true);
    } else if (s == t.GAMEPLAY_SUBSTATE_DRESS) {
        engine::SetObjectShown(dressOverlay_, true);
    }
    substate_ = s;
}

// Tools and stickers keep their hold in different field types, so both are looked up. An object
// with neither, such as a button, is never held.
bool BabyCareScene::IsHeld(const Obj& obj) const {
    if (const auto* f = obj->findFields<BabyToolFields>()) return f->isFocus;
    if (const auto* f = obj->findFields<StickerFields>()) return f->isFocus;
    return false;
}

// Returns true in every case, so the touch is taken even when its target is gone or its name means
// nothing in this substate.
bool BabyCareScene::OnGameplayTouch(engine::TouchEvent& e) {
    const Obj o = e.target;
    if (!o || !o->exists()) return true;
    const BabyContentTable& t = table_;
    const bool ending = e.phase == Phase::Ended || e.phase == Phase::Cancelled;
    if (substate_ == t.GAMEPLAY_SUBSTATE_PLAY) {
        SubstatePlayUITouch(e);
    } else if (ending && IsHeld(o)) {
        // An overlay opened by another finger must not leave a dragged picture held.
        SubstatePlayUITouch(e);
    } else if (substate_ == t.GAMEPLAY_SUBSTATE_STICKER) {
        SubstateStickerUITouch(e);
    } else if (substate_ == t.GAMEPLAY_SUBSTATE_DRESS) {
        SubstateDressUITouch(e);
    }
    return true;
}

// The order of the tests matters. Drags, the page buttons and the scene's own names need phases
// before Ended, so they stand above the test that drops all but Ended. The plain buttons below it
// act on release only.
void BabyCareScene::SubstatePlayUITouch(engine::TouchEvent& e) {
    const Obj o = e.target;
    const std::string& n = o->name;
    const bool began = e.phase == Phase::Began;
    const bool ended = e.phase == Phase::Ended;
    if (form_.sensorSize > 0 && n.starts_with("tool")) {
        ToolDrag(o, e);
    } else if (n == "forward" || n == "backward") {
        // Both phases are dropped during a slide, so a second tap makes no sound and starts no
        // second slide.
        if (!canSwipe_) return;
        if (began) PlaySound(CLICK_SOUND);
        if (ended) SlideToolPages(n == "forward" ? 1 : -1);
    } else if (OnSceneName(o, e)) {
        return;
    } else if (n == "selectedSticker") {
        endPage_.DragSticker(e);
    } else if (!ended) {
        return;
    } else if (n == "stickers") {
        PlaySound(CLICK_SOUND);
        ChangeSubstate(table_.GAMEPLAY_SUBSTATE_STICKER);
    } else if (n == "undoSticker") {
        UndoSticker();
    } else if (n == "saveAlbumButton") {
        SaveToAlbum();
    } else if (n == "homeButton") {
        // It lies where "forward" was: a second tap on "forward" waits for the slide.
        if (canSwipe_) GoHome();
    }
}

void BabyCareScene::GoHome() {
    PlaySound(CLICK_SOUND);
    engine().scenes().gotoScene("mainmenu", Fade(table_.SCREEN_TRANSITION_FADE));
    engine().send("showInterstitial");
}

// Only the close button and the list entries react here; other touches are taken without effect.
void BabyCareScene::SubstateStickerUITouch(engine::TouchEvent& e) {
    const Obj o = e.target;
    if (o->name != "close" && o->name != "stickerOption") return;
    if (e.phase == Phase::Moved) {
        // A finger that moves scrolls the list and chooses nothing.
        if (const auto& scroll = endPage_.scrollSticker()) scroll->takeFocus(e);
        return;
    }
    if (e.phase != Phase::Ended) return;
    PlaySound(CLICK_SOUND);
    // An entry's value is the number of its sticker. Both ways out, choosing and closing, return
    // to play.
    if (o->name == "stickerOption") PlaceSticker(o->value);
    ChangeSubstate(table_.GAMEPLAY_SUBSTATE_PLAY);
}

// --- Tools ---

void BabyCareScene::ToolDrag(const Obj& tool, engine::TouchEvent& e) {
    BabyToolFields& f = tool->fields<BabyToolFields>();
    // A tool still on its way home cannot be grabbed again. Only Began is refused, so the later
    // phases of a running drag still come through.
    if (e.phase == Phase::Began && !f.canDrag) return;
    engine::ui::Drag(engine(), tool, f, e,
                     {.follow = engine::ui::Follow::GrabOffset,
                      .began =
                          [&] {
                              tool->toFront();
                              OnGrab(tool);
                          },
                      .moved =
                          [&] {
                              // The tool is locked from its first move; the end of SendHome's
                              // flight unlocks it.
                              f.canDrag = false;
                              if (!sensorRect_) return;
                              // The tool's x counts within its page and the sensor's within the
                              // play layer. The two agree because the page in view rests at x 0.
                              sensorRect_->x = tool->x + f.sensorOffsetX;
                              sensorRect_->y = tool->y + f.sensorOffsetY;
                              SensorFields& s = sensorRect_->fields<SensorFields>();
                              s.name = tool->name;
                              // SensorTool finds the tool by this number, so the sensor must be
                              // given it on each move.
                              s.toolValue = f.toolValue;
                          },
                      .ended =
                          [&] {
                              // The sensor is parked before the flight and does not follow the
                              // tool home, so a tool flying back over the baby does nothing to it.
                              ParkSensor();
                              SendHome(tool);
                              OnRelease(tool);
                          },
                      .endOnlyWhenHeld = true});
}

void BabyCareScene::OnGrab(const Obj& tool) {
    const BabyToolFields& f = tool->fields<BabyToolFields>();
    if (f.sound) PlaySound(*f.sound);
}

// Also turns the tool back to 0, which lets Tilt work again on the next drag. canDrag is set
// before the follow-up runs, so the follow-up finds the tool ready. The callback holds the tool
// itself, so it stays alive during the flight.
void BabyCareScene::SendHome(const Obj& tool, std::function<void()> then) {
    if (!tool) return;
    const BabyToolFields& f = tool->fields<BabyToolFields>();
    tween(tool, {.x = f.xFirst,
                 .y = f.yFirst,
                 .rotation = 0,
                 .timeMs = kFlyBackMs,
                 .onComplete = [tool, then = std::move(then)] {
                     tool->fields<BabyToolFields>().canDrag = true;
                     if (then) then();
                 }});
}

void BabyCareScene::TakeFromFinger(const Obj& tool) {
    if (!tool) return;
    engine::ui::LetGo(engine(), tool, tool->fields<BabyToolFields>());
}

// Contact checks call this on every frame of a contact. The test for 0 makes the first call set
// the angle and the later ones leave it alone.
void BabyCareScene::Tilt(const Obj& tool) {
    if (!tool) return;
    const BabyToolFields& f = tool->fields<BabyToolFields>();
    if (tool->rotation == 0 && f.rot) tool->rotation = *f.rot;
}

// Numbers start at 1, and one outside the list gives null, so callers must test the result.
Obj BabyCareScene::ToolAt(int toolValue) const {
    const Obj* t = ItemAt(tools_, toolValue);
    return t != nullptr ? *t : nullptr;
}

// Before the first drag the sensor's number is 0, which belongs to no tool, so the result is null.
// After a release it still names the last tool.
Obj BabyCareScene::SensorTool() const {
    if (!sensorRect_) return nullptr;
    return ToolAt(sensorRect_->fields<SensorFields>().toolValue);
}

void BabyCareScene::ParkSensor() {
    if (!sensorRect_) return;
    sensorRect_->x = 0;
    sensorRect_->y = 0;
}

// --- Pages ---

void BabyCareScene::ShowPageButtons() {
    const BabyContentTable& t = table_;
    const int pages = static_cast<int>(toolPages_.size());
    const bool last = currToolGroup_ >= pages;
    engine::SetObjectShown(GameplayButton(t.INDEX_BACKWARD), currToolGroup_ > 1);
    engine::SetObjectShown(GameplayButton(t.INDEX_FORWARD), !last);
    engine::SetObjectShown(GameplayButton(t.INDEX_RESTART), last);
    engine::SetObjectShown(GameplayButton(t.INDEX_HOME), last);
}

// Callers must check canSwipe_ first. Each target is reckoned from the page's present x, so a
// start in mid-slide would leave the pages off their places. At either end the call does nothing.
void BabyCareScene::SlideToolPages(int direction) {
    const int pages = static_cast<int>(toolPages_.size());
    if (direction > 0 ? currToolGroup_ >= pages : currToolGroup_ <= 1) return;
    canSwipe_ = false;
    // The page number and buttons change at once, before the pages arrive, so the home button can
    // appear under a finger while the slide still runs.
    currToolGroup_ += direction > 0 ? 1 : -1;
    ShowPageButtons();
    // Going forward moves every page left by W_. From page 1 of 3, the positions 0, W_, 2 * W_
    // become -W_, 0, W_.
    const double step = direction > 0 ? -table_.W_ : table_.W_;
    for (const auto& page : toolPages_) {
        tween(page, {.x = page->x + step, .timeMs = kSlideMs, .onComplete = [this] {
                         canSwipe_ = true;
                     }});
    }
}

// --- Helpers ---

void BabyCareScene::Listen(engine::DisplayObject& obj) {
    obj.addTouchListener([this](engine::TouchEvent& e) { return OnGameplayTouch(e); });
}

Obj BabyCareScene::MakePicture(const LayoutRecord& r, engine::Group& into, bool shown) {
    Obj pic = shell_.CreateImage(r);
    pic->isVisible = shown;
    into.insert(pic);
    return pic;
}

Obj BabyCareScene::MakePart(const BabyPartRecord& r, engine::Group& into) {
    const Obj pic = MakePicture(r.record, into);
    const engine::Vec2 at = BabyPosition();
    // The record's offsets count from the baby's position and replace the place that the picture
    // was made with.
    pic->x = at.x + r.X_OFFSET;
    pic->y = at.y + r.Y_OFFSET;
    return pic;
}

std::vector<Obj> BabyCareScene::MakeTears() {
    std::vector<Obj> tears;
    for (const BabyPartRecord& r : table_.TEAR) {
        const Obj tear = MakePart(r, *babyGroup_);
        // Saved after MakePart has placed the tear, since RunTears moves the picture and needs the
        // start again.
        tear->fields<HomePlace>() = {tear->x, tear->y};
        tears.push_back(tear);
    }
    return tears;
}

void BabyCareScene::SetBlinking() {
    if (!char_) return;
    char_->speed = table_.ANIM_SPEED_BLINKING;
    char_->play(1, 2, engine::ui::kPlayForever);
}

void BabyCareScene::SetCrying() {
    if (!char_) return;
    // A table without a crying speed uses the blinking speed.
    char_->speed = table_.ANIM_SPEED_CRYING.value_or(table_.ANIM_SPEED_BLINKING);
    char_->play(3, 4, engine::ui::kPlayForever);
}

engine::Vec2 BabyCareScene::BabyPosition() const {
    // Without a baby, parts are placed around the middle of the scene.
    return char_ ? engine::Vec2{char_->x, char_->y} : engine::Vec2{table_.W_ / 2, table_.H_ / 2};
}

// Meant to be called every frame. A visible tear is still falling and is skipped, so each one
// starts again only after its own fall has ended.
void BabyCareScene::RunTears(const std::vector<Obj>& tears) {
    for (const Obj& tear : tears) {
        if (tear->isVisible) continue;
        const HomePlace home = tear->fields<HomePlace>();
        tear->x = home.x0;
        tear->y = home.y0;
        engine::SetObjectShown(tear, true);
        // A tear with its home at y 300 fades out on the way to 400, then is put back at 300 and
        // hidden.
        tween(tear, {.y = home.y0 + kTearFall,
                     .alpha = 0,
                     .timeMs = kTearFallMs,
                     .onComplete = [tear, home] {
                         tear->x = home.x0;
                         tear->y = home.y0;
                         tear->isVisible = false;
                     }});
    }
}

}  // namespace medplay
