// Display list transforms, bounds, tree edits and listener bookkeeping.
#include "engine/DisplayObject.h"

#include <algorithm>
#include <limits>

#include "engine/Touch.h"

namespace engine {

namespace {

// y grows downwards, so Top is yMin. For a box of 0..100 by 0..40, Left gives (0, 20) and Bottom
// (50, 40).
Vec2 RefPointOf(const Bounds& b, RefPoint p) {
    const Vec2 c = b.centre();
    switch (p) {
        case RefPoint::Left:
            return {b.xMin, c.y};
        case RefPoint::Right:
            return {b.xMax, c.y};
        case RefPoint::Top:
            return {c.x, b.yMin};
        case RefPoint::Bottom:
            return {c.x, b.yMax};
        case RefPoint::Center:
            break;
    }
    return c;
}

}  // namespace

void DisplayObject::setSize(double w, double h) {
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    boxChanged();
}

// The reference point becomes the origin of the object's own space. A 100 by 40 object gives -50,
// -20, 50, 20 for Center and 0, -20, 100, 20 for Left.
Bounds DisplayObject::localBox() const {
    const double w = width(), h = height();
    const Bounds box{0, 0, w, h};
    const Vec2 ref = RefPointOf(box, refPoint_);
    return {-ref.x, -ref.y, w - ref.x, h - ref.y};
}

// x and y stay, so the box shifts around them and the kept world transform remains right. An
// anchored group's new offset is noticed by the comparison in updateChildSpace.
void DisplayObject::setReferencePoint(RefPoint p) {
    if (p == refPoint_) return;
    refPoint_ = p;
    boxChanged();
}

// Descendants are not visited: each finds out by itself when the version of its parent's child
// space differs from the one it last saw.
void DisplayObject::placementChanged() {
    worldStale_ = true;
    boxChanged();
}

// Starts at the parent, since a group's own box does not depend on its own placement. Stopping at
// the first stale group is right because contentBox and insertAt bring the groups below up to date
// before they leave a box marked as known.
void DisplayObject::boxChanged() {
    // A stale group's ancestors are stale already.
    for (Group* p = parent_; p != nullptr && !p->boxStale_; p = p->parent_) p->boxStale_ = true;
}

Affine DisplayObject::local() const {
    // translate * rotate * scale in closed form; the sine and cosine are kept while the
    // rotation stays, which it does on most frames.
    if (rotation == 0) return {xScale, 0, 0, yScale, x, y};
    if (rotation != turn_.degrees) {
        const Affine r = Affine::rotateDegrees(rotation);
        turn_ = {rotation, r.a, r.b};
    }
    // With rotation 90, xScale 2 and yScale 1 this is {0, 2, -1, 0}: the object's x axis points
    // down the screen at twice its length.
    return {turn_.cos * xScale, turn_.sin * xScale, -turn_.sin * yScale, turn_.cos * yScale, x, y};
}

Affine DisplayObject::localTransform() const {
    return local();
}

// Goes up to the root first, then works out only what changed on the way back. Without a parent
// the seen version is 0.
std::uint64_t DisplayObject::refreshWorld() const {
    const std::uint64_t seen = parent_ != nullptr ? parent_->refreshChildSpace() : 0;
    if (worldStale_ || seen != parentVersionSeen_) {
        world_ = parent_ != nullptr ? parent_->childSpace_ * local() : local();
        parentVersionSeen_ = seen;
        worldStale_ = false;
        ++worldVersion_;
    }
    return worldVersion_;
}

// Does not look further up: the parent's child space must have been refreshed already, or an old
// one is used. In a walk from the root this costs one step per object instead of one per ancestor.
const Affine& DisplayObject::worldBelowFreshParent() const {
    const std::uint64_t seen = parent_ != nullptr ? parent_->childSpaceVersion_ : 0;
    if (worldStale_ || seen != parentVersionSeen_) {
        world_ = parent_ != nullptr ? parent_->childSpace_ * local() : local();
        parentVersionSeen_ = seen;
        worldStale_ = false;
        ++worldVersion_;
    }
    return world_;
}

Affine DisplayObject::worldTransform() const {
    refreshWorld();
    return world_;
}

Affine DisplayObject::parentTransform() const {
    if (parent_ == nullptr) return {};
    return parent_->childSpace();
}

// A group unites its children's own boxes, each mapped separately, which under rotation can be
// tighter than mapping the group's box as a whole. Hidden children count too.
std::optional<Bounds> DisplayObject::contentBounds() const {
    if (removed_) return std::nullopt;
    if (kind_ == Kind::Group) {
        const auto* g = static_cast<const Group*>(this);
        std::optional<Bounds> out;
        for (const Obj& c : g->children()) {
            if (auto b = c->contentBounds()) out = out ? out->unite(*b) : *b;
        }
        if (out) return out;
        // Nothing inside: a box of no size at the group's origin, so that none is left to mean
        // removed.
        const Vec2 p = worldTransform().apply({0, 0});
        return Bounds{p.x, p.y, p.x, p.y};
    }
    return worldTransform().mapBox(localBox());
}

std::optional<Vec2> DisplayObject::contentToLocal(Vec2 p) const {
    Affine inv;
    // A transform that cannot be inverted, such as one with a scale of 0, has no single local
    // point to give.
    if (!worldTransform().invert(inv)) return std::nullopt;
    return inv.apply(p);
}

bool DisplayObject::isShownInTree() const {
    if (removed_) return false;
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->isVisible) return false;
    }
    return true;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    Obj keep = shared_from_this();  // the parent may hold the last reference
    // Must come before markRemoved, which clears parent_; detach would then find nothing to do.
    if (parent_ != nullptr) parent_->detach(this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    removed_ = true;
    parent_ = nullptr;
    worldStale_ = true;
    // A dispatch under way runs on its own copy of the list, so clearing listeners_ alone would
    // not stop the remaining calls.
    for (auto& l : listeners_) l->alive = false;
    listeners_.clear();
}

// Goes through detach like any insertion, so the parent's removing hook runs for a mere change of
// order as well.
void DisplayObject::toFront() {
    if (removed_ || parent_ == nullptr) return;
    parent_->insert(shared_from_this());
}

void DisplayObject::toBack() {
    if (removed_ || parent_ == nullptr) return;
    parent_->insertAt(0, shared_from_this());
}

Group* DisplayObject::asGroup() {
    return kind_ == Kind::Group ? static_cast<Group*>(this) : nullptr;
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
    if (removed_ || !fn) return 0;
    auto l = std::make_shared<Listener>();
    // Touch and tap listeners share one list and one counter, so removeListener needs no kind. Ids
    // start at 1, which leaves 0 for a refused listener.
    l->id = nextListener_++;
    l->tap = false;
    l->touch = std::move(fn);
    listeners_.push_back(std::move(l));
    return listeners_.back()->id;
}

ListenerId DisplayObject::addTapListener(TapListener fn) {
    if (removed_ || !fn) return 0;
    auto l = std::make_shared<Listener>();
    l->id = nextListener_++;
    l->tap = true;
    l->tapFn = std::move(fn);
    listeners_.push_back(std::move(l));
    return listeners_.back()->id;
}

void DisplayObject::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const std::shared_ptr<Listener>& l) {
        if (l->id != id) return false;
        l->alive = false;
        return true;
    });
}

void DisplayObject::removeTouchListeners() {
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) {
        if (l->tap) return false;
        l->alive = false;
        return true;
    });
}

void DisplayObject::removeTapListeners() {
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) {
        if (!l->tap) return false;
        l->alive = false;
        return true;
    });
}

bool DisplayObject::hasTouchListener() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->tap; });
}

bool DisplayObject::hasTapListener() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->tap; });
}

// Listeners added during the calls wait for the next event, and those removed are skipped through
// `alive`. A listener that removes the object ends the round, but its own answer still counts:
// true is returned as handled.
bool DisplayObject::dispatchTouch(TouchEvent& e) {
    if (removed_) return false;
    Obj keep = shared_from_this();
    const auto snapshot = listeners_;  // listeners may change while we call them
    for (const auto& l : snapshot) {
        if (!l->alive || l->tap) continue;
        e.target = keep;
        if (l->touch(e)) return true;
        if (removed_) return false;
    }
    return false;
}

bool DisplayObject::dispatchTap(TapEvent& e) {
    if (removed_) return false;
    Obj keep = shared_from_this();
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        if (!l->alive || !l->tap) continue;
        e.target = keep;
        if (l->tapFn(e)) return true;
        if (removed_) return false;
    }
    return false;
}

// --- Group ---

void Group::insert(const Obj& child) {
    insertAt(std::numeric_limits<std::size_t>::max(), child);
}

void Group::insertAt(std::size_t index, const Obj& child) {
    if (!child || !child->exists() || removed_ || child.get() == this) return;
    for (const Group* p = this; p != nullptr; p = p->parent_) {
        if (p == child.get()) return;  // would make a cycle
    }
    // `child` may refer to the very slot in the old parent that detach empties, so the pointer is
    // copied first.
    Obj keep = child;
    if (child->parent_ != nullptr) child->parent_->detach(child.get());
    // The index counts living children only: with 5 slots and 2 holes, 3 or more means on top. A
    // child moved within this group has just left a hole and is no longer counted.
    if (index >= children_.size() - holes_) {
        // On top: the holes may stay where they are.
        index = children_.size();
        children_.push_back(keep);
    } else {
        // A position among the living children matches a slot only once the holes are gone.
        closeHoles();
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    }
    keep->parent_ = this;
    // Versions compare only within one parent; the old and the new parent could both stand at 7,
    // so the flag forces the work.
    keep->worldStale_ = true;
    // The slots after it moved up by one: the next lookup there renumbers them.
    keep->slot_ = index;
    // A known box grows by the newcomer's; the groups above work theirs out again.
    if (!boxStale_) {
        const Bounds b = keep->local().mapBox(keep->localBox());
        box_ = box_ ? box_->unite(b) : b;
        boxChanged();
    }
}

// The remembered slot is believed only if the child is really there. For an object not in the list
// the answer means nothing, which is why detach checks it again.
std::size_t Group::slotOf(const DisplayObject* child) const {
    if (child->slot_ < children_.size() && children_[child->slot_].get() == child) {
        return child->slot_;
    }
    // Insertions in the middle moved the slots: renumber once.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->slot_ = i;
    }
    return child->slot_;
}

void Group::detach(DisplayObject* child) {
    if (child->parent_ != this) return;
    // First: the hook may read the children, which closes the holes and moves the slots.
    removing(*child);
    const std::size_t i = slotOf(child);
    if (i >= children_.size() || children_[i].get() != child) return;
    if (!boxStale_ && box_) {
        // Inside the box without touching its edges, the child takes nothing from it.
        const Bounds b = child->local().mapBox(child->localBox());
        // A child that reaches an edge may be what holds it there. In a box of 0..100 on both
        // axes, one at 10..20 leaves it unchanged, while one at 0..20 makes it stale.
        if (!(b.xMin > box_->xMin && b.yMin > box_->yMin && b.xMax < box_->xMax &&
              b.yMax < box_->yMax)) {
            boxStale_ = true;
            boxChanged();
        }
    }
    child->parent_ = nullptr;
    child->worldStale_ = true;
    // This may be the group's last hold on the child, so callers keep a reference of their own
    // across detach.
    children_[i].reset();
    ++holes_;
}

// Afterwards no slot is null, which readers of children() rely on. It also moves the elements, so
// a loop over children() must not remove children as it goes; loop over a copy instead.
void Group::closeHoles() const {
    if (holes_ == 0) return;
    std::erase_if(children_, [](const Obj& c) { return c == nullptr; });
    holes_ = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->slot_ = i;
}

Obj Group::findChild(const std::string& n, bool deep) const {
    for (const Obj& c : children()) {
        if (c->name == n) return c;
    }
    if (!deep) return nullptr;
    // children() above has closed the holes already, so each pointer here is set.
    for (const Obj& c : children_) {
        if (c->kind() == Kind::Group) {
            if (Obj f = static_cast<const Group*>(c.get())->findChild(n, true)) return f;
        }
    }
    return nullptr;
}

std::optional<std::size_t> Group::indexOf(const DisplayObject* c) const {
    if (c == nullptr || c->parent_ != this) return std::nullopt;
    closeHoles();
    return slotOf(c);
}

std::optional<Bounds> Group::contentBox() const {
    if (!boxStale_) return box_;
    std::optional<Bounds> out;
    for (const Obj& c : children()) {
        // For a child group, localBox calls its contentBox, so boxes become known from the bottom
        // up. Visibility is not looked at.
        const Bounds b = c->local().mapBox(c->localBox());
        out = out ? out->unite(b) : b;
    }
    box_ = out;
    boxStale_ = false;
    return out;
}

std::uint64_t Group::refreshChildSpace() const {
    refreshWorld();
    return updateChildSpace();
}

std::uint64_t Group::updateChildSpace() const {
    const std::uint64_t world = worldVersion_;
    const Vec2 off = anchorOffset();
    // A content change can move the offset without touching the world transform, so both are
    // compared. The first refresh takes the world version from 0 to 1, so the first call does the
    // work.
    if (world != worldVersionSeen_ || off.x != offset_.x || off.y != offset_.y) {
        childSpace_ = off.x == 0 && off.y == 0 ? world_ : world_ * Affine::translate(off.x, off.y);
        offset_ = off;
        worldVersionSeen_ = world;
        ++childSpaceVersion_;
    }
    return childSpaceVersion_;
}

Affine Group::childSpace() const {
    refreshChildSpace();
    return childSpace_;
}

namespace {
// A box of 20..120 by 0..40 anchored at its centre gives (-70, -20), which puts the content at
// -50..50 by -20..20.
Vec2 AnchorOffsetOf(const Group& g, const std::optional<Bounds>& box) {
    if (!g.anchorContent || !box) return {0, 0};
    const Vec2 p = RefPointOf(*box, g.referencePoint());
    return {-p.x, -p.y};
}
}  // namespace

Vec2 Group::anchorOffset() const {
    return anchorContent ? AnchorOffsetOf(*this, contentBox()) : Vec2{0, 0};
}

double Group::width() const {
    const auto b = contentBox();
    return b ? b->width() : 0;
}

double Group::height() const {
    const auto b = contentBox();
    return b ? b->height() : 0;
}

Bounds Group::localBox() const {
    const auto b = contentBox();
    // An empty group still counts as a point at its position in its parent's content box.
    if (!b) return {0, 0, 0, 0};
    // The box serves the offset too: nested anchored groups would otherwise work out every
    // level's content twice.
    const Vec2 off = AnchorOffsetOf(*this, b);
    return {b->xMin + off.x, b->yMin + off.y, b->xMax + off.x, b->yMax + off.y};
}

void Group::markRemoved() {
    closeHoles();
    // The children are taken out first and marked directly, without detach, so the removing hook
    // does not run for them. The empty list then agrees with a box that is known and absent.
    auto kids = std::move(children_);
    children_.clear();
    box_.reset();
    boxStale_ = false;
    DisplayObject::markRemoved();
    for (const Obj& c : kids) c->markRemoved();
}

// --- Text ---

Text::Text(std::string text, std::string font, double size, double wrapWidth,
           TextMeasurer* measurer)
    : DisplayObject(Kind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      size_(size),
      wrap_(wrapWidth),
      measurer_(measurer) {
    // The measurer is not owned and is used again by each setText, so it has to outlive the text.
    remeasure();
}

void Text::setText(std::string t) {
    text_ = std::move(t);
    remeasure();
}

void Text::remeasure() {
    if (measurer_ != nullptr) {
        const Vec2 s = measurer_->measure(text_, font_, size_, wrap_);
        width_ = s.x;
        height_ = s.y;
    } else {
        // A rough size without a measurer, from the byte count and ignoring the wrap width: 10
        // bytes at size 20 give 110 by 24.
        width_ = static_cast<double>(text_.size()) * size_ * 0.55;
        height_ = size_ * 1.2;
    }
    boxChanged();
}

// --- FrameAnimation ---

FrameAnimation::FrameAnimation(std::vector<Frame> frames, double w, double h, BaseDir dir)
    : DisplayObject(Kind::Animation), baseDir(dir), frames_(std::move(frames)) {
    // At least one frame is always there: the clamps to 1..n and the `current_ - 1` lookups depend
    // on it.
    if (frames_.empty()) frames_.push_back({});
    width_ = w;
    height_ = h;
    last_ = static_cast<int>(frames_.size());
    file = frames_.front().file;
}

void FrameAnimation::markRemoved() {
    DisplayObject::markRemoved();
    playing_ = false;
    onEnd = nullptr;  // it may capture the animation itself
}

void FrameAnimation::setFrame(int n) {
    current_ = std::clamp(n, 1, static_cast<int>(frames_.size()));
    // The new picture gets its full time, whatever part of the previous one had passed.
    progress_ = 0;
    if (!frames_.empty()) file = frames_[static_cast<std::size_t>(current_ - 1)].file;
}

void FrameAnimation::play(int first, int last, int times) {
    const int n = static_cast<int>(frames_.size());
    first_ = std::clamp(first, 1, n);
    // A last frame before the first is raised to it: play(4, 2) on 5 frames shows frame 4 alone.
    last_ = std::clamp(last, first_, n);
    timesLeft_ = times;
    playing_ = true;
    setFrame(first_);
}

void FrameAnimation::tick() {
    if (!playing_ || !exists()) return;
    // At speed 0.25 the picture changes on every fourth tick; at 2.5 the first tick moves two
    // pictures and keeps 0.5 for the next.
    progress_ += speed;
    while (progress_ >= 1 && playing_) {
        progress_ -= 1;
        if (current_ < last_) {
            ++current_;
        } else if (timesLeft_ <= 0 || --timesLeft_ > 0) {
            // With times = 2 the first pass leaves 1 and starts over, and the second reaches 0 and
            // stops. A count that began at 0 or below is never lowered, so it repeats for ever.
            current_ = first_;
        } else {
            // Cleared before the callback, so that onEnd may call play again and have it last.
            playing_ = false;
            if (onEnd) {
                // Called through a copy, because the callback may replace onEnd or remove the
                // animation, which would destroy the function while it runs.
                auto fn = onEnd;
                fn();
            }
        }
    }
    file = frames_[static_cast<std::size_t>(current_ - 1)].file;
}

}  // namespace engine
