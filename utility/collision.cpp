// The collision rules by tool name, the water level, the ointment gel and the mini tray.
#include "utility/collision.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/DisplayHelper.h"
#include "utility/factory.h"

namespace medplay::utility {

namespace {

using engine::Obj;

// Picked by a row of Rules() and carried out by the switch in Treat. The two effects that flip the
// tool to its second state, Syringe and Tweezers, sit in rows that also set needsFirstState.
enum class Effect {
    Fade,      // loses 1 / hits of its alpha per call
    Vanish,    // alpha 0 at once
    Syringe,   // done at once, fades out after a moment; the tool shows its second state
    Tweezers,  // picked up: the tool carries a picture of it
    Ointment,  // alpha 0 at once, a gel picture over it
    Poker,     // done at once, fades out
};

// One row of the table. The defaults stand for the plain case, a fade with no cue, so a row names
// just what differs.
struct Rule {
    std::vector<std::string> treats;  // the problems' `tool` values
    Effect effect = Effect::Fade;
    // A problem at alpha 1 with hits 4 goes 0.75, 0.5, 0.25, 0; one that starts at 0.5 is cleared
    // by the second hit.
    int hits = 1;     // Fade: calls that clear a problem at full alpha
    std::string cue;  // sound-cue event, when the rule has one
    // The tool must have both state pictures and be showing the first, else ApplyRule does
    // nothing.
    bool needsFirstState = false;
    bool sprays = false;          // a water spray at the nozzle
    bool notMicroscopic = false;  // "tissue" and "water_sprayer" problems are off in that view
};

// Keyed by the tool's name, while `treats` is matched against the problem's own `tool` value. The
// two need not be equal: "tweezers" pick up "water_sprayer" problems, and "suction2" works on
// "suction" ones.
const std::map<std::string, Rule>& Rules() {
    static const std::map<std::string, Rule> rules = {
        {"water_sprayer",
         {.treats = {"water_sprayer"}, .hits = 4, .cue = "water_tool_sound", .sprays = true}},
        {"suction", {.treats = {"suction"}, .effect = Effect::Vanish}},
        {"suction2", {.treats = {"suction"}, .effect = Effect::Vanish}},
        {"syringe",
         {.treats = {"syringe"},
          .effect = Effect::Syringe,
          .cue = "syringe_tool_sound",
          .needsFirstState = true}},
        {"tissue", {.treats = {"tissue"}, .hits = 4, .cue = "tissue_tool_sound"}},
        {"swab", {.treats = {"swab"}, .hits = 4, .cue = "swab_tool_sound"}},
        {"tweezers",
         {.treats = {"water_sprayer"},
          .effect = Effect::Tweezers,
          .cue = "picker_tool_sound",
          .needsFirstState = true}},
        {"qtip",
         {.treats = {"qtip", "tissue", "water_sprayer"},
          .hits = 4,
          .cue = "qtip_tool_sound",
          .notMicroscopic = true}},
        {"betadine", {.treats = {"betadine"}, .hits = 4, .cue = "betadine_tool_sound"}},
        {"heater", {.treats = {"heater"}, .hits = 5}},
        {"ointment",
         {.treats = {"ointment"}, .effect = Effect::Ointment, .cue = "ointment_tool_sound"}},
        {"poker", {.treats = {"poker"}, .effect = Effect::Poker, .cue = "poker_tool_sound"}},
        {"burn", {.treats = {"burn"}, .hits = 4, .cue = "burn_tool_sound"}},
        {"laser", {.treats = {"laser"}, .hits = 4}},
    };
    return rules;
}

constexpr const char* kWaterPicture = "assets/images/tools/water";
constexpr const char* kGelPicture = "assets/images/tools/ointmentgel.png";
// Both the drops' tween and the timer that removes their group use this, so the group goes when
// the fade is over. Change them together.
constexpr double kSprayMs = 1000;
constexpr int kSprayDrops = 3;

// Null when the object has no kit fields or no hit box; isColliding then answers false.
Obj HitboxOf(const Obj& obj) {
    const KitFields* f = FindKitFields(obj);
    return f ? f->hitbox : nullptr;
}

// The visibility of firstState is the tool's state itself: ApplyRule reads it back to decide
// whether the tool may act. A tool without state pictures is left alone.
void ShowState(const KitFields& tool, bool first) {
    if (tool.firstState) tool.firstState->isVisible = first;
    if (tool.secondState) tool.secondState->isVisible = !first;
}

// The problem stays in its group and in the map. The flag is what makes FindProblem pass it over
// from now on; alpha 0 just hides it.
void Destroy(const Obj& problem, KitFields& f) {
    problem->alpha = 0;
    f.destroyed = true;
}

// The first problem the rule treats under the hit box.
Obj FindProblem(const Assets& problems, const Obj& hitbox, const Rule& rule) {
    // The map's order by name decides between overlapping problems, not which one is drawn on top.
    for (const auto& [name, problem] : problems) {
        const KitFields* f = FindKitFields(problem);
        // A problem without a `tool` value can't be matched by a rule, and a destroyed one is
        // passed over even while its picture is still fading.
        if (f == nullptr || !f->tool || f->destroyed) continue;
        if (std::find(rule.treats.begin(), rule.treats.end(), *f->tool) == rule.treats.end()) {
            continue;
        }
        if (isColliding(hitbox, problem)) return problem;
    }
    return nullptr;
}

// A new picture of the problem: its file, size, scale and rotation.
std::shared_ptr<engine::Image> CopyPicture(const Kit& kit, const Obj& problem) {
    const KitFields* f = FindKitFields(problem);
    const std::string file = f != nullptr && !f->filename.empty() ? f->filename : problem->file;
    auto picture = kit.engine().newImage(file, problem->width(), problem->height());
    // Position and alpha are not copied. The caller places the copy, and Treat calls this after
    // Destroy has set the problem's alpha to 0, which would hide the carried picture.
    picture->xScale = problem->xScale;
    picture->yScale = problem->yScale;
    picture->rotation = problem->rotation;
    KitFields& pf = KitFieldsOf(picture);
    pf.type = "image";
    pf.filename = file;
    return picture;
}

// A short spray of drops from the nozzle, above the tool, gone after a second.
void SprayWater(const Kit& kit, const Obj& tool, const KitFields& f) {
    // The spray becomes a child of the tool so that it moves along with a drag; a tool that is no
    // group can't hold one.
    engine::Group* host = tool->asGroup();
    if (host == nullptr) return;
    engine::GroupRef spray = newGroup(kit);
    spray->name = "water_spray";
    const Obj& nozzle = f.firstState ? f.firstState : tool;
    // The spray's coordinates are those inside the tool's group, so the tool itself as nozzle
    // means 0, not its own x. With a content height of 1000 the spray starts 285 above the nozzle.
    spray->x = nozzle == tool ? 0 : nozzle->x;
    spray->y = (nozzle == tool ? 0 : nozzle->y) - 0.285 * kit.engine().contentHeight();
    for (int i = 0; i < kSprayDrops; ++i) {
        auto drop = std::make_shared<engine::RectShape>(8, 14, 4);
        drop->fill = {120, 190, 255, 255};
        // For i = 0, 1, 2 the drops stand at x -10, 0 and 10 and are tweened with y -40, -50 and
        // -60.
        drop->x = (i - 1) * 10.0;
        spray->insert(drop);
        kit.tween(drop, {.y = -40.0 - 10 * i, .alpha = 0, .timeMs = kSprayMs});
    }
    host->insert(spray);
    // A weak reference, so the pending timer doesn't keep the spray alive; if it is gone by then,
    // the callback does nothing.
    std::weak_ptr<engine::Group> gone = spray;
    kit.after(kSprayMs, [gone] {
        if (auto s = gone.lock()) s->removeSelf();
    });
}

void SpreadGel(const Kit& kit, const Obj& problem) {
    // The gel goes into the problem's own parent, which is why the problem's x and y can be used
    // unchanged. A problem outside any group gets no gel.
    engine::Group* into = problem->parent();
    if (into == nullptr) return;
    auto gel = createNewImage(kit,
                              {.width = problem->width(),
                               .height = problem->height(),
                               .xPos = problem->x,
                               .yPos = problem->y},
                              kGelPicture);
    if (!gel) return;
    const KitFields* f = FindKitFields(problem);
    const std::string file = f != nullptr ? f->filename : problem->file;
    const double turn = problem->rotation;
    // The turn is relative to the problem's rotation and chosen by picture file. A file not listed
    // here keeps the gel as createNewImage made it.
    if (file == "assets/images/problems/cut1.png") {
        gel->rotation = turn - 55;
    } else if (file == "assets/images/problems/cut2.png") {
        gel->rotation = turn - 55;
        gel->x += 10;
    } else if (file == "assets/images/problems/cut3.png") {
        gel->rotation = turn + 30;
    } else if (file == "assets/images/problems/redness1.png" ||
               file == "assets/images/problems/redness2.png") {
        gel->xScale *= 2;
        gel->yScale *= 2;
        gel->rotation = file.ends_with("2.png") ? turn + 20 : turn;
    }
    into->insert(gel);
    std::weak_ptr<engine::Image> gone = gel;
    // The gel stays for 1.5 seconds, fades for one more and is then removed, 2.5 seconds after the
    // hit.
    kit.tween(gel, {.alpha = 0, .timeMs = 1000, .delayMs = 1500, .onComplete = [gone] {
                        if (auto g = gone.lock()) g->removeSelf();
                    }});
}

// Order matters here: the effect comes first, then the spray and the cue, and the tray event last,
// when the tweezers already hold their picture.
void Treat(const Kit& kit, const Obj& tool, KitFields& tf, const Obj& problem, const Rule& rule) {
    KitFields& pf = KitFieldsOf(problem);
    switch (rule.effect) {
        case Effect::Fade:
            FadeHit(problem, pf, rule.hits);
            break;
        case Effect::Vanish:
            Destroy(problem, pf);
            break;
        case Effect::Syringe:
            // Marked before the fade starts: the picture stays visible for up to 800 ms, and a
            // further call in that time must not treat it again.
            pf.destroyed = true;
            ShowState(tf, false);
            kit.tween(problem, {.alpha = 0, .timeMs = 500, .delayMs = 300});
            break;
        case Effect::Tweezers: {
            Destroy(problem, pf);
            ShowState(tf, false);
            auto carried = CopyPicture(kit, problem);
            if (tf.hitbox) {
                // The copy becomes a child of the tool and takes the hit box's place in it, so it
                // follows the drag at the tweezers' tip.
                carried->x = tf.hitbox->x;
                carried->y = tf.hitbox->y;
            }
            if (engine::Group* g = tool->asGroup()) g->insert(carried);
            // This field is how checkCollision and placeRandomInMiniTray know that the tool is
            // carrying something.
            tf.problem = carried;
            break;
        }
        case Effect::Ointment:
            Destroy(problem, pf);
            SpreadGel(kit, problem);
            break;
        case Effect::Poker:
            pf.destroyed = true;
            kit.tween(problem, {.alpha = 0, .timeMs = 500});
            break;
    }
    if (rule.sprays) SprayWater(kit, tool, tf);
    if (!rule.cue.empty()) kit.send(rule.cue, problem);
    if (rule.effect == Effect::Tweezers) kit.send(kOpenMiniTray, tool);
}

void ApplyRule(const Kit& kit, const Obj& tool, KitFields& tf, const Assets& problems,
               const Rule& rule, const std::string& viewMode) {
    // For the tweezers this also limits the load to one: picking up shows the second state, and
    // MoveCarriedInto brings the first one back.
    if (rule.needsFirstState && !(tf.firstState && tf.secondState && tf.firstState->isVisible)) {
        return;
    }
    const Obj problem = FindProblem(problems, tf.hitbox, rule);
    if (!problem) return;
    // FindProblem returns just problems with kit fields and a `tool` value, so both dereferences
    // hold.
    const std::string& kind = *FindKitFields(problem)->tool;
    if (rule.notMicroscopic && viewMode == "microscopic" &&
        (kind == "tissue" || kind == "water_sprayer")) {
        return;
    }
    Treat(kit, tool, tf, problem, rule);
}

// One level lower per call while the hit box meets the water; the last level leaves none.
void LowerWater(const Kit& kit, const KitFields& tf, Assets& problems,
                const std::string& stageWord) {
    auto entry = problems.find("water");
    if (entry == problems.end()) return;
    // A copy of the pointer, not a reference: wf points into this object's fields and is still
    // used after removeSelf, and the map entry is replaced at the end.
    const Obj water = entry->second;
    KitFields* wf = FindKitFields(water);
    if (wf == nullptr || wf->destroyed || !isColliding(tf.hitbox, water)) return;
    // The index of the water picture is its level. From index 3 the next picture is water2.png;
    // from index 1 the level is 0 and no new picture is made.
    const int level = wf->index - 1;
    Obj into;
    // The parent has to be found before removeSelf detaches the water. The group holding "gas" is
    // preferred, and the water's own parent is the fallback.
    if (auto gas = problems.find("gas");
        gas != problems.end() && gas->second && gas->second->parent() != nullptr) {
        into = gas->second->parent()->shared_from_this();
    } else if (water->parent() != nullptr) {
        into = water->parent()->shared_from_this();
    }
    const double w = water->width(), h = water->height();
    water->removeSelf();
    if (level <= 0) {
        // The entry stays in the map, so this flag is what ends later calls early.
        wf->destroyed = true;
        wf->index = 0;
        return;
    }
    // At a content height of 1000 the water is placed at y 550 for "procedure3", doubled in size,
    // and at 680 otherwise.
    const bool large = stageWord == "procedure3";
    const double W = kit.engine().contentWidth(), H = kit.engine().contentHeight();
    auto next = createNewImage(
        kit, {.width = w, .height = h, .xPos = 0.5 * W, .yPos = (large ? 0.55 : 0.68) * H},
        kWaterPicture + std::to_string(level) + ".png");
    if (large) {
        next->xScale *= 2;
        next->yScale *= 2;
    }
    next->name = "water";
    KitFields& nf = KitFieldsOf(next);
    nf.type = "image";
    nf.index = level;
    if (into && into->asGroup() != nullptr) into->asGroup()->insert(next);
    // The caller's map now holds the new picture, whose index the next call counts down from.
    entry->second = next;
}

// Moves the carried problem's picture into the tray at a content point; the tool shows its
// first state again.
void MoveCarriedInto(const Obj& tool, KitFields& tf, const Obj& tray, engine::Vec2 at,
                     const Kit& kit) {
    // The tray may be a group or a plain object in one. With neither to insert into, the tool goes
    // on carrying.
    engine::Group* into = tray->asGroup() != nullptr ? tray->asGroup() : tray->parent();
    if (into == nullptr) return;
    auto picture = CopyPicture(kit, tf.problem);
    // Inserted before it is moved, because the content point has to be turned into the coordinates
    // of the group it ends up in.
    into->insert(picture);
    engine::MoveToContent(*picture, at);
    tf.problem->removeSelf();
    tf.problem = nullptr;
    ShowState(tf, true);
    tool->toFront();
}

}  // namespace

// Alpha follows from the whole hits taken, so a fade never drifts past its last step.
void FadeHit(const engine::Obj& problem, KitFields& f, int hitsToClear) {
    // Taken at the first hit alone; later hits subtract from this starting value, not from the
    // current alpha.
    if (f.hits == 0) f.alphaBeforeHits = problem->alpha;
    ++f.hits;
    // The lower bound of 1 keeps a hitsToClear of 0 from dividing by zero; one hit then takes a
    // whole 1 of alpha.
    const double left = f.alphaBeforeHits - static_cast<double>(f.hits) / std::max(1, hitsToClear);
    // The small tolerance catches a rounding remainder, which would otherwise leave an invisible
    // problem that still counts as untreated.
    if (left <= 1e-9) {
        Destroy(problem, f);
    } else {
        problem->alpha = left;
    }
}

bool isColliding(const Obj& a, const Obj& b) {
    return engine::OverlapsWithMargin(a, b, 0, 0);
}

void checkCollision(const Kit& kit, const Obj& tool, Assets& problems, const Obj& tray,
                    const std::string& stageWord, const Obj& pliersTarget,
                    const std::string& viewMode) {
    KitFields* tf = FindKitFields(tool);
    if (tf == nullptr) return;
    // "water_suction" and "pliars" have no row in Rules() and are handled by name here. A name
    // that matches nothing falls through to the tray drop below.
    if (tool->name == "water_suction") {
        LowerWater(kit, *tf, problems, stageWord);
    } else if (tool->name == "pliars") {
        // The event is sent again on each call while the boxes meet, until `used` is set, which
        // this function doesn't do itself.
        if (!tf->used && isColliding(tf->hitbox, HitboxOf(pliersTarget))) {
            kit.send(kAttachPliers, tool);
        }
    } else if (auto rule = Rules().find(tool->name); rule != Rules().end()) {
        ApplyRule(kit, tool, *tf, problems, rule->second, viewMode);
    }
    const KitFields* trayFields = FindKitFields(tray);
    if (trayFields == nullptr || !trayFields->isOpen || !tf->problem ||
        !isColliding(tf->hitbox, trayFields->hitbox)) {
        return;
    }
    // isColliding was true just above, so the tray's hit box has bounds. The picture lands on
    // their top left corner; placeRandomInMiniTray picks a point inside instead.
    const auto box = trayFields->hitbox->contentBounds();
    kit.send(kDropToolSound, tool);
    MoveCarriedInto(tool, *tf, tray, {box->xMin, box->yMin}, kit);
}

void LoadCollisionRules(engine::Random& random) {
    // The values are dropped but the source moves on by three, so changing the count shifts each
    // later draw from it.
    for (int i = 0; i < 3; ++i) random.unit();
}

void placeRandomInMiniTray(const Kit& kit, const Obj& tool, const Obj& tray) {
    KitFields* tf = FindKitFields(tool);
    const Obj hitbox = HitboxOf(tray);
    if (tf == nullptr || !tf->problem || !hitbox) return;
    const auto box = hitbox->contentBounds();
    if (!box) return;
    auto whole = [&](double lo, double hi) {
        // Whole numbers inside the range: 10.2 to 14.7 gives 11 to 14. A range with none, such as
        // 10.2 to 10.8, falls back to the rounded low end, 10, without a draw.
        const int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
        return a <= b ? kit.engine().random().between(a, b) : static_cast<int>(std::round(lo));
    };
    // Braces evaluate from left to right, so x is drawn before y; a function call's arguments
    // would leave that order open.
    const engine::Vec2 at{static_cast<double>(whole(box->xMin, box->xMax)),
                          static_cast<double>(whole(box->yMin, box->yMax))};
    MoveCarriedInto(tool, *tf, tray, at, kit);
}

}  // namespace medplay::utility
