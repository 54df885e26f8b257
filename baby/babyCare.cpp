// The care scene: the cry cycle, the wants and the tools that answer them.
#include "baby/babyCare.h"

#include "content/audiodata.h"
#include "engine/ui/FrameAnimationHelper.h"

namespace medplay {

namespace {

using engine::Obj;

// Runs the baby's cycle of waiting, crying and being cared for, using hidden boxes from this
// helper to tell where a tool touches. UpdateBabyState counts frames in IDLE, then turns to CRY
// and picks a want. CheckToolContacts compares the dragged tool with that want, and a fitting one
// leads through Calm to FED. The state stays FED until the drink, the diaper change or the
// pacifier's return calls resetBaby, which starts the count anew.
engine::Obj Sensor(engine::Engine& e, const char* name, double w, double h, engine::Vec2 at) {
    auto r = e.newRect(w, h);
    r->name = name;
    r->x = at.x;
    r->y = at.y;
    r->isVisible = false;
    return r;
}

}  // namespace

BabyCare::BabyCare(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table)
    : BabyCareScene(ctx, shell, table, {.sensorSize = 25}) {}

void BabyCare::BuildBabyParts() {
    const BabyContentTable& t = table();
    engine::Group& g = *babyGroup();
    SetState(kIdle);
    const engine::Vec2 at = BabyPosition();
    mouthSensor_ =
        Sensor(engine(), "mouthSensor", kMouthWidth, kMouthHeight, {at.x - 1, at.y - 109});
    g.insert(mouthSensor_);
    bodySensor_ = Sensor(engine(), "bodySensor", kBodyWidth, kBodyHeight, at);
    g.insert(bodySensor_);
    soiledDiaper_ = MakePart(t.SOILED_DIAPER, g);
    newDiaper_ = MakePicture(t.NEW_DIAPER, g);
    thought_ = MakePicture(t.THOUGHT_BUBBLE, g);
    for (const LayoutRecord& r : t.THOUGHT_ICON) {
        const Obj icon = MakePicture(r, g);
        icon->x = thought_->x;
        // The icon sits 30 units above the bubble's own position, whatever its record says.
        icon->y = thought_->y - 30;
        thoughtIcon_.push_back(icon);
    }
    tear_ = MakeTears();
}

void BabyCare::BuildEffects() {
    const BabyContentTable& t = table();
    engine::Group& layer = *playLayer();
    // Shown from the start, out of view until the first drink.
    spriteBottle_ = shell().CreateFrameAnimation(t.SPRITE_BOTTLE);
    spriteBottle_->name = "spriteBottle";
    layer.insert(spriteBottle_);
    mouthPacifier_ = MakePicture(t.PACIFIER_ON_MOUTH, layer);
    // A tap on the pacifier in the mouth comes back through OnSceneName.
    Listen(*mouthPacifier_);
    for (int i = 0; i < t.POWDER_PUFF.NUM; ++i) {
        powderPuff_.push_back(MakePicture(t.POWDER_PUFF.record, layer));
    }
}

// --- Tools on the baby ---

void BabyCare::CheckToolContacts() {
    const Obj tool = SensorTool();
    const Obj sensor = sensorRect();
    if (tool) {
        const std::string& name = tool->name;
        // Asks for the state at each use, since Calm may change it during this same check.
        const auto fed = [this] { return state() == kFed; };
        if (CheckObjectCollision(sensor, mouthSensor_)) {
            // The pacifier works only while no want is showing; it never answers one.
            if (name == "tool_pacifier" && !fed() && wantWhat_.empty()) {
                Calm(tool);
                mouthPacifier_->x = mouthSensor_->x;
                mouthPacifier_->y = mouthSensor_->y;
                engine::SetObjectShown(mouthPacifier_, true);
            } else if (name == "tool_bottle" && !fed() && wantWhat_ != "DIAPER") {
                Calm(tool);
                engine::SetObjectShown(spriteBottle_, true);
                spriteBottle_->x = mouthSensor_->x;
                spriteBottle_->y = mouthSensor_->y + 50;
                spriteBottle_->speed = table().BOTTLE.SPEED;
                spriteBottle_->playAll(engine::ui::kPlayOnce);
            }
        }
        if (CheckObjectCollision(sensor, soiledDiaper_) && name == "tool_diaper" &&
            soiledDiaper_->isVisible && wantWhat_ == "DIAPER" && !fed()) {
            ChangeDiaper(tool);
        }
        if (CheckObjectCollision(sensor, bodySensor_) && name == "tool_powder") Puff(tool);
    }
    // Stands outside the tool test because the drink runs on by itself, whatever the sensor does.
    // EndDrink hides the sprite, so this passes once per drink.
    if (spriteBottle_->isVisible &&
        spriteBottle_->currentFrame() == static_cast<int>(spriteBottle_->frames().size())) {
        EndDrink();
    }
}

// The old sound is stopped first, so that it does not cut off the pop. FED has no branch in
// UpdateBabyState, so counting and new tears stop at once.
void BabyCare::Calm(const Obj& tool) {
    shell().StopSoundEffect();
    PlaySound(POP_SOUND);
    engine::SetObjectShown(tool, false);
    SetState(kFed);
    SetBlinking();
}

void BabyCare::ChangeDiaper(const Obj& diaper) {
    Calm(diaper);
    newDiaper_->x = soiledDiaper_->x;
    newDiaper_->y = soiledDiaper_->y;
    engine::SetObjectShown(newDiaper_, true);
    // The soiled diaper stays beneath the fading new one until the end. The reset waits too, so
    // FED keeps other tools from acting during the fade.
    tween(newDiaper_, {.alpha = 0, .timeMs = kDiaperFadeMs, .onComplete = [this, diaper] {
                           engine::SetObjectShown(newDiaper_, false);
                           engine::SetObjectShown(soiledDiaper_, false);
                           engine::SetObjectShown(diaper, true);
                           resetBaby();
                       }});
}

void BabyCare::Puff(const Obj& powder) {
    engine::Random& random = engine().random();
    bool first = false;
    for (std::size_t i = 0; i < powderPuff_.size(); ++i) {
        const Obj& puff = powderPuff_[i];
        if (puff->isVisible) continue;
        const int a = random.between(20, 70);
        const int b = random.between(1, 10);
        // With the powder at 300, 200 and draws of 50 and 5, a puff starts at 250, 205 and sinks
        // to 210.
        puff->x = powder->x - a;
        puff->y = powder->y + b;
        engine::SetObjectShown(puff, true);
        tween(puff, {.y = puff->y + b, .alpha = 0, .timeMs = kPuffMs, .onComplete = [puff] {
                         puff->isVisible = false;
                     }});
        // Only a restart of puff 0 makes the sound, so it is heard once per round of puffs and not
        // every frame.
        first = first || i == 0;
    }
    if (first) PlaySound(POP_SOUND);
    Tilt(powder);
}

void BabyCare::EndDrink() {
    engine::SetObjectShown(spriteBottle_, false);
    // Goes back to picture 1, so the last-picture test does not pass at once on the next drink.
    spriteBottle_->play(1, 1, engine::ui::kPlayOnce);
    const Obj bottle = ToolAt(table().IDX_TOOL_BOTTLE);
    if (!bottle) return;
    // The real bottle reappears where the drinking one was, so its flight home starts at the
    // mouth.
    bottle->x = spriteBottle_->x;
    bottle->y = spriteBottle_->y - spriteBottle_->height() / 2;
    engine::SetObjectShown(bottle, true);
    resetBaby();
    SendHome(bottle);
}

// --- The baby's cycle ---

void BabyCare::UpdateBabyState() {
    if (state() == kIdle) {
        // The count then rests at its end until resetBaby.
        if (++countCry_ >= table().CRY_TIME * table().FPS) {
            SetState(kCry);
            SetCrying();
        }
    } else if (state() == kCry) {
        RunTears(tear_);
        // The want is chosen once per cry and stays until resetBaby clears it, so the cry sound is
        // not started again each frame.
        if (wantWhat_.empty()) {
            ShowWant(engine().random().between(1, 2));
            PlaySound(BABY_CRY_SOUND);
        }
    }
}

void BabyCare::ShowWant(int icon) {
    const Obj* shown = ItemAt(thoughtIcon_, icon);
    if (shown == nullptr) return;
    engine::SetObjectShown(thought_, true);
    engine::SetObjectShown(*shown, true);
    // The icon's name becomes the want that CheckToolContacts compares, so the name in the table
    // must be "DIAPER" for the diaper tool to work.
    wantWhat_ = (*shown)->name;
    if (wantWhat_ == "DIAPER") engine::SetObjectShown(soiledDiaper_, true);
}

// Leaves the animation alone, since Calm has already set the blinking. Clearing the want lets the
// next cry choose a new one.
void BabyCare::resetBaby() {
    engine::SetObjectShown(thought_, false);
    for (const Obj& icon : thoughtIcon_) engine::SetObjectShown(icon, false);
    wantWhat_.clear();
    countCry_ = 0;
    SetState(kIdle);
}

bool BabyCare::OnSceneName(const Obj& obj, engine::TouchEvent& e) {
    if (obj->name != "mouthPacifier") return false;
    // Earlier phases are claimed but do nothing; the pacifier comes out on release.
    if (e.phase != engine::Phase::Ended) return true;
    engine::SetObjectShown(mouthPacifier_, false);
    const Obj pacifier = ToolAt(table().IDX_TOOL_PACIFIER);
    if (!pacifier) return true;
    pacifier->x = mouthPacifier_->x;
    pacifier->y = mouthPacifier_->y;
    engine::SetObjectShown(pacifier, true);
    // The baby stays FED until the pacifier is back on its tray, and only then does the count to
    // the next cry begin.
    SendHome(pacifier, [this] { resetBaby(); });
    return true;
}

}  // namespace medplay
