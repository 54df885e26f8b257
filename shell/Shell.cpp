// Factories, layout step, sound functions and the app-wide listeners of the shell.
#include "shell/Shell.h"

#include <algorithm>
#include <cmath>

#include "content/audiodata.h"
#include "engine/ui/FrameAnimationHelper.h"
#include "engine/ui/SpriteSheet.h"

namespace medplay {

namespace {

// Effects take channels from one above the menu music up to MAX_CHANNEL; the lullaby's
// channel is skipped only while it plays.
int FirstEffectChannel() {
    // If MENU_CHANNEL is 1, effects begin at channel 2.
    return audiodata().MENU_CHANNEL + 1;
}

// Names must match exactly; an empty or unknown one gives the centre.
engine::RefPoint RefPointOf(const std::string& name) {
    if (name == "LEFT") return engine::RefPoint::Left;
    if (name == "RIGHT") return engine::RefPoint::Right;
    if (name == "TOP") return engine::RefPoint::Top;
    if (name == "BOTTOM") return engine::RefPoint::Bottom;
    return engine::RefPoint::Center;
}

std::uint8_t ColourComponent(int v) {
    // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

constexpr double kDefaultFontSize = 24;

}  // namespace

Shell::Shell(engine::Engine& engine) : engine_(engine) {}

Shell::~Shell() {
    // The listeners capture this shell, so they must leave the bus before it goes. The engine
    // therefore has to outlive the shell.
    for (engine::EventBus::Id id : listeners_) engine_.events().remove(id);
}

// --- Layout ---

const TouchHandler* Shell::MenuHandlerFor(std::string_view scene) const {
    // Answers a pointer to the shell's own handler, which may still be unset; callers test both
    // the pointer and the function.
    if (scene == "mainmenu") return &OnMainmenuTouch;
    if (scene == "modeSelect") return &OnModeTouch;
    if (scene == "selectProcedure" || scene == "selectProcedureVaccine" ||
        scene == "selectProcedureLine") {
        return &OnSelectProcedureTouch;
    }
    if (scene == "selectPatient" || scene == "selectPatientVaccine") return &OnSelectPatientTouch;
    return nullptr;
}

// Shared last step of the factories. A field the record leaves out keeps the object's own value,
// but NAME and IMG are copied even when empty.
void Shell::ApplyLayout(engine::DisplayObject& obj, const LayoutRecord& r) {
    obj.setReferencePoint(RefPointOf(r.REF_POINT));
    if (r.X) obj.x = *r.X;
    if (r.Y) obj.y = *r.Y;
    if (r.XSCALE) obj.xScale = *r.XSCALE;
    obj.name = r.NAME;
    obj.file = r.IMG;
    if (r.ROTATION) obj.rotation = *r.ROTATION;
    // The kind is tested before the cast, because ANIM_SPEED on any other object would make the
    // cast wrong.
    if (r.ANIM_SPEED && obj.kind() == engine::DisplayObject::Kind::Animation) {
        static_cast<engine::FrameAnimation&>(obj).speed = *r.ANIM_SPEED;
    }
    if (!r.CLICKABLE) return;
    // The listener is chosen by the scene current at this moment, so a record must be built while
    // its own screen is the current one.
    const std::string& scene = engine_.scenes().currentName();
    if (scene.starts_with("baby")) return;
    if (const TouchHandler* handler = MenuHandlerFor(scene); handler && *handler) {
        obj.addTouchListener(*handler);  // a copy: later screens do not reach this object
    }
}

// --- Factories ---

std::shared_ptr<engine::Image> Shell::CreateImage(const LayoutRecord& r) {
    auto img = engine_.newImage(r.IMG, r.W.value_or(0), r.H.value_or(0));
    ApplyLayout(*img, r);
    return img;
}

std::shared_ptr<engine::FrameAnimation> Shell::CreateFrameAnimation(const LayoutRecord& r) {
    auto anim = engine::ui::MakeFrameAnimation({
        .prefix = r.FILE_NAME,
        .frameCount = r.MAX_FRAME.value_or(0),
        .fileType = r.FILE_TYPE,
        .width = r.W.value_or(0),
        .height = r.H.value_or(0),
    });
    // Copies the record's empty IMG over the file name, which is why the name is set again below.
    ApplyLayout(*anim, r);
    // An animation's file is the picture it shows; an animation record has no IMG.
    if (r.IMG.empty()) anim->file = anim->current().file;
    return anim;
}

std::shared_ptr<engine::Text> Shell::CreateText(const LayoutRecord& r) {
    // WRAP_X counts only when WRAP is set; otherwise the width is 0.
    const double wrap = r.WRAP ? r.WRAP_X.value_or(0) : 0;
    auto text = engine_.newText(r.TEXT, r.FONT_TYPE, r.FONT_SIZE.value_or(kDefaultFontSize), wrap);
    if (r.COLOR) {
        text->color = {ColourComponent(r.COLOR->R), ColourComponent(r.COLOR->G),
                       ColourComponent(r.COLOR->B), 255};
    }
    ApplyLayout(*text, r);
    return text;
}

std::shared_ptr<engine::RectShape> Shell::CreateRect(const LayoutRecord& r) {
    auto rect = engine_.newRect(r.W.value_or(0), r.H.value_or(0));
    ApplyLayout(*rect, r);
    return rect;
}

std::shared_ptr<engine::ui::Button> Shell::CreateButton(const LayoutRecord& r) {
    const double w = r.W.value_or(0), h = r.H.value_or(0);
    // Presses come back through this shell, so it must outlive the buttons it makes.
    auto button = std::make_shared<engine::ui::Button>(
        engine_,
        engine::ui::ButtonOptions{
            .left = r.X.value_or(0),
            .top = r.Y.value_or(0),
            .width = w,
            .height = h,
            .defaultFile = r.IMGDEF,
            .overFile = r.IMGOVR,
            .label = r.LABEL,
            .font = r.FONT,
            .fontSize = r.FONT_SIZE.value_or(kDefaultFontSize),
            .labelColor = {255, 255, 255, 255},
            .labelOverColor = {0, 0, 0, 255},
            .labelOffsetY = r.LABEL_OFFSET_Y.value_or(0),
            .onEvent = [this](const engine::ui::ButtonEvent& e) { OnFactoryButtonEvent(e); },
        });
    // A button's x and y are its centre: placing them at X and Y again would undo the left
    // and top edges the record gives.
    LayoutRecord placed = r;
    // With X 100 and W 80 the left edge is 100 and x becomes 140. The record is copied first
    // because the caller's must stay as it was.
    if (placed.X) *placed.X += w / 2;
    if (placed.Y) *placed.Y += h / 2;
    ApplyLayout(*button, placed);
    return button;
}

bool Shell::OnFactoryButtonEvent(const engine::ui::ButtonEvent& e) {
    const std::string& scene = engine_.scenes().currentName();
    // Looked up at each press, unlike the touch handlers, which ApplyLayout copies: a handler
    // assigned after the button was made is still used.
    const ButtonHandler* to = scene == "gameplay"   ? &OnGameplayUITouch
                              : scene == "mainmenu" ? &OnMainmenuUITouch
                                                    : nullptr;
    if (to && *to) (*to)(e);
    return true;
}

std::shared_ptr<engine::FrameAnimation> Shell::CreateSprite(const LayoutRecord& r) {
    const engine::ui::SpriteSheetOptions sheet{
        .file = r.IMG,
        .wholeWidth = r.WHOLE_WIDTH.value_or(0),
        .wholeHeight = r.WHOLE_HEIGHT.value_or(0),
        .frameCount = r.NUM_FRAME.value_or(0),
        .pieceWidth = r.PIECE_WIDTH.value_or(0),
        .pieceHeight = r.PIECE_HEIGHT.value_or(0),
    };
    // Without a SEQUENCE the sprite runs through the whole sheet from frame 1.
    engine::ui::SpriteSequence sequence{.name = "all", .start = 1, .count = sheet.frameCount};
    if (!r.SEQUENCE.empty()) {
        // Only the first sequence of the record is used. A loopCount of 0 is passed on as -1, any
        // other value as it is.
        const SpriteSequence& s = r.SEQUENCE.front();
        sequence = {.name = s.name,
                    .start = s.start,
                    .count = s.count,
                    .timeMs = static_cast<double>(s.timeMs),
                    .times = s.loopCount == 0 ? -1 : s.loopCount};
    }
    auto sprite = engine::ui::MakeSprite(sheet, sequence, engine_.frameMs());
    ApplyLayout(*sprite, r);
    return sprite;
}

std::shared_ptr<engine::ui::ScrollView> Shell::CreateScrollview(
    const ScrollViewRecord& r, std::function<void(const engine::ui::ScrollEvent&)> listener) {
    engine::ui::ScrollViewOptions o{
        .top = r.TOP,
        .left = r.LEFT,
        .width = r.W,
        .height = r.H,
        .horizontalScrollDisabled = r.HORIZONTAL_SCROLL_DISABLE,
        .verticalScrollDisabled = r.VERTICAL_SCROLL_DISABLE,
        .hideBackground = r.HIDEBG,
        .hideScrollBar = r.HIDE_SCROLLBAR,
        .bottomPadding = r.BOTTOM_PADDING.value_or(0),
        .rightPadding = r.RIGHT_PADDING.value_or(0),
        .scrollWidth = r.SCROLLWIDTH.value_or(0),
        // SCROLLHEIGHT is deliberately not passed: the content's own height scrolls.
        .listener = std::move(listener),
    };
    // Set only when given, so that the scroll view's own default friction stays otherwise.
    if (r.FRICTION) o.friction = *r.FRICTION;
    return std::make_shared<engine::ui::ScrollView>(engine_, std::move(o));
}

// --- Sound ---

std::string Shell::ResourcePath(const std::string& path) const {
    auto full = engine_.files().resolve(path, engine::BaseDir::Resource);
    // A path that does not resolve is handed on as given. PlayMusic compares these strings, so its
    // paths must all come from here.
    return full ? full->string() : path;
}

void Shell::InitSoundGame() {
    // Cleared first, so that a second call does not append the list again. Each file takes a slot
    // even if it fails to load, which keeps the later numbers right; PlayGameSound tests the
    // handle.
    soundHandles.clear();
    for (const std::string& file : audiodata().SOUND_FILENAME) {
        soundHandles.push_back(engine_.audio().loadSound(ResourcePath(file)));
    }
}

void Shell::PlayGameSound(int index, bool loop) {
    // This one flag silences effects as well as music.
    if (isMusicStop) return;
    // Numbers count from 1: sound 1 is the first entry of SOUND_FILENAME. Others are ignored.
    if (index < 1 || index > static_cast<int>(soundHandles.size())) return;
    const engine::SoundHandle& sound = soundHandles[static_cast<std::size_t>(index - 1)];
    if (!sound.valid()) return;
    const int last = audiodata().MAX_CHANNEL;
    // Takes the lowest free channel. With effects on 2 to 4 and 2 and 3 busy, the search stops at
    // 4. It stops there even if 4 is busy too, hence the test after the loop, which drops the
    // sound.
    int ch = FirstEffectChannel();
    while (engine_.audio().isChannelActive(ch) && ch < last) ++ch;
    if (engine_.audio().isChannelActive(ch)) return;  // every effect channel is busy
    engine_.audio().play(sound, {.channel = ch, .loops = loop ? -1 : 0});
}

void Shell::StopSoundEffect() {
    const int music = GetMusicChannel();
    // Covers all channels but the current music's, including any below the first effect channel.
    for (int ch = 1; ch <= engine::kChannelCount; ++ch) {
        if (ch != music) engine_.audio().stop(ch);
    }
}

void Shell::PlayMusic() {
    if (isMusicStop) return;
    const int ch = GetMusicChannel();
    const MusicEntry* entry = audiodata().MusicFor(ch);
    // A channel without a music entry starts nothing and leaves what is playing alone.
    if (entry == nullptr) return;
    const std::string path = ResourcePath(entry->FILE);
    // Restarting the music that already plays would stutter on every menu visit.
    if (engine_.audio().isChannelActive(ch) && engine_.audio().channelSound(ch) == path) return;
    // Streams are kept by path, so music that comes back reuses the one already loaded.
    auto stream = std::find_if(streams_.begin(), streams_.end(),
                               [&](const engine::SoundHandle& s) { return s.path == path; });
    if (stream == streams_.end()) {
        streams_.push_back(engine_.audio().loadStream(path));
        // Taken again because push_back may move the vector's contents and leave the old iterator
        // invalid.
        stream = std::prev(streams_.end());
    }
    engine_.audio().play(*stream, {.channel = ch, .loops = entry->LOOP, .fadeInMs = entry->FADEIN});
}

void Shell::StopMusic() {
    // Leaves isMusicStop as it is, so a later PlayMusic can start the music again.
    engine_.audio().stop(GetMusicChannel());
}

// "BG" means the current music channel and "FX" all the others; any other kind does nothing.
// Sounds run on silently while muted, and unmuting sets full volume, not an earlier level.
void Shell::SwitchMute(bool mute, std::string_view kind) {
    const double volume = mute ? 0 : 1;
    const int music = GetMusicChannel();
    if (kind == "BG") {
        engine_.audio().setVolume(music, volume);
    } else if (kind == "FX") {
        for (int ch = 1; ch <= engine::kChannelCount; ++ch) {
            if (ch != music) engine_.audio().setVolume(ch, volume);
        }
    }
}

// Speaks of the effects only: the music's volume is left out, and one silent channel among the
// rest is enough.
bool Shell::getIsSoundMuted() const {
    const int music = GetMusicChannel();
    for (int ch = 1; ch <= engine::kChannelCount; ++ch) {
        if (ch != music && engine_.audio().getVolume(ch) == 0) return true;
    }
    return false;
}

void Shell::PlayDogSound(int number, bool puppy) {
    const std::vector<int>& list = puppy ? audiodata().PUPPY_SOUNDS : audiodata().MOM_SOUNDS;
    if (number < 1 || number > static_cast<int>(list.size())) return;
    // Two lookups: the number picks an entry of the list, and that entry is itself a sound number.
    // With a list of 14, 15, number 2 plays sound 15.
    PlayGameSound(list[static_cast<std::size_t>(number - 1)]);
}

// --- Start-up and listeners ---

void Shell::InitMainGame() {
    engine_.scenes().gotoScene("mainmenu", engine::Transition::none());
}

void Shell::OnFrameUpdate(const engine::AppEvent&) {
    const std::string& scene = engine_.scenes().currentName();
    // Any scene whose name begins with "baby" runs the gameplay update. An update function that is
    // not set is skipped.
    if (scene.starts_with("baby")) {
        if (UpdateGameplay) UpdateGameplay();
    } else if (scene == "mainmenu") {
        if (UpdateMainmenu) UpdateMainmenu();
    }
}

void Shell::OnSystemEvent(const engine::AppEvent& e) {
    const auto type = e.getString("type");
    if (type == engine::kSuspend) {
        engine_.log().console("app suspend");
    } else if (type == engine::kResume) {
        engine_.log().console("app resume");
        // Sent on resume only; a suspend is just logged.
        engine_.send("checkCacheAd");
    }
}

void Shell::InstallListeners() {
    // A second call adds nothing; otherwise each frame would be updated twice.
    if (!listeners_.empty()) return;
    listeners_.push_back(engine_.events().add(
        engine::kEnterFrame, [this](const engine::AppEvent& e) { OnFrameUpdate(e); }));
    listeners_.push_back(engine_.events().add(
        engine::kSystemEvent, [this](const engine::AppEvent& e) { OnSystemEvent(e); }));
}

int PatientNumber(const Shell& shell) {
    const auto& c = shell.selectedChar;
    // Anything outside 1 to 3 falls back to 1, so 4 gives patient 1.
    return c && *c >= 1 && *c <= 3 ? *c : 1;
}

int BreedNumber(const Shell& shell) {
    // Here the nearest end is taken instead: 4 stays 4, 9 becomes 5, and 0 or no choice gives 1.
    return std::clamp(shell.selectedChar.value_or(1), 1, 5);
}

}  // namespace medplay
