// The nurse scene: markers, the acting tools' course, the laugh and the heart pulse.
#include "baby/babyNurse.h"

#include "content/audiodata.h"
#include "engine/ui/FrameAnimationHelper.h"

namespace medplay {

namespace {

using engine::Obj;
using Marker = std::shared_ptr<engine::FrameAnimation>;

// The kind is tested before the unchecked cast. Null comes back for a null object or a still
// picture, and callers then skip the frame change.
std::shared_ptr<engine::FrameAnimation> AsAnimation(const Obj& o) {
    if (!o || o->kind() != engine::DisplayObject::Kind::Animation) return nullptr;
    return std::static_pointer_cast<engine::FrameAnimation>(o);
}

}  // namespace

BabyNurse::BabyNurse(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table)
    : BabyCareScene(ctx, shell, table) {}

void BabyNurse::create() {
    PlaySound(BABY_CRY_SOUND);
    BabyCareScene::create();
}

void BabyNurse::BuildBabyParts() {
    const BabyContentTable& t = table();
    engine::Group& g = *babyGroup();
    SetState(kCry);
    SetCrying();
    tear_ = MakeTears();
    towel_ = MakePicture(t.TOWEL, g);
    bandaid_ = MakePicture(t.BANDAID, g);
}

void BabyNurse::BuildEffects() {
    const BabyContentTable& t = table();
    engine::Group& layer = *playLayer();
    heart_ = MakePicture(t.HEART, layer);
    ekg_ = shell().CreateFrameAnimation(t.EKG);
    ekg_->isVisible = false;
    layer.insert(ekg_);
    // The markers lie on the baby, above its pictures.
    const engine::Vec2 at = BabyPosition();
    // Markers are stored in table order, which is the order a tool's pVal counts in from 1.
    // Reordering the injuries therefore means changing the tools' pVal and IDX_INJECTION too.
    for (const InjuryRecord& r : t.INJURIES) {
        auto marker = shell().CreateFrameAnimation(r.record);
        engine::SetObjectShown(marker, false);
        marker->x = at.x + r.X_OFFSET;
        marker->y = at.y + r.Y_OFFSET;
        marker->fields<MarkerFields>() = {.sound = r.SOUND,
                                          .xToolOff = r.X_TOOL_OFF,
                                          .yToolOff = r.Y_TOOL_OFF,
                                          .animSpeed = t.CIRCLE_SPEED};
        babyGroup()->insert(marker);
        injuries_.push_back(marker);
    }
}

// --- Markers ---

void BabyNurse::ShowMarker(int p, bool show) {
    const Marker* m = ItemAt(injuries_, p);
    if (m == nullptr) return;
    const Marker& marker = *m;
    // Hiding comes before the cure test, so a marker cured while it is showing can still be
    // hidden. Going back to frame 1 makes the next showing start from the beginning.
    if (!show) {
        engine::SetObjectShown(marker, false);
        marker->stop();
        marker->setFrame(1);
        return;
    }
    if (marker->fields<MarkerFields>().isCure) return;
    // The bandaid's marker stays hidden until the injection has been given, so the bandaid cannot
    // be asked for first.
    const Marker* injection = ItemAt(injuries_, table().IDX_INJECTION);
    if (marker->name == "bandaid" && injection != nullptr &&
        !(*injection)->fields<MarkerFields>().isCure) {
        return;
    }
    engine::SetObjectShown(marker, true);
    marker->speed = marker->fields<MarkerFields>().animSpeed;
    marker->playAll(engine::ui::kPlayForever);
}

// The dropper shows its second frame while held, and OnRelease puts the first one back. The marker
// is shown for any tool whose pVal names one.
void BabyNurse::OnGrab(const Obj& tool) {
    if (tool->name == "tool_dropper") {
        if (auto dropper = AsAnimation(tool)) dropper->setFrame(2);
    }
    ShowMarker(tool->fields<BabyToolFields>().pVal, true);
}

void BabyNurse::OnRelease(const Obj& tool) {
    ShowMarker(tool->fields<BabyToolFields>().pVal, false);
    if (tool->name == "tool_dropper") {
        if (auto dropper = AsAnimation(tool)) dropper->setFrame(1);
    }
}

void BabyNurse::CheckToolContacts() {
    const Obj sensor = sensorRect();
    const SensorFields& s = sensor->fields<SensorFields>();
    const Obj tool = SensorTool();
    // The first five characters, the length of "tool_", are cut off to get the marker's name:
    // "tool_towel" looks for "towel". A name of five characters or fewer has nothing left to
    // match.
    if (!tool || !tool->fields<BabyToolFields>().isFocus || s.name.size() <= 5) return;
    const std::string touched = s.name.substr(5);
    for (const Marker& marker : injuries_) {
        if (marker->name != touched || !CheckObjectCollision(marker, sensor)) continue;
        TouchMarker(tool, marker);
        // One touch is handled per call. TouchMarker clears isFocus, so the next frames do not
        // start it again while the tool is flying.
        return;
    }
}

// Starts the flight to the marker and the tool's effect together. On arrival the sensor is parked
// and the marker hidden; then a cover stays in place, while any other tool waits for the delay and
// flies home.
void BabyNurse::TouchMarker(const Obj& tool, const Marker& marker) {
    MarkerFields& m = marker->fields<MarkerFields>();
    BabyToolFields& f = tool->fields<BabyToolFields>();
    const bool stays = marker->name == "towel" || marker->name == "bandaid";
    PlaySound(m.sound);
    f.isFocus = false;
    if (!stays) StartToolEffect(tool);
    // With a delay of 1000, the tool arrives at 200 ms and sets off home at 1200 ms, when its
    // effect also ends. A first injection brings the laugh at 2000 ms, counted from the touch.
    const double delay = table().DELAY_BACK_ITEM;
    tween(tool, {.x = marker->x + m.xToolOff,
                 .y = marker->y + m.yToolOff,
                 .timeMs = kFlyMs,
                 .onComplete = [this, tool, stays, delay] {
                     ParkSensor();
                     BabyToolFields& held = tool->fields<BabyToolFields>();
                     if (stays) {
                         PlaceCover(tool);
                         ShowMarker(held.pVal, false);
                     } else {
                         ShowMarker(held.pVal, false);
                         tween(tool, {.x = held.xFirst,
                                      .y = held.yFirst,
                                      .rotation = 0,
                                      .timeMs = kFlyMs,
                                      .delayMs = delay});
                         after(delay, [this, tool] { EndToolEffect(tool); });
                     }
                     TakeFromFinger(tool);
                 }});
    if (stays) return;
    Tilt(tool);
    const Marker* injection = ItemAt(injuries_, table().IDX_INJECTION);
    // isCure is set at the touch, not at the laugh, so a second injection during the wait cannot
    // schedule another laugh.
    if (injection != nullptr && marker == *injection && !m.isCure) {
        PlaySound(m.sound);
        m.isCure = true;
        after(2 * delay, [this] { Laugh(); });
    }
}

// The stethoscope and the EKG act through separate objects in the scene, the others by their own
// frames. The dropper repeats until EndToolEffect stops it; the injection and the thermometer play
// once.
void BabyNurse::StartToolEffect(const Obj& tool) {
    const std::string& n = tool->name;
    if (n == "tool_stethoscope") {
        engine::SetObjectShown(heart_, true);
    } else if (n == "tool_ekg") {
        engine::SetObjectShown(ekg_, true);
        ekg_->playAll(engine::ui::kPlayForever);
    } else if (auto anim = AsAnimation(tool)) {
        if (n == "tool_dropper") anim->play(2, 3, engine::ui::kPlayForever);
        if (n == "tool_injection") anim->play(1, 4, engine::ui::kPlayOnce);
        if (n == "tool_thermo") anim->play(1, 3, engine::ui::kPlayOnce);
    }
}

void BabyNurse::EndToolEffect(const Obj& tool) {
    const std::string& n = tool->name;
    if (n == "tool_stethoscope") {
        engine::SetObjectShown(heart_, false);
    } else if (n == "tool_ekg") {
        engine::SetObjectShown(ekg_, false);
        ekg_->stop();
        ekg_->setFrame(1);
    } else if (n == "tool_dropper" || n == "tool_thermo") {
        if (auto anim = AsAnimation(tool)) {
            anim->stop();
            anim->setFrame(1);
        }
    }
    // Reached by each tool that flies back, whatever its effect, so it can be dragged again.
    tool->fields<BabyToolFields>().canDrag = true;
}

// The cover takes over the exact spot where the tool landed, so the swap does not jump. The tool
// is only hidden, not removed.
void BabyNurse::PlaceCover(const Obj& tool) {
    const Obj& cover = tool->name == "tool_towel" ? towel_ : bandaid_;
    cover->x = tool->x;
    cover->y = tool->y;
    engine::SetObjectShown(cover, true);
    engine::SetObjectShown(tool, false);
}

void BabyNurse::Laugh() {
    // Leaving kCry is what stops the tears, since UpdateBabyState runs them only in that state.
    // The old sounds must be stopped before the laugh starts, or the laugh would be cut off as
    // well.
    SetState(kIdle);
    SetBlinking();
    shell().StopSoundEffect();
    PlaySound(BABY_LAUGH_SOUND);
}

// --- Per frame ---

void BabyNurse::UpdateBabyState() {
    if (state() == kCry) RunTears(tear_);
    // The pulse stands still while the heart is hidden and goes on from the same size when it is
    // shown again.
    if (heart_->isVisible) PulseHeart();
}

// The direction flips every half second's worth of frames, before the step is added. At 60 FPS the
// growth climbs to 29 by frame 29, falls to -1 by frame 59 and then rises again, so it stays
// bounded.
void BabyNurse::PulseHeart() {
    if (++countHeart_ == table().FPS / 2) {
        adder_ = -adder_;
        countHeart_ = 0;
    }
    heartGrowth_ += adder_;
    // Scaled rather than resized: the picture keeps the one size it is drawn at.
    const double w = heart_->width(), h = heart_->height();
    // Growth is in units, not a factor: a width of 100 with growth 29 gives a scale of 1.29. The
    // test avoids dividing by a zero size.
    if (w > 0) heart_->xScale = (w + heartGrowth_) / w;
    if (h > 0) heart_->yScale = (h + heartGrowth_) / h;
}

}  // namespace medplay
