// The main menu's switches, bob and pulse.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/headless/TestRig.h"
#include "tests/menus/MenuWorld.h"

namespace medplay {
namespace {

using engine::SoundCall;
using testing::MenuWorld;
using testing::On;

class Mainmenu : public MenuWorld, public ::testing::Test {
  protected:
    Mainmenu() { Open("mainmenu"); }

    bool Shown(const char* name) const { return Find(On(name)) != nullptr; }

    // Taps a switch picture; returns the index in the mixer's calls of the click it played.
    std::size_t TapSwitch(const char* name) {
        const std::size_t before = rig.mixer().calls().size();
        Tap(On(name));
        const auto& calls = rig.mixer().calls();
        for (std::size_t i = before; i < calls.size(); ++i) {
            if (calls[i].op == SoundCall::Op::Play && calls[i].path.ends_with("click.wav"))
                return i;
        }
        ADD_FAILURE() << name << " played no click";
        return calls.size();
    }

    // The volume the click at that index ends up heard at.
    double ClickVolume(std::size_t i) {
        return rig.engine().audio().getVolume(rig.mixer().calls().at(i).channel);
    }

    // Home from a procedure screen, as a player comes back.
    void GoRoundAndBack() {
        Tap(On("menuplay"));
        Tap(On("play", 2));
        Tap(On("homeButton"));
        ASSERT_EQ(rig.current(), "mainmenu");
    }
};

TEST_F(Mainmenu, MuteStateOutlivesTheVisit) {
    EXPECT_TRUE(Shown("musicOn"));
    EXPECT_TRUE(Shown("soundOn"));
    TapSwitch("musicOn");
    TapSwitch("soundOn");
    EXPECT_TRUE(Shown("musicOff"));
    EXPECT_FALSE(Shown("musicOn"));

    GoRoundAndBack();
    EXPECT_TRUE(Shown("musicOff"));
    EXPECT_FALSE(Shown("musicOn"));
    EXPECT_TRUE(Shown("soundOff"));
    EXPECT_FALSE(Shown("soundOn"));
    // The menu music plays on, silently.
    EXPECT_TRUE(rig.engine().audio().isChannelActive(1));
    EXPECT_EQ(rig.engine().audio().getVolume(1), 0);
    // Every effect of the way round was silent.
    for (int ch = 2; ch <= 30; ++ch) EXPECT_EQ(rig.engine().audio().getVolume(ch), 0) << ch;

    TapSwitch("musicOff");
    EXPECT_EQ(rig.engine().audio().getVolume(1), 1);
    EXPECT_TRUE(Shown("musicOn"));
}

TEST_F(Mainmenu, TheEffectsSwitchSilencesItsOwnMutingClickAndSoundsItsUnmutingOne) {
    const std::size_t muting = TapSwitch("soundOn");
    EXPECT_EQ(ClickVolume(muting), 0);
    // The click started before the mute reached its channel.
    const auto& calls = rig.mixer().calls();
    const int channel = calls[muting].channel;
    EXPECT_TRUE(std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(muting) + 1, calls.end(),
                            [&](const SoundCall& c) {
                                return c.op == SoundCall::Op::Volume && c.channel == channel &&
                                       c.volume == 0;
                            }));

    // The music switch's click is an effect too.
    EXPECT_EQ(ClickVolume(TapSwitch("musicOn")), 0);

    EXPECT_EQ(ClickVolume(TapSwitch("soundOff")), 1);
    EXPECT_TRUE(Shown("soundOn"));
    EXPECT_FALSE(shell.getIsSoundMuted());
}

TEST_F(Mainmenu, LogoBobsAndTheDemoButtonPulses) {
    const double top = data().MAINMENU_OBJ.back().Y.value();
    engine::Obj logo = Find(On("logo"));
    engine::Obj demo = Find(On("demoGame"));
    ASSERT_TRUE(logo && demo);
    rig.advance(300);
    EXPECT_NEAR(demo->xScale, 0.925, 1e-6);
    EXPECT_NEAR(demo->yScale, 0.925, 1e-6);
    rig.advance(200);
    EXPECT_NEAR(logo->y, top + 15, 1e-6);
    rig.advance(500);
    EXPECT_NEAR(logo->y, top + 30, 1e-6);
    rig.advance(200);
    EXPECT_NEAR(demo->xScale, 1, 1e-6);
    rig.advance(1300);
    EXPECT_NEAR(logo->y, top, 1e-6);
    rig.advance(150);  // past the rest: down again
    EXPECT_GT(logo->y, top);
}

TEST_F(Mainmenu, LeavingDuringTheRestStopsTheBob) {
    const double top = data().MAINMENU_OBJ.back().Y.value();
    engine::Obj logo = Find(On("logo"));
    rig.advance(2550);  // resting at the top until 2600
    ASSERT_NEAR(logo->y, top, 1e-6);
    Press(On("menuplay"));
    Release(On("menuplay"));
    // Still built while the fade runs, yet nothing moves and nothing is waiting.
    rig.advance(150);
    ASSERT_TRUE(rig.inTransition());
    EXPECT_NEAR(logo->y, top, 1e-6);
    const auto tags = rig.liveTweenTags();
    EXPECT_EQ(std::ranges::count(tags, "menu"), 0);
    EXPECT_EQ(rig.liveTimers(), 0u);
    rig.settle();
    EXPECT_EQ(rig.current(), "modeSelect");
    EXPECT_EQ(rig.leakedSceneWork(), 0u);
}

TEST(MainmenuSettings, NoDemoButtonWhenItIsDisabled) {
    MenuWorld w;
    w.shell.ENABLE_DEMO_GAME_BUTTON = false;
    w.Open("mainmenu");
    EXPECT_EQ(w.rig.find("demoGame"), nullptr);
    w.rig.advance(700);
    EXPECT_EQ(w.rig.liveTweenTags(), std::vector<std::string>{"menu"});
    EXPECT_EQ(w.rig.engine().tweens().count(), 1u);  // the bob alone
}

}  // namespace
}  // namespace medplay
