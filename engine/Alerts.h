// The modal alert, drawn by the engine above everything; it swallows every touch until one of
// its buttons is pressed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

class Engine;

struct AlertInfo {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class Alerts {
  public:
    explicit Alerts(Engine& engine) : engine_(engine) {}

    // The answer callback receives the pressed button's index, from 1; a button answers when
    // a press that began on it ends. A second alert while one shows waits behind it.
    void show(AlertInfo info, std::function<void(int)> onAnswer = {});
    bool isActive() const { return !queue_.empty(); }
    const AlertInfo* current() const { return queue_.empty() ? nullptr : &queue_.front().info; }
    // Presses a button of the alert on screen (as a finger would).
    void answer(int button);
    // Every alert ever shown, for tests and logs.
    const std::vector<AlertInfo>& shown() const { return shown_; }

  private:
    struct Pending {
        AlertInfo info;
        std::function<void(int)> onAnswer;
    };
    void build();
    Engine& engine_;
    std::vector<Pending> queue_;
    std::vector<AlertInfo> shown_;
    GroupRef overlay_;
    int pressed_ = 0;  // the button a press began on
};

}  // namespace engine
