// The mode screen "modeSelect": vaccine, standard and line mode.
#include <memory>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

namespace {

// The procedure screen of each mode button's value.
const char* ProcedureScreenOf(int mode) {
    switch (mode) {
        case 1:
            return "selectProcedureVaccine";
        case 2:
            return "selectProcedure";
        case 3:
            return "selectProcedureLine";
        default:
            // Any other value has no screen, including the 0 that BuildScreen gives a button whose
            // record has no VALUE.
            return nullptr;
    }
}

// Clicks when a touch begins anywhere on a picture and moves on when it ends on one named "play".
// The mode is the button's value, copied from its record by BuildScreen: value 3 leads to
// "selectProcedureLine". A value without a screen leaves the player here.
TouchHandler MakeModeHandler(Shell& shell) {
    return [&shell](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began) {
            shell.PlayGameSound(CLICK_SOUND);
        } else if (e.phase == engine::Phase::Ended && e.target && e.target->name == "play") {
            if (const char* next = ProcedureScreenOf(e.target->value)) {
                shell.engine().scenes().gotoScene(next, ScreenFade(data()));
            }
        }
        return true;
    };
}

class ModeSelect : public engine::Scene {
  public:
    ModeSelect(const engine::SceneContext& ctx, Shell& shell) : Scene(ctx), shell_(shell) {}

    void create() override {
        // Set before BuildScreen, or the buttons would be made with whatever the slot held before.
        shell_.OnModeTouch = MakeModeHandler(shell_);
        RequestBottomBanner(engine());
        const ContentTable& t = data();
        // The optional background becomes a pointer into the content table, or null when the table
        // has none.
        BuildScreen(shell_, *this, t.MODE_BG ? &*t.MODE_BG : nullptr, t.MODE_OBJ);
    }

    void enter() override { RemovePreviousScene(*this); }

  private:
    Shell& shell_;
};

}  // namespace

void RegisterModeSelect(Shell& shell) {
    shell.engine().scenes().registerScene("modeSelect", [&shell](const engine::SceneContext& ctx) {
        return std::make_unique<ModeSelect>(ctx, shell);
    });
}

}  // namespace medplay::menus
