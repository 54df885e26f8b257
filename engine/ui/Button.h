// A push button: a picture that shows its pressed form while the finger is on it, with an
// optional label, reporting its touches to one callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/Touch.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Button;

// Began when pressed, Moved while the finger moves (inside tells whether it is still on the
// button), Ended when released on the button, Cancelled when released off it or when the
// touch was cancelled.
struct ButtonEvent {
    Phase phase = Phase::Began;
    Button* target = nullptr;
    double x = 0, y = 0;
    bool inside = true;
};

struct ButtonOptions {
    double left = 0, top = 0;  // top-left corner in the parent's space
    double width = 0, height = 0;
    std::string defaultFile;
    std::string overFile;  // empty: the default picture, dimmed, while pressed
    BaseDir baseDir = BaseDir::Resource;
    std::string label;
    std::string font;
    double fontSize = 24;
    Color labelColor{255, 255, 255, 255};
    Color labelOverColor{0, 0, 0, 255};
    double labelOffsetY = 0;  // moves the label down from the button's centre
    // Every phase is reported; the button always takes its touches.
    std::function<void(const ButtonEvent&)> onEvent;
};

// x and y place the button's centre; the constructor derives them from left and top.
class Button : public Group {
  public:
    Button(Engine& engine, ButtonOptions options);
    ~Button() override;

    bool isPressed() const { return pressed_; }
    void setLabel(const std::string& text);
    const ButtonOptions& options() const { return options_; }
    Image& defaultImage() { return *default_; }
    Image& overImage() { return *over_; }
    Text* labelText() { return label_.get(); }

  private:
    bool onTouch(TouchEvent& e);
    bool contains(double px, double py) const;
    void show(bool pressed);

    Engine* engine_;
    ButtonOptions options_;
    std::shared_ptr<Image> default_, over_;
    std::shared_ptr<Text> label_;
    bool pressed_ = false;
    bool tracking_ = false;
};

}  // namespace engine::ui
