// The ways out of each kind of scene, for any state: the menu buttons, the lab's labels and
// bag, the feeding scene's home button, a step solver for the procedure scenes, and the pages
// of the baby-care scenes to their home button.
#include "tests/soak/Players.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "baby/BabyCareScene.h"
#include "bodypart/ear.h"
#include "engine/ads/StandInNetwork.h"
#include "followup/eat.h"
#include "followup/lab.h"
#include "line/PhasedProcedureScene.h"
#include "procedures/ProcedureScene.h"
#include "puppy/CareScene.h"
#include "surgery/SurgeryScene.h"
#include "tests/support/ChestHand.h"
#include "tests/support/EarCleaner.h"
#include "tests/support/GestureHand.h"

namespace medplay::soak {

namespace {

using engine::Obj;
using engine::Vec2;

Vec2 Centre(const Obj& o) {
    auto b = o ? o->contentBounds() : std::nullopt;
    return b ? b->centre() : Vec2{-1000, -1000};
}

std::string NameOf(const Obj& o) {
    if (!o) return "nothing";
    return !o->name.empty() ? o->name : !o->file.empty() ? o->file : "(unnamed)";
}

// The top-most touchable object under the object's centre: what a finger there hits.
Obj TopHitOver(engine::TestRig& rig, const Obj& o) {
    const Vec2 c = Centre(o);
    auto hits = rig.engine().touch().hitList(c.x, c.y, false);
    if (hits.empty()) hits = rig.engine().touch().hitList(c.x, c.y, true);
    return hits.empty() ? nullptr : hits.front();
}

// A finger on the object's centre reaches it: nothing else lies on top there (an
// advertisement banner), unless it is the shield of a scroll view the object is in, which
// hands presses on.
bool Reaches(engine::TestRig& rig, const Obj& o) {
    const Obj top = TopHitOver(rig, o);
    if (top == o) return true;
    if (!top || top->name != "scrollViewShield") return false;
    for (const engine::Group* p = o->parent(); p != nullptr; p = p->parent()) {
        if (p == top->parent()) return true;
    }
    return false;
}

// A point of the object a finger reaches when its centre is covered (a picture brought in
// front of a button leaves its edge free); none when no point of a 5 x 5 grid over it does.
std::optional<Vec2> UncoveredPoint(engine::TestRig& rig, const Obj& o) {
    const auto b = o ? o->contentBounds() : std::nullopt;
    if (!b) return std::nullopt;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const Vec2 p{b->xMin + (b->xMax - b->xMin) * (col + 0.5) / 5,
                         b->yMin + (b->yMax - b->yMin) * (row + 0.5) / 5};
            const auto hits = rig.engine().touch().hitList(p.x, p.y, false);
            if (!hits.empty() && hits.front() == o) return p;
        }
    }
    return std::nullopt;
}

Obj ShownNamed(engine::TestRig& rig, const std::string& name) {
    for (const Obj& o : rig.findAll(name)) {
        if (o->isShownInTree()) return o;
    }
    return nullptr;
}

void Tap(engine::TestRig& rig, Vec2 p) {
    rig.press(p.x, p.y);
    rig.release(p.x, p.y);
}

// Press on `from`, halfway, onto `to`, then `rubs` small moves there; the finger stays down.
void Carry(engine::TestRig& rig, Vec2 from, Vec2 to, int rubs = 0,
           const std::function<bool()>& enough = {}) {
    rig.press(from.x, from.y);
    rig.move((from.x + to.x) / 2, (from.y + to.y) / 2);
    rig.move(to.x, to.y);
    for (int i = 0; i < rubs && !(enough && enough()); ++i) {
        rig.move(to.x + (i % 2) * 6, to.y + (i % 4) * 3);
    }
}

// What covers the scene as a child meets it: an advertisement is closed, an alert answered.
void ClearOverlays(engine::TestRig& rig) {
    for (int i = 0; i < 4; ++i) {
        if (rig.alert()) {
            rig.answerAlert(1);
        } else if (Obj close = ShownNamed(rig, engine::ads::kAdCloseButtonName)) {
            Tap(rig, Centre(close));
        } else {
            return;
        }
        rig.advance(100);
    }
}

bool Left(engine::TestRig& rig, std::size_t historyAtStart) {
    return rig.history().size() > historyAtStart;
}

// Taps the object until the scene changes. Where something lies in front of its centre, a
// part of it left uncovered is tapped; else what lies in front (an enlarged picture, a sticker
// page) is tapped instead, as a child would, a few times at most; `uncover` first
// closes at each try what the tapping cannot (a sticker page that opened meanwhile).
std::string TapOutVia(engine::TestRig& rig, const std::function<Obj()>& way,
                      const std::function<void()>& uncover = {}) {
    const std::size_t start = rig.history().size();
    const std::string from = rig.current();
    std::string hit;
    for (int attempt = 0; attempt < 6; ++attempt) {
        ClearOverlays(rig);
        if (uncover) uncover();
        const Obj button = way();
        if (!button) return "no shown way out";
        const Obj top = TopHitOver(rig, button);
        hit = NameOf(top);
        if (top && top != button && attempt % 2 == 1) {
            // Tapping it did nothing: a sticker placed over the button is dragged off it.
            const Vec2 from = Centre(button);
            Carry(rig, from, {rig.engine().contentWidth() / 2, rig.engine().contentHeight() / 2});
            rig.release(rig.engine().contentWidth() / 2, rig.engine().contentHeight() / 2);
            rig.advance(300);
            continue;
        }
        const std::optional<Vec2> free = top != button ? UncoveredPoint(rig, button) : std::nullopt;
        Tap(rig, free ? *free : Centre(top ? top : button));
        rig.settle();
        rig.advance(500);
        rig.settle();
        if (Left(rig, start)) return {};
    }
    return "still in \"" + from + "\" after tapping its way out (the finger hit " + hit + ")";
}

Player TapOut(std::vector<std::string> buttons) {
    return [buttons = std::move(buttons)](testing::GameRig& g) {
        return TapOutVia(g.rig, [&] {
            for (const std::string& name : buttons) {
                if (Obj o = ShownNamed(g.rig, name)) return o;
            }
            return Obj();
        });
    };
}

// A pass-through leaves by itself.
std::string PassThrough(testing::GameRig& g) {
    const std::size_t start = g.rig.history().size();
    g.rig.settle();
    g.rig.advance(1000);
    g.rig.settle();
    return Left(g.rig, start) ? std::string() : "the pass-through stayed";
}

// The layout check has no way out: it is left as it is entered, by name.
std::string LeaveLayoutCheck(testing::GameRig& g) {
    const std::size_t start = g.rig.history().size();
    g.rig.gotoScene("mainmenu");
    g.rig.settle();
    return Left(g.rig, start) ? std::string() : "the main menu did not open";
}

// --- The step-driven scenes. ---

template <class T>
T* Current(testing::GameRig& g) {
    return dynamic_cast<T*>(g.rig.currentScene());
}

// An open sticker page covers the screen: a sticker in view is picked, which closes it.
void CloseStickerPicker(testing::GameRig& g, const std::function<engine::GroupRef()>& picker) {
    for (int i = 0; i < 3; ++i) {
        const engine::GroupRef p = picker();
        if (!p || !p->isShownInTree()) break;
        ClearOverlays(g.rig);
        g.rig.advance(1000);  // a fling comes to rest: a tap then reaches the sticker
        for (const Obj& o : g.rig.findAll("stickerOption")) {
            const Vec2 c = Centre(o);
            if (!o->isShownInTree() || c.y < 150 || c.y > g.rig.engine().contentHeight() - 150 ||
                !Reaches(g.rig, o))
                continue;
            Tap(g.rig, c);
            g.rig.advance(300);
            break;
        }
    }
}

// The end page's home button. A tap on its sticker button opens the sticker page a moment
// later, over the home button: it is closed at each try.
std::string LeaveByHome(testing::GameRig& g) {
    return TapOutVia(
        g.rig,
        [&]() -> Obj {
            auto* s = Current<ProcedureScene>(g);
            if (!s) return nullptr;
            Obj home = s->GameplayButton(s->content().INDEX_HOME);
            return home && home->isShownInTree() ? home : nullptr;
        },
        [&] {
            CloseStickerPicker(g, [&]() -> engine::GroupRef {
                auto* s = Current<ProcedureScene>(g);
                return s ? s->StickerPicker() : nullptr;
            });
        });
}

// The lab: every unlabelled vial gets the label, then every vial goes into the bag. The lab
// is looked up again after every touch and wait: the one that bags the last vial may free it.
std::string PlayLab(testing::GameRig& g) {
    engine::TestRig& rig = g.rig;
    const std::size_t start = rig.history().size();
    auto lab = [&] { return Left(rig, start) ? nullptr : Current<LabScene>(g); };
    for (int round = 0; round < 12 && !Left(rig, start); ++round) {
        ClearOverlays(rig);
        if (!lab()) break;
        rig.advanceUntil(
            [&] {
                LabScene* l = lab();
                return !l || !l->vialTray() || l->vialTray()->x == 0;
            },
            2000);
        if (!lab()) break;
        if (!lab()->bagging()) {
            for (const LabScene::Vial& v : lab()->vials()) {
                if (v.labeled || !lab()->label()) continue;
                const Vec2 to = Centre(v.vial);
                Carry(rig, Centre(lab()->label()), to);
                rig.release(to.x, to.y);
                break;
            }
            rig.advance(300);
            if (lab() && lab()->LabelledCount() == LabScene::kVials) rig.advance(1000);
            continue;
        }
        rig.advance(600);  // the bag comes in
        for (int i = 0; i < LabScene::kVials; ++i) {
            LabScene* l = lab();
            if (!l || static_cast<std::size_t>(i) >= l->vials().size()) break;
            const LabScene::Vial& v = l->vials()[static_cast<std::size_t>(i)];
            if (v.bagged || !v.group || !v.group->exists() || !v.targetArea) continue;
            const Vec2 from = Centre(v.vial), mouth = Centre(v.targetArea);
            Carry(rig, from, mouth);
            rig.release(mouth.x, mouth.y);
            rig.advance(100);
        }
        rig.advanceUntil([&] { return Left(rig, start); }, 3000);
    }
    rig.settle();
    if (Left(rig, start)) return {};
    LabScene* l = lab();
    if (!l) return "the lab is gone without a scene change";
    return "the lab never finished (" + std::to_string(l->LabelledCount()) + " labelled, " +
           std::to_string(l->baggedCount()) + " bagged)";
}

// The current step's tool, when it can be dropped: shown, listening, with its target.
Obj DroppableTool(const ProcedureScene& s) {
    // The one the hint marks: the last of that name in tray order.
    for (auto it = s.tools().rbegin(); it != s.tools().rend(); ++it) {
        const Obj& t = *it;
        if (t->name != s.CurrentStepName() || !t->exists() || !t->isShownInTree()) continue;
        const ToolFields* f = t->findFields<ToolFields>();
        if (f && f->targetArea && f->targetArea->exists() && t->hasTouchListener()) return t;
    }
    return nullptr;
}

const engine::DisplayObject* Target(const Obj& tool) {
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    return f != nullptr ? f->targetArea.get() : nullptr;
}

// Where a procedure stands: a move that changes it made progress. In the phased frames each
// gesture set up, and the current tool becoming droppable or getting a new target (the next
// stitch point), count too.
auto Progress(testing::GameRig& g) {
    auto* s = Current<ProcedureScene>(g);
    auto* phased = dynamic_cast<PhasedProcedureScene*>(s);
    auto* surgery = dynamic_cast<SurgeryScene*>(s);
    return std::make_tuple(g.rig.history().size(), s ? s->phaseIndex() : 0, s ? s->stepIndex() : 0,
                           s ? s->gameplayPage() : 0, phased ? phased->gesture().setUpCount() : 0,
                           phased && phased->gesture().active(),
                           phased ? Target(DroppableTool(*phased)) : nullptr,
                           surgery ? surgery->SubSteps() : 0);
}

// What a finger can reach in the scene (each shown object that listens, and where it is),
// and how many objects the scene holds (a vial filled leaves one more behind).
std::vector<std::tuple<const engine::DisplayObject*, long, long>> Reachable(testing::GameRig& g) {
    std::vector<std::tuple<const engine::DisplayObject*, long, long>> out;
    engine::Scene* s = g.rig.currentScene();
    if (!s) return out;
    long objects = 0;
    auto walk = [&](const Obj& o, auto& self) -> void {
        if (!o || !o->exists()) return;
        ++objects;
        if (engine::Group* gr = o->asGroup(); gr && !o->isShownInTree()) {
            for (const Obj& c : gr->children()) self(c, self);
            return;
        }
        if (!o->isShownInTree()) return;
        if (o->hasTouchListener() || o->hasTapListener()) {
            const Vec2 c = Centre(o);
            out.emplace_back(o.get(), std::lround(c.x), std::lround(c.y));
        }
        if (engine::Group* gr = o->asGroup()) {
            for (const Obj& c : gr->children()) self(c, self);
        }
    };
    walk(s->viewRef(), walk);
    walk(s->topLayerRef(), walk);
    out.emplace_back(nullptr, objects, 0);
    return out;
}

// Moves that complete any counted rub in one stroke.
constexpr int kRubMoves = 12;

// A procedure scene from any state. Each round first does the gesture a phased scene waits
// for, else carries the current step's tool onto its target and rubs it there (a drop, a
// wipe); when the step stays, every other shown object that listens gets what a step can ask
// of it: carried onto its target, swiped and rubbed, tapped.
std::string SolveSteps(testing::GameRig& g) {
    engine::TestRig& rig = g.rig;
    const std::size_t start = rig.history().size();
    for (int round = 0; round < 80; ++round) {
        ClearOverlays(rig);
        rig.settle();
        if (Left(rig, start)) return {};
        auto* s = Current<ProcedureScene>(g);
        if (!s) return "the procedure is gone without a scene change";
        if (s->gameplayPage() >= 3) return LeaveByHome(g);
        const auto before = Progress(g);
        const auto reachable = Reachable(g);
        auto moved = [&] { return Progress(g) != before; };
        auto waitFor = [&](double ms) { return rig.advanceUntil(moved, ms); };

        const std::string step = s->CurrentStepName();
        // The ear's cleaning, past its step list: each problem under its tool.
        if (auto* ear = dynamic_cast<Ear*>(s); ear && step.empty() && !ear->cleaning().finished()) {
            rig.advanceUntil([&] { return ear->cleaning().watching(); }, 3000);
            if (ear->cleaning().watching()) testing::CleanEar(rig, *ear);
            if (rig.advanceUntil([&] { return ear->gameplayPage() >= 3; }, 3000)) continue;
        }
        if (step.empty()) {
            if (waitFor(3000)) continue;
            break;
        }
        if (dynamic_cast<PhasedProcedureScene*>(s) != nullptr) {
            // A fade, a glide or an X-ray runs until the scene asks for the next thing.
            auto* phased = Current<PhasedProcedureScene>(g);
            rig.advanceUntil(
                [&] {
                    phased = Current<PhasedProcedureScene>(g);
                    auto* surgery = dynamic_cast<SurgeryScene*>(phased);
                    return !phased || phased != s || phased->gesture().active() ||
                           DroppableTool(*phased) != nullptr ||
                           (surgery && surgery->chest() &&
                            surgery->chest()->waiting() != ChestGesture::None);
                },
                4000);
            if (phased != s) continue;
            if (testing::PerformGesture(rig, phased->gesture()) && waitFor(3000)) continue;
        }
        // A surgery step that waits for a chest gesture or a plain tap (a tape spot, the pump).
        if (auto* surgery = dynamic_cast<SurgeryScene*>(s)) {
            if (surgery->chest() && testing::PerformChestGesture(rig, *surgery->chest()) &&
                waitFor(3000))
                continue;
            const Obj tap = surgery->PendingTap();
            if (tap && tap->exists() && tap->isShownInTree()) {
                Tap(rig, Centre(tap));
                if (waitFor(3000)) continue;
            }
        }
        // The one the hint marks: the last of that name in tray order.
        Obj tool;
        for (auto it = s->tools().rbegin(); it != s->tools().rend(); ++it) {
            if ((*it)->name == step && (*it)->exists() && (*it)->isShownInTree()) {
                tool = *it;
                break;
            }
        }
        const ToolFields* tf = tool ? tool->findFields<ToolFields>() : nullptr;
        if (tf && tf->targetArea && tf->targetArea->exists()) {
            const Vec2 to = Centre(tf->targetArea);
            Carry(rig, Centre(tool), to, 125, moved);
            rig.release(to.x, to.y);
            if (waitFor(6000)) continue;
        }
        // A tool that looks for its own targets (the knee's pus syringe): onto the first
        // problem picture that shows.
        if (tool && tf && !tf->targetArea && tool->hasTouchListener()) {
            const auto sacs = rig.findAll("pusSac");
            auto shown = std::find_if(sacs.begin(), sacs.end(),
                                      [](const Obj& o) { return o->isShownInTree(); });
            if (shown != sacs.end()) {
                const Vec2 to = Centre(*shown);
                Carry(rig, Centre(tool), to);
                rig.release(to.x, to.y);
                rig.advance(2500);
                continue;
            }
        }
        // Every other object that listens, newest first (what a step just made).
        std::vector<Obj> others;
        auto collect = [&](const Obj& o, auto& self) -> void {
            if (!o || !o->exists() || !o->isShownInTree()) return;
            if (o->hasTouchListener() || o->hasTapListener()) others.push_back(o);
            if (engine::Group* gr = o->asGroup()) {
                for (const Obj& c : gr->children()) self(c, self);
            }
        };
        collect(s->viewRef(), collect);
        std::reverse(others.begin(), others.end());
        bool progressed = false;
        for (const Obj& o : others) {
            if (!o->exists() || !o->isShownInTree()) continue;
            const ToolFields* f = o->findFields<ToolFields>();
            if (f && f->targetArea && f->targetArea->exists()) {
                const Vec2 to = Centre(f->targetArea);
                Carry(rig, Centre(o), to);
                rig.release(to.x, to.y);
                if ((progressed = waitFor(1500))) break;
            }
            if (!o->exists() || !o->isShownInTree()) continue;
            // A swipe that goes on rubbing: the first move swipes, the rest count a rub.
            const Vec2 c = Centre(o);
            rig.press(c.x, c.y);
            rig.move(c.x, c.y - 20);
            for (int i = 0; i < kRubMoves; ++i) rig.move(c.x + (i % 2) * 6, c.y - 20 + (i % 4) * 3);
            rig.release(c.x, c.y - 20);
            if ((progressed = waitFor(2500))) break;
            if (!o->exists() || !o->isShownInTree()) continue;
            Tap(rig, Centre(o));
            if ((progressed = waitFor(2500))) break;
        }
        // A round that changed nothing a finger could reach will not be luckier next time,
        // unless the scene is still finishing a step by itself (the cotton's wait).
        if (!progressed && !moved() && Reachable(g) == reachable && !waitFor(3000)) break;
    }
    rig.settle();
    if (Left(rig, start)) return {};
    auto* s = Current<ProcedureScene>(g);
    if (!s) return "the procedure is gone";
    // What became of the step's tools, for the report.
    std::string tools;
    for (const Obj& t : s->tools()) {
        if (t->name != s->CurrentStepName()) continue;
        const ToolFields* f = t->findFields<ToolFields>();
        tools += std::string("; a \"") + t->name + "\"" + (t->exists() ? "" : " removed") +
                 (t->isShownInTree() ? " shown" : " hidden") +
                 (t->hasTouchListener() ? "" : " deaf") + (f && f->disabled ? " disabled" : "") +
                 (f && f->isFocus ? " held" : "") +
                 (f && f->targetArea && f->targetArea->exists() ? " with its target"
                                                                : " without a target");
    }
    return "stuck at step \"" + s->CurrentStepName() + "\" (phase " +
           std::to_string(s->phaseIndex()) + ", step " + std::to_string(s->stepIndex()) + ")" +
           tools;
}

// The feeding scene: a food to the mouth, then home.
std::string PlayEat(testing::GameRig& g) {
    if (auto* eat = Current<EatScene>(g); eat && eat->mouthTarget()) {
        for (const Obj& t : eat->tools()) {
            if (!t->exists() || !t->isShownInTree() || !t->hasTouchListener()) continue;
            const Vec2 mouth = Centre(eat->mouthTarget());
            Carry(g.rig, Centre(t), mouth);
            g.rig.release(mouth.x, mouth.y);
            g.rig.advance(EatScene::kFadeMs + 100);
            break;
        }
    }
    return LeaveByHome(g);
}

// A baby-care scene: an open list is closed by choosing from it, the pages go on to the end
// page, and its home button is tapped.
std::string LeaveBaby(testing::GameRig& g) {
    engine::TestRig& rig = g.rig;
    const std::size_t start = rig.history().size();
    const double h = rig.engine().contentHeight();
    for (int round = 0; round < 12 && !Left(rig, start); ++round) {
        ClearOverlays(rig);
        rig.advance(1000);  // slides and flings come to rest
        auto* s = Current<BabyCareScene>(g);
        if (!s) return "the baby-care scene is gone without a scene change";
        if (s->substate() != s->table().GAMEPLAY_SUBSTATE_PLAY) {
            bool tapped = false;
            for (const char* name : {"close", "stickerOption", "scrollItems"}) {
                for (const Obj& o : rig.findAll(name)) {
                    const Vec2 c = Centre(o);
                    if (tapped || !o->isShownInTree() || c.y < 20 || c.y > h - 20 ||
                        !Reaches(rig, o))
                        continue;
                    Tap(rig, c);
                    tapped = true;
                }
            }
            continue;
        }
        const Obj home = s->GameplayButton(s->table().INDEX_HOME);
        if (home && home->isShownInTree()) {
            return TapOutVia(rig, [&]() -> Obj {
                auto* now = Current<BabyCareScene>(g);
                const Obj b = now ? now->GameplayButton(now->table().INDEX_HOME) : nullptr;
                return b && b->isShownInTree() ? b : nullptr;
            });
        }
        const Obj forward = s->GameplayButton(s->table().INDEX_FORWARD);
        if (forward && forward->isShownInTree()) Tap(rig, Centre(forward));
    }
    return Left(rig, start) ? std::string() : "never reached the home button";
}

// A puppy-care scene: whatever covers it closed, a running action let end, then forward to
// the end page and home.
std::string PlayCare(testing::GameRig& g) {
    engine::TestRig& rig = g.rig;
    const std::size_t start = rig.history().size();
    for (int round = 0; round < 12; ++round) {
        ClearOverlays(rig);
        rig.advance(3000);
        if (Left(rig, start)) return {};
        auto* s = Current<CareScene>(g);
        if (!s) return "the scene is gone without a scene change";
        if (const engine::GroupRef& picker = s->picker().group(); picker && picker->exists()) {
            if (Obj close = ShownNamed(rig, "pickerClose")) Tap(rig, Centre(close));
            continue;
        }
        const auto closePicker = [&] {
            CloseStickerPicker(g, [&]() -> engine::GroupRef {
                auto* c = Current<CareScene>(g);
                return c ? c->endPage().StickerPicker() : nullptr;
            });
        };
        closePicker();
        // Closing it let time pass: the scene is looked up again.
        if (Left(rig, start)) return {};
        if (!(s = Current<CareScene>(g))) return "the scene is gone without a scene change";
        if (s->gameplayPage() == s->definition().pageCount) {
            return TapOutVia(
                rig,
                [&]() -> Obj {
                    auto* c = Current<CareScene>(g);
                    Obj home = c ? c->endPage().GameplayButton(c->content().INDEX_HOME) : nullptr;
                    return home && home->isShownInTree() ? home : nullptr;
                },
                closePicker);
        }
        const Obj forward = s->endPage().ButtonNamed("forward");
        if (!forward || !forward->isShownInTree())
            return "no way forward on page " + std::to_string(s->gameplayPage());
        const Obj top = TopHitOver(rig, forward);
        if (top && top != forward) {
            // A sticker lies over the button: it is dragged off first.
            const Vec2 mid{rig.engine().contentWidth() / 2, rig.engine().contentHeight() / 2};
            Carry(rig, Centre(forward), mid);
            rig.release(mid.x, mid.y);
            continue;
        }
        Tap(rig, Centre(forward));
    }
    rig.settle();
    if (Left(rig, start)) return {};
    auto* s = Current<CareScene>(g);
    return "still in the scene on page " + std::to_string(s ? s->gameplayPage() : 0);
}

const std::map<std::string, Player>& ByName() {
    static const std::map<std::string, Player> players = {
        {"mainmenu", TapOut({"menuplay"})},
        {"modeSelect", TapOut({"play"})},
        {"selectProcedure", TapOut({"homeButton", "backButton"})},
        {"selectProcedureVaccine", TapOut({"homeButton", "backButton"})},
        {"selectProcedureLine", TapOut({"homeButton", "backButton"})},
        {"selectPatient", TapOut({"homeButton", "backButton"})},
        {"selectPatientVaccine", TapOut({"homeButton", "backButton"})},
        {"galleryScreen", TapOut({"backButton"})},
        {"restart", PassThrough},
        {"scene_test", LeaveLayoutCheck},
    };
    return players;
}

}  // namespace

Player FindPlayer(const engine::Scene& scene) {
    const auto& t = ByName();
    if (auto it = t.find(scene.name()); it != t.end()) return it->second;
    if (dynamic_cast<const LabScene*>(&scene)) return PlayLab;
    if (dynamic_cast<const EatScene*>(&scene)) return PlayEat;
    if (dynamic_cast<const BabyCareScene*>(&scene)) return LeaveBaby;
    if (dynamic_cast<const CareScene*>(&scene)) return PlayCare;
    if (dynamic_cast<const ProcedureScene*>(&scene)) return SolveSteps;
    return {};
}

}  // namespace medplay::soak
