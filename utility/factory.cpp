// The factory's makers and the touch rules of its interactive types.
#include "utility/factory.h"

#include <cmath>
#include <map>

#include "engine/DisplayHelper.h"
#include "engine/ui/Button.h"
#include "utility/animation.h"

namespace medplay::utility {

namespace {

using engine::Obj;

// Used for a text record without a size.
constexpr double kDefaultTextSize = 24;
constexpr double kDigitWidth = 68, kDigitHeight = 88;
constexpr double kColonWidth = 80, kColonHeight = 176;
// HitRect creates its rectangle invisible, so these alphas show just when something turns a hit
// box visible.
constexpr double kDraggableHitboxAlpha = 0.6;
constexpr double kHitboxObjectAlpha = 0.4;

// createObject calls this on the finished object. MakeDraggable and MakeSpawner also call it on
// the picture inside their group, so group and picture carry the same name and type.
void Stamp(const Obj& obj, const AssetRecord& r) {
    obj->name = r.name;
    KitFieldsOf(obj).type = r.type;
}

// The record's dispatch when the allow-list holds it, else empty (with a console line).
std::string AllowedDispatch(const Kit& kit, const std::string& dispatch, const std::string& who) {
    // An empty dispatch means the object sends nothing and is no error, so it passes without a
    // console line.
    if (dispatch.empty() || kit.mayDispatch(dispatch)) return dispatch;
    kit.report("\"" + who + "\" may not send \"" + dispatch + "\": it sends nothing");
    return {};
}

// Upside down, as the scope's picture is drawn.
void FlipForScope(const Obj& picture, const std::string& name) {
    // Negates the scale that createNewImage has already set, so it has to run once per picture; a
    // second call would turn it back.
    if (name == "scope") picture->yScale = -picture->yScale;
}

// Position and size come straight from the record, in the coordinates of the group the caller
// inserts it into. The kit's scale is not applied here; MakeDraggable adds it afterwards.
std::shared_ptr<engine::RectShape> HitRect(const HitboxRecord& h, double alpha) {
    auto rect = std::make_shared<engine::RectShape>(h.width, h.height);
    rect->x = h.xPos;
    rect->y = h.yPos;
    rect->alpha = alpha;
    rect->isVisible = false;
    return rect;
}

// --- Touch rules ---

void ListenAsInputNet(const Kit& kit, const Obj& obj, bool taps) {
    // The listener keeps its own copy of the kit, since it outlives the reference passed to this
    // function.
    obj->addTouchListener([kit](engine::TouchEvent& e) {
        kit.send(kInputNetTouched, e.target, {{"phase", std::string(engine::PhaseName(e.phase))}});
        engine::TouchRouter& touch = kit.engine().touch();
        if (e.phase == engine::Phase::Began) {
            // With the focus held, the rest of this touch comes here even when the finger leaves
            // the object.
            touch.setFocus(e.target, e.id);
        } else if (e.phase != engine::Phase::Moved && touch.focus(e.id) == e.target) {
            touch.setFocus(nullptr, e.id);
        }
        return true;
    });
    // The one-state button passes false: it has a tap listener of its own, and a second one would
    // add a kInputNetTouched to each tap.
    if (!taps) return;
    obj->addTapListener([kit](engine::TapEvent& e) {
        kit.send(kInputNetTouched, e.target);
        return true;
    });
}

void ListenAsOneState(const Kit& kit, const Obj& button) {
    button->addTapListener([kit](engine::TapEvent& e) {
        // The dispatch is read at the time of the tap, so a change to the field takes effect. The
        // two-state button differs: it captures its event name when made.
        const KitFields& f = KitFieldsOf(e.target);
        if (!f.dispatch.empty()) {
            kit.send(f.dispatch, e.target,
                     {{"x", e.x}, {"y", e.y}, {"numTaps", static_cast<double>(e.numTaps)}});
        }
        return true;
    });
    // Besides its own event on a tap, the button reports its touch phases as an input net does.
    ListenAsInputNet(kit, button, false);
}

void ListenAsToggle(const Kit& kit, const Obj& toggle) {
    toggle->addTapListener([kit](engine::TapEvent& e) {
        const KitFields& f = KitFieldsOf(e.target);
        if (!f.toggleOff || !f.toggleOn) return true;
        // The visible picture is the state. MakeToggle starts with "on" showing, so the first tap
        // finds "off" hidden, shows it and sends "off".
        const bool toOff = !f.toggleOff->isVisible;
        f.toggleOff->isVisible = toOff;
        f.toggleOn->isVisible = !toOff;
        if (!f.dispatch.empty()) {
            kit.send(f.dispatch, e.target, {{"toggle", std::string(toOff ? "off" : "on")}});
        }
        return true;
    });
}

// Drag does the moving and the focus; this adds the kit's events around it. kCheckCollision goes
// out with the moves, so collisions are tested along the way and not just at release.
void ListenAsDraggable(const Kit& kit, const Obj& group) {
    group->addTouchListener([kit](engine::TouchEvent& e) {
        const Obj g = e.target;
        return engine::ui::Drag(kit.engine(), g, KitFieldsOf(g), e,
                                {.follow = engine::ui::Follow::GrabOffset,
                                 .began = [&] { kit.send(kBeganDrag, g); },
                                 .moved = [&] { kit.send(kCheckCollision, g); },
                                 .ended = [&] { kit.send(kStopDrag, g); },
                                 .endOnlyWhenHeld = true});
    });
}

void ListenAsCopy(const Kit& kit, const Obj& copy) {
    // There is no began callback: the touch began on the spawner, and SpawnCopy sends kBeganDrag
    // itself.
    copy->addTouchListener([kit](engine::TouchEvent& e) {
        const Obj c = e.target;
        return engine::ui::Drag(kit.engine(), c, KitFieldsOf(c), e,
                                {.follow = engine::ui::Follow::GrabOffset,
                                 .moved = [&] { kit.send(kCheckCollision, c); },
                                 .ended =
                                     [&] {
                                         // Sent before the removal, so that a listener still finds
                                         // the copy in its place on the display.
                                         kit.send(kStopDrag, c);
                                         c->removeSelf();
                                     },
                                 .endOnlyWhenHeld = true});
    });
}

// Builds the copy from the records the spawner keeps, puts it under the finger and hands it the
// running touch. From then on it drags like a draggable and is removed at release.
void SpawnCopy(const Kit& kit, const Obj& spawner, const engine::TouchEvent& e) {
    const KitFields& from = KitFieldsOf(spawner);
    if (!from.cloneData) return;
    const PictureRecord& clone = *from.cloneData;
    engine::GroupRef copy = newGroup(kit);
    copy->name = clone.name;
    auto picture = createNewImage(kit, clone, clone.filename);
    // Nothing has been inserted or sent yet, so a refused picture leaves no trace of the copy.
    if (!picture) return;
    copy->insert(picture);
    KitFields& f = KitFieldsOf(copy);
    if (from.hitboxData) {
        f.hitbox = HitRect(*from.hitboxData, 1);
        copy->insert(f.hitbox);
    }
    copy->anchorContent = true;
    // The copy goes into the loose layer and not into the spawner's group, so it doesn't move with
    // the spawner. It needs a parent before MoveToContent can place it at the touch point.
    kit.looseLayer().insert(copy);
    engine::MoveToContent(*copy, {e.x, e.y});
    // The listener is added before Hold gives the copy the touch, so that it is there for the next
    // move or release.
    ListenAsCopy(kit, copy);
    engine::ui::Hold(kit.engine(), copy, f, e, engine::ui::Follow::GrabOffset);
    // The copy gets no Began of its own, so the event is sent here, once it is placed and held.
    kit.send(kBeganDrag, copy);
}

void ListenAsSpawner(const Kit& kit, const Obj& spawner) {
    // The touch is taken: passed on, something below could take the focus from the copy,
    // which would then never hear its release and stay on screen.
    spawner->addTouchListener([kit](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began) SpawnCopy(kit, e.target, e);
        return true;
    });
}

// --- Makers by type ---

std::shared_ptr<engine::Image> MakePicture(const Kit& kit, const AssetRecord& r) {
    return createNewImage(kit, r.picture(), r.filename);
}

Obj MakeRect(const Kit& kit, const AssetRecord& r) {
    // A record without width or height gives a rectangle of size 0. Without a color the fill stays
    // at the engine's default.
    auto rect = kit.engine().newRect(r.width.value_or(0), r.height.value_or(0));
    rect->xScale = kit.scaleX();
    rect->yScale = kit.scaleY();
    rect->x = r.xPos;
    rect->y = r.yPos;
    if (r.color) rect->fill = *r.color;
    return rect;
}

Obj MakeText(const Kit& kit, const AssetRecord& r) {
    auto text = newText(kit, r.text, r.size.value_or(kDefaultTextSize), r.font, r.width.value_or(0),
                        r.height.value_or(0));
    if (r.color) text->color = *r.color;
    text->x = r.xPos;
    text->y = r.yPos;
    return text;
}

Obj MakeInputNet(const Kit& kit, const AssetRecord& r) {
    Obj net = MakeRect(kit, r);
    // The record's alpha is a percentage: 50 becomes 0.5, and a missing value means fully opaque.
    net->alpha = r.alpha.value_or(100) / 100;
    // It takes every touch on it, even drawn at opacity 0.
    net->isHitTestable = true;
    ListenAsInputNet(kit, net, true);
    return net;
}

Obj MakeInputNetImage(const Kit& kit, const AssetRecord& r) {
    Obj net = MakePicture(kit, r);
    if (!net) return nullptr;
    net->isHitTestable = true;
    ListenAsInputNet(kit, net, true);
    return net;
}

Obj MakeOneStateButton(const Kit& kit, const AssetRecord& r) {
    Obj button = MakePicture(kit, r);
    if (!button) return nullptr;
    // The tap listener reads this field, so an event the kit doesn't allow leaves a button that
    // takes taps but sends nothing of its own.
    KitFieldsOf(button).dispatch = AllowedDispatch(kit, r.dispatch, r.name);
    FlipForScope(button, r.name);
    ListenAsOneState(kit, button);
    return button;
}

Obj MakeTwoStateButton(const Kit& kit, const AssetRecord& r) {
    // Checked here because the Button gets its file names directly, without createNewImage and its
    // check. The touched picture may be left out; the untouched one may not.
    if (!IsResourcePath(kit, r.untouchedFile) ||
        (!r.touchedFile.empty() && !IsResourcePath(kit, r.touchedFile))) {
        kit.report("\"" + r.name + "\": refused button pictures");
        return nullptr;
    }
    const double w = r.width.value_or(0), h = r.height.value_or(0);
    const std::string dispatch = AllowedDispatch(kit, r.dispatch, r.name);
    auto button = std::make_shared<engine::ui::Button>(
        kit.engine(), engine::ui::ButtonOptions{
                          .left = r.xPos - w / 2,
                          .top = r.yPos - h / 2,
                          .width = w,
                          .height = h,
                          .defaultFile = r.untouchedFile,
                          .overFile = r.touchedFile,
                          .onEvent =
                              [kit, dispatch](const engine::ui::ButtonEvent& e) {
                                  // Sent on release, not on press, and without a target, unlike
                                  // the one-state button's event.
                                  if (e.phase == engine::Phase::Ended && !dispatch.empty()) {
                                      kit.send(dispatch);
                                  }
                              },
                      });
    button->xScale = kit.scaleX();
    button->yScale = kit.scaleY();
    if (r.rotation) button->rotation = *r.rotation;
    KitFieldsOf(button).dispatch = dispatch;
    return button;
}

Obj MakeToggle(const Kit& kit, const AssetRecord& r) {
    // Both pictures share one place, size and rotation, so switching between them doesn't shift
    // the button.
    PictureRecord place = r.picture();
    auto off = createNewImage(kit, place, r.toggleOff);
    auto on = createNewImage(kit, place, r.toggleOn);
    if (!off || !on) return nullptr;
    engine::GroupRef toggle = newGroup(kit);
    // The toggle starts as "on", with the "off" picture hidden. ListenAsToggle relies on exactly
    // one of the two being visible.
    off->isVisible = false;
    toggle->insert(off);
    toggle->insert(on);
    KitFields& f = KitFieldsOf(toggle);
    f.dispatch = AllowedDispatch(kit, r.dispatch, r.name);
    f.toggleOff = off;
    f.toggleOn = on;
    ListenAsToggle(kit, toggle);
    return toggle;
}

Obj MakeAnimation(const Kit& kit, const AssetRecord& r) {
    auto anim = Animation::New(kit);
    // New gives an animation without content; initialize fills it from the record. On failure null
    // goes back, and createObject reports it.
    if (!anim->initialize(r)) return nullptr;
    return anim;
}

Obj MakeDraggable(const Kit& kit, const AssetRecord& r) {
    auto picture = MakePicture(kit, r);
    if (!picture) return nullptr;
    std::shared_ptr<engine::Image> second, effect;
    // The second picture and the drag effect are optional, but one that is named and refused fails
    // the whole object. All are loaded before the group is made, so nothing half built is left.
    if (!r.filename2.empty() && !(second = createNewImage(kit, r.picture(), r.filename2))) {
        return nullptr;
    }
    if (r.drag_effect && !(effect = createNewImage(kit, *r.drag_effect, r.drag_effect->filename))) {
        return nullptr;
    }
    const std::string dispatch = AllowedDispatch(kit, r.dispatch, r.name);
    engine::GroupRef group = newGroup(kit);
    KitFields& f = KitFieldsOf(group);
    f.dispatch = dispatch;
    Stamp(picture, r);
    KitFieldsOf(picture).dispatch = dispatch;
    FlipForScope(picture, r.name);
    // The collision rules read firstState and secondState to tell the tool's state, so their
    // visibility has to agree: first shown, second hidden.
    f.firstState = picture;
    if (effect) {
        effect->isVisible = false;
        f.onImage = effect;
        // Insertion order is drawing order: the effect lies under the picture, and the second
        // state and the hit box lie above it.
        group->insert(effect);
    }
    group->insert(picture);
    if (second) {
        second->isVisible = false;
        f.secondState = second;
        group->insert(second);
    }
    if (r.hitbox) {
        auto hit = HitRect(*r.hitbox, kDraggableHitboxAlpha);
        // Scaled like the pictures, so that the box keeps its proportion to what is drawn.
        hit->xScale = kit.scaleX();
        hit->yScale = kit.scaleY();
        // The hit box has a dispatch of its own in the record, checked apart from the group's.
        KitFieldsOf(hit).dispatch = AllowedDispatch(kit, r.hitbox->dispatch, r.name);
        f.hitbox = hit;
        group->insert(hit);
    }
    ListenAsDraggable(kit, group);
    return group;
}

Obj MakeSpawner(const Kit& kit, const AssetRecord& r) {
    // Checked when the spawner is made, so a bad clone picture shows up in the console at once and
    // not at the first touch.
    if (!r.clone || !IsResourcePath(kit, r.clone->filename)) {
        kit.report("spawner \"" + r.name + "\" has no clone picture it may load");
        return nullptr;
    }
    auto picture = MakePicture(kit, r);
    if (!picture) return nullptr;
    const std::string dispatch = AllowedDispatch(kit, r.dispatch, r.name);
    engine::GroupRef group = newGroup(kit);
    KitFields& f = KitFieldsOf(group);
    f.dispatch = dispatch;
    // Kept as data: the spawner gets no hit box itself, and SpawnCopy builds one for each copy.
    f.hitboxData = r.hitbox;
    f.cloneData = r.clone;
    Stamp(picture, r);
    KitFieldsOf(picture).dispatch = dispatch;
    group->insert(picture);
    ListenAsSpawner(kit, group);
    return group;
}

Obj MakeHitboxObject(const Kit& kit, const AssetRecord& r) {
    auto picture = MakePicture(kit, r);
    if (!picture) return nullptr;
    engine::GroupRef group = newGroup(kit);
    KitFields& f = KitFieldsOf(group);
    f.image = picture;
    group->insert(picture);
    if (r.hitbox) {
        // The rectangle keeps its record size without the kit's scale, as in SpawnCopy.
        auto hit = HitRect(*r.hitbox, kHitboxObjectAlpha);
        KitFieldsOf(hit).dispatch = AllowedDispatch(kit, r.hitbox->dispatch, r.name);
        f.hitbox = hit;
        group->insert(hit);
    }
    return group;
}

using Maker = Obj (*)(const Kit&, const AssetRecord&);

// Maps a record's type to its maker. A maker returns null when it can't build the object, and
// createObject writes the console line, so a new type needs just a row here.
const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = {
        {"image",
         [](const Kit& kit, const AssetRecord& r) -> Obj {
             auto picture = MakePicture(kit, r);
             // The collision rules match this value; a picture without it is passed over by
             // FindProblem.
             if (picture) KitFieldsOf(picture).tool = r.tool;
             return picture;
         }},
        {"text", MakeText},
        {"rect", MakeRect},
        {"input_net", MakeInputNet},
        {"input_net_image", MakeInputNetImage},
        {"one_state_button", MakeOneStateButton},
        {"two_state_button", MakeTwoStateButton},
        {"toggle_button", MakeToggle},
        {"animation", MakeAnimation},
        {"draggable", MakeDraggable},
        {"draggable_spawner", MakeSpawner},
        {"hitbox_object", MakeHitboxObject},
    };
    return makers;
}

// Whole seconds as minutes and two-digit seconds.
std::pair<std::string, std::string> MinutesAndSeconds(double milliseconds) {
    // Negative, infinite and NaN values count as 0; converting a value that isn't finite to an
    // integer would be undefined.
    const double ms = std::isfinite(milliseconds) && milliseconds > 0 ? milliseconds : 0;
    // Parts of a second are cut off, not rounded: 65,900 ms gives 65 seconds, so "1" and "05".
    // Minutes have no upper limit, and an hour reads "60" and "00".
    const auto seconds = static_cast<long long>(ms / 1000);
    const long long rest = seconds % 60;
    return {std::to_string(seconds / 60), (rest < 10 ? "0" : "") + std::to_string(rest)};
}

}  // namespace

// True when the path resolves against the resource folder. createNewImage, MakeTwoStateButton and
// MakeSpawner turn a picture down when it doesn't.
bool IsResourcePath(const Kit& kit, const std::string& path) {
    return kit.engine().files().resolve(path, engine::BaseDir::Resource).has_value();
}

// Finds the maker by type, runs it and stamps the result. Both failures, an unknown type and a
// maker's null, end in a console line and null, so callers must check the result.
Obj createObject(const Kit& kit, const AssetRecord& record) {
    auto maker = Makers().find(record.type);
    if (maker == Makers().end()) {
        kit.report("\"" + record.name + "\": no object of type \"" + record.type + "\"");
        return nullptr;
    }
    Obj obj = maker->second(kit, record);
    if (!obj) {
        kit.report("\"" + record.name + "\" (" + record.type + ") could not be made");
        return nullptr;
    }
    // Done after the maker, because newGroup has set the type to "displayGroup" and the record's
    // type has to replace it.
    Stamp(obj, record);
    if (record.name.empty() && record.type == "animation") obj->name = "animation";
    return obj;
}

std::shared_ptr<engine::Image> createNewImage(const Kit& kit, const PictureRecord& record,
                                              const std::string& file) {
    if (!IsResourcePath(kit, file)) {
        kit.report("refused picture path \"" + file + "\"");
        return nullptr;
    }
    // A missing size is not a refusal: the picture is still made, with 0 for the missing side, and
    // the log gets one warning per file.
    if (!record.width || !record.height) {
        kit.engine().log().warnOnce("utility size " + file,
                                    "utility: \"" + file + "\" has no size and is drawn 0 by 0");
    }
    auto picture = kit.engine().newImage(file, record.width.value_or(0), record.height.value_or(0));
    picture->xScale = kit.scaleX();
    picture->yScale = kit.scaleY();
    picture->x = record.xPos;
    picture->y = record.yPos;
    if (record.rotation) picture->rotation = *record.rotation;
    // Kept for later: CopyPicture loads the same file again from it, and SpreadGel picks the gel's
    // turn by it.
    KitFieldsOf(picture).filename = file;
    return picture;
}

// The last parameter, the height, is ignored. A width of 0 or less is passed on as 0.
std::shared_ptr<engine::Text> newText(const Kit& kit, const std::string& text, double size,
                                      const std::string& font, double width, double) {
    // An empty font and the word "default" both mean the kit's own font.
    const std::string face = font.empty() || font == "default" ? kKitFont : font;
    return kit.engine().newText(text, face, size, width > 0 ? width : 0);
}

engine::GroupRef newGroup(const Kit&) {
    auto group = std::make_shared<engine::Group>();
    // A starting type for groups built in code; Stamp overwrites it when the group comes from a
    // record.
    group->fields<KitFields>().type = "displayGroup";
    return group;
}

engine::GroupRef forgeDigitsFromString(const Kit& kit, const std::string& prefix,
                                       const std::string& value, double spacing, double scaleX,
                                       double scaleY) {
    engine::GroupRef digits = newGroup(kit);
    for (std::size_t k = 0; k < value.size(); ++k) {
        // Walks the value from its end: for "120" the 0 stands at x 0, the 2 at -spacing and the 1
        // at -2 * spacing. The last digit stays put and longer numbers grow to the left. An empty
        // value gives an empty group.
        const char c = value[value.size() - 1 - k];
        const std::string file = prefix + c + ".png";
        auto digit = kit.engine().newImage(file, kDigitWidth, kDigitHeight);
        digit->xScale = kit.scaleX() * scaleX;
        digit->yScale = kit.scaleY() * scaleY;
        digit->x = -static_cast<double>(k) * spacing;
        // The picture of the zero is set 2 units lower than the other digits.
        digit->y = c == '0' ? 2 : 0;
        KitFieldsOf(digit).filename = file;
        digits->insert(digit);
    }
    return digits;
}

engine::GroupRef forgeDigitsForCountdownTimer(const Kit& kit, const std::string& prefix,
                                              double milliseconds, double spacing, double scaleX,
                                              double scaleY) {
    // 65,900 ms becomes the digits "1" and "05"; both parts are built by forgeDigitsFromString and
    // then set side by side.
    const auto [minutes, seconds] = MinutesAndSeconds(milliseconds);
    engine::GroupRef minuteDigits =
        forgeDigitsFromString(kit, prefix, minutes, spacing, scaleX, scaleY);
    engine::GroupRef secondDigits =
        forgeDigitsFromString(kit, prefix, seconds, spacing, scaleX, scaleY);
    const double w = kit.engine().contentWidth(), h = kit.engine().contentHeight();
    // Offsets follow the content width: at 1000 the seconds' last digit is at 42.5 and the colon
    // at 14, while the minutes' last digit stays at 0. As digits grow to the left, the first digit
    // of the seconds lies one spacing before 42.5.
    secondDigits->x = 0.0425 * w;
    const std::string colonFile = prefix + "_Colon.png";
    auto colon = kit.engine().newImage(colonFile, kColonWidth, kColonHeight);
    colon->xScale = scaleX;
    colon->yScale = scaleY;
    colon->x = 0.014 * w;
    colon->y = -0.005 * h;
    KitFieldsOf(colon).filename = colonFile;
    engine::GroupRef timer = newGroup(kit);
    timer->insert(minuteDigits);
    timer->insert(secondDigits);
    timer->insert(colon);
    return timer;
}

}  // namespace medplay::utility
