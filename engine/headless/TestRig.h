// A test rig: one engine on the headless backend, with scripted touches by content point or
// by object name, the virtual clock, and the logs a play-through asserts on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/Headless.h"

namespace engine {

struct RigOptions {
    std::uint64_t seed = 1;
    // Empty: a fresh temporary folder (so every picture is missing).
    std::filesystem::path resourceDir;
    // Empty: a fresh temporary folder.
    std::filesystem::path documentsDir;
    bool quietLog = true;  // keep stderr clean; lines are still recorded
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
    void gotoScene(const std::string& name, Transition t = Transition::none());
    std::string current() const { return engine_->scenes().currentName(); }
    const std::vector<std::string>& history() const { return engine_->scenes().history(); }

    // Time.
    void advance(double ms) { engine_->advance(ms); }
    void frames(int n);
    // Advances frame by frame until the predicate holds or the time runs out.
    bool advanceUntil(const std::function<bool()>& done, double maxMs = 10000);

    // Touches at content points; each is dispatched at once, at the current time.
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
    // Drags the named object's centre onto the other's centre.
    bool dragOnto(const std::string& name, const std::string& target, int steps = 8);
    std::optional<Vec2> centreOf(const std::string& name) const;

    // Objects: the current scene's view and top layer first, then the whole stage.
    Obj find(const std::string& name) const;
    Obj findVisible(const std::string& name) const;
    std::vector<Obj> findAll(const std::string& name) const;

    // Logs.
    // Application events other than the per-frame one, in order.
    const std::vector<AppEvent>& events() const { return events_; }
    std::vector<std::string> eventNames() const;
    void clearEvents() { events_.clear(); }
    // Every log line (console lines included), as written.
    const std::vector<std::string>& logLines() const { return logLines_; }
    std::vector<std::string> consoleLines() const;
    bool logged(const std::string& fragment) const;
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
    std::vector<std::string> logLines_;
    std::vector<LogLevel> logLevels_;
};

}  // namespace engine
