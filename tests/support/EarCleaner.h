// A finger that cleans the ear: each problem in turn under the hit rectangle of the tool that
// removes it, held there until it is gone and one frame more, so that the frame after sees it.
#pragma once

#include "bodypart/ear.h"
#include "engine/headless/TestRig.h"
#include "utility/Kit.h"

namespace medplay::testing {

inline engine::Vec2 BoxCentre(const engine::Obj& o) {
    const auto b = o ? o->contentBounds() : std::nullopt;
    return b ? b->centre() : engine::Vec2{-1000, -1000};
}

// Cleans one problem; false when no enabled tool on the tray removes it.
inline bool CleanProblem(engine::TestRig& rig, const Ear& ear, const engine::Obj& problem,
                         int maxFrames = 60) {
    const utility::KitFields* f = utility::FindKitFields(problem);
    if (f == nullptr || !f->tool) return false;
    const engine::Obj tool = ear.tray().Find(*f->tool);
    const engine::Obj rect = ear.cleaning().rectArea(*f->tool);
    if (!tool || !rect || tool->fields<ToolFields>().disabled) return false;
    const ToolFields& tf = tool->fields<ToolFields>();
    const engine::Vec2 mod{rect->x - tf.originalX, rect->y - tf.originalY};
    const engine::Vec2 from = BoxCentre(tool);
    const engine::Vec2 p = BoxCentre(problem);
    const engine::Vec2 to{p.x - mod.x, p.y - mod.y};
    rig.press(from.x, from.y);
    rig.move(to.x, to.y);
    for (int i = 0; i < maxFrames && !f->destroyed; ++i) rig.frames(1);
    rig.frames(1);
    rig.release(to.x, to.y);
    return f->destroyed;
}

// Every problem a tool removes, in name order; true when the closing fade has begun.
inline bool CleanEar(engine::TestRig& rig, const Ear& ear) {
    const utility::Assets problems = ear.cleaning().problems();
    for (const auto& [name, problem] : problems) {
        if (ear.cleaning().finished()) break;
        const utility::KitFields* f = utility::FindKitFields(problem);
        if (f != nullptr && !f->destroyed) CleanProblem(rig, ear, problem);
    }
    return ear.cleaning().finished();
}

}  // namespace medplay::testing
