// The soak's checks.
#include "tests/soak/Checks.h"

#include <algorithm>
#include <vector>

#include "baby/BabyCareScene.h"
#include "procedures/ProcedureScene.h"
#include "tests/soak/SoakKit.h"

namespace medplay::soak {

namespace {

using engine::Obj;

constexpr std::size_t kMaxObjects = 20000;
constexpr std::size_t kMaxWork = 2000;

}  // namespace

// Work owned by neither the app nor a scene still live: a removed scene's. Counted from the
// live side, so that the check costs the same after ten thousand scene changes.
std::size_t GameChecks::StrayWork() {
    engine::Engine& e = rig_.engine();
    std::vector<engine::Owner> owners = e.scenes().liveOwners();
    owners.push_back(engine::kAppOwner);
    std::size_t owned = 0;
    for (engine::Owner o : owners) {
        owned += e.tweens().countOwned(o) + e.timers().countOwned(o) + e.events().countOwned(o);
    }
    const std::size_t all = e.tweens().count() + e.timers().count() + e.events().count();
    return all > owned ? all - owned : 0;
}

std::string GameChecks::Find() {
    engine::Engine& e = rig_.engine();
    engine::SceneManager& scenes = e.scenes();
    if (std::size_t n = StrayWork()) {
        return std::to_string(n) + " tweens, timers or listeners of removed scenes alive";
    }
    std::vector<const engine::DisplayObject*> views, tops;
    for (const std::string& name : scenes.registeredNames()) {
        if (engine::Scene* s = scenes.find(name)) {
            views.push_back(s->viewRef().get());
            tops.push_back(s->topLayerRef().get());
        }
    }
    auto listed = [](const std::vector<const engine::DisplayObject*>& v, const Obj& o) {
        return std::find(v.begin(), v.end(), o.get()) != v.end();
    };
    for (const Obj& o : e.topLayers().children()) {
        if (!listed(tops, o))
            return "top layer \"" + o->name + "\" of a removed scene on the stage";
    }
    for (const Obj& o : e.scenesLayer().children()) {
        if (!listed(views, o)) return "view \"" + o->name + "\" of a removed scene on the stage";
    }
    for (int id = 0; id < fingers_; ++id) {
        if (e.touch().touchDown(id))
            return "touch #" + std::to_string(id) + " still down after it ended";
        if (Obj f = e.touch().focus(id))
            return "touch focus on \"" + NameOf(f) + "\" with every finger up";
    }
    // Work and objects that pile up with every touch (copies never freed, timers that
    // restart themselves twice) show as counts no scene comes near.
    std::size_t objects = 0;
    Walk(e.stage().shared_from_this(), [&](const Obj&) { ++objects; });
    if (objects > kMaxObjects || e.tweens().count() > kMaxWork || e.timers().count() > kMaxWork)
        return "runaway growth: " + std::to_string(objects) + " objects, " +
               std::to_string(e.tweens().count()) + " tweens, " +
               std::to_string(e.timers().count()) + " timers";
    engine::Scene* cur = scenes.current();
    if (!cur) return "no current scene";
    std::string held;
    auto look = [&](const Obj& o) {
        if (!held.empty()) return;
        if (const ToolFields* t = o->findFields<ToolFields>(); t && t->isFocus) {
            held = "tool \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
        } else if (const BabyToolFields* b = o->findFields<BabyToolFields>(); b && b->isFocus) {
            held = "tool \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
        } else if (const StickerFields* s = o->findFields<StickerFields>(); s && s->isFocus) {
            held = "sticker \"" + NameOf(o) + "\" still held (isFocus) with every finger up";
        }
    };
    Walk(cur->viewRef(), look);
    Walk(cur->topLayerRef(), look);
    if (!held.empty()) return held;
    // One scene change (the history does not grow while it fades) must not last.
    const std::size_t change = rig_.history().size();
    if (rig_.inTransition()) {
        if (!transitionSeen_ || transitionSeen_->second != change)
            transitionSeen_ = {e.now(), change};
        if (e.now() - transitionSeen_->first > 10000) return "a scene change fades for over 10 s";
    } else {
        transitionSeen_.reset();
        // Once no change fades, the current scene shows in full: nothing left it dark.
        if (!cur->view().isVisible || cur->view().alpha != 1 || !cur->topLayer().isVisible ||
            cur->topLayer().alpha != 1)
            return "the current scene is hidden or faded with no scene change running";
    }
    return {};
}

}  // namespace medplay::soak
