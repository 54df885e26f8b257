// The engine hub: built from its platform services, it owns the stage, the clock, the touch
// router, tweens, timers, the event bus, audio channels, device services and the scene
// manager, and runs the fixed 60 Hz frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/DisplayObject.h"
#include "engine/EventBus.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

class Alerts;

// A picture a scene may show, at the size it is shown at.
struct PictureRequest {
    BaseDir dir = BaseDir::Resource;
    std::string file;
    double width = 0, height = 0;
};

// The backend's picture store, told of a scene's pictures while the scene is being built, so
// it can have them ready before the scene is first drawn.
class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // The pictures of a new scene, those shown at once first. They go before any still
    // waiting from an earlier scene.
    virtual void preload(std::vector<PictureRequest> pictures) = 0;
};

// Every picture of the subtree: images, and every frame of an animation, hidden ones too;
// those that show when the subtree does come first. The root's own visibility is left out.
std::vector<PictureRequest> PicturesIn(const DisplayObject& root);

struct Platform {
    Mixer* mixer = nullptr;           // required
    DeviceBackend* device = nullptr;  // required
    TextMeasurer* text = nullptr;     // optional: estimates when absent
    std::filesystem::path resourceDir;
    std::filesystem::path documentsDir;
};

struct EngineConfig {
    double contentWidth = 768;
    double contentHeight = 1136;
    int fps = 60;
};

// One entry of the draw list: an object with its full transform, effective alpha and the
// content-space box it may be drawn in (the clip boxes of its ancestors; none when none clips).
struct DrawItem {
    const DisplayObject* obj;
    Affine world;
    double alpha;
    std::optional<Bounds> clip;
};

class Engine {
  public:
    Engine(const Platform& platform, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    double contentWidth() const { return config_.contentWidth; }
    double contentHeight() const { return config_.contentHeight; }
    double frameMs() const { return 1000.0 / config_.fps; }
    double now() const { return clock_.now(); }
    std::uint64_t frameCount() const { return frames_; }

    // The root above everything: scene views, then the scenes' top layers, then the engine's
    // own modal layer.
    Group& stage() { return *stage_; }
    Group& scenesLayer() { return *scenes_; }
    Group& topLayers() { return *tops_; }
    Group& systemLayer() { return *system_; }

    TouchRouter& touch() { return touch_; }
    Tweens& tweens() { return tweens_; }
    Timers& timers() { return timers_; }
    EventBus& events() { return events_; }
    Audio& audio() { return audio_; }
    Files& files() { return files_; }
    DeviceBackend& device() { return *device_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    SceneManager& scenes() { return *sceneManager_; }
    Alerts& alerts() { return *alerts_; }
    TextMeasurer* textMeasurer() { return text_; }

    // Sends an application event (logged at trace level).
    void send(const AppEvent& e);
    void send(const std::string& name) { send(AppEvent{name, {}}); }

    // Moves the clock forward by exactly ms, running every display frame that falls due
    // on the way; timers and tween completions fire at their exact times.
    void advance(double ms);
    // Runs up to and including the next display frame.
    void advanceFrame();
    // Dispatches queued input now, without moving the clock (scripted input).
    void processInput();

    // The app goes to the background or comes back: system events, touches cancelled.
    void suspend();
    void resume();

    // Everything drawn, back to front.
    void buildDrawList(std::vector<DrawItem>& out) const;
    static void BuildDrawList(const DisplayObject& root, const Affine& base, double alpha,
                              std::vector<DrawItem>& out,
                              const std::optional<Bounds>& clip = std::nullopt);

    // Where a new scene's pictures are announced (null: nowhere); the scene manager does it
    // right after the scene's create handler.
    void setPictureLoader(PictureLoader* loader) { pictures_ = loader; }
    void preloadPictures(const std::vector<const DisplayObject*>& roots);

    // Convenience constructors (not inserted anywhere).
    std::shared_ptr<Image> newImage(const std::string& path, double w, double h,
                                    BaseDir dir = BaseDir::Resource);
    std::shared_ptr<RectShape> newRect(double w, double h, double radius = 0);
    std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size,
                                  double wrapWidth = 0);
    std::shared_ptr<Group> newGroup();

  private:
    static void Walk(const DisplayObject& o, const Affine& parent, bool kept, double alpha,
                     std::vector<DrawItem>& out, const std::optional<Bounds>& clip);
    void stepTo(double t);
    void runFrameWork();
    void tickAnimations();

    EngineConfig config_;
    Log log_;
    Clock clock_;
    std::uint64_t frames_ = 0;
    Mixer* mixer_;
    DeviceBackend* device_;
    TextMeasurer* text_;
    GroupRef stage_, scenes_, tops_, system_;
    TouchRouter touch_;
    Tweens tweens_;
    Timers timers_;
    EventBus events_;
    Audio audio_;
    Files files_;
    Random random_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<Alerts> alerts_;
    PictureLoader* pictures_ = nullptr;
    std::vector<std::shared_ptr<FrameAnimation>> animScratch_;
};

}  // namespace engine
