// Window events to the engine's finger: coordinate mapping at a stretched window size, one
// finger only, suspend and resume, and the alert holding every touch until answered.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Alerts.h"
#include "engine/headless/TestRig.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/Viewport.h"

namespace engine::sdl {
namespace {

// 480 x 900 stretches x by 0.625 and y by about 0.792.
const Viewport kWindow{480, 900, 768, 1136};

// Each axis has its own factor, here 768/480 = 1.6 across and 1136/900, about 1.26, down. So
// 120,90 becomes 192,113.6.
TEST(Viewport, MapsWindowPointsToContentPerAxis) {
    struct Case {
        Vec2 window, content;
    };
    for (const Case& c :
         {Case{{0, 0}, {0, 0}}, Case{{480, 900}, {768, 1136}}, Case{{240, 450}, {384, 568}},
          Case{{120, 90}, {192, 113.6}}, Case{{480, 0}, {768, 0}}}) {
        const Vec2 p = kWindow.toContent(c.window.x, c.window.y);
        EXPECT_NEAR(p.x, c.content.x, 1e-9) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.y, c.content.y, 1e-9) << c.window.x << "," << c.window.y;
        // Going back must return the starting point, and the transform used for drawing must agree
        // with it. Otherwise a touch would land beside what the player sees.
        const Vec2 back = kWindow.toWindow(p);
        EXPECT_NEAR(back.x, c.window.x, 1e-9);
        EXPECT_NEAR(back.y, c.window.y, 1e-9);
        const Vec2 drawn = kWindow.contentToWindow().apply(p);
        EXPECT_NEAR(drawn.x, c.window.x, 1e-9);
        EXPECT_NEAR(drawn.y, c.window.y, 1e-9);
    }
    // SDL gives finger positions as fractions of the window: 0.25 of 768 is 192 and 0.5 of 1136 is
    // 568.
    const Vec2 f = kWindow.normalizedToContent(0.25, 0.5);
    EXPECT_DOUBLE_EQ(f.x, 192);
    EXPECT_DOUBLE_EQ(f.y, 568);
}

TEST(Viewport, FirstWindowIsTheLargestThatFitsNinetyPercentOfTheDisplay) {
    struct Case {
        int dw, dh, w, h;
    };
    // The tighter side decides and the other follows the content's shape. On 1920x1080 the height
    // is 972, and 972 * 768 / 1136 gives 657. On 800x1280 the width of 720 is tighter and gives a
    // height of 1065.
    for (const Case& c :
         {Case{1920, 1080, 657, 972}, Case{2560, 1440, 876, 1296}, Case{800, 1280, 720, 1065}}) {
        const WindowSize s = InitialWindowSize(c.dw, c.dh, 768, 1136);
        EXPECT_EQ(s.width, c.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(s.height, c.h) << c.dw << "x" << c.dh;
    }
}

// An SDL_Event is a union, so only the part that matches the type may be filled in. `which` tells
// a real mouse from SDL's copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        // Every motion claims that the left button is held, even one sent after the release. The
        // press has to be remembered from the button events.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, not pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Centred on the content and as large as it, so a touch that gets through anywhere is seen
        // by the pad.
        pad = rig.engine().newRect(768, 1136);
        pad->x = 384;
        pad->y = 568;
        pad->addTouchListener([this](TouchEvent& e) {
            // Rounded to whole units, so the 113.6 from the mapping reads as 114.
            seen.push_back(std::string(PhaseName(e.phase)) + " " +
                           std::to_string(std::lround(e.x)) + "," +
                           std::to_string(std::lround(e.y)));
            return true;
        });
        pad->addTapListener([this](TapEvent&) {
            ++taps;
            return true;
        });
        rig.engine().scenesLayer().insert(pad);
    }
    // Input is processed after every event, so each phase reaches the listeners before the next
    // event arrives.
    void send(const SDL_Event& e) {
        input.handle(e, kWindow);
        rig.engine().processInput();
    }

    TestRig rig;
    SdlInput input{rig.engine()};
    std::shared_ptr<RectShape> pad;
    std::vector<std::string> seen;
    int taps = 0;
};

TEST_F(InputTest, MouseIsTheFingerInContentUnits) {
    send(Mouse(SDL_MOUSEBUTTONDOWN, 120, 90));
    send(Mouse(SDL_MOUSEMOTION, 240, 450));
    send(Mouse(SDL_MOUSEBUTTONUP, 240, 450));
    send(Mouse(SDL_MOUSEMOTION, 10, 10));  // no button down: nothing
    EXPECT_EQ(seen, (std::vector<std::string>{"began 192,114", "moved 384,568", "ended 384,568"}));
}

TEST_F(InputTest, OneFingerOnlyAndNoMouseCopiesOfTouches) {
    // The first finger owns the touch until it lifts. What comes in between from finger 8 or from
    // either mouse must leave no trace in `seen`.
    send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    send(Mouse(SDL_MOUSEBUTTONDOWN, 240, 450, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                    // a second finger
    send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));  // the real mouse, while the finger is down
    send(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 192,568", "ended 192,568"}));
    // Finger 7 goes up where it went down, so the touch counts as a tap, and only once.
    EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, FocusLossSuspendsAndCancelsTheTouch) {
    send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimizing follows the focus loss here, as window systems often send both. The list at the
    // end allows a single suspend and a single resume for the two pairs.
    send(Window(SDL_WINDOWEVENT_MINIMIZED));  // already suspended: no second event
    EXPECT_TRUE(input.suspended());
    send(Mouse(SDL_MOUSEBUTTONUP, 100, 100));  // the release of a cancelled touch
    send(Window(SDL_WINDOWEVENT_RESTORED));
    send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.suspended());
    ASSERT_EQ(seen.size(), 2u);
    // Finding the word at position 0 means the line starts with it; the coordinates of a cancelled
    // touch do not matter here.
    EXPECT_EQ(seen[1].rfind("cancelled", 0), 0u) << seen[1];
    // The cancelled touch must not turn into a tap when its release arrives later.
    EXPECT_EQ(taps, 0);
    std::vector<std::string> system;
    for (const AppEvent& e : rig.events()) {
        if (e.name == kSystemEvent) system.push_back(e.getString("type").value_or("?"));
    }
    EXPECT_EQ(system, (std::vector<std::string>{kSuspend, kResume}));
}

TEST_F(InputTest, AlertSwallowsTouchesUntilAnswered) {
    int answer = 0;
    rig.engine().alerts().show({"Saved", "Image Saved to Photo Album", {"OK"}},
                               [&](int b) { answer = b; });
    rig.frames(1);
    auto click = [&](Vec2 content) {
        // The mouse only has whole pixels, so the way back is slightly off: 60,60 is 37.5,47.5 in
        // the window and is sent as 38,48, about 61,61 in content. Targets must be larger than
        // that error.
        const Vec2 w = kWindow.toWindow(content);
        send(Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(std::lround(w.x)),
                   static_cast<int>(std::lround(w.y))));
        send(Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(std::lround(w.x)),
                   static_cast<int>(std::lround(w.y))));
    };
    // Both clicks miss the button. They must neither reach the pad below nor close the alert.
    click({60, 60});
    click({384, 1000});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(rig.engine().alerts().isActive());
    const auto ok = rig.centreOf("alertButton1");
    ASSERT_TRUE(ok);
    click(*ok);
    // Buttons are numbered from 1, so the starting value 0 means not answered.
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(rig.engine().alerts().isActive());
    click({60, 60});
    // A began and an ended from the last click alone; the click on the button did not fall through
    // to the pad.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace engine::sdl
