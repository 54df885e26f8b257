// The injection steps: the wipe, the needle parked and drawn, the syringe carried to the
// site and pushed, and the cotton ball with its patch.
#include "procedures/InjectionScene.h"

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"
#include "procedures/ProcedureAssets.h"

namespace medplay {

namespace ip = injection_place;

// Runs an injection as a chain of touches and tweens, in which each stage sets up the listener or
// timer that leads to the next. The finished wipe makes the needle's target; the dropped needle is
// parked, and a move on it swaps it for a syringe. The syringe is dragged to the site, glides into
// place and waits for a push, after which the needle reappears, fades, and the step completes. The
// cotton ball then ends the sequence after a short wait. Places come from the patient's named
// entries, some of them offsets from the syringe.
PatientArt InjectionPatient(std::string picture, const InjectionPlaces& p) {
    auto at = [](engine::Vec2 v) { return Placement{v.x, v.y}; };
    return {.pictures = {std::move(picture)},
            .places = {{ip::kSwabTarget, at(p.swabTarget)},
                       {ip::kInjectionSite, at(p.injectionSite)},
                       {ip::kSyringe, p.syringe},
                       {ip::kPushMark, at(p.pushMark)},
                       {ip::kNeedleAfterPush, at(p.needleAfterPush)},
                       {ip::kCottonTarget, at(p.cottonTarget)},
                       {ip::kCottonBall, at(p.cottonBall)}}};
}

// The three banners stand in the same order as the three steps. Just the alcohol target is listed
// at the start; the needle and cotton ball targets are made later, as the stages before them
// finish.
ProcedureDefinition InjectionDefinition() {
    return {
        .StepList = {{"alcohol", "needle", "cottonball"}},
        .BannerList = {{"text_wipesite.png", "text_drawmeds.png", "text_bandaid.png"}},
        .toolTable = &ContentTable::ARMINJECT_TOOLS,
        .decorationTable = &ContentTable::ARMINJECT_OBJ,
        .firstTargets = {{.name = ip::kSwabTarget, .w = 120, .h = 600, .tools = {"alcohol"}}},
        .listeners = {{"alcohol", ToolListener::SwabCopy},
                      {"needle", ToolListener::Drag},
                      {"vial", ToolListener::Drag},
                      {"cottonball", ToolListener::CottonCopy}},
    };
}

void AddInjectionSceneAssets(const ModeProfile& profile, std::vector<AssetEntry>& out) {
    const ProcedureDefinition def = InjectionDefinition();
    AddDefinitionAssets(def, out);
    // These two banners and the syringe picture are shown from code and do not appear in the
    // definition, so they are added by hand.
    for (const char* banner : {InjectionScene::kDrawBanner, InjectionScene::kPushBanner}) {
        AddPicture(out, Guidance::kBannerFolder + std::string(banner), Guidance::kBannerWidth,
                   Guidance::kBannerHeight);
    }
    // The syringe takes the size of the needle it replaces.
    if (profile.content == nullptr || def.toolTable == nullptr) return;
    for (const LayoutRecord& r : (*profile.content).*def.toolTable) {
        if (r.NAME == "needle") {
            // DrawMedicine creates the syringe with the needle's width and height, so the asset is
            // listed at the size of the needle's record; a missing W or H counts as 0.
            AddPicture(out, InjectionScene::kSyringePicture, r.W.value_or(0), r.H.value_or(0));
        }
    }
}

InjectionScene::InjectionScene(const engine::SceneContext& ctx, Shell& shell,
                               ProcedureDefinition definition, ModeProfile profile)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)), wipe(*this, [this] {
          const engine::Vec2 p = NeedleTargetPlace();
          MakeTarget("needle", p.x, p.y);
      }) {
    SetBranch("alcohol",
              [this](const engine::Obj& copy, engine::TouchEvent&) { wipe.Count(copy); });
    // The tray drag ends before parking, because ParkNeedle moves the needle and gives it a new
    // listener for the drawing touch.
    SetBranch("needle", [this](const engine::Obj& needle, engine::TouchEvent&) {
        EndDrag(needle);
        ParkNeedle(needle);
    });
    SetBranch("cottonball", [this](const engine::Obj& copy, engine::TouchEvent&) { Cotton(copy); });
}

engine::Vec2 InjectionScene::NeedleTargetPlace() const {
    return {0.15 * content().W_, 0.85 * content().H_};
}

// The same x as the needle's target but 0.075 of the height further up: on a 768 by 1136 area the
// target is at (115.2, 965.6) and the parked needle at (115.2, 880.4).
engine::Vec2 InjectionScene::ParkedNeedlePlace() const {
    return {0.15 * content().W_, 0.775 * content().H_};
}

engine::Vec2 InjectionScene::ArrowPlace() const {
    return {0.24 * content().W_, 0.7 * content().H_};
}

// A name the patient has no place for logs a warning and yields the content centre, so the scene
// goes on instead of stopping.
Placement InjectionScene::PlaceWithAngle(const char* name) const {
    if (auto p = profile().PlaceFor(patient(), name)) return *p;
    engine().log().warning("scene \"" + this->name() + "\": no place \"" + name + "\"");
    return {0.5 * content().W_, 0.5 * content().H_};
}

engine::Vec2 InjectionScene::Place(const char* name) const {
    const Placement p = PlaceWithAngle(name);
    return {p.x, p.y};
}

void InjectionScene::ParkNeedle(const engine::Obj& needle) {
    MoveToContent(*needle, ParkedNeedlePlace());
    arrow.Show(*this, view(), ArrowPlace(), PointingArrowForm::Injection());
    // The id is kept so that the first move can remove exactly this listener; a nonzero value
    // means the needle still waits to be drawn from.
    drawListener_ = needle->addTouchListener(
        [this, needle](engine::TouchEvent& e) { return OnParkedNeedleTouch(e, needle); });
}

bool InjectionScene::OnParkedNeedleTouch(engine::TouchEvent& e, const engine::Obj& needle) {
    // Only a touch begun here draws: the finger that dropped the needle does not.
    return engine::ui::Drag(engine(), needle, needle->fields<ToolFields>(), e,
                            {.follow = engine::ui::Follow::None, .moved = [this, needle] {
                                 if (drawListener_ == 0) return;
                                 LetGo(needle);
                                 // The needle shows again after the push; it must not draw
                                 // a second time.
                                 needle->removeListener(drawListener_);
                                 drawListener_ = 0;
                                 DrawMedicine(needle);
                                 arrow.RemovePointingArrow();
                             }});
}

void InjectionScene::DrawMedicine(const engine::Obj& needle) {
    ShowBanner(kDrawBanner);
    // Hidden, not removed: the listeners carry the needle along to OnPushTouch, which shows it
    // again.
    needle->isVisible = false;
    const engine::Vec2 at = ContentPosition(*needle);
    auto s = engine().newImage(kSyringePicture, needle->width(), needle->height());
    s->name = "syringe";
    view().insert(s);
    MoveToContent(*s, {at.x, at.y - kSyringeRise});
    ToolFields& f = s->fields<ToolFields>();
    // Read after the move, in the syringe's own coordinates, so a release short of the site can
    // put it back by assigning x and y directly.
    f.originalX = s->x;
    f.originalY = s->y;
    f.hasTrayPlace = true;
    syringe = s;
    ShowHintArrowAt(s);
    const engine::Vec2 site = Place(ip::kInjectionSite);
    injectionSite = MakeTarget("injectionSite", site.x, site.y);
    // Set before the listener is added, because the first touch already points the arrow at it and
    // each move tests the overlap against it.
    f.targetArea = injectionSite;
    s->addTouchListener(
        [this, needle](engine::TouchEvent& e) { return OnSyringeTouch(e, needle); });
}

// Picking the syringe up points the arrow at the site, and touching the site ends the drag at
// once, without waiting for a release. Letting go earlier returns the syringe to its rest place
// and the arrow to it. The handlers refer to locals of this call, so Drag has to run them before
// it returns.
bool InjectionScene::OnSyringeTouch(engine::TouchEvent& e, const engine::Obj& needle) {
    const engine::Obj s = e.target;
    if (!s) return false;
    ToolFields& f = s->fields<ToolFields>();
    return engine::ui::Drag(
        engine(), s, f, e,
        {.follow = engine::ui::Follow::Centre,
         .began =
             [&] {
                 ShowHintArrowAt(f.targetArea);
                 PlaySound(STETH_SOUND);
             },
         .moved =
             [&] {
                 if (!IsOverlapping(s, f.targetArea)) return;
                 // The listener goes before the glide starts, so the finger can neither pull the
                 // syringe off its path nor start a second glide.
                 s->removeTouchListeners();
                 LetGo(s);
                 ShowHintArrow(nullptr);
                 const Placement there = PlaceWithAngle(ip::kSyringe);
                 // The listener for the push is added when this glide completes, so touches during
                 // the glide do not push.
                 tween(s, {.x = there.x,
                           .y = there.y,
                           .rotation = there.rotation,
                           .timeMs = kToSiteMs,
                           .onComplete = [this, s, needle] { PushMedicine(s, needle); },
                           .tag = "animations"});
             },
         .ended =
             [&] {
                 s->x = f.originalX;
                 s->y = f.originalY;
                 ShowHintArrowAt(s);
             }});
}

void InjectionScene::PushMedicine(const engine::Obj& s, const engine::Obj& needle) {
    ShowBanner(kPushBanner);
    const engine::Vec2 at = ContentPosition(*s);
    const engine::Vec2 off = Place(ip::kPushMark);
    // The mark's place is an offset from the syringe: with the syringe at (300, 400) and an offset
    // of (20, -60), the mark is made at (320, 340).
    pushMark = MakeTarget("pushMark", at.x + off.x, at.y + off.y);
    ShowHintArrowAt(pushMark, /*flip=*/true);
    s->addTouchListener([this, needle](engine::TouchEvent& e) { return OnPushTouch(e, needle); });
}

bool InjectionScene::OnPushTouch(engine::TouchEvent& e, const engine::Obj& needle) {
    const engine::Obj s = e.target;
    if (!s) return false;
    return engine::ui::Drag(
        engine(), s, s->fields<ToolFields>(), e,
        {.follow = engine::ui::Follow::None, .moved = [this, s, needle] {
             // The flag lets one move through, so a later move cannot start the pause and fade
             // again or complete the step twice.
             if (pushed_) return;
             pushed_ = true;
             LetGo(s);
             ShowHintArrow(nullptr);
             s->removeTouchListeners();
             s->isVisible = false;
             const engine::Vec2 at = ContentPosition(*s);
             // Another offset from the syringe, whose position is still read after it is hidden;
             // the needle also takes over its rotation, to appear at the same angle.
             const engine::Vec2 off = Place(ip::kNeedleAfterPush);
             engine::SetObjectShown(needle, true);
             needle->rotation = s->rotation;
             MoveToContent(*needle, {at.x + off.x, at.y + off.y});
             // Defined first but run second: the wait below comes first, then this fade, then the
             // end of the step.
             auto fade = [this, s, needle] {
                 tween(needle, {.alpha = 0,
                                .timeMs = kNeedleFadeMs,
                                .onComplete =
                                    [this, s] {
                                        const engine::Vec2 c = Place(ip::kCottonTarget);
                                        // The cotton ball's target is made before CompleteStep, so
                                        // it is in place when the next step begins.
                                        MakeTarget("cottonball", c.x, c.y);
                                        CompleteStep(s);
                                    },
                                .tag = "animations"});
             };
             // A tween without an object is a plain wait, here the time the needle stays fully
             // visible before it fades.
             tween(nullptr, {.timeMs = kNeedlePauseMs, .onComplete = fade, .tag = "animations"});
         }});
}

// The patch is placed at once, and the step completes after kCottonWaitMs, which leaves the result
// in view for that long; the closure holds the copy until then.
void InjectionScene::Cotton(const engine::Obj& copy) {
    PlaceCottonPatch(*this, copy, Place(ip::kCottonBall), kPatchScale);
    tween(nullptr, {.timeMs = kCottonWaitMs,
                    .onComplete = [this, copy] { CompleteStep(copy); },
                    .tag = "animations"});
}

}  // namespace medplay
