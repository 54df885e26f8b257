// The whole game on the headless rig, opened on a baby-care scene by name, and the touches
// its tests share: by content point, onto a tool's sensor place, through the pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "baby/BabyCareScene.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

using engine::Obj;
using engine::Vec2;

inline Vec2 Centre(const Obj& o) {
    const auto b = o ? o->contentBounds() : std::nullopt;
    return b ? b->centre() : Vec2{-1000, -1000};
}

class BabyRig {
  public:
    // Failing ad loads keep the interstitial overlay off the screen, so touches reach the
    // scenes; loading ads bring the banner the main menu asks for, which stays at the bottom.
    // Effects are short, so that a long scripted visit never finds every channel busy.
    explicit BabyRig(bool adsLoad = false) {
        g.game.setFailAdLoads(!adsLoad);
        g.rig.mixer().setDefaultDuration(20);
        g.start();
    }

    engine::TestRig& rig() { return g.rig; }
    Shell& shell() { return g.shell(); }

    // Opens the scene as --scene does, with baby `baby`; the sounds its opening played are
    // kept in openingSounds, and forgotten by the mixer.
    template <class T = BabyCareScene>
    T& Enter(const std::string& scene, std::optional<int> baby = 1) {
        // A scene is not gone to again while it is current: a fresh visit comes from the menu.
        if (rig().current() == scene) {
            rig().gotoScene("mainmenu");
            rig().settle();
        }
        shell().selectedChar = baby;
        rig().mixer().clear();
        rig().gotoScene(scene);
        rig().settle();
        auto* s = dynamic_cast<T*>(rig().currentScene());
        EXPECT_NE(s, nullptr) << scene;
        openingSounds = rig().playedSounds();
        rig().mixer().clear();
        return *s;
    }
    BabyCareScene& scene() { return *dynamic_cast<BabyCareScene*>(rig().currentScene()); }

    int Count(const std::string& sound) const {
        const auto played = g.rig.playedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    void Press(Vec2 p, int id = 0) { rig().press(p.x, p.y, id); }
    void Move(Vec2 p, int id = 0) { rig().move(p.x, p.y, id); }
    void Release(Vec2 p, int id = 0) { rig().release(p.x, p.y, id); }
    void Tap(Vec2 p) { rig().tap(p.x, p.y); }
    void Tap(const Obj& o) { Tap(Centre(o)); }

    Obj Tool(const std::string& name) {
        for (const Obj& t : scene().tools()) {
            if (t->name == name) return t;
        }
        ADD_FAILURE() << "no tool " << name;
        return nullptr;
    }
    BabyToolFields& Fields(const Obj& tool) { return tool->fields<BabyToolFields>(); }
    Obj Button(int index) { return scene().GameplayButton(index); }

    // Presses the tool and moves the finger until the tool's sensor rests at `at` (content
    // point); the finger stays down.
    void CarrySensorTo(const Obj& tool, Vec2 at, int id = 0) {
        const Vec2 press = Centre(tool);
        const BabyToolFields& f = Fields(tool);
        const Vec2 ref = engine::ContentPosition(*tool);
        Press(press, id);
        Move({at.x - f.sensorOffsetX + (press.x - ref.x),
              at.y - f.sensorOffsetY + (press.y - ref.y)},
             id);
    }
    // Taps "forward" and waits for each slide, until page `page` shows.
    void GoToPage(int page) {
        while (scene().currToolGroup() < page) {
            Tap(Button(scene().table().INDEX_FORWARD));
            rig().advance(200);
        }
    }
    // The end page, then "stickers": the sticker list is open.
    void OpenStickers() {
        GoToPage(static_cast<int>(scene().toolPages().size()));
        for (const Obj& t : scene().tools()) {
            if (t->name == "stickers") Tap(t);
        }
    }
    // Home from the end page; true once the main menu is current.
    bool GoHome() {
        GoToPage(static_cast<int>(scene().toolPages().size()));
        Tap(Button(scene().table().INDEX_HOME));
        rig().settle();
        return rig().current() == "mainmenu";
    }

    GameRig g;
    std::vector<std::string> openingSounds;
};

}  // namespace medplay::testing
