// The frame loop and the engine's wiring of its services.
#include "engine/Engine.h"

#include <cmath>

#include "engine/Alerts.h"

namespace engine {

// Drives the game frame by frame and turns the display tree into draw and picture lists. Time
// moves through stepTo, which runs due timers, tween ends and scene work in order of time;
// runFrameWork then does the once-per-frame work at the instant reached. The constructor hangs
// three layers under one stage, so their order of insertion is both the drawing order and the
// order in which Walk meets them. The scene manager and alerts are made in the body, since they
// take the engine itself, and the touch router asks them for its state through closures each time.
Engine::Engine(const Platform& platform, EngineConfig config)
    : config_(config),
      mixer_(platform.mixer),
      device_(platform.device),
      text_(platform.text),
      stage_(std::make_shared<Group>()),
      scenes_(std::make_shared<Group>()),
      tops_(std::make_shared<Group>()),
      system_(std::make_shared<Group>()),
      tweens_(clock_),
      timers_(clock_),
      audio_(*platform.mixer),
      files_(platform.resourceDir, platform.documentsDir) {
    stage_->name = "stage";
    scenes_->name = "scenes";
    tops_->name = "topLayers";
    system_->name = "system";
    stage_->insert(scenes_);
    stage_->insert(tops_);
    stage_->insert(system_);
    sceneManager_ = std::make_unique<SceneManager>(*this);
    alerts_ = std::make_unique<Alerts>(*this);
    touch_.setRoots({scenes_.get(), tops_.get(), system_.get()});
    touch_.setStage(stage_.get());
    touch_.setModalRoot(system_.get());
    touch_.setModalActive([this] { return alerts_->isActive(); });
    touch_.setBlocked([this] { return sceneManager_->inTransition(); });
    touch_.setEpoch([this] { return sceneManager_->changeCount(); });
}

// The body runs while all members are still alive; they are destroyed only afterwards, in reverse
// order of declaration, so handlers called here can use any service.
Engine::~Engine() {
    // Scenes' destroy handlers may still reach services, so they go first.
    sceneManager_->removeAll();
    sceneManager_->collectGarbage();
    // Dropping every listener breaks the cycles of closures that capture their own objects.
    stage_->removeSelf();
}

void Engine::send(const AppEvent& e) {
    // The event's text is built only when trace logging wants it, and the per-frame event is left
    // out because it would flood the log.
    if (e.name != kEnterFrame && log_.wants(LogLevel::Trace)) log_.trace("event " + e.describe());
    events_.dispatch(e);
}

// Runs everything due up to and including t in order of time, then leaves the clock at t. Work
// started by a callback is seen by the next round's nextDue calls, so a timer at 5 that starts
// another for 8 has both run in a step to 10.
void Engine::stepTo(double t) {
    // Zero-length tweens that chain themselves would otherwise hold the clock at one
    // instant for ever; past this many rounds at one time the rest waits for the next step.
    constexpr int kMaxRoundsAtOneTime = 100000;
    int rounds = 0;
    double last = -1;
    for (;;) {
        const double due =
            std::min({timers_.nextDue(), tweens_.nextDue(), sceneManager_->nextDue()});
        if (due > t) break;
        // Counts repeats of one due time in a row; any other due time starts the count again, so a
        // long step with many different times never reaches the limit.
        rounds = due == last ? rounds + 1 : 0;
        last = due;
        if (rounds > kMaxRoundsAtOneTime) {
            log_.warnOnce("stepTo", "work due at one instant does not end; the rest waits");
            return;
        }
        // Overdue work has a due time behind the clock; the maximum keeps time from running
        // backwards.
        clock_.set(std::max(clock_.now(), due));
        timers_.fireDue();
        tweens_.completeDue();
        sceneManager_->update(clock_.now());
    }
    clock_.set(std::max(clock_.now(), t));
    // Completions were handled above; this brings the tweens still running to their values at the
    // final time.
    tweens_.applyAll();
}

// One display frame at the current clock time, which stepTo must have set first. Input comes
// before animations and enterFrame listeners, so those already see its effects.
void Engine::runFrameWork() {
    ++frames_;
    touch_.process(clock_.now());
    tickAnimations();
    send(AppEvent{kEnterFrame, {}});
    sceneManager_->update(clock_.now());
    // Applied again after stepTo because this frame's handlers may have started or changed tweens,
    // and the picture drawn next should show them.
    tweens_.applyAll();
    sceneManager_->collectGarbage();
}

// Negative ms counts as zero. At 60 fps, advance(40) from time 0 runs frames at 16.67 and 33.33,
// then steps to 40 without a frame.
void Engine::advance(double ms) {
    const double target = clock_.now() + std::max(0.0, ms);
    for (;;) {
        // Frame times come from the frame number, not from adding up intervals, so rounding errors
        // do not build up: with frames_ at 2 the next is 3 * 16.67 = 50.
        const double next = static_cast<double>(frames_ + 1) * frameMs();
        // The small tolerance still counts a frame whose computed time lies a rounding error past
        // the target.
        if (next > target + 1e-9) break;
        stepTo(next);
        runFrameWork();
    }
    stepTo(target);
    sceneManager_->collectGarbage();
}

// Steps to the next point of the same frame grid, not one interval from now: after advance(20) at
// 60 fps the clock goes from 20 to 33.33.
void Engine::advanceFrame() {
    const double next = static_cast<double>(frames_ + 1) * frameMs();
    stepTo(next);
    runFrameWork();
}

void Engine::processInput() {
    touch_.process(clock_.now());
    sceneManager_->collectGarbage();
}

void Engine::suspend() {
    // Touches end before the event goes out, so suspend listeners do not run with a press still
    // open.
    touch_.cancelAll(clock_.now());
    send(AppEvent{kSystemEvent, {{"type", std::string(kSuspend)}}});
}

void Engine::resume() {
    send(AppEvent{kSystemEvent, {{"type", std::string(kResume)}}});
}

namespace {
// Depth first, in child order. Visibility is not looked at, so hidden animations are gathered and
// ticked too. The casts rely on kind() matching the real class.
void CollectAnimations(const Group& g, std::vector<std::shared_ptr<FrameAnimation>>& out) {
    for (const Obj& c : g.children()) {
        if (c->kind() == DisplayObject::Kind::Animation) {
            out.push_back(std::static_pointer_cast<FrameAnimation>(c));
        } else if (c->kind() == DisplayObject::Kind::Group) {
            CollectAnimations(static_cast<const Group&>(*c), out);
        }
    }
}
}  // namespace

void Engine::tickAnimations() {
    // Gather first: an animation's end callback may edit the tree.
    animScratch_.clear();
    CollectAnimations(*stage_, animScratch_);
    // The list shares ownership, so an animation that an earlier callback took out of the tree
    // stays alive and still gets this tick. Clearing afterwards lets it go.
    for (const auto& a : animScratch_) a->tick();
    animScratch_.clear();
}

void Engine::BuildDrawList(const DisplayObject& root, const Affine& base, double alpha,
                           std::vector<DrawItem>& out, const std::optional<Bounds>& clip) {
    Walk(root, base, false, alpha, out, clip);
}

void Engine::Walk(const DisplayObject& o, const Affine& parent, bool kept, double alpha,
                  std::vector<DrawItem>& out, const std::optional<Bounds>& clip) {
    // Skips the whole subtree, so no child can show through a hidden or fully transparent parent.
    if (!o.isVisible || o.alpha <= 0) return;
    // A walk from a root with no base of its own reads the transforms kept on the objects.
    const Affine m = kept ? o.worldBelowFreshParent() : parent * o.local();
    // Alpha multiplies down the tree: a child at 0.5 in a group at 0.5 is drawn at 0.25.
    const double a = alpha * o.alpha;
    if (o.kind() == DisplayObject::Kind::Group) {
        const auto& g = static_cast<const Group&>(o);
        std::optional<Bounds> inside = clip;
        if (g.clip) {
            // The clip box is mapped with the group's own transform, before the anchor offset that
            // moves only the children.
            const Bounds box = m.mapBox(*g.clip);
            inside = clip ? clip->intersect(box) : box;
            // Nothing of the subtree could show.
            if (inside->isEmpty()) return;
        }
        if (kept) {
            // Must come before the children are walked: they read their kept transforms on the
            // assumption that the parent's child space is up to date.
            g.updateChildSpace();
            for (const Obj& c : g.children()) Walk(*c, g.childSpace_, true, a, out, inside);
            return;
        }
        const Vec2 off = g.anchorOffset();
        const Affine inner = off.x == 0 && off.y == 0 ? m : m * Affine::translate(off.x, off.y);
        for (const Obj& c : g.children()) Walk(*c, inner, false, a, out, inside);
        return;
    }
    // The item holds a plain pointer, so the list must not outlive the objects in it.
    out.push_back({&o, m, a, clip});
}

namespace {
void AddPictures(const DisplayObject& o, bool shown, std::vector<PictureRequest>& now,
                 std::vector<PictureRequest>& later) {
    // A child is shown only if all its ancestors below the root are, so a visible image in a
    // hidden group goes to the later list.
    auto& to = shown ? now : later;
    switch (o.kind()) {
        case DisplayObject::Kind::Group:
            for (const Obj& c : static_cast<const Group&>(o).children()) {
                AddPictures(*c, shown && c->isVisible && c->alpha > 0, now, later);
            }
            break;
        case DisplayObject::Kind::Image: {
            const auto& img = static_cast<const Image&>(o);
            to.push_back({img.baseDir, img.file, img.width(), img.height()});
            break;
        }
        case DisplayObject::Kind::Animation: {
            // Every frame with its animation: a frame decoded on first show would stall it.
            const auto& anim = static_cast<const FrameAnimation&>(o);
            for (const auto& f : anim.frames()) {
                to.push_back({anim.baseDir, f.file, anim.width(), anim.height()});
            }
            break;
        }
        default:
            break;
    }
}
}  // namespace

std::vector<PictureRequest> PicturesIn(const DisplayObject& root) {
    std::vector<PictureRequest> now, later;
    AddPictures(root, true, now, later);
    now.insert(now.end(), later.begin(), later.end());
    return now;
}

void Engine::preloadPictures(const std::vector<const DisplayObject*>& roots) {
    // Without a loader the trees are not even walked.
    if (pictures_ == nullptr) return;
    std::vector<PictureRequest> all;
    for (const DisplayObject* r : roots) {
        auto some = PicturesIn(*r);
        all.insert(all.end(), some.begin(), some.end());
    }
    if (!all.empty()) pictures_->preload(std::move(all));
}

void Engine::buildDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    // The kept transforms leave out anything above the stage, so they are used only while the
    // stage has no parent.
    Walk(*stage_, Affine{}, stage_->parent() == nullptr, 1, out, std::nullopt);
}

std::shared_ptr<Image> Engine::newImage(const std::string& path, double w, double h, BaseDir dir) {
    return std::make_shared<Image>(path, w, h, dir);
}

std::shared_ptr<RectShape> Engine::newRect(double w, double h, double radius) {
    return std::make_shared<RectShape>(w, h, radius);
}

std::shared_ptr<Text> Engine::newText(const std::string& text, const std::string& font, double size,
                                      double wrapWidth) {
    return std::make_shared<Text>(text, font, size, wrapWidth, text_);
}

std::shared_ptr<Group> Engine::newGroup() {
    return std::make_shared<Group>();
}

}  // namespace engine
