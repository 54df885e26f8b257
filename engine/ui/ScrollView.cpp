// Scroll view: an invisible shield above the content takes every touch in the view, so it can
// tell a scroll from a press and hand presses on to the content itself.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"

namespace engine::ui {

namespace {

// The velocity of a fling comes from the last stretch of the drag only.
constexpr double kVelocityWindowMs = 100;

// The box includes the item's own transform but not the position of the scrolled group, so
// scrolling does not change it.
Bounds BoxInParent(const DisplayObject& o) {
    return o.localTransform().mapBox(o.localBox());
}

}  // namespace

// The scrolled group tells the view of each item that leaves it.
class ScrollView::Content : public Group {
  public:
    // Not owned. The view's destructor clears it, because the group can outlive the view through
    // another shared pointer.
    ScrollView* view = nullptr;

  protected:
    void removing(const DisplayObject& child) override {
        if (view != nullptr) view->removing(child);
    }
};

ScrollView::ScrollView(Engine& engine, ScrollViewOptions options)
    : engine_(&engine), options_(std::move(options)) {
    x = options_.left;
    y = options_.top;
    const double w = options_.width, h = options_.height;
    // Content scrolled out of the view is neither drawn nor touched.
    clip = Bounds{0, 0, w, h};

    background_ = make<RectShape>(w, h);
    background_->name = "scrollViewBackground";
    background_->x = w / 2;
    background_->y = h / 2;
    background_->fill = options_.background;
    background_->isVisible = !options_.hideBackground;
    // The base class insert is named on purpose: ScrollView::insert would put the part into the
    // scrolled group, which does not exist yet at this point.
    Group::insert(background_);

    auto content = make<Content>();
    content->view = this;
    content_ = content;
    content_->name = "scrollViewContent";
    Group::insert(content_);

    bar_ = make<RectShape>(6, 0, 3);
    bar_->name = "scrollViewBar";
    bar_->fill = {0, 0, 0, 110};
    bar_->isVisible = false;
    Group::insert(bar_);

    // Above the content: the view decides what a touch is before the content sees it.
    shield_ = make<RectShape>(w, h);
    shield_->name = "scrollViewShield";
    shield_->x = w / 2;
    shield_->y = h / 2;
    shield_->alpha = 0;
    // The shield has alpha 0 and draws nothing, yet it must still receive the touches.
    shield_->isHitTestable = true;
    shield_->addTouchListener([this](TouchEvent& e) { return onTouch(e); });
    shield_->addTapListener([this](TapEvent& e) { return onTap(e); });
    Group::insert(shield_);
}

ScrollView::~ScrollView() {
    // Done first, so that items leaving the group from here on no longer call into a view that is
    // being destroyed.
    static_cast<Content&>(*content_).view = nullptr;
    // The shield may outlive the view for a moment (the router holds it during a dispatch).
    shield_->removeTouchListeners();
    shield_->removeTapListeners();
}

void ScrollView::insert(const Obj& child) {
    insertAndTrack(std::numeric_limits<std::size_t>::max(), child);
}

void ScrollView::insertAt(std::size_t index, const Obj& child) {
    insertAndTrack(index, child);
}

// Extends the known edges by one box instead of measuring all the content. With the edges at 100
// and 300, an item reaching 100 and 350 raises atRight_ by one, moves the bottom edge to 350 and
// sets atBottom_ to 1.
void ScrollView::insertAndTrack(std::size_t index, const Obj& child) {
    content_->insertAt(index, child);
    if (child && child->parent() == content_.get()) {
        const Bounds b = BoxInParent(*child);
        // The child is already in the group here. If the edges were stale, end() measures them
        // with the child included, and the maximum below changes nothing.
        if (!end()) {
            end_ = Vec2{b.xMax, b.yMax};
            atRight_ = atBottom_ = 1;
            counted_ = true;
        } else {
            // After a fresh measurement the counts are invalid and stay so until a removal needs
            // them; adding to them here would give wrong totals.
            if (counted_) {
                atRight_ = b.xMax > end_->x ? 1 : atRight_ + (b.xMax == end_->x ? 1 : 0);
                atBottom_ = b.yMax > end_->y ? 1 : atBottom_ + (b.yMax == end_->y ? 1 : 0);
            }
            end_ = Vec2{std::max(end_->x, b.xMax), std::max(end_->y, b.yMax)};
        }
    }
    updateScrollBar(sizeFor(end()));
}

// Measures the content only when the edges are marked stale, and drops the counts with the old
// edges. Empty content gives no value.
const std::optional<Vec2>& ScrollView::end() {
    if (endStale_) {
        const auto box = content_->contentBox();
        end_ = box ? std::optional<Vec2>(Vec2{box->xMax, box->yMax}) : std::nullopt;
        endStale_ = false;
        counted_ = false;
    }
    return end_;
}

void ScrollView::count() {
    end();
    atRight_ = atBottom_ = 0;
    if (end_) {
        for (const Obj& c : content_->children()) {
            const Bounds b = BoxInParent(*c);
            // An item may have moved past the recorded edge since it was measured, so reaching
            // beyond it counts as well.
            if (b.xMax >= end_->x) ++atRight_;
            if (b.yMax >= end_->y) ++atBottom_;
        }
    }
    counted_ = true;
}

// If two items end at y 500, removing the first leaves atBottom_ at 1 and the edge stands;
// removing the second marks the edges stale, and the next end() measures what is left.
void ScrollView::removing(const DisplayObject& child) {
    if (!end()) return;
    if (!counted_) count();
    const Bounds b = BoxInParent(child);
    if (b.xMax >= end_->x && --atRight_ == 0) endStale_ = true;
    if (b.yMax >= end_->y && --atBottom_ == 0) endStale_ = true;
}

Vec2 ScrollView::sizeFor(const std::optional<Bounds>& box) const {
    return sizeFor(box ? std::optional<Vec2>(Vec2{box->xMax, box->yMax}) : std::nullopt);
}

// A fixed size from the options wins over the measured edge, and the padding is added to either.
// Content that lies wholly at negative coordinates counts as size 0.
Vec2 ScrollView::sizeFor(const std::optional<Vec2>& end) const {
    double w = options_.scrollWidth, h = options_.scrollHeight;
    if (w <= 0) w = end ? std::max(0.0, end->x) : 0;
    if (h <= 0) h = end ? std::max(0.0, end->y) : 0;
    return {w + options_.rightPadding, h + options_.bottomPadding};
}

double ScrollView::contentWidth() const {
    // With a fixed width the content need not be measured; the height that comes out of this call
    // is dropped.
    return sizeFor(options_.scrollWidth > 0 ? std::nullopt : content_->contentBox()).x;
}

double ScrollView::contentHeight() const {
    return sizeFor(options_.scrollHeight > 0 ? std::nullopt : content_->contentBox()).y;
}

// Content 900 high in a view 400 high can scroll by 500; content that fits, or a disabled axis,
// gives 0.
Vec2 ScrollView::maxScrollFor(Vec2 size) const {
    return {options_.horizontalScrollDisabled ? 0 : std::max(0.0, size.x - options_.width),
            options_.verticalScrollDisabled ? 0 : std::max(0.0, size.y - options_.height)};
}

Vec2 ScrollView::maxScroll() const {
    return maxScrollFor(sizeFor(content_->contentBox()));
}

void ScrollView::scrollTo(Vec2 position) {
    stopFling();
    setScroll(position);
}

void ScrollView::setScroll(Vec2 p) {
    // Items may have moved since they were inserted: a scroll takes the content as it is.
    endStale_ = true;
    const Vec2 size = sizeFor(end());
    const Vec2 m = maxScrollFor(size);
    scroll_ = {std::clamp(p.x, 0.0, m.x), std::clamp(p.y, 0.0, m.y)};
    // Scrolling forward moves the group towards negative coordinates, under the view's fixed clip.
    content_->x = -scroll_.x;
    content_->y = -scroll_.y;
    updateScrollBar(size);
}

void ScrollView::updateScrollBar(Vec2 size) {
    const double h = options_.height;
    const double total = size.y;
    const Vec2 m = maxScrollFor(size);
    if (options_.hideScrollBar || m.y <= 0 || total <= 0) {
        bar_->isVisible = false;
        return;
    }
    // The bar's length is the visible share of the content, but at least 30. A view 400 high with
    // content 1600 gives length 100 and travel 296; scrolled 600 of 1200, the bar's centre is at 2
    // + 50 + 148 = 200, the middle.
    const double len = std::max(30.0, h * h / total);
    const double travel = std::max(0.0, h - len - 4);
    bar_->setSize(6, len);
    bar_->x = options_.width - 6;
    bar_->y = 2 + len / 2 + travel * scroll_.y / m.y;
    bar_->isVisible = true;
}

void ScrollView::notify(Phase phase) {
    if (options_.listener) options_.listener({phase, scroll_});
}

void ScrollView::forward(TouchEvent& e, Phase phase) {
    // The strong reference keeps the object alive through the dispatch, even if its listener
    // removes it or takeFocus() resets pressed_.
    Obj o = pressed_.lock();
    if (!o || !o->exists()) return;
    // A copy, because the phase sent on can differ from the event's: a move that starts a scroll
    // reaches the content as Cancelled.
    TouchEvent f = e;
    f.phase = phase;
    o->dispatchTouch(f);
    // A control that takes (or drops) the focus would cut the view out of the gesture; the
    // router clears it anyway once the touch ends.
    engine_->touch().setFocus(shield_, e.id);
}

// Began offers the press to the content; Moved goes to whoever took it until the threshold turns
// the gesture into a scroll; the end goes to that object or may start a fling. Every phase is
// consumed, so nothing below the view sees the touch.
bool ScrollView::onTouch(TouchEvent& e) {
    const Vec2 p{e.x, e.y};
    switch (e.phase) {
        case Phase::Began: {
            stoppedFling_ = flinging_;
            stopFling();
            tracking_ = true;
            dragging_ = false;
            swallowTap_ = false;
            pressAt_ = p;
            scrollAtPress_ = scroll_;
            samples_.assign(1, {e.timeMs, p});
            pressed_.reset();
            // A press that stops a fling only stops it.
            if (!stoppedFling_) {
                // The first object whose listener accepts the press gets the rest of the gesture.
                // Existence is checked each time because an earlier listener may have removed a
                // later object.
                for (const Obj& o : HitListIn(content_, p, false)) {
                    if (!o->exists()) continue;
                    TouchEvent f = e;
                    if (o->dispatchTouch(f)) {
                        pressed_ = o;
                        break;
                    }
                }
            }
            // Comes after the content's listeners, which may have set the focus themselves; the
            // view needs it to keep receiving the moves.
            engine_->touch().setFocus(shield_, e.id);
            return true;
        }
        case Phase::Moved: {
            if (!tracking_) return true;
            samples_.push_back({e.timeMs, p});
            const Vec2 d{p.x - pressAt_.x, p.y - pressAt_.y};
            if (!dragging_) {
                const bool canX = !options_.horizontalScrollDisabled;
                const bool canY = !options_.verticalScrollDisabled;
                // Only axes that can scroll count, so a sideways move in a vertical view stays
                // with the content.
                if ((canX && std::abs(d.x) > kDragThreshold) ||
                    (canY && std::abs(d.y) > kDragThreshold)) {
                    // Set before the content hears Cancelled: a listener that answers with
                    // takeFocus() then finds the drag running and does not cause a second Began.
                    dragging_ = true;
                    forward(e, Phase::Cancelled);
                    pressed_.reset();
                    notify(Phase::Began);
                } else {
                    forward(e, Phase::Moved);
                    // The content may have handed the touch over: then this move scrolls.
                    if (!dragging_) return true;
                }
            }
            // Measured from the press, not from the last move. A finger that overshoots the end
            // has to come back the same distance before the content moves again.
            setScroll({scrollAtPress_.x - d.x, scrollAtPress_.y - d.y});
            notify(Phase::Moved);
            return true;
        }
        case Phase::Ended:
        case Phase::Cancelled: {
            if (!tracking_) return true;
            const bool ended = e.phase == Phase::Ended;
            // Outlives the gesture so that onTap can still read it; the next press clears it.
            swallowTap_ = dragging_ || stoppedFling_ || !ended;
            if (dragging_) {
                if (ended) samples_.push_back({e.timeMs, p});
                if (ended) startFling();
                // When a fling has started, Ended is left to stepFling, which sends it once the
                // content comes to rest.
                if (!flinging_) notify(Phase::Ended);
            } else {
                forward(e, e.phase);
            }
            tracking_ = false;
            dragging_ = false;
            pressed_.reset();
            samples_.clear();
            return true;
        }
    }
    return true;
}

// Usually reached from inside forward(). The press position stays as it was, so the scroll covers
// the whole distance since the press.
void ScrollView::takeFocus(const TouchEvent& e) {
    if (!tracking_ || dragging_) return;
    dragging_ = true;
    pressed_.reset();
    notify(Phase::Began);
    engine_->touch().setFocus(shield_, e.id);
}

bool ScrollView::onTap(TapEvent& e) {
    if (swallowTap_) return true;
    for (const Obj& o : HitListIn(content_, {e.x, e.y}, true)) {
        if (!o->exists()) continue;
        TapEvent f = e;
        if (o->dispatchTap(f)) break;
    }
    // Whatever lies below the view never sees a tap on it.
    return true;
}

void ScrollView::startFling() {
    if (samples_.size() < 2) return;
    const Sample last = samples_.back();
    // The newest sample itself meets the condition, so the search finds something. A finger that
    // rests longer than the window before lifting leaves only that sample, dt is 0 and no fling
    // starts.
    auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) {
        return last.timeMs - s.timeMs <= kVelocityWindowMs;
    });
    const double dt = last.timeMs - first->timeMs;
    if (dt <= 0) return;
    const double perFrame = engine_->frameMs() / dt;
    // The sign turns finger movement into scroll movement. A finger going up 60 units in 100 ms at
    // 60 frames a second gives 60 * 16.67 / 100 = 10 units per frame.
    Vec2 v{-(last.p.x - first->p.x) * perFrame, -(last.p.y - first->p.y) * perFrame};
    if (options_.horizontalScrollDisabled) v.x = 0;
    if (options_.verticalScrollDisabled) v.y = 0;
    if (std::hypot(v.x, v.y) < kMinFlingSpeed) return;
    velocity_ = v;
    flinging_ = true;
    // The listener of an earlier fling may still be registered, since stopFling() leaves it to
    // remove itself; the new fling goes on with it, and a second one would double the speed.
    if (flingListener_ != 0) return;
    // Registered only while flinging; it removes itself once the fling or the view is gone.
    const std::weak_ptr<DisplayObject> weak = weak_from_this();
    // The id is known only after add() returns, so the callback shares a slot that is filled in
    // afterwards and read when it unregisters.
    auto id = std::make_shared<EventBus::Id>(0);
    EventBus& bus = engine_->events();
    *id = bus.add(kEnterFrame, [weak, id, &bus](const AppEvent&) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || !self->exists() || !self->flinging_) {
            bus.remove(*id);
            if (self) self->flingListener_ = 0;
            return;
        }
        self->stepFling();
    });
    flingListener_ = *id;
}

// Sends no event and leaves the frame listener in place; the listener sees the cleared flag on its
// next frame and removes itself.
void ScrollView::stopFling() {
    flinging_ = false;
    velocity_ = {};
}

void ScrollView::stepFling() {
    // A hidden view keeps its place: the fling simply ends.
    if (!isShownInTree()) {
        stopFling();
        return;
    }
    const Vec2 before = scroll_;
    setScroll({scroll_.x + velocity_.x, scroll_.y + velocity_.y});
    // Reaching an end stops that axis.
    if (scroll_.x == before.x) velocity_.x = 0;
    if (scroll_.y == before.y) velocity_.y = 0;
    // At friction 0.972 a fling of 10 units per frame falls below the 0.1 limit after about 163
    // frames.
    velocity_.x *= options_.friction;
    velocity_.y *= options_.friction;
    notify(Phase::Moved);
    // Also catches a listener that called scrollTo() during Moved: the speed is then zero, and
    // Ended is still sent.
    if (std::hypot(velocity_.x, velocity_.y) < kMinFlingSpeed) {
        stopFling();
        notify(Phase::Ended);
    }
}

}  // namespace engine::ui
