// The heart effects as chains of tweens, each started by the completion of the one before.
#include "line/HeartEffects.h"

#include <memory>

#include "content/manifest.h"
#include "engine/Engine.h"

namespace medplay {

namespace {

using Weak = std::weak_ptr<engine::DisplayObject>;

// Gives null both when the object has been freed and when something still holds it but it no
// longer exists for the engine, so callers need one test.
engine::Obj Alive(const Weak& w) {
    engine::Obj o = w.lock();
    return o && o->exists() ? o : nullptr;
}

// One call runs one beat of 1400 ms: a tween without a target value waits 1000 ms, the pictures
// swap, a second one waits 400 ms, they swap back and Beat starts again. Only weak references are
// captured, so the effect does not keep the pictures alive, and it ends at the next completion
// after either picture has gone. The scene is captured by reference and must outlive its tweens.
void Beat(const engine::Scene& scene, const Weak& heart1, const Weak& heart2, bool keep) {
    const engine::Obj h1 = Alive(heart1);
    if (!h1) return;
    scene.tween(h1, {.timeMs = kHeartBeatShownMs,
                     .onComplete =
                         [&scene, heart1, heart2, keep] {
                             const engine::Obj a = Alive(heart1), b = Alive(heart2);
                             if (!a || !b) return;
                             a->isVisible = false;
                             // Repeated on each beat, together with the hiding, so that heart1
                             // goes on taking touches in the 400 ms when only heart2 shows.
                             if (keep) a->isHitTestable = true;
                             b->isVisible = true;
                             scene.tween(a, {.timeMs = kHeartBeatSqueezedMs,
                                             .onComplete =
                                                 [&scene, heart1, heart2, keep] {
                                                     const engine::Obj a = Alive(heart1),
                                                                       b = Alive(heart2);
                                                     if (!a || !b) return;
                                                     a->isVisible = true;
                                                     b->isVisible = false;
                                                     // This does not nest deeper with each beat: the call
                                                     // only starts a tween and returns, and the next one
                                                     // comes from that tween's completion.
                                                     Beat(scene, heart1, heart2, keep);
                                                 },
                                             .tag = "heart_pulse"});
                         },
                     .tag = "heart_pulse"});
}

// The steps are written last to first because each lambda captures the one that follows it: shrink
// calls grow, grow calls hold, and hold calls IconBeat. One round takes 300 + 300 + 280 = 880 ms.
// Each step looks the icon up again and ends the chain if it has gone.
void IconBeat(const engine::Scene& scene, const Weak& icon) {
    const engine::Obj i = Alive(icon);
    if (!i) return;
    auto hold = [&scene, icon] {
        if (const engine::Obj i = Alive(icon)) {
            // The icon already stands at scale 1 here, so this tween changes nothing and serves as
            // the pause.
            scene.tween(i, {.xScale = 1,
                            .yScale = 1,
                            .timeMs = kHeartIconHoldMs,
                            .onComplete = [&scene, icon] { IconBeat(scene, icon); },
                            .tag = "heart"});
        }
    };
    auto grow = [&scene, icon, hold] {
        if (const engine::Obj i = Alive(icon)) {
            scene.tween(i, {.xScale = 1,
                            .yScale = 1,
                            .timeMs = kHeartIconMs,
                            .onComplete = hold,
                            .tag = "heart"});
        }
    };
    scene.tween(i, {.xScale = kHeartIconSmall,
                    .yScale = kHeartIconSmall,
                    .timeMs = kHeartIconMs,
                    .onComplete = grow,
                    .tag = "heart"});
}

// Frames count from 1 while the children are indexed from 0. After frame 7 the call comes with i =
// 8, which is past the end and wraps to 1, so a full run takes 7 x 80 = 560 ms. An empty group
// must return before the wrap, since i = 1 would then index a child that is not there.
void EkgStep(const engine::Scene& scene, const std::weak_ptr<engine::Group>& trace, int i) {
    const std::shared_ptr<engine::Group> g = trace.lock();
    if (!g || !g->exists() || g->numChildren() == 0) return;
    if (i > static_cast<int>(g->numChildren())) i = 1;
    const engine::Obj frame = g->children()[static_cast<std::size_t>(i - 1)];
    frame->isVisible = true;
    const Weak weak = frame;
    scene.tween(frame, {.timeMs = kEkgFrameMs,
                        .onComplete =
                            [&scene, trace, weak, i] {
                                // The old frame is hidden before the next call shows its
                                // successor, so one frame shows at a time. Should this frame have
                                // gone, the trace still steps on as long as its group exists.
                                if (const engine::Obj f = Alive(weak)) f->isVisible = false;
                                EkgStep(scene, trace, i + 1);
                            },
                        .tag = "ekg"});
}

}  // namespace

void HeartPulse(const engine::Scene& scene, const engine::Obj& heart1, const engine::Obj& heart2,
                bool keepHitTestable) {
    Beat(scene, heart1, heart2, keepHitTestable);
}

void PulseHeartIcon(const engine::Scene& scene, const engine::Obj& icon) {
    IconBeat(scene, icon);
}

std::string EkgFrame(int i) {
    return "Images/tools/ekg" + std::to_string(i) + ".png";
}

engine::GroupRef ShowEkgTrace(const engine::Scene& scene, const engine::Obj& tool) {
    // The trace is placed in the tool's parent, so a tool without one gets no trace and the caller
    // receives null.
    if (!tool || tool->parent() == nullptr) return nullptr;
    auto trace = scene.engine().newGroup();
    trace->name = "EkgTrace";
    for (int i = 1; i <= kEkgFrames; ++i) {
        auto frame = scene.engine().newImage(EkgFrame(i), kEkgFrameSize, kEkgFrameSize);
        frame->xScale = frame->yScale = kEkgScale;
        frame->isVisible = false;
        trace->insert(frame);
    }
    // Tool and trace share a parent, so the tool's x and y can be used unconverted: a tool at
    // (100, 200) puts the trace at (178.5, 160). The place is taken once; a tool that moves later
    // leaves the trace behind.
    trace->x = tool->x + kEkgOffset.x;
    trace->y = tool->y + kEkgOffset.y;
    tool->parent()->insert(trace);
    EkgStep(scene, trace, 1);
    return trace;
}

void AddHeartEffectAssets(std::vector<AssetEntry>& out) {
    AddPicture(out, kHeartIconPicture, kHeartIconWidth, kHeartIconHeight);
    for (int i = 1; i <= kEkgFrames; ++i)
        AddPicture(out, EkgFrame(i), kEkgFrameSize, kEkgFrameSize);
}

}  // namespace medplay
