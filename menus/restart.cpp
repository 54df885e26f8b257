// The pass-through scene "restart": the scene that went to it is built again from scratch.
#include <memory>
#include <string>

#include "content/data.h"
#include "engine/Engine.h"
#include "menus/MenuCommon.h"

namespace medplay::menus {

namespace {

class Restart : public engine::Scene {
  public:
    using Scene::Scene;

    void create() override { back_ = engine().scenes().previousName(); }

    // Removed here, after its exit handler stopped its loops and tags, the scene is loaded
    // afresh when it is gone to again; removed under create, it would never see its exit.
    void enter() override {
        if (!back_.empty()) engine().scenes().removeScene(back_);
        engine().scenes().gotoScene(back_.empty() ? "mainmenu" : back_, ScreenFade(data()));
    }

  private:
    std::string back_;
};

}  // namespace

void RegisterRestart(Shell& shell) {
    shell.engine().scenes().registerScene(
        "restart", [](const engine::SceneContext& ctx) { return std::make_unique<Restart>(ctx); });
}

}  // namespace medplay::menus
