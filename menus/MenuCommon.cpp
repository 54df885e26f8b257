// Shared pieces of the menu screens.
#include "menus/MenuCommon.h"

#include "engine/Engine.h"

namespace medplay::menus {

// Stateless helpers that the menu scenes call while being built, entered or left: they fill a view
// from layout records, ask for the banner, drop the scene just left and pick the transition.
engine::Transition ScreenFade(const ContentTable& table) {
    const SceneTransition& t = table.SCREEN_TRANSITION_FADE;
    if (t.effect == "fade") return engine::Transition::fade(t.timeMs);
    return engine::Transition::none();
}

void RequestBottomBanner(engine::Engine& engine) {
    engine.send(engine::AppEvent{"showBannerAd", {{"isBottom", true}}});
}

void RemovePreviousScene(engine::Scene& scene) {
    const std::string previous = scene.engine().scenes().previousName();
    // The name is empty when no scene came before. The second test stops a scene that was entered
    // from itself from being removed.
    if (!previous.empty() && previous != scene.name())
        scene.engine().scenes().removeScene(previous);
}

bool IsChoice(std::string_view name) {
    // A name shorter than six characters gives a shorter piece, which compares unequal and does
    // not throw.
    return name.substr(0, 6) == "select";
}

void BuildScreen(Shell& shell, engine::Scene& scene, const LayoutRecord* background,
                 const RecordList& records) {
    auto group = scene.engine().newGroup();
    if (background) group->insert(shell.CreateImage(*background));
    for (const LayoutRecord& r : records) {
        auto button = shell.CreateImage(r);
        button->value = r.VALUE.value_or(0);
        group->insert(button);
    }
    scene.view().insert(group);
}

}  // namespace medplay::menus
