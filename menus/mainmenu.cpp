// The title screen "mainmenu": bobbing logo, Play, the store links, the pulsing demo button
// and the music and effects switches.
#include <functional>
#include <memory>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

namespace {

// Builds the title screen from the content table, then adds the two sound switches and, if
// enabled, the demo button. One touch handler, stored on the shell before the pictures are made,
// branches on the name of the touched picture, while the switches have tap listeners of their own.
// The logo and the demo button move in endless chains where each finished step starts the next.
// Leaving the screen breaks both chains, through a tag shared by their tweens and the id of the
// timer between two bobs.
constexpr const char* kTag = "menu";
constexpr double kBobDistance = 30;

// One switch: two pictures at one place, exactly one shown.
struct SoundSwitch {
    const char* onName;
    const char* onFile;
    const char* offName;
    const char* offFile;
    double y;
    const char* kind;  // SwitchMute kind
};
constexpr SoundSwitch kMusicSwitch{"musicOn",  "Images/GUI/button_musicon.png",
                                   "musicOff", "Images/GUI/button_musicoff.png",
                                   70,         "BG"};
constexpr SoundSwitch kEffectsSwitch{"soundOn",  "Images/GUI/button_soundon.png",
                                     "soundOff", "Images/GUI/button_soundoff.png",
                                     170,        "FX"};
constexpr double kSwitchX = 710;
constexpr double kSwitchSize = 90;
constexpr const char* kDemoPicture = "Images/GUI/demo_game_button.png";
constexpr double kDemoSize = 256;

// Clicks for any picture when the touch begins and acts only when it ends. The names must match
// those given to the pictures; an unknown one just clicks. The links are read from the shell at
// the time of the touch.
TouchHandler MakeMainmenuHandler(Shell& shell) {
    return [&shell](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began) {
            shell.PlayGameSound(CLICK_SOUND);
        } else if (e.phase == engine::Phase::Ended && e.target) {
            const std::string& name = e.target->name;
            if (name == "menuplay") {
                shell.engine().scenes().gotoScene("modeSelect", ScreenFade(data()));
            } else if (name == "moreGames") {
                shell.engine().device().openUrl(shell.MORE_GAMES_LINK);
            } else if (name == "demoGame") {
                shell.engine().device().openUrl(shell.DEMO_GAME_URL);
            }
        }
        return true;
    };
}

class Mainmenu : public engine::Scene {
  public:
    Mainmenu(const engine::SceneContext& ctx, Shell& shell) : Scene(ctx), shell_(shell) {}

    void create() override {
        // Must come before the pictures are made, since CreateImage attaches the slot as it
        // stands; the demo button below takes its listener from here too.
        shell_.OnMainmenuTouch = MakeMainmenuHandler(shell_);
        // A function that does nothing, so a call through the slot has no effect while this screen
        // is in use.
        shell_.UpdateMainmenu = [] {};
        RequestBottomBanner(engine());

        const ContentTable& t = data();
        auto group = engine().newGroup();
        if (t.MAINMENU_BG) group->insert(shell_.CreateImage(*t.MAINMENU_BG));
        engine::Obj last;
        for (const LayoutRecord& r : t.MAINMENU_OBJ) {
            auto obj = shell_.CreateImage(r);
            if (r.VALUE) obj->value = *r.VALUE;
            group->insert(obj);
            last = obj;
        }
        // The logo is whichever record comes last in MAINMENU_OBJ, so reordering the table changes
        // what bobs. With no records it stays null and BobLogo returns at once.
        logo_ = last;
        BobLogo();

        // Music counts as muted only at a channel volume of exactly 0; for the effects the shell
        // is asked.
        const bool musicMuted = engine().audio().getVolume(shell_.GetMusicChannel()) == 0;
        AddSwitch(*group, kMusicSwitch, musicMuted);
        AddSwitch(*group, kEffectsSwitch, shell_.getIsSoundMuted());

        if (shell_.ENABLE_DEMO_GAME_BUTTON) {
            auto demo = engine().newImage(kDemoPicture, kDemoSize, kDemoSize);
            demo->x = 120;
            demo->y = 700;
            demo->name = "demoGame";
            group->insert(demo);
            demo->addTouchListener(shell_.OnMainmenuTouch);
            demo_ = demo;
            PulseButton();
        }
        view().insert(group);
    }

    void enter() override {
        shell_.PlayMusic();
        RemovePreviousScene(*this);
    }

    void exit() override {
        engine().tweens().cancel(kTag);
        // During the 100 ms rest the bob has no tween for the tag to cancel. Without this line the
        // timer would start the logo again after the screen was left.
        engine().timers().cancel(bobRest_);
        bobRest_ = {};
    }

  private:
    // Down 30 in 1000 ms, up in 1500 ms, a 100 ms rest, again; no easing.
    void BobLogo() {
        if (!logo_) return;
        MoveLogo(kBobDistance, 1000, [this] {
            MoveLogo(-kBobDistance, 1500, [this] {
                bobRest_ = after(100, [this] {
                    // The timer has fired, so its id is dropped and exit does not cancel a spent
                    // one.
                    bobRest_ = {};
                    BobLogo();
                });
            });
        });
    }

    void MoveLogo(double dy, double ms, std::function<void()> then) {
        // The target is counted from where the logo stands when the step starts: from y = 200 it
        // goes to 230, then back to 200, so the cycles do not drift.
        tween(logo_,
              {.y = logo_->y + dy, .timeMs = ms, .onComplete = std::move(then), .tag = kTag});
    }

    // Both scales to 0.85 and back in 600 ms each, without rest.
    void PulseButton() {
        // Each step starts one tween and returns; the next step comes from its completion, so the
        // loop does not pile up calls.
        ScaleDemo(0.85, [this] { ScaleDemo(1, [this] { PulseButton(); }); });
    }

    void ScaleDemo(double scale, std::function<void()> then) {
        pulseHandle_ = tween(demo_, {.xScale = scale,
                                     .yScale = scale,
                                     .timeMs = 600,
                                     .onComplete = std::move(then),
                                     .tag = kTag});
    }

    // The switch keeps no state: which picture shows is the state, read back from the
    // channel volumes on every visit.
    void AddSwitch(engine::Group& group, const SoundSwitch& sw, bool muted) {
        auto on = Picture(sw.onFile, sw.onName, sw.y);
        auto off = Picture(sw.offFile, sw.offName, sw.y);
        const std::string kind = sw.kind;
        // The click plays before the switch acts, so muting the effects silences its own click.
        auto onTap = [this, kind](const engine::Obj& hide, const engine::Obj& show, bool mute) {
            // Each picture's listener refers to both pictures. Strong pointers would tie the pair
            // into a cycle that outlives the screen.
            return [this, kind, hide = std::weak_ptr(hide), show = std::weak_ptr(show),
                    mute](engine::TapEvent&) {
                shell_.PlayGameSound(CLICK_SOUND);
                engine::SetObjectShown(hide.lock(), false);
                engine::SetObjectShown(show.lock(), true);
                shell_.SwitchMute(mute, kind);
                return true;
            };
        };
        // A tap on the "on" picture hides it, shows the "off" one and mutes; a tap on the "off"
        // picture does the reverse.
        on->addTapListener(onTap(on, off, true));
        off->addTapListener(onTap(off, on, false));
        // Both pictures lie at the same place, so exactly one may start visible: with the music at
        // volume 0, muted is true and the "off" picture shows.
        engine::SetObjectShown(on, !muted);
        engine::SetObjectShown(off, muted);
        group.insert(on);
        group.insert(off);
    }

    engine::Obj Picture(const char* file, const char* name, double y) {
        auto img = engine().newImage(file, kSwitchSize, kSwitchSize);
        img->x = kSwitchX;
        img->y = y;
        img->name = name;
        return img;
    }

    Shell& shell_;
    engine::Obj logo_;
    engine::Obj demo_;
    engine::TimerId bobRest_;
    engine::TweenId pulseHandle_;
};

}  // namespace

void RegisterMainmenu(Shell& shell) {
    shell.engine().scenes().registerScene("mainmenu", [&shell](const engine::SceneContext& ctx) {
        return std::make_unique<Mainmenu>(ctx, shell);
    });
}

// Both pictures of each switch are listed, since either can be the one shown. The demo picture is
// listed whether or not its button is enabled.
void AddMainmenuAssets(std::vector<AssetEntry>& out) {
    for (const SoundSwitch& s : {kMusicSwitch, kEffectsSwitch}) {
        for (const char* file : {s.onFile, s.offFile}) {
            out.push_back({.path = file, .W = kSwitchSize, .H = kSwitchSize});
        }
    }
    out.push_back({.path = kDemoPicture, .W = kDemoSize, .H = kDemoSize});
}

}  // namespace medplay::menus
