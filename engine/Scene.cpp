// Scene registry and scene changes with their fade.
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// Builds scenes from registered factories, keeps them by name and moves from one to the next, at
// once or through a fade. gotoScene() does the switch; for a fade it leaves a Running record that
// update() advances until finishTransition(), and both ways end in enterCurrent(). A request made
// during a switch waits in pending_ and is taken up there. A removed scene loses its timers,
// tweens and listeners at once, but its instance stays in graveyard_ until collectGarbage() finds
// busy_ at zero.
Transition Transition::plainFade() {
    return fade(kPlainFadeMs);
}

TimerId Scene::after(double ms, std::function<void()> fn) const {
    return engine().timers().after(ms, std::move(fn), owner());
}

TimerId Scene::every(double ms, int count, std::function<void(int)> fn) const {
    return engine().timers().every(ms, count, std::move(fn), owner());
}

TweenId Scene::tween(const Obj& target, TweenParams p) const {
    return engine().tweens().to(target, std::move(p), owner());
}

EventBus::Id Scene::listen(const std::string& event, EventBus::Listener fn) const {
    return engine().events().add(event, std::move(fn), owner());
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

Scene* SceneManager::current() const {
    return find(current_);
}

Scene* SceneManager::find(const std::string& name) const {
    auto it = live_.find(name);
    return it == live_.end() ? nullptr : it->second.scene.get();
}

std::vector<Owner> SceneManager::liveOwners() const {
    std::vector<Owner> out;
    for (const auto& [n, l] : live_) out.push_back(l.scene->owner());
    return out;
}

void SceneManager::gotoScene(const std::string& name, Transition t) {
    auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        engine_.log().error("scene not registered: \"" + name + "\"");
        return;
    }
    // busy_ is above zero inside create, exit and enter handlers, so a request made there is
    // parked, not nested. Whether it names the current scene is judged only when it is taken up.
    if (transition_ || busy_ > 0) {
        pending_ = {name, t};
        return;
    }
    if (name == current_) {
        engine_.log().warning("already in scene \"" + name + "\"");
        return;
    }
    ++busy_;
    // Every visit starts fresh: an instance left built by an earlier visit goes first.
    if (live_.count(name) != 0) removeScene(name);
    // Empty on the first visit, so find(from) below gives null and no exit handler runs.
    const std::string from = current_;
    previous_ = from;
    current_ = name;
    ++changes_;
    {
        SceneContext ctx;
        ctx.engine = &engine_;
        ctx.name = name;
        ctx.view = std::make_shared<Group>();
        ctx.view->name = name;
        ctx.top = std::make_shared<Group>();
        ctx.top->name = name + ".top";
        // A new owner id for each visit: cancelOwner() for one visit cannot reach the work of a
        // later visit under the same name.
        ctx.owner = nextOwner_++;
        engine_.scenesLayer().insert(ctx.view);
        engine_.topLayers().insert(ctx.top);
        engine_.log().trace("scene " + name);
        Live l{factory->second(ctx), ctx.view, ctx.top};
        auto it = live_.emplace(name, std::move(l)).first;
        // Hidden until create() and the old scene's exit() are done, so a half-built scene does
        // not show.
        it->second.view->isVisible = false;
        it->second.top->isVisible = false;
        tell(SceneEvent::Kind::Create, *it->second.scene);
        it->second.scene->create();
        // Decoded while the fade runs, not in the draw that first shows them.
        engine_.preloadPictures({it->second.view.get(), it->second.top.get()});
    }
    Live& to = live_.at(name);
    to.view->toFront();
    to.top->toFront();
    // Looked up afresh: the new scene's create() may have removed the old one, which is no longer
    // current.
    if (Scene* old = find(from)) {
        tell(SceneEvent::Kind::Exit, *old);
        old->exit();
    }

    // A fade without a positive time becomes an immediate switch, which also keeps update() from
    // dividing by zero.
    const bool fade = t.effect == Transition::Effect::Fade && t.timeMs > 0;
    to.view->isVisible = true;
    to.top->isVisible = true;
    if (fade) {
        to.view->alpha = 0;
        to.top->alpha = 0;
        transition_ = Running{from, name, engine_.now(), t.timeMs};
        // enter() waits for finishTransition(). New requests are still parked meanwhile, because
        // transition_ is set.
        --busy_;
        return;
    }
    to.view->alpha = 1;
    to.top->alpha = 1;
    if (auto f = live_.find(from); f != live_.end()) {
        f->second.view->isVisible = false;
        f->second.top->isVisible = false;
    }
    --busy_;
    enterCurrent();
}

void SceneManager::enterCurrent() {
    ++busy_;
    if (Scene* s = current()) {
        tell(SceneEvent::Kind::Enter, *s);
        s->enter();
    }
    --busy_;
    // enter() may have asked for another scene. The slot is emptied before the call, since the
    // handlers that gotoScene() runs may fill it again.
    if (pending_ && !transition_) {
        auto p = std::move(*pending_);
        pending_.reset();
        gotoScene(p.first, p.second);
    }
}

double SceneManager::nextDue() const {
    if (!transition_) return std::numeric_limits<double>::infinity();
    // With a start of 1000 and 400 ms, the change of scenes at 1200 is due first, and from then on
    // the end at 1400.
    const double half = transition_->start + transition_->timeMs / 2;
    return engine_.now() < half ? half : transition_->start + transition_->timeMs;
}

void SceneManager::update(double now) {
    if (!transition_) return;
    const Running r = *transition_;
    // Judged against the end time nextDue() reports: (end - start) / timeMs may round to
    // just under 1, and the fade would never end while the clock waits on it.
    const bool over = now >= r.start + r.timeMs;
    const double k = over ? 1.0 : std::clamp((now - r.start) / r.timeMs, 0.0, 1.0);
    auto from = live_.find(r.from);
    auto to = live_.find(r.to);
    // The old scene may have been removed during the fade. Otherwise it fades out fully before the
    // new one rises: of 400 ms, at 100 the old has alpha 0.5 and the new 0, at 300 the old has 0
    // and the new 0.5.
    if (from != live_.end()) {
        const double a = k < 0.5 ? 1 - 2 * k : 0;
        from->second.view->alpha = a;
        from->second.top->alpha = a;
    }
    if (to != live_.end()) {
        const double a = k <= 0.5 ? 0 : 2 * k - 1;
        to->second.view->alpha = a;
        to->second.top->alpha = a;
    }
    if (over) finishTransition();
}

void SceneManager::finishTransition() {
    const Running r = *transition_;
    // Cleared before enterCurrent(), which leaves a parked request waiting as long as a transition
    // is set.
    transition_.reset();
    if (auto from = live_.find(r.from); from != live_.end() && r.from != current_) {
        from->second.view->isVisible = false;
        from->second.top->isVisible = false;
        from->second.view->alpha = 1;
        from->second.top->alpha = 1;
    }
    if (auto to = live_.find(r.to); to != live_.end()) {
        to->second.view->alpha = 1;
        to->second.top->alpha = 1;
    }
    enterCurrent();
}

void SceneManager::tell(SceneEvent::Kind kind, const Scene& scene) const {
    if (observer_) observer_({kind, scene.name(), scene.owner()});
}

void SceneManager::destroyLive(Live& l) {
    // Runs first, while the view and the scene's work still exist; timers and tweens it starts
    // under this owner are ended just below.
    l.scene->destroy();
    const Owner o = l.scene->owner();
    engine_.timers().cancelOwner(o);
    engine_.tweens().cancelOwner(o);
    engine_.events().removeOwner(o);
    l.view->removeSelf();
    l.top->removeSelf();
    tell(SceneEvent::Kind::Destroy, *l.scene);
}

void SceneManager::removeScene(const std::string& name) {
    if (name == current_) {
        engine_.log().warning("cannot remove the current scene \"" + name + "\"");
        return;
    }
    auto it = live_.find(name);
    if (it == live_.end()) return;
    // Taken out of live_ before destroy() runs, so a handler that removes the same name again
    // finds nothing and cannot destroy it twice.
    Live l = std::move(it->second);
    live_.erase(it);
    destroyLive(l);
    // The instance may be running a handler further up the stack: free it later.
    graveyard_.push_back(std::move(l));
}

void SceneManager::removeAll() {
    transition_.reset();
    pending_.reset();
    // Names are copied first because removeScene() erases from live_, which would break a loop
    // over it.
    std::vector<std::string> names;
    for (const auto& [n, l] : live_) names.push_back(n);
    // Without this, removeScene() would refuse the current scene and leave it built.
    current_.clear();
    for (const auto& n : names) removeScene(n);
}

void SceneManager::collectGarbage() {
    if (busy_ > 0) return;
    // Moved out before the instances are freed, so a destructor that removes another scene adds to
    // a separate vector.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    dead.clear();
}

}  // namespace engine
