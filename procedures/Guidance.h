// Guidance of the procedure frames: the hint sparkle on the next tool, the completion
// sparkle, the blinking hint arrow beside a target, and the instruction banner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace medplay {

// Blinks the picture for ever: to alpha 0 in halfMs, back to 1 in halfMs, each tween tagged
// `tag`. The loop ends when the picture is removed or the tag cancelled. onTween, when
// given, receives the id of each tween as it starts.
void Blink(const engine::Scene& scene, const engine::Obj& picture, const std::string& tag,
           double halfMs = 300, std::function<void(engine::TweenId)> onTween = {});

// One per scene visit; every picture it makes belongs to the scene.
class Guidance {
  public:
    static constexpr int kHintFrames = 14;
    static constexpr int kCompletionFrames = 10;
    static constexpr double kFrameMs = 50;
    static constexpr double kSparkleSize = 512;
    static constexpr double kSparkleScale = 0.3;
    static constexpr const char* kArrowPicture = "Images/tools/arrow1.png";
    static constexpr double kArrowSize = 50;
    static constexpr double kBlinkMs = 300;
    static constexpr double kBannerWidth = 768;
    static constexpr double kBannerHeight = 128;
    static constexpr const char* kBannerFolder = "Images/text/";
    static constexpr const char* kCompletionPrefix = "Images/effect/complete/found";
    static constexpr const char* kHintPrefix = "Images/effect/hint/hint";

    // The tool the hint sparkle marks, looked up afresh on every frame of the loop.
    using ToolFinder = std::function<engine::Obj(const std::string& name)>;

    explicit Guidance(const engine::Scene& scene);
    Guidance(const Guidance&) = delete;
    Guidance& operator=(const Guidance&) = delete;

    // The hidden sparkle frames of a visit, completion frames first, on top of `into`.
    void MakeSparkles(engine::Group& into);
    void SetToolFinder(ToolFinder finder) { findTool_ = std::move(finder); }
    // Where the hint arrow goes; the banner goes on top of `bannerGroup`, centred at
    // (0.5 width, 0.075 height) of the content area.
    void SetLayers(engine::Group* arrowGroup, engine::Group* bannerGroup, double width,
                   double height);
    // False: a hidden or fully transparent tool gets no hint sparkle, and the loop stops.
    void SetSparkleHiddenTools(bool sparkle) { sparkleHiddenTools_ = sparkle; }

    // Loops the hint sparkle (tag "next") on the tool named currentToolName, from frame i.
    void PlayHintSparkle(int i = 1);
    // currentToolName = name, and the hint starts afresh from frame 1.
    void RestartHint(const std::string& name);
    // Cancels the hint loop and hides its frames.
    void StopHint();
    void HideHintSparkle();
    // The completion frames, 50 ms each (tag "animations"), at the object's place; at the
    // content centre once the object has been removed.
    void PlayCompletionSparkle(const engine::Obj& pos, int i = 1);

    // The arrow beside the target (mirrored with flip), blinking (tag "animations"); no
    // target: the arrow only goes.
    void ShowHintArrowAt(const engine::Obj& target, bool flip = false);
    // The same arrow with its centre on a content point of the caller's choosing.
    void PlaceHintArrow(engine::Vec2 centre, bool flip = false);
    void RemoveHintArrow() { ShowHintArrowAt(nullptr); }

    // Replaces the banner (file under "Images/text/").
    void ShowBanner(const std::string& file);
    void RemoveBanner();

    std::string currentToolName;
    const std::vector<engine::Obj>& HintSparkle() const { return hint_; }
    const std::vector<engine::Obj>& CompletionSparkle() const { return completion_; }
    const engine::Obj& HintArrow() const { return arrow_; }
    const engine::Obj& InstructionBanner() const { return banner_; }

  private:
    void RemoveArrow();
    // Frame i of the pictures at the object's place for one frame time, then next.
    void ShowFrame(const std::vector<engine::Obj>& frames, int i, const engine::Obj& at,
                   const char* tag, std::function<void()> next);

    const engine::Scene& scene_;
    ToolFinder findTool_;
    engine::Group* arrowGroup_ = nullptr;
    engine::Group* bannerGroup_ = nullptr;
    double width_ = 768;
    double height_ = 1136;
    bool sparkleHiddenTools_ = true;
    std::vector<engine::Obj> hint_;
    std::vector<engine::Obj> completion_;
    engine::Obj arrow_;
    engine::TweenId arrowBlink_;
    engine::Obj banner_;
};

}  // namespace medplay
