// A scroll view: a drag that moves scrolls its content, a press that does not move reaches the
// content's own touch and tap listeners, and a flung scroll slows down by the friction.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Touch.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// Phase Began when a drag starts scrolling, Moved while the content moves, Ended when the drag
// or the fling that follows it comes to rest.
struct ScrollEvent {
    Phase phase = Phase::Began;
    Vec2 position;  // how far the content is scrolled, as scrollPosition()
};

struct ScrollViewOptions {
    double top = 0, left = 0;  // the view's top-left corner in its parent's space
    double width = 0, height = 0;
    // Share of a fling's speed kept from one display frame to the next (0..1).
    double friction = 0.972;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool hideBackground = false;
    bool hideScrollBar = false;
    double bottomPadding = 0, rightPadding = 0;
    // Scrollable content size; 0 takes it from what is inserted (plus the padding).
    double scrollWidth = 0, scrollHeight = 0;
    Color background{255, 255, 255, 255};
    std::function<void(const ScrollEvent&)> listener;
};

class ScrollView : public Group {
  public:
    // A press must move this far (content units) along a scrolling axis to become a scroll;
    // a shorter press stays with the content, as a tap would.
    static constexpr double kDragThreshold = TouchRouter::kTapDistance;
    // Flings slower than this (content units per display frame) stop.
    static constexpr double kMinFlingSpeed = 0.1;

    ScrollView(Engine& engine, ScrollViewOptions options);
    ~ScrollView() override;

    // Content goes into the scrolled group, placed relative to the view's top-left corner
    // (hides Group::insert: insert through a ScrollView, not through a Group reference).
    void insert(const Obj& child);
    void insertAt(std::size_t index, const Obj& child);
    Group& content() { return *content_; }
    const Group& content() const { return *content_; }
    const ScrollViewOptions& options() const { return options_; }

    // How far the content is scrolled: 0 at the top (left), maxScroll() at the end.
    Vec2 scrollPosition() const { return scroll_; }
    Vec2 maxScroll() const;
    // Clamped to the content; stops a fling.
    void scrollTo(Vec2 position);
    // The scrollable size, from the content as it is now.
    double contentWidth() const;
    double contentHeight() const;
    // The press in progress scrolls from now on, as if it had moved far enough: the content
    // object that took it hears nothing more of it. A content listener calls it to hand its
    // touch over; without a press in progress it does nothing.
    void takeFocus(const TouchEvent& e);
    bool isDragging() const { return dragging_; }
    bool isFlinging() const { return flinging_; }
    // Speed of the fling in content units per display frame (scroll direction).
    Vec2 flingVelocity() const { return velocity_; }

  private:
    struct Sample {
        double timeMs;
        Vec2 p;
    };
    bool onTouch(TouchEvent& e);
    bool onTap(TapEvent& e);
    void forward(TouchEvent& e, Phase phase);
    // Scrollable width and height for a content box.
    Vec2 sizeFor(const std::optional<Bounds>& box) const;
    Vec2 sizeFor(const std::optional<Vec2>& end) const;
    Vec2 maxScrollFor(Vec2 size) const;
    void setScroll(Vec2 p);
    void updateScrollBar(Vec2 size);
    void insertAndTrack(std::size_t index, const Obj& child);
    // The right and bottom edges of the content, and the items on them, worked out again
    // when stale or uncounted.
    const std::optional<Vec2>& end();
    void count();
    void removing(const DisplayObject& child);
    void startFling();
    void stopFling();
    void stepFling();
    void notify(Phase phase);

    Engine* engine_;
    ScrollViewOptions options_;
    std::shared_ptr<RectShape> background_, bar_, shield_;
    class Content;
    GroupRef content_;  // a Content
    // The right and bottom edges of the content as of the last insert, removal or scroll, the
    // only ones the scrollable size depends on. Each insert extends them by its item's box and
    // each removal counts down the items on them, so that filling or editing the view costs one
    // box per item; they are worked out again only once the last item on an edge goes.
    std::optional<Vec2> end_;
    std::size_t atRight_ = 0, atBottom_ = 0;
    bool counted_ = false, endStale_ = false;
    Vec2 scroll_;
    Vec2 velocity_;
    bool flinging_ = false;
    std::uint64_t flingListener_ = 0;
    // The gesture in progress.
    bool tracking_ = false;
    bool dragging_ = false;
    bool stoppedFling_ = false;
    bool swallowTap_ = false;
    Vec2 pressAt_, scrollAtPress_;
    std::vector<Sample> samples_;
    std::weak_ptr<DisplayObject> pressed_;  // the content object that took the press
};

}  // namespace engine::ui
