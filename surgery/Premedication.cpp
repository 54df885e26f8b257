// The four preparation steps, each from its drop to its CompleteStep.
#include "surgery/Premedication.h"

#include "content/audiodata.h"
#include "procedures/ProcedureAssets.h"
#include "surgery/HeartEffects.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

// Plays the preparation steps on the patient, each started by a dropped tool and ended by
// CompleteStep on that tool. The constructor registers one drop branch per wanted step; the
// branches find where to act through the scene's first targets and the places built here for each
// patient. The IV and mask steps finish within the drop itself, while the shot and the monitor run
// as chains of tweens in which each onComplete starts the next stage. Meanwhile syringe_ and icon_
// hold the picture on show, so later stages can remove it.
std::vector<PatientArt> PremedicationPlaces(double W, double H) {
    auto places = [&](double shotDx, double ivDy, double maskDx) {
        return PatientArt{.places = {{"shotSpot", {0.3 * W + shotDx, 0.55 * H}},
                                     {"ivSpot", {0.35 * W, 0.72 * H + ivDy}},
                                     {"oxygenMask", {0.745 * W + maskDx, 0.45 * H}}}};
    };
    // The arguments are offsets from the first patient's places: for patient 2 the shot lies 45
    // further right, the IV 50 higher and the mask 7 further left.
    return {places(0, 0, 0), places(45, -50, -7), places(30, -50, -7)};
}

Premedication::Premedication(PhasedProcedureScene& scene, const std::vector<std::string>& steps)
    : s_(scene) {
    // A step missing from `steps` gets no branch here, so a scene can take part of the set.
    auto set = [&](const std::string& name, PhasedProcedureScene::DropBranch branch) {
        if (Listed(steps, name)) s_.SetDropBranch(name, std::move(branch));
    };
    set("shot", [this](const Obj& tool) { Shot(tool); });
    set("iv", [this](const Obj& tool) {
        Park(tool);
        const Obj spot = s_.firstTarget("ivSpot");
        const Vec2 at = spot ? ContentPosition(*spot) : Vec2{};
        Picture(*s_.overlayGroup(), kIvBag, 222, 956, 0.4, {at.x - 10, at.y + 150})->name = "ivBag";
        s_.CompleteStep(tool);
    });
    set("xray2", [this](const Obj& tool) { Monitor(tool); });
    set("mask", [this](const Obj& tool) {
        // Parking comes first and hides the tool, so only the separate mask picture shows. If the
        // profile has no place for this patient, the mask goes where the tool now is, which is
        // shotSpot whenever that target exists.
        Park(tool);
        const auto at = s_.profile().PlaceFor(s_.patient(), "oxygenMask");
        Picture(*s_.overlayGroup(), kMask, kMaskSize.x, kMaskSize.y, 1,
                at ? Vec2{at->x, at->y} : ContentPosition(*tool));
        s_.CompleteStep(tool);
    });
}

Obj Premedication::Picture(engine::Group& into, const char* file, double w, double h, double scale,
                           Vec2 at) {
    // The picture joins its group before it is moved, because its x and y count from the parent
    // while `at` is a content point.
    auto pic = s_.engine().newImage(file, w, h);
    pic->xScale = pic->yScale = scale;
    into.insert(pic);
    MoveToContent(*pic, at);
    return pic;
}

void Premedication::Park(const Obj& tool) {
    if (const Obj spot = s_.firstTarget("shotSpot")) MoveToContent(*tool, ContentPosition(*spot));
    tool->isVisible = false;
}

// The step takes 2300 ms: the first syringe stays for 1500, then the second replaces it and fades
// for 800. The real tool is hidden throughout and only carries the first wait.
void Premedication::Shot(const Obj& tool) {
    Park(tool);
    const Obj spot = s_.firstTarget("shotSpot");
    const Vec2 c = spot ? ContentPosition(*spot) : ContentPosition(*tool);
    const Vec2 at{c.x, c.y + 50};
    // Above the whole scene view, and still the scene's: it goes with the scene.
    syringe_ = Picture(s_.topLayer(), kSyringe1, 135, 736, 0.25, at);
    // No property is given to change, so this tween serves as a timer.
    s_.tween(tool, {.timeMs = kShotWaitMs,
                    .onComplete =
                        [this, tool, at] {
                            if (syringe_) syringe_->removeSelf();
                            const Obj second =
                                Picture(s_.topLayer(), kSyringe2, 162, 628, 0.25, at);
                            syringe_ = second;
                            s_.PlaySound(s_.patient() == 1 ? MAN_PAINFREE : WOMAN_PAINFREE);
                            s_.tween(second, {.alpha = 0,
                                              .timeMs = kSyringeFadeMs,
                                              .onComplete =
                                                  [this, tool, second] {
                                                      second->removeSelf();
                                                      // The field is cleared only if it still holds this
                                                      // picture.
                                                      if (syringe_ == second) syringe_.reset();
                                                      // Park hid the tool, so it is shown and made usable
                                                      // again before the step completes.
                                                      tool->isVisible = true;
                                                      s_.ReleaseTool(tool);
                                                      s_.ListenToTool(tool);
                                                      s_.CompleteStep(tool);
                                                  },
                                              .tag = "animations"});
                        },
                    .tag = "animations"});
}

void Premedication::Monitor(const Obj& tool) {
    const double W = s_.content().W_, H = s_.content().H_;
    s_.tween(
        tool,
        {.x = 0.6 * W,
         .y = 0.45 * H,
         .timeMs = kMonitorSlideMs,
         .onComplete =
             [this, tool] {
                 // A tool that has left its group gives the icon no place to go, so the chain ends
                 // here.
                 if (tool->parent() == nullptr) return;
                 auto icon =
                     s_.engine().newImage(kHeartIconPicture, kHeartIconWidth, kHeartIconHeight);
                 icon->name = "heartIcon";
                 // The icon goes into the tool's own group, so the tool's x and y can be copied
                 // unconverted.
                 icon->x = tool->x;
                 icon->y = tool->y;
                 tool->parent()->insert(icon);
                 icon_ = icon;
                 PulseHeartIcon(s_, icon);
                 s_.PlaySound(HEARTBEAT_SOUND);
                 s_.tween(tool, {.timeMs = kMonitorBeatMs,
                                 .onComplete =
                                     [this, tool] {
                                         // The pulse tag is cancelled before the icon is removed,
                                         // so no tween under it runs on a removed picture. The
                                         // step completes after the fade, 500 + 4500 + 400 = 5400
                                         // ms after the drop.
                                         s_.CancelTag("heart");
                                         if (icon_) icon_->removeSelf();
                                         icon_.reset();
                                         s_.shell().StopSoundEffect();
                                         s_.tween(
                                             tool,
                                             {.alpha = 0,
                                              .timeMs = kMonitorFadeMs,
                                              .onComplete = [this, tool] { s_.CompleteStep(tool); },
                                              .tag = "animations"});
                                     },
                                 .tag = "animations"});
             },
         .tag = "animations"});
}

void Premedication::AddAssets(std::vector<AssetEntry>& out) {
    // These sizes repeat the ones passed to Picture and have to change together with them.
    AddPicture(out, kSyringe1, 135, 736);
    AddPicture(out, kSyringe2, 162, 628);
    AddPicture(out, kIvBag, 222, 956);
    AddPicture(out, kMask, kMaskSize.x, kMaskSize.y);
}

}  // namespace medplay
