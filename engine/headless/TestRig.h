// A test rig: one engine on the headless backend, with scripted touches by content point or
// by object name, the virtual clock, and the logs a play-through asserts on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Alerts.h"
#include "engine/Engine.h"
#include "engine/headless/Headless.h"

namespace engine {

// A scene made of closures, for tests that need scenes of their own; each handler may be left
// empty.
struct SceneHooks {
    std::function<void(Scene&)> create, enter, exit, destroy;
};

class ScriptedScene : public Scene {
  public:
    ScriptedScene(const SceneContext& ctx, SceneHooks hooks)
        : Scene(ctx), hooks_(std::move(hooks)) {}
    void create() override { run(hooks_.create); }
    void enter() override { run(hooks_.enter); }
    void exit() override { run(hooks_.exit); }
    void destroy() override { run(hooks_.destroy); }

  private:
    void run(const std::function<void(Scene&)>& fn) {
        if (fn) fn(*this);
    }
    SceneHooks hooks_;
};

SceneFactory ScriptedSceneFactory(SceneHooks hooks);

struct RigOptions {
    std::uint64_t seed = 1;
    // Empty: a fresh temporary folder (so every picture is missing).
    std::filesystem::path resourceDir;
    // Empty: a fresh temporary folder.
    std::filesystem::path documentsDir;
    bool quietLog = true;  // keep stderr clean; lines are still recorded
    EngineConfig engine;   // content area and frame rate
};

class TestRig {
  public:
    explicit TestRig(RigOptions options = {});
    ~TestRig();

    Engine& engine() { return *engine_; }
    RecordingMixer& mixer() { return mixer_; }
    RecordingDevice& device() { return device_; }
    const std::filesystem::path& documentsDir() const { return documents_; }
    const std::filesystem::path& resourceDir() const { return resource_; }

    // Scenes.
    void registerScene(const std::string& name, SceneFactory f);
    void registerScene(const std::string& name, SceneHooks hooks);
    void gotoScene(const std::string& name, Transition t = Transition::none());
    std::string current() const { return engine_->scenes().currentName(); }
    std::string previous() const { return engine_->scenes().previousName(); }
    Scene* currentScene() const { return engine_->scenes().current(); }
    // Every scene that became current, in order.
    const std::vector<std::string>& history() const { return history_; }
    bool inTransition() const { return engine_->scenes().inTransition(); }
    // Advances frame by frame until no transition runs; false when it still runs at maxMs.
    bool settle(double maxMs = 10000);

    // Time.
    void advance(double ms) { engine_->advance(ms); }
    void frames(int n);
    // Advances frame by frame until the predicate holds or the time runs out.
    bool advanceUntil(const std::function<bool()>& done, double maxMs = 10000);

    // Touches at content points; each is dispatched at once, at the current time, so a drag
    // without time between its steps delivers every "moved" (a device delivers one per frame:
    // post through engine().touch() and advance a frame to get that).
    void press(double x, double y, int id = 0);
    void move(double x, double y, int id = 0);
    void release(double x, double y, int id = 0);
    void cancel(double x, double y, int id = 0);
    // Press and release on the spot (also makes a tap).
    void tap(double x, double y);
    // Press, `steps` moves along the line, release at the end.
    void drag(Vec2 from, Vec2 to, int steps = 8, double msPerStep = 0);

    // By object name (the top-most existing, visible one; see find).
    bool tapObject(const std::string& name);
    bool pressObject(const std::string& name);
    // The finger, already down, moves to (or is lifted over) the named object's centre.
    bool moveToObject(const std::string& name);
    bool releaseOnObject(const std::string& name);
    // Drags the named object's centre onto the other's centre.
    bool dragOnto(const std::string& name, const std::string& target, int steps = 8);
    std::optional<Vec2> centreOf(const std::string& name) const;

    // Objects: the current scene's view and top layer first, then the whole stage.
    Obj find(const std::string& name) const;
    Obj findVisible(const std::string& name) const;
    std::vector<Obj> findAll(const std::string& name) const;
    // One line per object of the stage, indented by depth: kind, name, file, shown state and
    // content bounds; for failure messages.
    std::string dumpTree() const;

    // The engine's alert on screen (null when none), and answering it by tapping its button
    // (numbered from 1), as a finger would.
    const AlertInfo* alert() const;
    bool answerAlert(int button);

    // Logs.
    // Application events other than the per-frame one, in order.
    const std::vector<AppEvent>& events() const { return events_; }
    std::vector<std::string> eventNames() const;
    void clearEvents() { events_.clear(); }
    // Forgets the events, log lines, sound calls, saves and captures recorded so far, so that
    // a long run does not grow by its records.
    void clearRecords();
    std::size_t countEvents(const std::string& name) const;
    // The last event of that name, or null.
    const AppEvent* lastEvent(const std::string& name) const;
    // Base file names of the sounds played, in order.
    std::vector<std::string> playedSounds() const { return mixer_.playedFiles(); }
    // Every log line (console lines included), as written.
    const std::vector<std::string>& logLines() const { return logLines_; }
    std::vector<std::string> consoleLines() const;
    bool logged(const std::string& fragment) const;
    // How many lines hold the fragment.
    std::size_t timesLogged(const std::string& fragment) const;
    std::vector<std::string> liveTweenTags() const { return engine_->tweens().liveTags(); }
    std::size_t liveTimers() const { return engine_->timers().count(); }
    std::size_t liveTweens() const { return engine_->tweens().count(); }
    // Tweens, timers and listeners still owned by removed scenes (should be none).
    std::size_t leakedSceneWork() const;

  private:
    std::unique_ptr<TempDir> tempResource_, tempDocuments_;
    std::filesystem::path resource_, documents_;
    RecordingMixer mixer_;
    RecordingDevice device_;
    EstimatingTextMeasurer text_;
    std::unique_ptr<Engine> engine_;
    std::vector<AppEvent> events_;
    std::vector<std::string> history_;
    std::vector<Owner> removedOwners_;
    std::vector<std::string> logLines_;
    std::vector<LogLevel> logLevels_;
};

}  // namespace engine
