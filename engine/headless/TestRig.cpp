// Test rig wiring and scripted input.
#include "engine/headless/TestRig.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Collects matches front to back: children from last to first, then the object itself. A group and
// its children a and b, all with the same name, come out as b, a, group. An object that no longer
// exists is skipped with its whole subtree.
void FindAll(const Obj& o, const std::string& name, std::vector<Obj>& out) {
    if (!o || !o->exists()) return;
    if (Group* g = o->asGroup()) {
        const auto& kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) FindAll(*it, name, out);
    }
    if (o->name == name) out.push_back(o);
}
}  // namespace

SceneFactory ScriptedSceneFactory(SceneHooks hooks) {
    return [hooks = std::move(hooks)](const SceneContext& ctx) {
        // The hooks are copied, not moved, into each scene, so one factory can build its scene
        // many times.
        return std::make_unique<ScriptedScene>(ctx, hooks);
    };
}

TestRig::TestRig(RigOptions options)
    : mixer_([this] { return engine_ ? engine_->now() : 0.0; }), device_(fs::path()) {
    if (options.resourceDir.empty()) {
        tempResource_ = std::make_unique<TempDir>("medplay-res");
        resource_ = tempResource_->path();
    } else {
        resource_ = options.resourceDir;
    }
    if (options.documentsDir.empty()) {
        tempDocuments_ = std::make_unique<TempDir>("medplay-doc");
        documents_ = tempDocuments_->path();
    } else {
        documents_ = options.documentsDir;
    }
    // The album lies beside the documents folder, not in it: documents in "/tmp/docs" give
    // "/tmp/docs-album". Captures therefore never turn up among the documents.
    device_ =
        RecordingDevice(documents_.parent_path() / (documents_.filename().string() + "-album"));
    Platform p;
    p.mixer = &mixer_;
    p.device = &device_;
    p.text = &text_;
    p.resourceDir = resource_;
    p.documentsDir = documents_;
    engine_ = std::make_unique<Engine>(p, options.engine);
    engine_->random().seed(options.seed);
    engine_->log().setQuiet(options.quietLog);
    // Both vectors grow together, so logLevels_[i] is the level of logLines_[i]; consoleLines
    // depends on that. Lines written while the engine was being constructed come before the tap
    // and are not recorded.
    engine_->log().setTap([this](LogLevel l, const std::string& s) {
        logLines_.push_back(s);
        logLevels_.push_back(l);
    });
    engine_->events().setObserver([this](const AppEvent& e) { events_.push_back(e); });
    engine_->scenes().setObserver([this](const SceneEvent& e) {
        if (e.kind == SceneEvent::Kind::Create) history_.push_back(e.name);
        // The owner is kept after its scene is gone so that leakedSceneWork can ask what is still
        // registered under it.
        if (e.kind == SceneEvent::Kind::Destroy) removedOwners_.push_back(e.owner);
    });
}

TestRig::~TestRig() {
    // The engine must go first. The record vectors are declared after engine_, so default member
    // order would destroy them while the observers and the log tap could still push into them.
    engine_.reset();
    std::error_code ec;
    // No TempDir covers the album, so it is removed by hand, even when the caller supplied the
    // documents folder.
    fs::remove_all(device_.albumDir(), ec);
}

void TestRig::registerScene(const std::string& name, SceneFactory f) {
    engine_->scenes().registerScene(name, std::move(f));
}

void TestRig::registerScene(const std::string& name, SceneHooks hooks) {
    registerScene(name, ScriptedSceneFactory(std::move(hooks)));
}

bool TestRig::settle(double maxMs) {
    return advanceUntil([this] { return !inTransition(); }, maxMs);
}

// Runs no frames itself, so a transition that takes time is still under way on return; settle sees
// it through.
void TestRig::gotoScene(const std::string& name, Transition t) {
    engine_->scenes().gotoScene(name, t);
    engine_->scenes().collectGarbage();
}

void TestRig::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->advanceFrame();
}

bool TestRig::advanceUntil(const std::function<bool()>& done, double maxMs) {
    const double end = engine_->now() + maxMs;
    // The predicate is tested before the time, so a condition met on the last frame still counts,
    // and with maxMs 0 it is tested once without advancing. Only whole frames run: with 40 ms
    // frames and a maxMs of 100 it gives up at 120.
    while (!done()) {
        if (engine_->now() >= end) return false;
        engine_->advanceFrame();
    }
    return true;
}

void TestRig::press(double x, double y, int id) {
    // post only queues the touch; processInput delivers it, so its handlers have run by the time
    // this returns. The later move and release need the same id to continue this touch.
    engine_->touch().post(Phase::Began, x, y, id);
    engine_->processInput();
}

void TestRig::move(double x, double y, int id) {
    engine_->touch().post(Phase::Moved, x, y, id);
    engine_->processInput();
}

void TestRig::release(double x, double y, int id) {
    engine_->touch().post(Phase::Ended, x, y, id);
    engine_->processInput();
}

void TestRig::cancel(double x, double y, int id) {
    engine_->touch().post(Phase::Cancelled, x, y, id);
    engine_->processInput();
}

void TestRig::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

void TestRig::drag(Vec2 from, Vec2 to, int steps, double msPerStep) {
    press(from.x, from.y);
    // At least one step avoids a division by zero and makes sure a move reaches the end point.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // The wait comes before each move, so the drag lasts steps * msPerStep and the release
        // follows the last move at once. From x 0 to 80 in 8 steps the moves land on 10, 20 and so
        // on to 80.
        if (msPerStep > 0) advance(msPerStep);
        const double k = static_cast<double>(i) / steps;
        move(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
    }
    release(to.x, to.y);
}

std::optional<Vec2> TestRig::centreOf(const std::string& name) const {
    Obj o = findVisible(name);
    // With no visible match a hidden one is used, so a touch can still be aimed at the place of a
    // hidden object.
    if (!o) o = find(name);
    if (!o) return std::nullopt;
    auto b = o->contentBounds();
    if (!b) return std::nullopt;
    return b->centre();
}

// True means the touch was sent, not that the named object received it: it goes in by position, so
// something lying over the centre may take it.
bool TestRig::tapObject(const std::string& name) {
    auto c = centreOf(name);
    if (!c) return false;
    tap(c->x, c->y);
    return true;
}

bool TestRig::pressObject(const std::string& name) {
    auto c = centreOf(name);
    if (!c) return false;
    press(c->x, c->y);
    return true;
}

bool TestRig::moveToObject(const std::string& name) {
    auto c = centreOf(name);
    if (!c) return false;
    move(c->x, c->y);
    return true;
}

bool TestRig::releaseOnObject(const std::string& name) {
    auto c = centreOf(name);
    if (!c) return false;
    release(c->x, c->y);
    return true;
}

bool TestRig::dragOnto(const std::string& name, const std::string& target, int steps) {
    auto a = centreOf(name);
    auto b = centreOf(target);
    // Both centres are read before the press, so a missing object means no touch at all, and a
    // target that moves during the drag is not followed.
    if (!a || !b) return false;
    drag(*a, *b, steps);
    return true;
}

std::vector<Obj> TestRig::findAll(const std::string& name) const {
    std::vector<Obj> out;
    if (Scene* s = engine_->scenes().current()) {
        FindAll(s->topLayerRef(), name, out);
        FindAll(s->viewRef(), name, out);
    }
    std::vector<Obj> rest;
    // The stage is searched as well to reach objects outside the current scene. It can meet the
    // scene's own objects again, so the loop below adds only those not yet in the list.
    FindAll(engine_->stage().shared_from_this(), name, rest);
    for (const Obj& o : rest) {
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

Obj TestRig::find(const std::string& name) const {
    auto all = findAll(name);
    return all.empty() ? nullptr : all.front();
}

Obj TestRig::findVisible(const std::string& name) const {
    for (const Obj& o : findAll(name)) {
        if (o->isShownInTree()) return o;
    }
    return nullptr;
}

namespace {
const char* KindName(DisplayObject::Kind k) {
    switch (k) {
        case DisplayObject::Kind::Group:
            return "group";
        case DisplayObject::Kind::Image:
            return "image";
        case DisplayObject::Kind::Rect:
            return "rect";
        case DisplayObject::Kind::Text:
            return "text";
        case DisplayObject::Kind::Animation:
            return "animation";
        case DisplayObject::Kind::Custom:
            return "custom";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind is not handled above.
    return "?";
}

void Dump(const DisplayObject& o, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << KindName(o.kind());
    if (!o.name.empty()) out << " \"" << o.name << '"';
    if (!o.file.empty()) out << " file=" << o.file;
    // This is the object's own flag; a child of a hidden group is not marked itself.
    if (!o.isVisible) out << " hidden";
    if (o.alpha != 1) out << " alpha=" << o.alpha;
    if (auto b = o.contentBounds()) {
        out << " [" << b->xMin << ',' << b->yMin << " .. " << b->xMax << ',' << b->yMax << ']';
    }
    out << '\n';
    if (o.kind() == DisplayObject::Kind::Group) {
        // Children are listed in stored order, the reverse of the order FindAll searches them. The
        // kind check above is what permits the cast.
        for (const Obj& c : static_cast<const Group&>(o).children()) Dump(*c, depth + 1, out);
    }
}
}  // namespace

std::string TestRig::dumpTree() const {
    std::ostringstream out;
    Dump(engine_->stage(), 0, out);
    return out.str();
}

const AlertInfo* TestRig::alert() const {
    return engine_->alerts().current();
}

bool TestRig::answerAlert(int button) {
    if (alert() == nullptr) return false;
    // answerAlert(2) taps "alertButton2"; a number without a button finds no object and gives
    // false.
    return tapObject("alertButton" + std::to_string(button));
}

std::size_t TestRig::countEvents(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [&](const AppEvent& e) { return e.name == name; }));
}

const AppEvent* TestRig::lastEvent(const std::string& name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        // Points into events_, so it holds only until the next event is recorded or the events are
        // cleared.
        if (it->name == name) return &*it;
    }
    return nullptr;
}

std::vector<std::string> TestRig::eventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

std::vector<std::string> TestRig::consoleLines() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < logLines_.size(); ++i) {
        if (logLevels_[i] == LogLevel::Console) out.push_back(logLines_[i]);
    }
    return out;
}

bool TestRig::logged(const std::string& fragment) const {
    return std::any_of(logLines_.begin(), logLines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

// Counts lines, not occurrences: a line holding the fragment twice counts once.
std::size_t TestRig::timesLogged(const std::string& fragment) const {
    return static_cast<std::size_t>(
        std::count_if(logLines_.begin(), logLines_.end(),
                      [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

// history_ and removedOwners_ are kept, so leakedSceneWork still covers scenes removed before the
// clearing. The mixer drops only its calls, so sound ids already handed out stay valid.
void TestRig::clearRecords() {
    events_.clear();
    logLines_.clear();
    logLevels_.clear();
    mixer_.clear();
    device_.saves.clear();
    device_.captures.clear();
}

std::size_t TestRig::leakedSceneWork() const {
    std::size_t n = 0;
    // Only scenes already destroyed are asked about, so work owned by a living scene is not
    // counted.
    for (Owner o : removedOwners_) {
        n += engine_->tweens().countOwned(o) + engine_->timers().countOwned(o) +
             engine_->events().countOwned(o);
    }
    return n;
}

}  // namespace engine
