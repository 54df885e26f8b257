// The object factories: layout of records, and the touch handler each menu screen gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/TestRig.h"
#include "shell/Shell.h"
#include "tests/shell/StandIn.h"

namespace medplay {
namespace {

using testing::StandIn;
using testing::StandInScene;

// Builds display objects from records and checks their bounds, copied properties and touch
// listeners. A parameterised test covers placement, the factory tests take the other kinds of
// object in turn, and the routing tests enter scenes whose name decides which handler slot of the
// shell a clickable picture gets. A scene's create fills the slots before it makes the pictures,
// because the handler is picked while the picture is being made.
struct LayoutCase {
    const char* what;
    LayoutRecord record;
    engine::Bounds expected;
};
// Makes a failing case show its description.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    engine::TestRig rig;
    Shell shell{rig.engine()};
};

// The record's reference point lands on X, Y and the bounds follow from the size. A 40 x 20
// picture centred on 100, 200 spans 80 to 120 and 190 to 210, while TOP at Y 100 spans 100 to 120
// downwards. LEFT with XSCALE -1 flips the picture over its left edge, from 100 to 140 into 60 to
// 100. A quarter turn swaps the sides, giving 90 to 110 by 80 to 120. REF_POINT is case-sensitive,
// so "top" falls back to the centre.
TEST_P(LayoutTest, PlacesTheRecordsPoint) {
    const LayoutCase& c = GetParam();
    auto img = shell.CreateImage(c.record);
    auto b = img->contentBounds();
    // The bounds are optional, so the test must stop here before they are dereferenced.
    ASSERT_TRUE(b);
    // The tolerance allows for rounding, such as a rotation can bring in.
    EXPECT_NEAR(b->xMin, c.expected.xMin, 1e-9);
    EXPECT_NEAR(b->yMin, c.expected.yMin, 1e-9);
    EXPECT_NEAR(b->xMax, c.expected.xMax, 1e-9);
    EXPECT_NEAR(b->yMax, c.expected.yMax, 1e-9);
}

// A 40 x 20 picture unless the case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Records, LayoutTest,
    ::testing::Values(
        LayoutCase{"centre", {.W = 40, .H = 20, .X = 100, .Y = 200}, {80, 190, 120, 210}},
        LayoutCase{"top edge at Y",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "TOP"},
                   {80, 100, 120, 120}},
        LayoutCase{"bottom edge at Y",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "BOTTOM"},
                   {80, 80, 120, 100}},
        LayoutCase{"left edge at X",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "LEFT"},
                   {100, 90, 140, 110}},
        LayoutCase{"right edge at X",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "RIGHT"},
                   {60, 90, 100, 110}},
        LayoutCase{"unknown reference point is the centre",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "top"},
                   {80, 90, 120, 110}},
        LayoutCase{"mirrored about its left edge",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .REF_POINT = "LEFT", .XSCALE = -1},
                   {60, 90, 100, 110}},
        LayoutCase{"X without Y moves horizontally only",
                   {.W = 40, .H = 20, .X = 100},
                   {80, -10, 120, 10}},
        LayoutCase{"rotated a quarter turn",
                   {.W = 40, .H = 20, .X = 100, .Y = 100, .ROTATION = 90},
                   {90, 80, 110, 120}}),
    [](const auto& info) {
        // Different descriptions must still differ after the replacement, since GoogleTest
        // requires unique names within a suite.
        std::string n = info.param.what;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(Factories, CopyNameAndFileAndLeaveAbsentOnesUnset) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    auto img = shell.CreateImage(
        {.IMG = "Images/GUI/button_play.png", .W = 2, .H = 2, .NAME = "menuplay", .XSCALE = -1});
    EXPECT_EQ(img->name, "menuplay");
    EXPECT_EQ(img->file, "Images/GUI/button_play.png");
    EXPECT_EQ(img->xScale, -1);
    EXPECT_EQ(img->yScale, 1);  // a record cannot scale vertically
    auto rect = shell.CreateRect({.W = 10, .H = 10});
    // Fields left out of a record come through as empty strings and a position of 0, not as an
    // error.
    EXPECT_EQ(rect->name, "");
    EXPECT_EQ(rect->file, "");
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 0);
    EXPECT_FALSE(img->parent());  // nothing is inserted anywhere
}

TEST(Factories, FrameAnimationSpriteTextAndButton) {
    engine::TestRig rig;
    Shell shell{rig.engine()};

    auto anim = shell.CreateFrameAnimation({.W = 50,
                                            .H = 60,
                                            .X = 10,
                                            .Y = 20,
                                            .ANIM_SPEED = 0.25,
                                            .FILE_NAME = "Images/fx/ekg",
                                            .FILE_TYPE = ".png",
                                            .MAX_FRAME = 7});
    // File names are built as FILE_NAME, a number counted from 1, and FILE_TYPE, so a MAX_FRAME of
    // 7 runs from ekg1.png to ekg7.png. The object's own file is that of the first frame.
    ASSERT_EQ(anim->frames().size(), 7u);
    EXPECT_EQ(anim->frames().front().file, "Images/fx/ekg1.png");
    EXPECT_EQ(anim->frames().back().file, "Images/fx/ekg7.png");
    EXPECT_EQ(anim->speed, 0.25);
    EXPECT_EQ(anim->file, "Images/fx/ekg1.png");
    EXPECT_EQ(anim->width(), 50);

    auto sprite = shell.CreateSprite(
        {.IMG = "Images/fx/sheet.png",
         .X = 5,
         .WHOLE_WIDTH = 300,
         .WHOLE_HEIGHT = 200,
         .NUM_FRAME = 6,
         .PIECE_WIDTH = 100,
         .PIECE_HEIGHT = 100,
         .SEQUENCE = {{.name = "walk", .start = 3, .count = 2, .timeMs = 500, .loopCount = 0}}});
    // Only the sequence's cells become frames, not all six of the sheet. The sheet is 300 wide
    // with cells of 100, so a row holds three. start counts from 1: cell 3 ends the first row at x
    // 200, and cell 4 begins the next at x 0, y 100.
    ASSERT_EQ(sprite->frames().size(), 2u);
    // Cells run row by row: the fourth starts the second row.
    EXPECT_EQ(sprite->frames()[0].sourceRect->xMin, 200);
    EXPECT_EQ(sprite->frames()[1].sourceRect->xMin, 0);
    EXPECT_EQ(sprite->frames()[1].sourceRect->yMin, 100);
    // Playing without a separate call: the factory starts the sequence itself.
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->width(), 100);
    EXPECT_EQ(sprite->file, "Images/fx/sheet.png");

    auto text = shell.CreateText({.X = 100,
                                  .Y = 100,
                                  .TEXT = "hello there",
                                  .FONT_TYPE = "Sans",
                                  .FONT_SIZE = 20,
                                  .WRAP = true,
                                  .WRAP_X = 40,
                                  .COLOR = RecordColor{.R = 10, .G = 300, .B = -5}});
    // With WRAP set, the object is exactly as wide as WRAP_X, and longer text grows downwards.
    EXPECT_EQ(text->wrapWidth(), 40);
    EXPECT_EQ(text->width(), 40);
    EXPECT_GT(text->height(), 20 * 1.2);  // several lines
    // Colour channels are clamped to 0 to 255, so 300 becomes 255 and -5 becomes 0.
    EXPECT_EQ(text->color.r, 10);
    EXPECT_EQ(text->color.g, 255);
    EXPECT_EQ(text->color.b, 0);

    auto button = shell.CreateButton({.W = 120,
                                      .H = 60,
                                      .X = 300,
                                      .Y = 400,
                                      .NAME = "ok",
                                      .FONT_SIZE = 20,
                                      .IMGDEF = "Images/GUI/ok.png",
                                      .IMGOVR = "Images/GUI/ok2.png",
                                      .LABEL = "OK",
                                      .FONT = "Sans"});
    auto b = button->contentBounds();
    ASSERT_TRUE(b);
    // A button is not centred on its point as an image is: an image of 120 x 60 placed there would
    // begin at 240, 340 + 30.
    EXPECT_EQ(b->xMin, 300);  // X and Y are its left and top edge
    EXPECT_EQ(b->yMin, 400);
    EXPECT_EQ(button->name, "ok");
}

TEST(Factories, ButtonEventsGoToTheMainmenuHandlerOnly) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    std::vector<engine::Phase> phases;
    shell.OnMainmenuUITouch = [&](const engine::ui::ButtonEvent& e) { phases.push_back(e.phase); };
    // A call to this slot fails the test at once, so a wrongly routed press cannot pass unnoticed.
    shell.OnGameplayUITouch = [&](const engine::ui::ButtonEvent&) { ADD_FAILURE(); };
    std::shared_ptr<engine::ui::Button> button;
    int beneath = 0;
    for (const char* name : {"mainmenu", "lab"}) {
        // This closure runs at gotoScene, after the loop has ended, so it may refer only to
        // variables declared outside the loop.
        rig.registerScene(name, StandInScene([&](StandIn& s) {
                              // Inserted before the button and larger than it, so this rectangle
                              // lies beneath and counts touches that fall through.
                              auto under = rig.engine().newRect(400, 400);
                              under->addTouchListener([&](engine::TouchEvent&) {
                                  ++beneath;
                                  return true;
                              });
                              s.view().insert(under);
                              button = shell.CreateButton({.W = 100,
                                                           .H = 100,
                                                           .X = 0,
                                                           .Y = 0,
                                                           .NAME = "ok",
                                                           .IMGDEF = "a.png",
                                                           .IMGOVR = "b.png"});
                              s.view().insert(button);
                          }));
    }
    rig.gotoScene("mainmenu");
    rig.press(50, 50);
    // Press and release are separate steps here so that the pressed state can be seen between
    // them.
    EXPECT_TRUE(button->isPressed());
    rig.release(50, 50);
    EXPECT_EQ(phases, (std::vector<engine::Phase>{engine::Phase::Began, engine::Phase::Ended}));

    rig.gotoScene("lab");
    rig.tap(50, 50);
    EXPECT_EQ(phases.size(), 2u);  // no handler in that scene
    EXPECT_EQ(beneath, 0);         // and the button still takes every touch
}

TEST(Factories, ScrollViewFollowsItsRecord) {
    engine::TestRig rig;
    Shell shell{rig.engine()};
    int scrollEvents = 0;
    auto view = shell.CreateScrollview({.TOP = 0,
                                        .LEFT = 0,
                                        .W = 768,
                                        .H = 1136,
                                        .FRICTION = 0.9,
                                        .HORIZONTAL_SCROLL_DISABLE = true,
                                        .HIDEBG = true,
                                        .BOTTOM_PADDING = 0,
                                        .SCROLLHEIGHT = 0},
                                       [&](const engine::ui::ScrollEvent&) { ++scrollEvents; });
    EXPECT_EQ(view->options().friction, 0.9);
    // A scroll height of 0 leaves the limit to the content: it ends at 1550 and the view is 1136
    // high, so 414 can be scrolled.
    EXPECT_EQ(view->options().scrollHeight, 0);
    auto item = rig.engine().newRect(100, 100);
    item->x = 384;
    item->y = 1500;  // content down to 1550
    view->insert(item);
    rig.registerScene("babyDress", StandInScene([&](StandIn& s) { s.view().insert(view); }));
    rig.gotoScene("babyDress");
    // The finger moves 800 up, well past the 414 available, and 200 sideways. The view must come
    // to rest exactly at its limit, with the sideways part ignored.
    rig.drag({300, 900}, {500, 100});
    rig.advance(3000);                       // any fling comes to rest
    EXPECT_EQ(view->scrollPosition().x, 0);  // horizontal scrolling is off
    EXPECT_EQ(view->scrollPosition().y, 1550 - 1136);
    EXPECT_GT(scrollEvents, 0);
}

// --- Touch routing by the scene being built ---

struct Routed {
    std::vector<std::string> calls;
    // The returned handler owns a copy of the tag but only a pointer to this object, so the object
    // must outlive every call. Returning true marks the touch as handled.
    TouchHandler handler(std::string tag) {
        return [this, tag](engine::TouchEvent&) {
            calls.push_back(tag);
            return true;
        };
    }
};

class RoutingTest : public ::testing::Test {
  protected:
    // Registers `name` with a create that sets every menu slot to "<slot>@<name>", as the
    // screens do when loaded, then builds one clickable and one plain record.
    void AddScene(const std::string& name) {
        rig.registerScene(
            name, StandInScene([this, name](StandIn& s) {
                // All four slots are refilled at each entry with tags naming slot and scene. A
                // wrong slot then shows in the first half of the tag, and a handler left over from
                // another scene in the second.
                shell.OnMainmenuTouch = routed.handler("main@" + name);
                shell.OnModeTouch = routed.handler("mode@" + name);
                shell.OnSelectProcedureTouch = routed.handler("procedure@" + name);
                shell.OnSelectPatientTouch = routed.handler("patient@" + name);
                clickable = shell.CreateImage(
                    {.W = 100, .H = 100, .X = 100, .Y = 100, .NAME = "select", .CLICKABLE = true});
                plain = shell.CreateImage({.W = 100, .H = 100, .X = 300, .Y = 100, .NAME = "bg"});
                s.view().insert(clickable);
                s.view().insert(plain);
            }));
    }

    engine::TestRig rig;
    Shell shell{rig.engine()};
    Routed routed;
    // Set again by each create that AddScene registers, so they point at the pictures of the scene
    // built last. A test that needs earlier ones must copy the pointer before moving on.
    std::shared_ptr<engine::Image> clickable, plain;
};

TEST_F(RoutingTest, EachMenuSceneGetsItsOwnHandlerAndOthersNone) {
    // The last three scenes expect no handler although their create fills every slot as well, so
    // it is the scene's name that decides. The Vaccine and Line variants share the slot of their
    // plain twin.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"mainmenu", "main@mainmenu"},
        {"modeSelect", "mode@modeSelect"},
        {"selectProcedure", "procedure@selectProcedure"},
        {"selectProcedureVaccine", "procedure@selectProcedureVaccine"},
        {"selectProcedureLine", "procedure@selectProcedureLine"},
        {"selectPatient", "patient@selectPatient"},
        {"selectPatientVaccine", "patient@selectPatientVaccine"},
        {"lab", ""},
        {"galleryScreen", ""},
        {"babyBath", ""},
    };
    for (const auto& [name, _] : table) AddScene(name);
    for (const auto& [name, expected] : table) {
        SCOPED_TRACE(name);
        // Each row must see only its own calls, since all the scenes record into one list.
        routed.calls.clear();
        rig.gotoScene(name);
        EXPECT_EQ(plain->hasTouchListener(), false);
        EXPECT_EQ(clickable->hasTouchListener(), !expected.empty());
        // The first tap hits the clickable picture and the second the plain one, which must add
        // nothing.
        rig.tap(100, 100);
        rig.tap(300, 100);
        const std::vector<std::string> want =
            expected.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{expected, expected};  // began, ended
        EXPECT_EQ(routed.calls, want);
    }
}

TEST_F(RoutingTest, TwinScreensKeepTheHandlerInForceWhenBuilt) {
    AddScene("selectProcedure");
    AddScene("selectProcedureVaccine");
    rig.gotoScene("selectProcedure");
    // The copy keeps the first picture within reach once the next scene's create overwrites
    // clickable.
    auto first = clickable;
    rig.gotoScene("selectProcedureVaccine");  // redefines the shared slot
    engine::TouchEvent e;
    // Dispatching directly reaches this picture without needing it to be on screen.
    first->dispatchTouch(e);
    clickable->dispatchTouch(e);
    // Each picture answers with the handler it was built with; looking the slot up at touch time
    // would give the second tag twice.
    EXPECT_EQ(routed.calls, (std::vector<std::string>{"procedure@selectProcedure",
                                                      "procedure@selectProcedureVaccine"}));
}

TEST_F(RoutingTest, SceneWithoutHandlerSetGetsNone) {
    // This name does have a slot, but the create leaves it unset, so even a clickable record must
    // end up without a listener.
    rig.registerScene("modeSelect", StandInScene([this](StandIn& s) {
                          clickable = shell.CreateImage({.W = 10, .H = 10, .CLICKABLE = true});
                          s.view().insert(clickable);
                      }));
    rig.gotoScene("modeSelect");
    EXPECT_FALSE(clickable->hasTouchListener());
}

}  // namespace
}  // namespace medplay
