// Push button: the group takes the touch, shows the pressed picture while the finger stays
// on it and reports every phase.
#include "engine/ui/Button.h"

#include "engine/Engine.h"

namespace engine::ui {

// Stacks two pictures of one size and an optional label around the group's centre and shows one
// picture at a time. Touches run through onTouch(): Began sets tracking_ and takes the focus,
// Moved switches the look as the finger leaves and returns, and the end restores the look and
// gives back the focus. Moves and ends without a Began of its own are refused and not reported.
Button::Button(Engine& engine, ButtonOptions options)
    : engine_(&engine), options_(std::move(options)) {
    const double w = options_.width, h = options_.height;
    x = options_.left + w / 2;
    y = options_.top + h / 2;

    default_ = engine.newImage(options_.defaultFile, w, h, options_.baseDir);
    default_->name = "buttonDefault";
    Group::insert(default_);
    over_ = engine.newImage(options_.overFile.empty() ? options_.defaultFile : options_.overFile, w,
                            h, options_.baseDir);
    over_->name = "buttonOver";
    over_->isVisible = false;
    if (options_.overFile.empty()) over_->alpha = 0.7;
    Group::insert(over_);
    if (!options_.label.empty()) {
        label_ = engine.newText(options_.label, options_.font, options_.fontSize);
        label_->name = "buttonLabel";
        label_->y = options_.labelOffsetY;
        label_->color = options_.labelColor;
        Group::insert(label_);
    }
    addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

Button::~Button() = default;

void Button::setLabel(const std::string& text) {
    if (!label_) {
        label_ = engine_->newText(text, options_.font, options_.fontSize);
        label_->name = "buttonLabel";
        label_->y = options_.labelOffsetY;
        // A label first created during a press has to match the pressed look already showing.
        label_->color = pressed_ ? options_.labelOverColor : options_.labelColor;
        Group::insert(label_);
        return;
    }
    label_->setText(text);
}

bool Button::contains(double px, double py) const {
    // The default picture is measured even while hidden, so the pressed look does not change the
    // touch area.
    auto local = default_->contentToLocal({px, py});
    return local && default_->localBox().contains(*local);
}

void Button::show(bool pressed) {
    pressed_ = pressed;
    default_->isVisible = !pressed;
    over_->isVisible = pressed;
    if (label_) label_->color = pressed ? options_.labelOverColor : options_.labelColor;
}

bool Button::onTouch(TouchEvent& e) {
    ButtonEvent be{e.phase, this, e.x, e.y, contains(e.x, e.y)};
    switch (e.phase) {
        case Phase::Began:
            tracking_ = true;
            be.inside = true;
            show(true);
            // The focus keeps moves coming after the finger slides off; shared_from_this() needs
            // the button to be owned by a shared_ptr.
            engine_->touch().setFocus(shared_from_this(), e.id);
            break;
        case Phase::Moved:
            if (!tracking_) return false;
            show(be.inside);
            break;
        case Phase::Ended:
        case Phase::Cancelled:
            if (!tracking_) return false;
            tracking_ = false;
            // A release off the button is reported as Cancelled, so a handler can take Ended alone
            // as a press.
            if (!be.inside) be.phase = Phase::Cancelled;
            show(false);
            engine_->touch().setFocus(nullptr, e.id);
            break;
    }
    // Called last, so the handler finds look, tracking and focus already settled.
    if (options_.onEvent) options_.onEvent(be);
    return true;
}

}  // namespace engine::ui
