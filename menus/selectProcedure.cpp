// The procedure screens of the three modes: "selectProcedure", "selectProcedureVaccine" and
// "selectProcedureLine", one screen parameterised by its table and where a choice leads.
#include <memory>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

namespace {

// One row holds what differs between the procedure screens; the handler and the scene class read
// the rest from the table.
struct ProcedureScreen {
    const char* scene;
    // A function pointer, so that the rows can be compile-time constants while the content is
    // fetched when a screen needs it.
    const ContentTable& (*table)();
    // Where a procedure button leads; null: straight to the table's GAME_MODE entry.
    const char* patientScene;
    bool interstitialOnCreate;
};

// Fields a row leaves out are zeroed: the first two rows get interstitialOnCreate false, and the
// line row gets a null patientScene.
constexpr ProcedureScreen kScreens[] = {
    {.scene = "selectProcedure", .table = &data, .patientScene = "selectPatient"},
    {.scene = "selectProcedureVaccine",
     .table = &dataVaccine,
     .patientScene = "selectPatientVaccine"},
    {.scene = "selectProcedureLine", .table = &dataLine, .interstitialOnCreate = true},
};

// Unlike the patient handler this one keeps a reference to its row, so it must be given a row of
// kScreens or another record that outlives it.
TouchHandler MakeProcedureHandler(Shell& shell, const ProcedureScreen& screen) {
    return [&shell, &screen](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began) {
            shell.PlayGameSound(CLICK_SOUND);
            return true;
        }
        if (e.phase != engine::Phase::Ended || !e.target) return true;
        const ContentTable& table = screen.table();
        engine::SceneManager& scenes = shell.engine().scenes();
        const std::string& name = e.target->name;
        if (IsChoice(name)) {
            // Stored before the branch because the patient screen looks its next scene up by it.
            // With value 4 in standard mode, "selectPatient" opens and later asks for
            // GameModeScene(4); in line mode GameModeScene(4) is asked for right here, and
            // selectedChar is not touched.
            shell.selectedProcedure = e.target->value;
            if (screen.patientScene) {
                scenes.gotoScene(screen.patientScene, ScreenFade(table));
            } else if (auto next = table.GameModeScene(e.target->value); !next.empty()) {
                scenes.gotoScene(std::string(next), ScreenFade(table));
            } else {
                // The choice stays stored although no scene opens, and the player remains on this
                // screen.
                shell.engine().log().warning("no procedure " + std::to_string(e.target->value) +
                                             " on \"" + screen.scene + "\"");
            }
        } else if (name == "homeButton") {
            scenes.gotoScene("mainmenu", ScreenFade(table));
        } else if (name == "backButton") {
            // All three screens share this way back, so the row needs no back scene of its own.
            scenes.gotoScene("modeSelect", ScreenFade(table));
        }
        return true;
    };
}

class SelectProcedure : public engine::Scene {
  public:
    SelectProcedure(const engine::SceneContext& ctx, Shell& shell, const ProcedureScreen& screen)
        : Scene(ctx), shell_(shell), screen_(screen) {}

    void create() override {
        shell_.OnSelectProcedureTouch = MakeProcedureHandler(shell_, screen_);
        shell_.UpdateMainmenu = [] {};
        RequestBottomBanner(engine());
        // Line mode skips the patient screen, whose handler sends this event in the other two
        // modes.
        if (screen_.interstitialOnCreate) engine().send("showInterstitial");
        const ContentTable& t = screen_.table();
        BuildScreen(shell_, *this, t.SELECT_PROCEDURE_BG ? &*t.SELECT_PROCEDURE_BG : nullptr,
                    t.SELECT_PROCEDURE);
    }

    void enter() override { RemovePreviousScene(*this); }

  private:
    Shell& shell_;
    const ProcedureScreen& screen_;
};

}  // namespace

void RegisterSelectProcedure(Shell& shell) {
    for (const ProcedureScreen& screen : kScreens) {
        // Registration stores only a factory; the scene object is made when the factory is called.
        shell.engine().scenes().registerScene(
            screen.scene, [&shell, &screen](const engine::SceneContext& ctx) {
                return std::make_unique<SelectProcedure>(ctx, shell, screen);
            });
    }
}

}  // namespace medplay::menus
