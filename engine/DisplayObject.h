// The display list: groups, images, rectangles, texts and frame animations, with their
// transforms, bounds and touch listeners.
//
// Ownership: a group owns its children through shared pointers; scene code may keep further
// shared references (Obj) to objects it later removes. A removed object leaves the display
// for good: it is not drawn, takes no touches, has no bounds, tweens on it end quietly and
// display operations on it are no-ops, but the fields a scene keeps on it stay readable for as
// long as the scene holds it. Removing an object drops its listeners, so closures that capture
// references cannot keep a removed tree alive.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assert.h"
#include "engine/Geometry.h"

namespace engine {

class DisplayObject;
class Group;
using Obj = std::shared_ptr<DisplayObject>;
using GroupRef = std::shared_ptr<Group>;
struct TouchEvent;
struct TapEvent;

// Where x and y sit on the object: its centre, or the centre of one of its edges.
enum class RefPoint { Center, Left, Right, Top, Bottom };

// Which folder a picture path is relative to.
enum class BaseDir { Resource, Documents };

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // 0-255, alpha included
};

// A number (or switch) that places an object: x, y, the scales, the rotation, a group's
// anchoring. It reads and writes as a plain value; a write that changes it tells its object,
// whose kept world transform, and the content boxes of the groups above it, are worked out
// again when next asked.
template <class T>
class Placed {
  public:
    Placed(DisplayObject* owner, T v) : owner_(owner), v_(v) {}
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed& o) { return *this = o.v_; }
    Placed& operator=(T v) {
        if (!(v == v_)) {
            v_ = v;
            moved();
        }
        return *this;
    }
    operator T() const { return v_; }
    T get() const { return v_; }
    Placed& operator+=(T d) { return *this = v_ + d; }
    Placed& operator-=(T d) { return *this = v_ - d; }
    Placed& operator*=(T d) { return *this = v_ * d; }
    Placed& operator/=(T d) { return *this = v_ / d; }

  private:
    void moved();
    DisplayObject* owner_;
    T v_;
};
using Placement = Placed<double>;

// A listener answers true when it handled the event; the event then goes no further.
using TouchListener = std::function<bool(TouchEvent&)>;
using TapListener = std::function<bool(TapEvent&)>;
using ListenerId = std::uint32_t;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    enum class Kind { Group, Image, Rect, Text, Animation, Custom };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    // Transform and appearance. x and y place the reference point in the parent's space.
    Placement x{this, 0}, y{this, 0};
    Placement xScale{this, 1}, yScale{this, 1};  // negative mirrors
    Placement rotation{this, 0};                 // degrees, clockwise on screen
    double alpha = 1;                            // 0..1
    bool isVisible = true;
    bool isHitTestable = false;  // takes touches even at alpha 0

    std::string name;
    std::string file;
    int value = 0;

    // Unscaled size. A group's size is that of its content.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h);

    // Set it before the position: x and y then place the chosen point.
    void setReferencePoint(RefPoint p);
    RefPoint referencePoint() const { return refPoint_; }

    // False once removed (itself or through an ancestor).
    bool exists() const { return !removed_; }
    Group* parent() const { return parent_; }
    // The object and its subtree leave the display for good.
    void removeSelf();
    void toFront();
    void toBack();

    // Axis-aligned box in content coordinates through every ancestor; none once removed.
    std::optional<Bounds> contentBounds() const;
    // Box of the untransformed object in its own space (relative to its reference point).
    virtual Bounds localBox() const;
    // Both kept until something moves the object (its placement, an ancestor's, or for the
    // children of an anchored group, the group's content).
    Affine localTransform() const;
    Affine worldTransform() const;
    // The space the object's own transform applies in: its parent's, anchoring included.
    Affine parentTransform() const;
    // Content point to the object's own space (through every ancestor).
    std::optional<Vec2> contentToLocal(Vec2 p) const;
    // Visible and drawn: the object and every ancestor visible, and reaching a root.
    bool isShownInTree() const;

    // Listeners; the returned id removes one. Safe to call during dispatch.
    ListenerId addTouchListener(TouchListener fn);
    ListenerId addTapListener(TapListener fn);
    void removeListener(ListenerId id);
    void removeTouchListeners();
    void removeTapListeners();
    bool hasTouchListener() const;
    bool hasTapListener() const;
    // Calls the touch (or tap) listeners in order until one handles the event.
    bool dispatchTouch(TouchEvent& e);
    bool dispatchTap(TapEvent& e);

    // Per-object fields that game code keeps on an object (a tool's target, its tray place).
    // One type per object; created on first use.
    template <class T>
    T& fields() {
        if (!extra_.has_value()) extra_ = T{};
        T* f = std::any_cast<T>(&extra_);
        MEDPLAY_ASSERT(f != nullptr, "an object holds fields of one type only");
        return *f;
    }
    template <class T>
    T* findFields() {
        return std::any_cast<T>(&extra_);
    }
    template <class T>
    const T* findFields() const {
        return std::any_cast<T>(&extra_);
    }

    // Self-typed access for the derived kinds; null when the kind differs.
    Group* asGroup();

  protected:
    friend class Group;
    friend class Engine;
    template <class T>
    friend class Placed;
    virtual void markRemoved();
    // The object's box in its parent's space may have changed: the content boxes of the
    // groups above it go stale.
    void boxChanged();

    double width_ = 0, height_ = 0;

  private:
    // The placement changed: the kept transforms go stale.
    void placementChanged();
    // Brings the kept world transform up to date; returns its version, which changes whenever
    // the transform is worked out again.
    std::uint64_t refreshWorld() const;
    // The same for a walk down the tree whose parent was refreshed just before.
    const Affine& worldBelowFreshParent() const;
    Affine local() const;
    struct Listener {
        ListenerId id;
        bool tap;
        bool alive = true;
        TouchListener touch;
        TapListener tapFn;
    };
    Kind kind_;
    RefPoint refPoint_ = RefPoint::Center;
    struct Turn {
        double degrees = 0, cos = 1, sin = 0;
    };
    mutable Turn turn_;  // cache for localTransform
    mutable Affine world_;
    mutable std::uint64_t worldVersion_ = 0;
    mutable std::uint64_t parentVersionSeen_ = 0;  // the parent's child space world_ came from
    mutable bool worldStale_ = true;
    bool removed_ = false;
    Group* parent_ = nullptr;
    std::size_t slot_ = 0;  // where the parent last had it among its children
    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerId nextListener_ = 1;
    std::any extra_;
};

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}

    // Appends on top; inserting a child again moves it to the top. Moving a child from
    // another group keeps its local x and y. A removed child is ignored.
    void insert(const Obj& child);
    void insertAt(std::size_t index, const Obj& child);
    std::size_t numChildren() const { return children().size(); }
    const Obj& child(std::size_t i) const { return children().at(i); }
    const std::vector<Obj>& children() const {
        if (holes_ != 0) closeHoles();
        return children_;
    }
    // First direct child with that name; then, with deep, the first in the subtree.
    Obj findChild(const std::string& name, bool deep = false) const;
    std::optional<std::size_t> indexOf(const DisplayObject* child) const;

    // When set, the group's content is shifted so that the point of its content box chosen by
    // the reference point (the centre by default) lies at the group's x, y.
    Placed<bool> anchorContent{this, false};
    // When set, children are drawn and take touches only inside this box, given in the group's
    // own space (before the anchorContent offset). Clipping groups nest: the boxes intersect.
    std::optional<Bounds> clip;

    double width() const override;
    double height() const override;
    void setSize(double, double) override {}
    Bounds localBox() const override;
    // Union of the children's boxes in the group's own space, before any anchoring; kept until
    // a child moves, changes size or comes or goes.
    std::optional<Bounds> contentBox() const;
    // Offset applied to children by anchorContent.
    Vec2 anchorOffset() const;
    // The space the children are placed in: the world transform, anchoring included.
    Affine childSpace() const;

  protected:
    // A child is about to leave (removed, or moved to another group), still in its place.
    virtual void removing(const DisplayObject&) {}

  private:
    friend class DisplayObject;
    friend class Engine;
    void detach(DisplayObject* child);
    void markRemoved() override;
    // Brings the kept child space up to date; returns its version. The second takes the
    // group's world transform as fresh.
    std::uint64_t refreshChildSpace() const;
    std::uint64_t updateChildSpace() const;
    // Removal leaves an empty slot, so that removing many children one by one stays linear;
    // every reader of the children closes the holes first, in one pass.
    void closeHoles() const;
    std::size_t slotOf(const DisplayObject* child) const;

    mutable std::vector<Obj> children_;
    mutable std::size_t holes_ = 0;
    mutable std::optional<Bounds> box_;
    mutable bool boxStale_ = false;  // an empty group's box is known
    mutable Affine childSpace_;
    mutable Vec2 offset_;
    mutable std::uint64_t childSpaceVersion_ = 0;
    mutable std::uint64_t worldVersionSeen_ = 0;  // the world transform childSpace_ came from
};

class Image : public DisplayObject {
  public:
    Image(std::string path, double w, double h, BaseDir dir = BaseDir::Resource)
        : DisplayObject(Kind::Image), baseDir(dir) {
        file = std::move(path);
        width_ = w;
        height_ = h;
    }
    BaseDir baseDir;
    // Sub-rectangle of the picture in its own pixels (a sprite sheet cell); whole picture when
    // absent.
    std::optional<Bounds> sourceRect;
};

class RectShape : public DisplayObject {
  public:
    RectShape(double w, double h, double cornerRadius = 0) : DisplayObject(Kind::Rect) {
        width_ = w;
        height_ = h;
        radius = cornerRadius;
    }
    Color fill{255, 255, 255, 255};
    double radius = 0;
};

// Measures text for layout; the backend knows the fonts.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Size of the text at the font and size; wrapped to wrapWidth when it is above zero.
    virtual Vec2 measure(const std::string& text, const std::string& font, double size,
                         double wrapWidth) = 0;
};

class Text : public DisplayObject {
  public:
    Text(std::string text, std::string font, double size, double wrapWidth, TextMeasurer* measurer);
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& font() const { return font_; }
    double fontSize() const { return size_; }
    double wrapWidth() const { return wrap_; }
    Color color{0, 0, 0, 255};

  private:
    void remeasure();
    std::string text_, font_;
    double size_, wrap_;
    TextMeasurer* measurer_;
};

// A picture shown frame by frame. The engine advances every live animation once per display
// frame by `speed` pictures (fractional speeds hold a picture for several frames).
class FrameAnimation : public DisplayObject {
  public:
    struct Frame {
        std::string file;
        std::optional<Bounds> sourceRect;
    };
    FrameAnimation(std::vector<Frame> frames, double w, double h, BaseDir dir = BaseDir::Resource);

    const std::vector<Frame>& frames() const { return frames_; }
    BaseDir baseDir;
    double speed = 1;  // pictures per display frame

    // Frames are numbered from 1; the first shows from the start. Plays first..last, `times`
    // passes (0 or -1: for ever), showing `first` at once; a finite play holds `last` at the
    // end.
    void play(int first, int last, int times = 1);
    void playAll(int times = -1) { play(1, static_cast<int>(frames_.size()), times); }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void setFrame(int n);
    int currentFrame() const { return current_; }
    const Frame& current() const { return frames_.at(static_cast<std::size_t>(current_ - 1)); }
    // Called by the engine once per display frame.
    void tick();
    // Fires when a play with a finite count ends; dropped when the animation is removed.
    std::function<void()> onEnd;

  protected:
    void markRemoved() override;

  private:
    std::vector<Frame> frames_;
    int current_ = 1;
    int first_ = 1, last_ = 1, timesLeft_ = 0;
    double progress_ = 0;
    bool playing_ = false;
};

template <class T>
void Placed<T>::moved() {
    owner_->placementChanged();
}

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace engine
