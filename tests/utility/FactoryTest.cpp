// The object factory: one case per record type with its touch rule played by scripted
// touches, the kit's scale factors, the digit makers and the allow-list of events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/utility/KitRig.h"
#include "utility/animation.h"

namespace medplay::utility {
namespace {

using engine::Obj;
using testing::Centre;
using testing::KitRig;
using Names = std::vector<std::string>;

// Events the cases' descriptions may send.
const std::set<std::string> kAllowed = {"look", "go", "music", "drag_me", "spawn"};

// One row of the type table: the text gtest prints for the row, the JSON record to build from, and
// the check run on the finished object. The check gets the rig as well, since touch rules can be
// seen only by playing touches and reading the events back.
struct TypeCase {
    const char* what;
    const char* record;
    std::function<void(KitRig&, const Obj&)> check;
};
// gtest finds this by argument-dependent lookup and uses it to label a failing row. Without it the
// struct would be printed as raw bytes, so it has to stay in the namespace of TypeCase.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.what;
}

class FactoryTypeTest : public ::testing::TestWithParam<TypeCase> {};

// Steps shared by all rows: build the object, compare its stored type with the one parsed from the
// record, then hand over to the row's own check. The rig is new for each row, so events and
// objects never leak from one row to the next.
TEST_P(FactoryTypeTest, MakesTheTypeWithItsTouchRule) {
    KitRig k({}, kAllowed);
    const Obj obj = k.make(GetParam().record);
    // An assertion, not an expectation, because the next line looks up the fields of the object
    // and dereferences the result.
    ASSERT_NE(obj, nullptr);
    const KitFields& f = *FindKitFields(obj);
    EXPECT_EQ(f.type, KitRig::Record(GetParam().record).type);
    // Drops whatever was sent while the object was being made, so the counts and event lists in
    // the checks start from zero.
    k.rig.clearEvents();
    GetParam().check(k, obj);
}

// Presses, moves by (dx, dy) in two steps and lets go.
void DragBy(engine::TestRig& rig, engine::Vec2 from, double dx, double dy) {
    rig.press(from.x, from.y);
    // The halfway stop makes a drag give two separate moves. From (200, 200) by (50, -30) the
    // finger goes to (225, 185), then to (250, 170), and is released at that last point.
    rig.move(from.x + dx / 2, from.y + dy / 2);
    rig.move(from.x + dx, from.y + dy);
    rig.release(from.x + dx, from.y + dy);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FactoryTypeTest,
    ::testing::Values(
        TypeCase{"image",
                 R"({"type": "image", "name": "cut", "filename": "Images/cut.png", "width": 40,
                     "height": 20, "xPos": 100, "yPos": 200, "rotation": 45, "tool": "swab"})",
                 [](KitRig&, const Obj& o) {
                     EXPECT_EQ(FindKitFields(o)->tool, "swab");
                     EXPECT_EQ(FindKitFields(o)->filename, "Images/cut.png");
                     EXPECT_EQ(o->name, "cut");
                     EXPECT_EQ(o->width(), 40);
                     EXPECT_EQ(o->x, 100);
                     EXPECT_EQ(o->rotation, 45);
                     // A plain image takes no touches at all, even though this record names a
                     // tool.
                     EXPECT_FALSE(o->hasTouchListener() || o->hasTapListener());
                 }},
        TypeCase{"text",
                 R"({"type": "text", "name": "t", "text": "Hello", "size": 30,
                     "font": "default", "color": [255, 0, 0], "xPos": 50, "yPos": 60})",
                 [](KitRig&, const Obj& o) {
                     const auto& t = dynamic_cast<const engine::Text&>(*o);
                     EXPECT_EQ(t.text(), "Hello");
                     // The record asks for the font "default", which is an alias: the object ends
                     // up with the real font name.
                     EXPECT_EQ(t.font(), "Mecha");
                     EXPECT_EQ(t.fontSize(), 30);
                     EXPECT_EQ(t.color.r, 255);
                     // The record's colour has three parts, so alpha is filled in as fully opaque.
                     // The rect case below passes a fourth part and gets 128 back.
                     EXPECT_EQ(t.color.a, 255);
                     EXPECT_EQ(o->y, 60);
                 }},
        TypeCase{"rect",
                 R"({"type": "rect", "name": "r", "width": 30, "height": 40,
                     "color": [0, 0, 255, 128], "xPos": 10, "yPos": 10})",
                 [](KitRig&, const Obj& o) {
                     const auto& r = dynamic_cast<const engine::RectShape&>(*o);
                     EXPECT_EQ(r.fill.b, 255);
                     EXPECT_EQ(r.fill.a, 128);
                     EXPECT_EQ(r.height(), 40);
                 }},
        TypeCase{"input net at alpha 40 takes every touch below it",
                 R"({"type": "input_net", "name": "net", "width": 768, "height": 1136,
                     "xPos": 384, "yPos": 568, "alpha": 40})",
                 [](KitRig& k, const Obj& o) {
                     // Alpha in a record is a percentage, so 40 becomes 0.4 on the object.
                     EXPECT_DOUBLE_EQ(o->alpha, 0.4);
                     auto below = k.rig.engine().newRect(100, 100);
                     below->x = below->y = 300;
                     bool reached = false;
                     // The listener returns true, so it would claim the touch if one ever got
                     // here. The flag staying false therefore shows that the net stopped it first.
                     below->addTouchListener([&](engine::TouchEvent&) { return reached = true; });
                     // Index 0 is the back of the layer, which puts the rectangle under the net
                     // although it was created later.
                     k.layer().insertAt(0, below);
                     k.rig.tap(300, 300);
                     EXPECT_FALSE(reached);
                     // One tap gives three events: the touch beginning, the touch ending and the
                     // tap itself. The count is asserted because the next lines index the list up
                     // to 2.
                     ASSERT_EQ(k.rig.countEvents(kInputNetTouched), 3u);
                     EXPECT_EQ(k.rig.events()[0].getString("phase"), "began");
                     EXPECT_EQ(k.rig.events()[1].getString("phase"), "ended");
                     EXPECT_FALSE(k.rig.events()[2].has("phase")) << "the tap";
                 }},
        TypeCase{"input net picture",
                 R"({"type": "input_net_image", "name": "pic", "filename": "Images/n.png",
                     "width": 100, "height": 100, "xPos": 100, "yPos": 100})",
                 [](KitRig& k, const Obj&) {
                     k.rig.press(100, 100);
                     // The finger is still down here, so there is one event for the beginning of
                     // the touch and none yet for its end or for a tap.
                     EXPECT_EQ(k.rig.eventNames(), Names{kInputNetTouched});
                 }},
        TypeCase{
            "one-state button named scope",
            R"({"type": "one_state_button", "name": "scope", "filename": "Images/s.png",
                     "width": 80, "height": 80, "xPos": 200, "yPos": 200, "dispatch": "look"})",
            [](KitRig& k, const Obj& o) {
                // The record holds no scale or flip setting, so the turn comes from the name
                // "scope" alone. Only the vertical scale is negated. The draggable case below uses
                // the same name and finds the same flip on its first state.
                EXPECT_EQ(o->yScale, -1) << "upside down";
                EXPECT_EQ(o->xScale, 1);
                k.rig.tap(200, 200);
                // The button reports the beginning and end of its touch as net touches too, and
                // the tap then sends the dispatch name where a net would send a third net touch.
                EXPECT_EQ(k.rig.eventNames(), (Names{kInputNetTouched, kInputNetTouched, "look"}));
                EXPECT_EQ(k.last("look").target, o);
            }},
        TypeCase{"two-state button sends on a release over it",
                 R"({"type": "two_state_button", "name": "b", "untouchedFile": "Images/u.png",
                     "touchedFile": "Images/t.png", "width": 100, "height": 60, "xPos": 300,
                     "yPos": 300, "dispatch": "go"})",
                 [](KitRig& k, const Obj&) {
                     k.rig.press(300, 300);
                     // Pressing alone must send nothing; the event belongs to the release.
                     EXPECT_EQ(k.rig.countEvents("go"), 0u);
                     k.rig.release(300, 300);
                     EXPECT_EQ(k.rig.countEvents("go"), 1u);
                     EXPECT_TRUE(k.last("go").fields.empty());
                     // The button is 100 wide around x = 300, so it reaches from 250 to 350. The
                     // drag passes 450 and lets go at 600, well outside, and the count has to stay
                     // at the one from the release before.
                     DragBy(k.rig, {300, 300}, 300, 0);
                     EXPECT_EQ(k.rig.countEvents("go"), 1u);
                 }},
        TypeCase{"toggle: off first, then on",
                 R"({"type": "toggle_button", "name": "tg", "toggleOff": "Images/off.png",
                     "toggleOn": "Images/on.png", "width": 90, "height": 90, "xPos": 100,
                     "yPos": 100, "dispatch": "music"})",
                 [](KitRig& k, const Obj& o) {
                     const KitFields& f = *FindKitFields(o);
                     // A new toggle shows its "on" picture, which is why the first tap reports
                     // "off". The event carries the state after the tap, not the one before it.
                     EXPECT_TRUE(f.toggleOn->isVisible);
                     EXPECT_FALSE(f.toggleOff->isVisible);
                     k.rig.tap(100, 100);
                     EXPECT_EQ(k.last("music").getString("toggle"), "off");
                     EXPECT_TRUE(f.toggleOff->isVisible);
                     k.rig.tap(100, 100);
                     EXPECT_EQ(k.last("music").getString("toggle"), "on");
                     EXPECT_EQ(k.rig.countEvents("music"), 2u);
                 }},
        TypeCase{"animation of 4 frames in 400 ms, twice, one end event",
                 R"({"type": "animation", "name": "blink", "filename": "Images/blink",
                     "frames": 4, "width": 64, "height": 64, "loop_count": 2})",
                 [](KitRig& k, const Obj& o) {
                     auto anim = std::dynamic_pointer_cast<Animation>(o);
                     ASSERT_NE(anim, nullptr);
                     // Frames are indexed from 0 but their files are numbered from 1, so index 2
                     // is blink3.png.
                     EXPECT_EQ(anim->frames()[2]->file, "Images/blink3.png");
                     anim->play(400);
                     const int shown[] = {1, 2, 3, 4, 1, 2, 3, 4};
                     for (int step = 0; step < 8; ++step) {
                         // 400 ms over 4 frames is 100 ms a frame. The first step is 50 ms and the
                         // rest 100, so the samples fall at 50, 150, up to 750 ms, in the middle
                         // of each frame and away from the moments of change. The second loop
                         // begins at 400 ms, so step 4, at 450 ms, is the first to report it.
                         k.rig.advance(step == 0 ? 50 : 100);
                         EXPECT_EQ(anim->currentFrame(), shown[step]) << step;
                         EXPECT_EQ(anim->currentLoop(), step < 4 ? 1 : 2) << step;
                     }
                     EXPECT_EQ(k.rig.countEvents("end_blink"), 0u);
                     // This brings the clock to 800 ms, the end of two loops of 400, and the end
                     // event is due exactly now. Its name is "end_" followed by the object's name.
                     k.rig.advance(50);
                     EXPECT_EQ(k.rig.countEvents("end_blink"), 1u);
                     EXPECT_EQ(k.last("end_blink").target, o);
                     EXPECT_FALSE(anim->active());
                     EXPECT_FALSE(anim->frames()[3]->isVisible);
                     // A further second with nothing playing shows that the end event is not
                     // repeated.
                     k.rig.advance(1000);
                     EXPECT_EQ(k.rig.countEvents("end_blink"), 1u);
                 }},
        TypeCase{"draggable follows the finger and stays where dropped",
                 R"({"type": "draggable", "name": "scope", "filename": "Images/d.png",
                     "filename2": "Images/d2.png", "width": 100, "height": 100, "xPos": 200,
                     "yPos": 200, "dispatch": "drag_me",
                     "drag_effect": {"filename": "Images/glow.png", "width": 120, "height": 120,
                                     "xPos": 200, "yPos": 200},
                     "hitbox": {"width": 20, "height": 20, "xPos": 200, "yPos": 160}})",
                 [](KitRig& k, const Obj& o) {
                     const KitFields& f = *FindKitFields(o);
                     EXPECT_EQ(f.firstState->yScale, -1);
                     EXPECT_FALSE(f.secondState->isVisible);
                     EXPECT_FALSE(f.onImage->isVisible);
                     EXPECT_FALSE(f.hitbox->isVisible);
                     EXPECT_DOUBLE_EQ(f.hitbox->alpha, 0.6);
                     const auto& kids = o->asGroup()->children();
                     // Children are listed from back to front, so this order is also the order of
                     // painting: the effect picture lies behind both states and the hitbox comes
                     // last.
                     EXPECT_EQ(kids, (std::vector<Obj>{f.onImage, f.firstState, f.secondState,
                                                       f.hitbox}));
                     DragBy(k.rig, {200, 200}, 50, -30);
                     // The two collision checks match the two moves made by DragBy.
                     EXPECT_EQ(k.rig.eventNames(),
                               (Names{kBeganDrag, kCheckCollision, kCheckCollision, kStopDrag}));
                     EXPECT_EQ(k.last(kCheckCollision).target, o);
                     // The position is read from the first state, which is a child of the
                     // draggable: 200 + 50 gives 250, and 200 - 30 gives 170.
                     EXPECT_DOUBLE_EQ(Centre(f.firstState).x, 250);
                     EXPECT_DOUBLE_EQ(Centre(f.firstState).y, 170);
                     EXPECT_FALSE(f.isFocus);
                 }},
        TypeCase{"spawned copy sends the collision checks and goes on release",
                 R"({"type": "draggable_spawner", "name": "tray_swab", "filename": "Images/sw.png",
                     "width": 100, "height": 100, "xPos": 600, "yPos": 900, "dispatch": "spawn",
                     "hitbox": {"width": 10, "height": 10},
                     "clone": {"filename": "Images/sw.png", "name": "swab", "width": 60,
                               "height": 60}})",
                 [](KitRig& k, const Obj& o) {
                     // A net below must not take the touch from the copy.
                     k.layer().insertAt(0, k.make(R"({"type": "input_net", "name": "net",
                         "width": 768, "height": 1136, "xPos": 384, "yPos": 568})"));
                     // Clears again after the net is made, so that the final count of zero net
                     // touches covers just the press, move and release below.
                     k.rig.clearEvents();
                     k.rig.press(600, 900);
                     // The press creates the copy, and the test has no other handle on it than the
                     // target of the drag's first event. Obj is a shared pointer, so the copy can
                     // still be questioned after its release has removed it.
                     const Obj copy = k.last(kBeganDrag).target;
                     ASSERT_NE(copy, nullptr);
                     EXPECT_NE(copy, o);
                     EXPECT_EQ(copy->name, "swab");
                     // The clone entry has no hitbox of its own; the copy gets one from the
                     // spawner's record.
                     EXPECT_NE(FindKitFields(copy)->hitbox, nullptr);
                     // The copy lives in the engine's top layers and not in the layer of its
                     // spawner.
                     EXPECT_EQ(copy->parent(), &k.rig.engine().topLayers());
                     EXPECT_DOUBLE_EQ(Centre(copy).x, 600);
                     k.rig.move(500, 800);
                     EXPECT_EQ(k.last(kCheckCollision).target, copy);
                     EXPECT_DOUBLE_EQ(Centre(copy).y, 800);
                     k.rig.release(500, 800);
                     EXPECT_EQ(k.last(kStopDrag).target, copy);
                     // Unlike a draggable, which stays where it was dropped, the copy is gone once
                     // the finger lifts.
                     EXPECT_FALSE(copy->exists());
                     EXPECT_DOUBLE_EQ(Centre(o).x, 600) << "the spawner never moves";
                     EXPECT_EQ(k.rig.countEvents(kInputNetTouched), 0u);
                 }},
        TypeCase{"hitbox object",
                 R"({"type": "hitbox_object", "name": "h", "filename": "Images/h.png",
                     "width": 50, "height": 50, "hitbox": {"width": 30, "height": 10}})",
                 [](KitRig&, const Obj& o) {
                     const KitFields& f = *FindKitFields(o);
                     EXPECT_EQ(f.image->file, "Images/h.png");
                     EXPECT_FALSE(f.hitbox->isVisible);
                     EXPECT_DOUBLE_EQ(f.hitbox->alpha, 0.4);
                 }}));

TEST(Factory, ScaleFactorsFollowTheContentArea) {
    // The content area is half of 768 by 1136 each way, which is where the factor 0.5 comes from.
    // Pictures take it while text keeps a scale of 1.
    KitRig k({.engine = {.contentWidth = 384, .contentHeight = 568}});
    const Obj image = k.make(R"({"type": "image", "name": "i", "filename": "i.png"})");
    EXPECT_EQ(image->xScale, 0.5);
    EXPECT_EQ(image->yScale, 0.5);
    const Obj text = k.make(R"({"type": "text", "name": "t", "text": "x"})");
    EXPECT_EQ(text->xScale, 1);
    const Obj drag = k.make(R"({"type": "draggable", "name": "d", "filename": "d.png",
                                "hitbox": {"width": 10, "height": 10}})");
    EXPECT_EQ(FindKitFields(drag)->hitbox->xScale, 0.5);
    const Obj hit = k.make(R"({"type": "hitbox_object", "name": "h", "filename": "h.png",
                               "hitbox": {"width": 10, "height": 10}})");
    // The hitbox of a hitbox object is left at scale 1, whereas the draggable's hitbox above is
    // scaled. Code shared between the two types has to keep this difference.
    EXPECT_EQ(FindKitFields(hit)->hitbox->xScale, 1);
}

TEST(Factory, EventsOffTheAllowListAreNotSent) {
    KitRig k({}, {"look"});
    const Obj button = k.make(R"({"type": "one_state_button", "name": "b", "filename": "b.png",
        "width": 80, "height": 80, "xPos": 100, "yPos": 100, "dispatch": "showInterstitial"})");
    // The refusal is logged when the button is made, before any touch. The button is still created
    // and can be tapped, but its event is not sent.
    EXPECT_TRUE(k.rig.logged("may not send \"showInterstitial\""));
    k.rig.clearEvents();
    k.rig.tap(100, 100);
    EXPECT_EQ(k.rig.countEvents("showInterstitial"), 0u);
    // A listed name may be followed by digits, so "look12" passes because of "look". Digits with a
    // letter after them do not count as such an ending, and digits alone leave no name to find in
    // the list.
    EXPECT_TRUE(k.kit.mayDispatch("look12"));
    EXPECT_FALSE(k.kit.mayDispatch("look12x"));
    EXPECT_FALSE(k.kit.mayDispatch("12"));
    // An unknown type yields a null object, so callers must check the result before using it.
    EXPECT_EQ(createObject(k.kit, KitRig::Record(R"({"type": "sparkle", "name": "s"})")), nullptr);
}

// A digit picture reduced to its file and place. The defaulted comparison is exact for the
// coordinates too, with no tolerance.
struct Digit {
    std::string file;
    double x, y;
    bool operator==(const Digit&) const = default;
};
void PrintTo(const Digit& d, std::ostream* os) {
    *os << d.file << "@" << d.x << "," << d.y;
}

// Keeps the order of the children, so the expected lists below also fix the order in which the
// pictures were added.
std::vector<Digit> Digits(const engine::Obj& group) {
    std::vector<Digit> out;
    for (const Obj& c : group->asGroup()->children()) out.push_back({c->file, c->x, c->y});
    return out;
}

TEST(Factory, DigitPicturesRunLeftFromTheLastDigit) {
    KitRig k;
    const auto digits = forgeDigitsFromString(k.kit, "Images/n", "105", 30, 1, 1);
    // Each digit stands 30 further left than the one added before it: 5 at 0, 0 at -30, 1 at -60.
    // The picture of a zero is also set at y = 2, while the 5 and the 1 stay at 0.
    EXPECT_EQ(Digits(digits),
              (std::vector<Digit>{
                  {"Images/n5.png", 0, 0}, {"Images/n0.png", -30, 2}, {"Images/n1.png", -60, 0}}));
    EXPECT_EQ(digits->child(0)->width(), 68);
}

TEST(Factory, CountdownShowsMinutesColonAndTwoDigitSeconds) {
    KitRig k;
    const auto timer = forgeDigitsForCountdownTimer(k.kit, "Images/n", 65000, 30, 1, 1);
    // The three children are the minutes, the seconds and the colon, in that order. The count is
    // asserted first because the lines below fetch them by index.
    ASSERT_EQ(timer->numChildren(), 3u);
    EXPECT_EQ(Digits(timer->child(0)), (std::vector<Digit>{{"Images/n1.png", 0, 0}}));
    // 65000 ms is 65 seconds, or 1:05. The seconds are padded to two digits, so the group holds 5
    // and, to its left, a 0; the minutes are not padded.
    EXPECT_EQ(Digits(timer->child(1)),
              (std::vector<Digit>{{"Images/n5.png", 0, 0}, {"Images/n0.png", -30, 2}}));
    // The seconds group is shifted right by a fraction of the content width: 0.0425 of 768 is
    // 32.64.
    EXPECT_DOUBLE_EQ(timer->child(1)->x, 0.0425 * 768);
    EXPECT_EQ(timer->child(2)->file, "Images/n_Colon.png");
    // 600000 ms is 10:00, which checks minutes of two digits and seconds that are both zero.
    const auto ten = forgeDigitsForCountdownTimer(k.kit, "Images/n", 600000, 30, 1, 1);
    EXPECT_EQ(Digits(ten->child(0)),
              (std::vector<Digit>{{"Images/n0.png", 0, 2}, {"Images/n1.png", -30, 0}}));
    EXPECT_EQ(Digits(ten->child(1)),
              (std::vector<Digit>{{"Images/n0.png", 0, 2}, {"Images/n0.png", -30, 2}}));
}

}  // namespace
}  // namespace medplay::utility
