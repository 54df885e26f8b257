// Alert overlay: a dimmed screen, a card with the title and message, one button per answer.
#include "engine/Alerts.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// Shows one alert at a time and keeps later ones waiting in a queue whose front is the alert on
// screen. show builds the overlay only when its alert is alone in the queue; otherwise answer
// builds it once those before it are gone. A finger reaches answer through the button listeners
// made in build, and code may call it directly.
void Alerts::show(AlertInfo info, std::function<void(int)> onAnswer) {
    if (info.buttons.empty()) info.buttons.push_back("OK");
    shown_.push_back(info);
    engine_.log().info("alert: " + info.title + " / " + info.message);
    queue_.push_back({std::move(info), std::move(onAnswer)});
    if (queue_.size() == 1) build();
}

void Alerts::answer(int button) {
    if (queue_.empty()) return;
    // The alert leaves the queue, and the next one is built, before the callback runs. A callback
    // that calls show therefore finds the queue up to date: its alert appears at once if nothing
    // waits, or else joins the end.
    Pending p = std::move(queue_.front());
    queue_.erase(queue_.begin());
    if (overlay_) overlay_->removeSelf();
    overlay_.reset();
    if (!queue_.empty()) build();
    // A number that fits no button still closes the alert, but no callback hears of it.
    if (p.onAnswer && button >= 1 && button <= static_cast<int>(p.info.buttons.size())) {
        p.onAnswer(button);
    }
}

void Alerts::build() {
    const AlertInfo& info = queue_.front().info;
    // A press begun on the previous alert must not count for this one.
    pressed_ = 0;
    const double W = engine_.contentWidth(), H = engine_.contentHeight();
    overlay_ = engine_.newGroup();
    overlay_->name = "alert";
    engine_.systemLayer().insert(overlay_);

    auto dim = engine_.newRect(W, H);
    dim->x = W / 2;
    dim->y = H / 2;
    dim->fill = {0, 0, 0, 140};
    dim->addTouchListener([](TouchEvent&) { return true; });
    dim->addTapListener([](TapEvent&) { return true; });
    overlay_->insert(dim);

    const double cardW = W * 0.8, cardH = 360;
    auto card = engine_.newRect(cardW, cardH, 28);
    card->x = W / 2;
    card->y = H / 2;
    card->fill = {250, 250, 250, 255};
    overlay_->insert(card);

    auto title = engine_.newText(info.title, "", 40, cardW - 60);
    title->x = W / 2;
    title->y = H / 2 - 110;
    title->color = {20, 20, 20, 255};
    overlay_->insert(title);

    auto message = engine_.newText(info.message, "", 30, cardW - 60);
    message->x = W / 2;
    message->y = H / 2 - 30;
    message->color = {60, 60, 60, 255};
    overlay_->insert(message);

    const int n = static_cast<int>(info.buttons.size());
    // Each button takes an equal share of the card less a gap of 20, up to 240 wide. With W = 640
    // the card is 512 wide: two buttons get 472 / 2 - 20 = 216 each, centred at 202 and 438.
    const double bw = std::min(240.0, (cardW - 40) / n - 20);
    for (int i = 0; i < n; ++i) {
        auto b = engine_.newRect(bw, 80, 20);
        b->name = "alertButton" + std::to_string(i + 1);
        b->x = W / 2 + (i - (n - 1) / 2.0) * (bw + 20);
        b->y = H / 2 + 100;
        b->fill = {70, 140, 230, 255};
        const int index = i + 1;
        b->addTouchListener([this, index](TouchEvent& e) {
            // Only a press that began on the button answers: a finger that was already down
            // when the alert came up must not dismiss it unseen.
            if (e.phase == Phase::Began) pressed_ = index;
            if (e.phase == Phase::Cancelled) pressed_ = 0;
            if (e.phase == Phase::Ended && pressed_ == index) answer(index);
            return true;
        });
        overlay_->insert(b);
        auto label = engine_.newText(info.buttons[static_cast<std::size_t>(i)], "", 32);
        label->x = b->x;
        label->y = b->y;
        label->color = {255, 255, 255, 255};
        overlay_->insert(label);
    }
}

}  // namespace engine
