// The four preparation steps, each from its drop to its CompleteStep.
#include "line/Premedication.h"

#include "content/audiodata.h"
#include "content/manifest.h"
#include "line/HeartEffects.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// The nose and mouth of each sitting child on its full-screen picture, in content units.
constexpr Vec2 kNoseAndMouth[] = {{269, 485.6}, {392, 520.6}, {346, 429.6}};

Vec2 NoseAndMouth(int patient) {
    // Patients count from 1 and the array from 0. A number outside 1 to 3 falls back to the first
    // child.
    return kNoseAndMouth[patient >= 1 && patient <= 3 ? patient - 1 : 0];
}

}  // namespace

Vec2 Premedication::MaskPlace(int patient) {
    const Vec2 face = NoseAndMouth(patient);
    // kMaskCup is the cup's point measured from the picture's top left corner, while a picture is
    // placed by its centre. Adding half the size and taking off the cup's point lands the cup on
    // the face; a cup at the exact middle would give the face point itself.
    return {face.x + kMaskSize.x / 2 - kMaskCup.x, face.y + kMaskSize.y / 2 - kMaskCup.y};
}

Vec2 Premedication::MonitorPlace(int patient, double W, double H) {
    const Vec2 face = NoseAndMouth(patient), first = NoseAndMouth(1);
    // The base point fits child 1, and the others shift it by the distance between the faces.
    // Child 2 adds (392 - 269, 520.6 - 485.6) = (123, 35), so on 768 x 1136 content (460.8, 511.2)
    // becomes (583.8, 546.2). Child 3 adds (77, -56).
    return {0.6 * W + face.x - first.x, 0.45 * H + face.y - first.y};
}

std::vector<PatientArt> PremedicationPlaces(double W, double H) {
    auto places = [&](int patient, double shotDx, double ivDy) {
        const Vec2 mask = Premedication::MaskPlace(patient);
        return PatientArt{.places = {{"shotSpot", {0.3 * W + shotDx, 0.55 * H}},
                                     {"ivSpot", {0.35 * W, 0.72 * H + ivDy}},
                                     {"oxygenMask", {mask.x, mask.y}}}};
    };
    // The entries stand in patient order, 1 to 3. Children 2 and 3 have the shot spot 45 and 30
    // units further right and the drip spot 50 units higher than child 1.
    return {places(1, 0, 0), places(2, 45, -50), places(3, 30, -50)};
}

const std::vector<std::string>& Premedication::PlacedDrops() {
    static const std::vector<std::string> drops = {"shot", "iv"};
    return drops;
}

// Only names found in `steps` get a branch, so a scene can use some of the four and leave the rest
// alone. The branches capture `this`, so this object must stay at its address for as long as the
// scene can call them.
Premedication::Premedication(PhasedProcedureScene& scene, const std::vector<std::string>& steps,
                             PainFreeShotForm shot)
    : s_(scene), shot_(shot) {
    auto set = [&](const std::string& name, PhasedProcedureScene::DropBranch branch) {
        if (Listed(steps, name)) s_.SetDropBranch(name, std::move(branch));
    };
    set("shot", [this](const Obj& tool) { Shot(tool); });
    set("iv", [this](const Obj& tool) {
        Park(tool);
        const Obj spot = s_.Target("ivSpot");
        const Vec2 at = spot ? ContentPosition(*spot) : Vec2{};
        // The offset is in content units and is not scaled with the bag. For a spot at (268.8,
        // 817.9) the bag's centre is (258.8, 967.9), and at scale 0.4 it shows 88.8 x 382.4.
        Picture(*s_.overlayGroup(), kIvBag, 222, 956, 0.4, {at.x - 10, at.y + 150})->name = "ivBag";
        s_.CompleteStep(tool);
    });
    set("xray2", [this](const Obj& tool) { Monitor(tool); });
    set("mask", [this](const Obj& tool) {
        Park(tool);
        // The place comes from the profile's entry for this patient. Without one the mask goes
        // where the tool is, which after Park is the shot spot if that target exists.
        const auto at = s_.profile().PlaceFor(s_.patient(), "oxygenMask");
        Picture(*s_.overlayGroup(), kMask, kMaskSize.x, kMaskSize.y, 1,
                at ? Vec2{at->x, at->y} : ContentPosition(*tool));
        s_.CompleteStep(tool);
    });
}

Obj Premedication::Picture(engine::Group& into, const char* file, double w, double h, double scale,
                           Vec2 at) {
    auto pic = s_.engine().newImage(file, w, h);
    pic->xScale = pic->yScale = scale;
    // Inserted before it is placed, because MoveToContent has to work out x and y relative to the
    // group that holds the picture.
    into.insert(pic);
    MoveToContent(*pic, at);
    return pic;
}

// The tool is hidden, not removed, because the caller still passes it to CompleteStep. Without a
// shot spot it is hidden where it was dropped.
void Premedication::Park(const Obj& tool) {
    if (const Obj spot = s_.Target("shotSpot")) MoveToContent(*tool, ContentPosition(*spot));
    tool->isVisible = false;
}

Obj Premedication::SyringePicture(int n, Vec2 c) {
    // Any n other than 1 selects the second syringe. The offset is added in content units,
    // untouched by shot_.scale.
    const Vec2 offset = n == 1 ? shot_.firstOffset : shot_.secondOffset;
    const Vec2 size = n == 1 ? kSyringe1Size : kSyringe2Size;
    // Above the whole scene view, and still the scene's: it goes with the scene.
    const Obj pic = Picture(s_.topLayer(), n == 1 ? kSyringe1 : kSyringe2, size.x, size.y,
                            shot_.scale, {c.x + offset.x, c.y + offset.y});
    pic->name = "shotPicture" + std::to_string(n);
    pic->rotation = shot_.rotation;
    return pic;
}

void Premedication::RemoveSyringe() {
    // The picture may already have gone with its parent, hence the exists() test. The reference is
    // cleared either way, so a second call does nothing.
    if (syringe_ && syringe_->exists()) syringe_->removeSelf();
    syringe_.reset();
}

void Premedication::Shot(const Obj& tool) {
    const Obj spot = tool->fields<ToolFields>().targetArea;
    // The point is fixed here and captured, so both syringes stand at the same spot whatever
    // happens to the tool in between. A tool without a target uses its own position.
    const Vec2 c = spot ? ContentPosition(*spot) : ContentPosition(*tool);
    MoveToContent(*tool, c);
    tool->isVisible = false;
    syringe_ = SyringePicture(1, c);
    // A tween with no goal values serves as a timer. The chain from here to CompleteStep carries
    // the tag "animations", so cancelling that tag midway also stops the step from completing.
    s_.tween(tool, {.timeMs = kShotWaitMs,
                    .onComplete =
                        [this, tool, c] {
                            RemoveSyringe();
                            const Obj second = SyringePicture(2, c);
                            syringe_ = second;
                            s_.PlaySound(s_.patient() == 1 ? MAN_PAINFREE : WOMAN_PAINFREE);
                            s_.tween(second, {.alpha = 0,
                                              .timeMs = kSyringeFadeMs,
                                              .onComplete =
                                                  [this, tool, second] {
                                                      second->removeSelf();
                                                      // syringe_ is cleared only if it still holds this
                                                      // picture, so a newer syringe is not forgotten.
                                                      if (syringe_ == second) syringe_.reset();
                                                      // Unlike the drip and mask tools, this one is shown,
                                                      // released and listened to again, all before
                                                      // CompleteStep moves the procedure on.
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
    const Vec2 to = MonitorPlace(s_.patient(), s_.content().W_, s_.content().H_);
    s_.tween(
        tool,
        {.x = to.x,
         .y = to.y,
         .timeMs = kMonitorSlideMs,
         .onComplete =
             [this, tool] {
                 // If the tool left its group during the slide, the chain ends here and the step
                 // is not completed.
                 if (tool->parent() == nullptr) return;
                 auto icon =
                     s_.engine().newImage(kHeartIconPicture, kHeartIconWidth, kHeartIconHeight);
                 icon->name = "heartIcon";
                 // The icon joins the tool's own group, so the tool's x and y can be copied
                 // unconverted, and being inserted last it shows above the tool.
                 icon->x = tool->x;
                 icon->y = tool->y;
                 tool->parent()->insert(icon);
                 icon_ = icon;
                 PulseHeartIcon(s_, icon);
                 s_.PlaySound(HEARTBEAT_SOUND);
                 s_.tween(tool, {.timeMs = kMonitorBeatMs,
                                 .onComplete =
                                     [this, tool] {
                                         // The pulse is cancelled before the icon is removed, so
                                         // no tween goes on working on a removed picture.
                                         // StopSoundEffect then ends the heartbeat, along with any
                                         // other effect playing.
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
    // These are the unscaled sizes given to Picture. The bag's 222 x 956 is written out in both
    // places, so change them together.
    AddPicture(out, kSyringe1, kSyringe1Size.x, kSyringe1Size.y);
    AddPicture(out, kSyringe2, kSyringe2Size.x, kSyringe2Size.y);
    AddPicture(out, kIvBag, 222, 956);
    AddPicture(out, kMask, kMaskSize.x, kMaskSize.y);
}

}  // namespace medplay
