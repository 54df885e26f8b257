// Scenes: a registry of scene factories and the manager that goes from one scene to the next.
//
// Going to B from A: B is built and its create handler runs (the current name is already "B"),
// then A's exit handler, then the transition, then B's enter handler. A stays built, hidden,
// until something removes it; removing runs its destroy handler, frees its view and top layer
// and ends every tween, timer and bus listener it owns. Going to a scene that is still built
// from an earlier visit removes that instance first, so every visit starts from scratch.
// Instances are freed at a safe point of the frame, never under a handler that is still
// running.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/EventBus.h"
#include "engine/Scheduler.h"

namespace engine {

class Engine;

struct Transition {
    enum class Effect { None, Fade };
    Effect effect = Effect::None;
    double timeMs = 0;

    static Transition none() { return {}; }
    static Transition fade(double ms) { return {Effect::Fade, ms}; }
    // The manager's own fade, for callers that name no time.
    static Transition plainFade();
};
inline constexpr double kPlainFadeMs = 400;

struct SceneContext {
    Engine* engine = nullptr;
    std::string name;
    GroupRef view;
    GroupRef top;
    Owner owner = kAppOwner;
};

class Scene {
  public:
    explicit Scene(const SceneContext& ctx) : ctx_(ctx) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void create() {}
    virtual void enter() {}
    virtual void exit() {}
    virtual void destroy() {}

    const std::string& name() const { return ctx_.name; }
    Engine& engine() const { return *ctx_.engine; }
    // The scene view: every layer of the scene lies in it.
    Group& view() const { return *ctx_.view; }
    const GroupRef& viewRef() const { return ctx_.view; }
    // Drawn above every scene view, freed with the scene.
    Group& topLayer() const { return *ctx_.top; }
    const GroupRef& topLayerRef() const { return ctx_.top; }
    Owner owner() const { return ctx_.owner; }

    // Work bound to this scene: it ends when the scene is removed.
    TimerId after(double ms, std::function<void()> fn) const;
    TimerId every(double ms, int count, std::function<void(int)> fn) const;
    TweenId tween(const Obj& target, TweenParams p) const;
    EventBus::Id listen(const std::string& event, EventBus::Listener fn) const;

  private:
    SceneContext ctx_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>(const SceneContext&)>;

// Create, Enter and Exit come just before that handler of the scene runs; Destroy once the
// scene has been removed and its work ended.
struct SceneEvent {
    enum class Kind { Create, Enter, Exit, Destroy };
    Kind kind;
    std::string name;
    Owner owner;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void registerScene(const std::string& name, SceneFactory factory);
    bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> registeredNames() const;

    // An unregistered name logs an error and changes nothing. While a transition runs the
    // request waits for its end (the latest request wins).
    void gotoScene(const std::string& name, Transition t = Transition::none());
    // Removing the current scene is refused.
    void removeScene(const std::string& name);
    void removeAll();

    const std::string& currentName() const { return current_; }
    const std::string& previousName() const { return previous_; }
    Scene* current() const;
    Scene* find(const std::string& name) const;
    bool inTransition() const { return transition_.has_value(); }
    // How many times a scene became current.
    std::uint64_t changeCount() const { return changes_; }
    std::vector<Owner> liveOwners() const;
    // One observer (a test rig, a profiler) hears every scene event; it must not change scenes.
    void setObserver(std::function<void(const SceneEvent&)> fn) { observer_ = std::move(fn); }

    // Called by the engine's loop.
    double nextDue() const;
    void update(double nowMs);
    void collectGarbage();

  private:
    struct Live {
        std::unique_ptr<Scene> scene;
        GroupRef view, top;
    };
    struct Running {
        std::string from, to;
        double start, timeMs;
    };
    void finishTransition();
    void enterCurrent();
    void destroyLive(Live& l);
    void tell(SceneEvent::Kind kind, const Scene& scene) const;

    Engine& engine_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, Live> live_;
    std::vector<Live> graveyard_;
    std::string current_, previous_;
    std::uint64_t changes_ = 0;
    std::optional<Running> transition_;
    std::optional<std::pair<std::string, Transition>> pending_;
    int busy_ = 0;  // inside a goto: nested requests wait
    Owner nextOwner_ = 1;
    std::function<void(const SceneEvent&)> observer_;
};

}  // namespace engine
