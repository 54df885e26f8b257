// The sparkles, the hint arrow and the banner.
#include "procedures/Guidance.h"

#include "engine/DisplayHelper.h"
#include "engine/Engine.h"

namespace medplay {

// Runs the looping and one-shot picture effects that guide the player, each as a chain of scene
// tweens whose completion starts the next link. The sparkles share ShowFrame, which shows one
// picture for one frame time and then hands on to the caller's next index; the hint wraps round,
// while the completion run ends. The arrow blinks through Blink and keeps the id of its current
// tween, so that it can be stopped alone. SetLayers, SetToolFinder and MakeSparkles must come
// first, since without them the arrow, banner or sparkles are skipped.
void Blink(const engine::Scene& scene, const engine::Obj& picture, const std::string& tag,
           double halfMs, std::function<void(engine::TweenId)> onTween) {
    // A missing picture would make the tween a bare wait that loops for nothing.
    if (!picture || !picture->exists()) return;
    // The closures hold the picture weakly, so a blink in progress does not keep a removed picture
    // alive; a failed lock ends the loop.
    const std::weak_ptr<engine::DisplayObject> weak = picture;
    auto back = [&scene, weak, tag, halfMs, onTween] {
        auto p = weak.lock();
        if (!p || !p->exists()) return;
        const engine::TweenId id = scene.tween(
            p, {.alpha = 1,
                .timeMs = halfMs,
                .onComplete = [&scene, weak, tag, halfMs,
                               onTween] { Blink(scene, weak.lock(), tag, halfMs, onTween); },
                .tag = tag});
        if (onTween) onTween(id);
    };
    const engine::TweenId id =
        scene.tween(picture, {.alpha = 0, .timeMs = halfMs, .onComplete = back, .tag = tag});
    if (onTween) onTween(id);
}

Guidance::Guidance(const engine::Scene& scene) : scene_(scene) {}

void Guidance::SetLayers(engine::Group* arrowGroup, engine::Group* bannerGroup, double width,
                         double height) {
    arrowGroup_ = arrowGroup;
    bannerGroup_ = bannerGroup;
    width_ = width;
    height_ = height;
}

void Guidance::MakeSparkles(engine::Group& into) {
    auto frames = [&](const std::string& prefix, int count, const char* name) {
        std::vector<engine::Obj> out;
        for (int i = 1; i <= count; ++i) {
            auto pic = scene_.engine().newImage(prefix + std::to_string(i) + ".png", kSparkleSize,
                                                kSparkleSize);
            pic->name = name;
            pic->xScale = pic->yScale = kSparkleScale;
            pic->isVisible = false;
            into.insert(pic);
            out.push_back(pic);
        }
        return out;
    };
    completion_ = frames(kCompletionPrefix, kCompletionFrames, "CompletionSparkle");
    hint_ = frames(kHintPrefix, kHintFrames, "HintSparkle");
}

void Guidance::HideHintSparkle() {
    for (const engine::Obj& pic : hint_) pic->isVisible = false;
}

void Guidance::StopHint() {
    // The cancelled tween no longer reaches the completion that hides its frame, so the frames are
    // hidden here as well.
    scene_.engine().tweens().cancel("next", scene_.owner());
    HideHintSparkle();
}

void Guidance::RestartHint(const std::string& name) {
    currentToolName = name;
    StopHint();
    PlayHintSparkle();
}

// Index i counts from 1, so frame 1 is frames[0]; an index outside the list ends the chain without
// calling next. The object `at` must not be null, which both callers check.
void Guidance::ShowFrame(const std::vector<engine::Obj>& frames, int i, const engine::Obj& at,
                         const char* tag, std::function<void()> next) {
    if (i < 1 || i > static_cast<int>(frames.size())) return;
    const engine::Obj pic = frames[static_cast<std::size_t>(i - 1)];
    if (!pic->exists()) return;
    // A target that a step has removed is gone: its sparkle plays at the content centre.
    const engine::Engine& e = scene_.engine();
    engine::MoveToContent(*pic, at->exists()
                                    ? engine::ContentPosition(*at)
                                    : engine::Vec2{e.contentWidth() / 2, e.contentHeight() / 2});
    pic->isVisible = true;
    pic->toFront();
    const std::weak_ptr<engine::DisplayObject> weak = pic;
    // This tween changes no property and serves as the frame's timer: 14 hint frames of 50 ms make
    // a 700 ms loop.
    scene_.tween(pic, {.timeMs = kFrameMs,
                       .onComplete =
                           [weak, next = std::move(next)] {
                               if (auto p = weak.lock()) p->isVisible = false;
                               next();
                           },
                       .tag = tag});
}

void Guidance::PlayHintSparkle(int i) {
    if (currentToolName.empty() || !findTool_) return;
    // After frame 14 the chain asks for 15, which becomes 1 and closes the loop.
    if (i < 1 || i > kHintFrames) i = 1;
    const engine::Obj tool = findTool_(currentToolName);
    // Returning here ends the loop for good; a tool that appears later needs a new PlayHintSparkle
    // or RestartHint.
    if (!tool || !tool->exists()) return;
    if (!sparkleHiddenTools_ && (!tool->isVisible || tool->alpha <= 0)) return;
    ShowFrame(hint_, i, tool, "next", [this, i] { PlayHintSparkle(i + 1); });
}

void Guidance::PlayCompletionSparkle(const engine::Obj& pos, int i) {
    // Frame 10 asks for 11, which ends the run here instead of wrapping.
    if (i < 1 || i > kCompletionFrames || !pos) return;
    ShowFrame(completion_, i, pos, "animations",
              [this, pos, i] { PlayCompletionSparkle(pos, i + 1); });
}

void Guidance::ShowHintArrowAt(const engine::Obj& target, bool flip) {
    if (!target || !target->exists()) {
        RemoveArrow();
        return;
    }
    const engine::Vec2 p = engine::ContentPosition(*target);
    // For a target at (400, 500) the arrow's centre lands at (350, 525); flip mirrors the picture
    // but does not move it.
    PlaceHintArrow({p.x - kArrowSize, p.y + kArrowSize / 2}, flip);
}

void Guidance::RemoveArrow() {
    if (!arrow_) return;
    // Cancelled by id, because the tag "animations" is shared with the completion sparkle, which
    // must go on playing.
    scene_.engine().tweens().cancel(arrowBlink_);
    arrow_->removeSelf();
    arrow_.reset();
    arrowBlink_ = {};
}

void Guidance::PlaceHintArrow(engine::Vec2 centre, bool flip) {
    RemoveArrow();
    if (arrowGroup_ == nullptr) return;
    auto arrow = scene_.engine().newImage(kArrowPicture, kArrowSize, kArrowSize);
    arrow->name = "HintArrow";
    arrowGroup_->insert(arrow);
    engine::MoveToContent(*arrow, centre);
    if (flip) arrow->xScale = -1;
    // Stored before Blink is called, since Blink reports its first tween id before it returns and
    // the callback compares against arrow_.
    arrow_ = arrow;
    const std::weak_ptr<engine::DisplayObject> weak = arrow;
    Blink(scene_, arrow, "animations", kBlinkMs, [this, weak](engine::TweenId id) {
        // An id reported for an arrow that has since been replaced must not overwrite the id of
        // the current one.
        if (weak.lock() == arrow_) arrowBlink_ = id;
    });
}

void Guidance::ShowBanner(const std::string& file) {
    RemoveBanner();
    if (bannerGroup_ == nullptr) return;
    auto banner = scene_.engine().newImage(kBannerFolder + file, kBannerWidth, kBannerHeight);
    banner->name = "InstructionBanner";
    // With the default 768 by 1136 area the centre is (384, 85.2).
    banner->x = 0.5 * width_;
    banner->y = 0.075 * height_;
    bannerGroup_->insert(banner);
    banner_ = banner;
}

void Guidance::RemoveBanner() {
    if (banner_) banner_->removeSelf();
    banner_.reset();
}

}  // namespace medplay
