// A scene whose create and enter run test code, for registering under any name.
#pragma once

#include <functional>
#include <memory>

#include "engine/Scene.h"

namespace medplay::testing {

class StandIn : public engine::Scene {
  public:
    using Fn = std::function<void(StandIn&)>;
    StandIn(const engine::SceneContext& ctx, Fn onCreate, Fn onEnter)
        : Scene(ctx), onCreate_(std::move(onCreate)), onEnter_(std::move(onEnter)) {}
    void create() override {
        if (onCreate_) onCreate_(*this);
    }
    void enter() override {
        if (onEnter_) onEnter_(*this);
    }

  private:
    Fn onCreate_, onEnter_;
};

inline engine::SceneFactory StandInScene(StandIn::Fn onCreate, StandIn::Fn onEnter = {}) {
    return [onCreate, onEnter](const engine::SceneContext& ctx) {
        return std::make_unique<StandIn>(ctx, onCreate, onEnter);
    };
}

}  // namespace medplay::testing
