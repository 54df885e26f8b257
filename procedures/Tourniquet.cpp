// The tourniquet, the fist pump and the release.
#include "procedures/Tourniquet.h"

#include <optional>
#include <string>

#include "content/audiodata.h"
#include "engine/DisplayHelper.h"

namespace medplay {

// Puts a tourniquet on the patient's arm, plays a fist pump that brings up a vein, and later takes
// the tourniquet off. PlaceBand leads through FistPump, OnHandTouch, Pump and ShowVein to
// CompleteStep for the band; TourniquetRelease and OnReleaseTouch later lead to CompleteStep for
// the finisher. Both halves share picture, which PlaceBand sets and the release fades out. A
// listener id of 0 means that no touch is awaited, so one gesture cannot start its sequence twice.
// The free functions at the end build the definition and the arms that such a scene starts from.
Tourniquet::Tourniquet(ProcedureScene& scene, TourniquetLayout layout)
    : scene_(scene), layout_(layout) {}

// The band step is still open when this returns: it completes at the end of ShowVein, after the
// player has touched the hand.
void Tourniquet::PlaceBand(const engine::Obj& band) {
    scene_.PlaySound(PLACE_SOUND);
    scene_.EndDrag(band);
    const ToolFields& f = band->fields<ToolFields>();
    // The move comes first because the fallback below reads the band's position. Without a target
    // area the band stays where it was dropped, and the fallback puts the tourniquet there.
    if (f.targetArea) MoveToContent(*band, ContentPosition(*f.targetArea));
    band->isVisible = false;

    auto pic = scene_.engine().newImage(kPicture, kWidth, kHeight);
    pic->name = "tourniquet";
    if (auto at = scene_.profile().PlaceFor(scene_.patient(), "tourniquet")) {
        pic->x = at->x;
        pic->y = at->y;
        pic->rotation = at->rotation;
    } else {
        scene_.engine().log().warning("scene \"" + scene_.name() +
                                      "\": no tourniquet place, put on the band's target");
        const engine::Vec2 p = ContentPosition(*band);
        pic->x = p.x;
        pic->y = p.y;
    }
    scene_.view().insert(pic);
    picture = pic;
    scene_.ShowBanner(kPumpBanner);
    FistPump(band);
}

void Tourniquet::FistPump(const engine::Obj& band) {
    const ContentTable& t = scene_.content();
    auto area = scene_.engine().newRect(layout_.handW, layout_.handH);
    area->name = "handArea";
    area->alpha = kHandAlpha;
    area->x = layout_.handX * t.W_;
    area->y = layout_.handY * t.H_;
    scene_.view().insert(area);
    handArea = area;
    // The lambda keeps its own copy of the band handle, since the touch comes after this call has
    // returned.
    handListener_ = area->addTouchListener(
        [this, band](engine::TouchEvent& e) { return OnHandTouch(e, band); });
}

bool Tourniquet::OnHandTouch(engine::TouchEvent& e, const engine::Obj& band) {
    // A cancelled touch counts as lifted: the finger was there when the touch was lost.
    const bool ended = e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled;
    // The start and the moves of a touch are left unhandled. An id of 0 means the pump has already
    // been started.
    if (!ended || handListener_ == 0) return false;
    handArea->removeListener(handListener_);
    handListener_ = 0;
    Pump(band, 1);
    return true;
}

// Shows the arm frames one after another by calling itself from a timer. The frame argument is the
// one to show next and starts at 1, so frame - 1 is a valid index. With three frames the swaps 0
// to 1 and 1 to 2 come at about 300 and 600 ms, then frame 3 is past the end and the vein follows.
// With one frame or none the vein starts at once.
void Tourniquet::Pump(const engine::Obj& band, std::size_t frame) {
    const auto& frames = scene_.patientFrames();
    if (frame >= frames.size()) {
        ShowVein(band);
        return;
    }
    scene_.tween(nullptr, {.timeMs = kPumpFrameMs,
                           .onComplete =
                               [this, band, frame] {
                                   const auto& fs = scene_.patientFrames();
                                   // The list is read again because the timer fires later. If it
                                   // has become shorter, the swap is skipped and the next call
                                   // goes on to the vein.
                                   if (frame < fs.size()) {
                                       fs[frame - 1]->isVisible = false;
                                       fs[frame]->isVisible = true;
                                   }
                                   Pump(band, frame + 1);
                               },
                           .tag = "animations"});
}

void Tourniquet::ShowVein(const engine::Obj& band) {
    // Just the y is taken from this place; x and rotation keep what PlaceBand set. For the
    // standard first boy, y goes from 0.22 to 0.185 of the height.
    if (auto jump = scene_.profile().PlaceFor(scene_.patient(), "tourniquetVein");
        jump && picture) {
        picture->y = jump->y;
    }
    const ContentTable& t = scene_.content();
    auto pic = scene_.engine().newImage(kVeinPicture, kVeinWidth, kVeinHeight);
    pic->name = "vein";
    pic->x = layout_.veinX * t.W_;
    pic->y = layout_.veinY * t.H_;
    pic->alpha = 0;
    scene_.view().insert(pic);
    vein = pic;
    // The band step completes when the vein is fully visible, not when the pump ends.
    scene_.tween(pic, {.alpha = 1,
                       .timeMs = kVeinFadeMs,
                       .onComplete = [this, band] { scene_.CompleteStep(band); },
                       .tag = "animations"});
}

// Needs PlaceBand to have run for the touch and the fade to take place; otherwise the step
// completes immediately.
void Tourniquet::TourniquetRelease(const engine::Obj& finisher) {
    scene_.RemoveBanner();
    scene_.CancelTag("next");
    scene_.HideHintSparkle();
    if (!picture) {
        // No band was placed: nothing to take off, the step completes as it would.
        scene_.engine().log().warning("scene \"" + scene_.name() +
                                      "\": release without a tourniquet");
        scene_.CompleteStep(finisher);
        return;
    }
    const engine::Obj done = finisher ? finisher : picture;
    releaseListener_ = picture->addTouchListener(
        [this, done](engine::TouchEvent& e) { return OnReleaseTouch(e, done); });
    // Beside the tourniquet's left edge, turned or not, so that its drawing never hides the
    // arrow; and there again whenever another tool is let go.
    const auto box = picture->contentBounds();
    // When the picture has no bounds, its own x stands in for the left edge. With a left edge at
    // 300, the arrow's x is 295 less half the arrow's size.
    const engine::Vec2 at = ContentPosition(*picture);
    scene_.SetRestingHintArrow(
        engine::Vec2{(box ? box->xMin : at.x) - Guidance::kArrowSize / 2 - kArrowGap,
                     at.y + Guidance::kArrowSize / 2});
}

bool Tourniquet::OnReleaseTouch(engine::TouchEvent& e, const engine::Obj& finisher) {
    // Held, the touch must reach the tourniquet to its end: a first move that left the
    // picture would otherwise leave the mark set for a later touch to release.
    ToolFields& f = picture->fields<ToolFields>();
    return engine::ui::Drag(
        scene_.engine(), picture, f, e,
        {.follow = engine::ui::Follow::None, .moved = [this, &f, finisher] {
             // A drag can report many moves. The first one clears the id below, so later ones
             // cannot chime or start a second fade.
             if (releaseListener_ == 0) return;
             engine::ui::LetGo(scene_.engine(), picture, f);
             picture->removeListener(releaseListener_);
             releaseListener_ = 0;
             // The resting place is cleared before the arrow is hidden, or letting go of another
             // tool would bring the arrow back.
             scene_.SetRestingHintArrow(std::nullopt);
             scene_.ShowHintArrow(nullptr);
             scene_.PlaySound(CHIME_SOUND);
             // Passed as the fade's completion, so the 400 ms pause starts after the 400 ms fade
             // instead of running beside it.
             auto wait = [this, finisher] {
                 scene_.tween(nullptr,
                              {.timeMs = kReleaseWaitMs,
                               .onComplete = [this, finisher] { scene_.CompleteStep(finisher); },
                               .tag = "animations"});
             };
             scene_.tween(
                 picture,
                 {.alpha = 0, .timeMs = kReleaseFadeMs, .onComplete = wait, .tag = "animations"});
         }});
}

namespace {

PatientArt Arm(const ContentTable& t, const std::string& figure, const char* set, int frames,
               Placement tourniquet, std::optional<Placement> veinJump = std::nullopt) {
    PatientArt art;
    art.places["bandTarget"] = {0.4 * t.W_, 0.15 * t.H_};
    art.places["swabTarget"] = {0.5 * t.W_, 0.35 * t.H_};
    for (int i = 0; i < frames; ++i) {
        // The letters follow the order in which the pump shows the frames: "Boy", "2" and 3 give
        // Vornel_BoyArm_BG2a.png, then 2b and 2c.
        art.pictures.push_back("Vornel_" + figure + "Arm_BG" + set + std::string(1, char('a' + i)) +
                               ".png");
    }
    art.places["tourniquet"] = tourniquet;
    // Leaving the key out is how an arm says that its tourniquet stays put when the vein shows.
    if (veinJump) art.places["tourniquetVein"] = *veinJump;
    return art;
}

}  // namespace

// The target names must match the keys that Arm writes into places. Needle, vial and cotton ball
// have listeners but no target here; the scene makes those targets as the steps reach them.
ProcedureDefinition TourniquetDrawDefinition(Steps stepList, Steps bannerList) {
    return {
        .StepList = std::move(stepList),
        .BannerList = std::move(bannerList),
        // Placed by the profile: the same for every patient of both modes.
        .firstTargets = {{.name = "bandTarget", .tools = {"band"}},
                         {.name = "swabTarget", .w = 120, .h = 600, .tools = {"alcohol"}}},
        .listeners = {{"band", ToolListener::Drag},
                      {"alcohol", ToolListener::SwabCopy},
                      {"needle", ToolListener::Drag},
                      {"vial", ToolListener::Drag},
                      {"cottonball", ToolListener::CottonCopy}},
    };
}

std::vector<PatientArt> TourniquetArms(PlayMode mode, const ContentTable& t) {
    const double W = t.W_, H = t.H_;
    if (mode == PlayMode::Standard) {
        return {
            Arm(t, "Boy", "1", 2, {0.475 * W, 0.22 * H, 0}, Placement{0.475 * W, 0.185 * H}),
            Arm(t, "Girl", "1", 3, {0.45 * W, 0.24 * H, 25}),
            Arm(t, "Boy", "2", 3, {0.435 * W, 0.24 * H, 20}),
        };
    }
    // This y is the one the standard first boy jumps to, so these arms start there and need no
    // jump.
    const Placement fixed{0.475 * W, 0.185 * H, 0};
    return {Arm(t, "Boy", "1", 3, fixed), Arm(t, "Girl", "1", 3, fixed)};
}

}  // namespace medplay
