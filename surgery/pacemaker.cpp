// The pacemaker scene's own phase: the lead stills the heart, the monitor beats, the device
// slides in and the monitor's beat stops with it.
#include "surgery/pacemaker.h"

#include "content/audiodata.h"
#include "line/HeartEffects.h"

namespace medplay {

using engine::Obj;
using engine::Vec2;

namespace {

// Runs the pacemaker's heart view as three drops: lead, monitor, device. Each drop handler moves
// its tool into the phase view, tweens it and calls CompleteStep only when the last tween ends.
// Monitor creates the icon and starts a looping heartbeat sound, and Device later ends both, so
// the two depend on the step order given here. Target positions are worked out in content
// coordinates and shifted into the group's own where a tween needs them.
SurgeryForm PacemakerForm() {
    return {.heartViewSteps = {"lead", "xray3", "pacemaker"},
            .background = &ContentTable::PACEMAKER_BG,
            .decorations = &ContentTable::PACEMAKER_OBJ,
            .tools = &ContentTable::PACEMAKER_TOOLS,
            .heartViewSpots = {SurgeryScene::Spot("leadSpot", 0.45, 0.45),
                               SurgeryScene::Spot("monitorSpot", 0.25, 0.2),
                               SurgeryScene::Spot("deviceSpot", 0.7, 0.2)}};
}

}  // namespace

Pacemaker::Pacemaker(const engine::SceneContext& ctx, Shell& shell)
    : SurgeryScene(ctx, shell, "pacemaker", PacemakerForm()) {
    SetDropBranch("lead", [this](const Obj& lead) { Lead(lead); });
    SetDropBranch("xray3", [this](const Obj& monitor) { Monitor(monitor); });
    SetDropBranch("pacemaker", [this](const Obj& device) { Device(device); });
}

void Pacemaker::AimHeartView() {
    // The spot names must match those in PacemakerForm, and the tool names its step list. A tool
    // that is not in the tray is skipped.
    for (const auto& [tool, spot] :
         {std::pair{"lead", "leadSpot"}, std::pair{"xray3", "monitorSpot"},
          std::pair{"pacemaker", "deviceSpot"}}) {
        if (const Obj t = tray().Find(tool)) t->fields<ToolFields>().targetArea = Target(spot);
    }
}

// Inserts first and positions second, because the position has to be worked out against the new
// parent. Without a phase view the tool stays in its group and is still placed.
void Pacemaker::IntoHeartView(const Obj& tool, double scale, Vec2 at) {
    tool->xScale = tool->yScale = scale;
    if (phaseView()) phaseView()->insert(tool);
    MoveToContent(*tool, at);
}

void Pacemaker::Lead(const Obj& lead) {
    // The heart stands still on whichever picture shows, for the rest of the phase.
    PauseTag("heart_pulse");
    shell().StopSoundEffect();
    const Vec2 at{0.2 * content().W_, 0.8 * content().H_};
    IntoHeartView(lead, kLeadScale, at);
    // The slide is relative: from 20% across and 80% down, the lead moves 150 right and 150 up.
    tween(lead, {.x = lead->x + kLeadSlide.x,
                 .y = lead->y + kLeadSlide.y,
                 .timeMs = kLeadSlideMs,
                 .onComplete = [this, lead] { CompleteStep(lead); },
                 .tag = "animations"});
}

void Pacemaker::Monitor(const Obj& monitor) {
    // The argument is evaluated before the call, so the monitor keeps its place on screen while it
    // changes groups.
    IntoHeartView(monitor, kMonitorScale, ContentPosition(*monitor));
    // The tween works in the parent's coordinates. With a parent shifted 100 to the left, content
    // x 200 is local x 300, so dx is 100 and adding it to a content target gives the right local
    // value.
    const double dx = monitor->x - ContentPosition(*monitor).x;
    const double dy = monitor->y - ContentPosition(*monitor).y;
    tween(monitor, {.x = 0.2 * content().W_ + dx,
                    .y = 0.2 * content().H_ + dy,
                    .timeMs = kMonitorSlideMs,
                    .onComplete =
                        [this, monitor] {
                            // The view may have gone during the slide; then there is nothing to
                            // hold the icon and no beat is started.
                            if (!phaseView()) return;
                            icon_ = engine().newImage(kHeartIconPicture, kHeartIconWidth,
                                                      kHeartIconHeight);
                            icon_->name = "heartIcon";
                            icon_->xScale = icon_->yScale = kIconScale;
                            phaseView()->insert(icon_);
                            MoveToContent(*icon_, ContentPosition(*monitor));
                            PulseHeartIcon(*this, icon_);
                            // Loops until Device stops it.
                            shell().PlayGameSound(HEARTBEAT_SOUND, true);
                            CompleteStep(monitor);
                        },
                    .tag = "animations"});
}

void Pacemaker::Device(const Obj& device) {
    IntoHeartView(device, kDeviceScale, {0.9 * content().W_, 0.25 * content().H_});
    // Only x needs the shift, as the device slides level from 90% to 75% of the width.
    const double dx = device->x - ContentPosition(*device).x;
    // With no property to change, this tween is a 400 ms pause before the slide.
    tween(device, {.timeMs = kDeviceWaitMs,
                   .onComplete =
                       [this, device, dx] {
                           tween(device, {.x = 0.75 * content().W_ + dx,
                                          .timeMs = kDeviceSlideMs,
                                          .onComplete =
                                              [this, device] {
                                                  // The icon stays at whatever scale it has.
                                                  CancelTag("heart");
                                                  shell().StopSoundEffect();
                                                  CompleteStep(device);
                                              },
                                          .tag = "animations"});
                       },
                   .tag = "animations"});
}

}  // namespace medplay
