// The blink loop, as a chain of waits joined by their completions.
#include "shell/BlinkLoop.h"

#include <memory>

#include "engine/Engine.h"

namespace medplay {

namespace {

using Weak = std::weak_ptr<engine::DisplayObject>;

// A removed picture can still be held by a pointer, so both are tested.
bool Alive(const engine::Obj& o) {
    return o && o->exists();
}

// One turn of the loop. It returns at once and is called again from the last completion, so the
// turns do not nest. The lambdas keep the scene by reference, so it must outlive the tweens.
void OpenEyes(const engine::Scene& scene, const Weak& base, const Weak& eyes,
              const std::string& tag) {
    const engine::Obj b = base.lock(), e = eyes.lock();
    if (!Alive(b) || !Alive(e)) return;
    e->alpha = 0;
    b->alpha = 1;
    const int waitMs = scene.engine().random().between(static_cast<int>(kBlinkWaitMinMs),
                                                       static_cast<int>(kBlinkWaitMaxMs));
    // This tween changes no property; it serves only as a timer that the tag can cancel or pause.
    scene.tween(e, {.timeMs = static_cast<double>(waitMs),
                    .onComplete =
                        [&scene, base, eyes, tag] {
                            // Locked afresh, since either picture may have gone during the wait;
                            // returning here schedules nothing more and ends the loop.
                            const engine::Obj b = base.lock(), e = eyes.lock();
                            if (!Alive(b) || !Alive(e)) return;
                            e->alpha = 1;
                            b->alpha = 0;
                            scene.tween(e,
                                        {.timeMs = kBlinkClosedMs,
                                         .onComplete = [&scene, base, eyes,
                                                        tag] { OpenEyes(scene, base, eyes, tag); },
                                         .tag = tag});
                        },
                    .tag = tag});
}

}  // namespace

void BlinkLoop(const engine::Scene& scene, const engine::Obj& base, const engine::Obj& eyesClosed,
               const std::string& tag) {
    OpenEyes(scene, base, eyesClosed, tag);
}

}  // namespace medplay
