// The patient screens of standard and vaccine mode, "selectPatient" and
// "selectPatientVaccine": one screen parameterised by its table and its back button.
#include <memory>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

// Builds the touch handler for one patient screen. The shell is held by reference and must outlive
// the handler, while choice is copied. A touch clicks when it begins and acts when it ends on an
// object, choosing the branch by that object's name: a patient leads to the scene of the procedure
// picked earlier, and the home and back buttons leave the screen.
TouchHandler MakePatientHandler(Shell& shell, PatientChoice choice) {
    return [&shell, choice](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began) {
            shell.PlayGameSound(CLICK_SOUND);
            return true;
        }
        if (e.phase != engine::Phase::Ended || !e.target) return true;
        engine::Engine& engine = shell.engine();
        const ContentTable& table = choice.table();
        const std::string& name = e.target->name;
        if (IsChoice(name)) {
            // Opened by name, the screen has no procedure to start: nothing but a log line.
            const std::string_view next =
                shell.selectedProcedure ? table.GameModeScene(*shell.selectedProcedure) : "";
            // Empty also covers a procedure for which the table yields no scene. Returning here
            // keeps selectedChar unchanged and the player on this screen.
            if (next.empty()) {
                engine.log().warning("patient " + std::to_string(e.target->value) +
                                     " chosen with no procedure selected");
                return true;
            }
            shell.selectedChar = e.target->value;
            engine.scenes().gotoScene(std::string(next), ScreenFade(table));
            if (choice.interstitial) {
                // Not the screen's: it fires during the fade, after the screen is gone.
                engine.timers().after(
                    50, [&engine] { engine.send("showInterstitial"); }, engine::kAppOwner);
            }
        } else if (name == "homeButton") {
            engine.scenes().gotoScene("mainmenu", ScreenFade(table));
        } else if (name == "backButton") {
            engine.scenes().gotoScene(choice.backScene, ScreenFade(table));
        }
        // Names that match no branch end here as well, so the handler consumes every touch it
        // receives.
        return true;
    };
}

namespace {

struct PatientScreen {
    const char* scene;
    PatientChoice choice;
};

// The rows have static storage, so the references that factories and scenes keep to them stay
// valid after registration.
constexpr PatientScreen kScreens[] = {
    {"selectPatient", {.table = &data, .backScene = "selectProcedure", .interstitial = true}},
    {"selectPatientVaccine",
     {.table = &dataVaccine, .backScene = "selectProcedureVaccine", .interstitial = true}},
};

class SelectPatient : public engine::Scene {
  public:
    SelectPatient(const engine::SceneContext& ctx, Shell& shell, const PatientScreen& screen)
        : Scene(ctx), shell_(shell), screen_(screen) {}

    void create() override {
        // Both patient screens write the same shell slot, so the one created last supplies the
        // handler.
        shell_.OnSelectPatientTouch = MakePatientHandler(shell_, screen_.choice);
        shell_.UpdateMainmenu = [] {};
        RequestBottomBanner(engine());
        const ContentTable& t = screen_.choice.table();
        // A table without a background passes null; otherwise the pointer refers to the table's
        // own record, not to a copy.
        BuildScreen(shell_, *this, t.SELECT_PATIENT_BG ? &*t.SELECT_PATIENT_BG : nullptr,
                    t.SELECT_PATIENT);
    }

    void enter() override { RemovePreviousScene(*this); }

  private:
    Shell& shell_;
    const PatientScreen& screen_;
};

}  // namespace

void RegisterSelectPatient(Shell& shell) {
    for (const PatientScreen& screen : kScreens) {
        // The captured screen refers to the array row itself, so it is still valid when the
        // factory runs after this loop has ended.
        shell.engine().scenes().registerScene(
            screen.scene, [&shell, &screen](const engine::SceneContext& ctx) {
                return std::make_unique<SelectPatient>(ctx, shell, screen);
            });
    }
}

}  // namespace medplay::menus
