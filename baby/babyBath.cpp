// The bath: suds laid by the soap where it passes, taken off by the towel and the shower.
#include "baby/babyBath.h"

namespace medplay {

namespace {

// Lets the soap cover the baby with suds and the other two tools remove them. Each frame,
// CheckToolContacts tests the drag sensor against a hidden body box and counts the frames of
// contact on the tool. When a tool's count is full, UpdateSuds adds or removes one sud. The soap's
// parIndex and the length of particle_ must change together.
constexpr double kBodyWidth = 350;
constexpr double kBodyHeight = 500;

}  // namespace

BabyBath::BabyBath(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table)
    : BabyCareScene(ctx, shell, table) {}

void BabyBath::BuildBabyParts() {
    SetState(kIdle);
    const engine::Vec2 at = BabyPosition();
    auto body = engine().newRect(kBodyWidth, kBodyHeight);
    body->name = "bodySensor";
    body->x = at.x;
    body->y = at.y;
    body->isVisible = false;
    babyGroup()->insert(body);
    bodySensor_ = body;
}

void BabyBath::BuildEffects() {
    const RepeatedRecord& drop = table().SPRINKLE;
    for (int i = 0; i < drop.NUM; ++i) {
        sprinkle_.push_back(MakePicture(drop.record, *playLayer()));
    }
}

void BabyBath::OnRelease(const engine::Obj&) {
    // Ends the sound that grabbing the tool may have started.
    shell().StopSoundEffect();
}

void BabyBath::CheckToolContacts() {
    const engine::Obj tool = SensorTool();
    if (!tool || !CheckObjectCollision(sensorRect(), bodySensor_)) return;
    const std::string& name = sensorRect()->fields<SensorFields>().name;
    if (name == "tool_soap" || name == "tool_towel") {
        CountToolFrame(tool);
    } else if (name == "tool_shower") {
        CountToolFrame(tool);
        Spray(tool);
    }
    Tilt(tool);
}

void BabyBath::CountToolFrame(const engine::Obj& tool) {
    BabyToolFields& f = tool->fields<BabyToolFields>();
    // With maxCount 10, nine frames of contact do nothing and the tenth acts and starts the count
    // again. Leaving the body keeps the count, so short strokes add up.
    if (++f.counter != f.maxCount) return;
    f.counter = 0;
    UpdateSuds(tool);
}

void BabyBath::UpdateSuds(const engine::Obj& tool) {
    const engine::Obj soap = ToolAt(table().IDX_TOOL_SOAP);
    if (!soap) return;
    BabyToolFields& s = soap->fields<BabyToolFields>();
    if (tool == soap) {
        const RepeatedRecord* kind = ItemAt(table().PARTICLE, s.pVal);
        // The soap lays nothing once MAX suds are on the baby, or when its pVal names no kind of
        // sud.
        if (kind == nullptr || s.parIndex >= kind->MAX) return;
        ++s.parIndex;
        const engine::Obj sud = MakePicture(kind->record, *babyGroup(), true);
        // The soap lies in a tool page and the sud in babyGroup, so the place is carried over in
        // content coordinates.
        engine::MoveToContent(*sud, engine::ContentPosition(*soap));
        particle_.push_back(sud);
        return;
    }
    if (s.parIndex < 1 || particle_.empty()) return;
    particle_.back()->removeSelf();
    particle_.pop_back();
    --s.parIndex;
}

void BabyBath::Spray(const engine::Obj& shower) {
    engine::Random& random = engine().random();
    for (const engine::Obj& drop : sprinkle_) {
        if (drop->isVisible) continue;
        const int a = random.between(20, 70);
        const int b = random.between(-200, -100);
        // With the shower at 300, 400 and draws of 50 and -150, a drop starts at 250, 250 and
        // falls to y 400. Drops still falling are left alone.
        drop->x = shower->x - a;
        drop->y = shower->y + b;
        engine::SetObjectShown(drop, true);
        tween(drop, {.y = shower->y, .alpha = 0, .timeMs = kDropFallMs, .onComplete = [drop] {
                         drop->isVisible = false;
                     }});
    }
}

}  // namespace medplay
