// The angio scene: no chest opening; in the heart view the pump is placed, the magnifier
// brought over the artery and the pump tapped twice to open it.
#include "surgery/angio.h"

#include "content/audiodata.h"
#include "content/manifest.h"

namespace medplay {

using engine::Obj;

namespace {

// Sets up the angio operation and plays its two heart view steps. Placing the pump completes the
// first step at once; dropping the magnifier slides it over the artery, swaps in a new artery
// picture and arms a tap listener on the pump. Two taps then step through the kPumped pictures,
// and the second fades in the open artery and completes the magnifier's step. A non-zero
// pumpListener_ marks the time when taps count, and both PumpBalloon and PendingTap rely on it.
SurgeryForm AngioForm() {
    // With closingOwnPage false, Settings gives the closing phase page 0 instead of 4, which fits
    // the count of three tool pages.
    return {.heartViewSteps = {"pump", "magnifier"},
            .playsChestOpening = false,
            .toolPageCount = 3,
            .background = &ContentTable::ANGIO_BG,
            .decorations = &ContentTable::ANGIO_OBJ,
            .tools = &ContentTable::ANGIO_TOOLS,
            .heartViewSpots = {SurgeryScene::Spot("pumpSpot", 0.45, 0.45),
                               SurgeryScene::Spot("magnifierSpot", 0.735, 0.075)},
            .arteryPicture = Angio::kArtery1a,
            .heartHitTestable = false,
            .silenceOnTarget = true,
            .closingOwnPage = false,
            .endPageShowsTray = false};
}

}  // namespace

Angio::Angio(const engine::SceneContext& ctx, Shell& shell)
    : SurgeryScene(ctx, shell, "angio", AngioForm()) {
    // The pump stays visible after its step, because the magnifier step later needs it for the
    // taps.
    SetDropBranch("pump", [this](const Obj& pump) {
        pump->xScale = pump->yScale = kPumpScale;
        MoveToContent(*pump, {0.5 * content().W_, 0.57 * content().H_});
        CompleteStep(pump);
    });
    SetDropBranch("magnifier", [this](const Obj& magnifier) { Magnifier(magnifier); });
}

void Angio::AimHeartView() {
    for (const char* name : {"pump", "magnifier"}) {
        if (const Obj tool = tray().Find(name)) {
            // The target name is built from the tool name, "pump" giving "pumpSpot", so the spots
            // in AngioForm must keep this pattern.
            tool->fields<ToolFields>().targetArea = Target(std::string(name) + "Spot");
        }
    }
}

void Angio::Magnifier(const Obj& magnifier) {
    const double W = content().W_, H = content().H_;
    magnifier->xScale = magnifier->yScale = kMagnifierScale;
    MoveToContent(*magnifier, {0.7 * W, 0.4 * H});
    // The tween takes coordinates of the tool's parent, while the goal is a content point. The
    // shift is the difference between the two at the starting point: if the parent lies 100 to the
    // right, it is -100 in x, and a goal of 845 becomes 745. This holds for a parent that is moved
    // but not scaled.
    const engine::Vec2 shift{magnifier->x - 0.7 * W, magnifier->y - 0.4 * H};
    tween(magnifier, {.x = 0.845 * W + shift.x,
                      .y = 0.24 * H + shift.y,
                      .timeMs = kSlideMs,
                      .onComplete =
                          [this, magnifier] {
                              ReplaceArtery(kArtery1b);
                              if (engine::Group* page = magnifier->parent()) {
                                  banner_ = engine().newImage(kBanner, kBannerWidth, kBannerHeight);
                                  banner_->name = "pumpBanner";
                                  page->insert(banner_);
                                  MoveToContent(*banner_, {0.5 * content().W_, 0.5 * content().H_});
                              }
                              // The count restarts before the listener is added, so the first tap
                              // shows kPumped[0].
                              pumpTaps_ = 0;
                              if (const Obj pump = tray().Find("pump")) {
                                  pumpListener_ = pump->addTapListener(
                                      [this](engine::TapEvent& e) { return PumpBalloon(e); });
                              }
                              PlaySound(CHIME_SOUND);
                          },
                      .tag = "animations"});
}

bool Angio::PumpBalloon(engine::TapEvent&) {
    // Taps before arming or beyond the last picture change nothing.
    if (pumpListener_ == 0 || pumpTaps_ >= static_cast<int>(kPumped.size())) return true;
    PlaySound(AIR_PUMP);
    ++pumpTaps_;
    const Obj pumped = ReplaceArtery(kPumped[static_cast<std::size_t>(pumpTaps_ - 1)]);
    // Tap 1 stops here, as 1 < 2; tap 2 goes on. A non-null `pumped` also means ReplaceArtery
    // found a phase view, which the insert below depends on.
    if (pumpTaps_ < static_cast<int>(kPumped.size()) || !pumped) return true;

    if (banner_) banner_->removeSelf();
    banner_.reset();
    const Obj pump = tray().Find("pump");
    if (pump) pump->removeListener(pumpListener_);
    // Zero ends the waiting state, so PendingTap turns back to the tape spots.
    pumpListener_ = 0;
    auto open = engine().newImage(kArtery3a, kArteryWidth, kArteryHeight);
    // The open artery starts transparent at the same point and fades in while the pumped one fades
    // out. Its insertion puts it above the heart, so the heart is raised again.
    open->alpha = 0;
    phaseView()->insert(open);
    MoveToContent(*open, ContentPosition(*pumped));
    HeartToFront();
    tween(pumped, {.alpha = 0,
                   .timeMs = kOpenMs,
                   .onComplete = [pumped] { pumped->removeSelf(); },
                   .tag = "animations"});
    tween(open, {.alpha = 1, .timeMs = kOpenMs, .tag = "animations"});
    if (const Obj magnifier = tray().Find("magnifier")) {
        tween(magnifier, {.alpha = 0,
                          .timeMs = kOpenMs,
                          .onComplete = [this, magnifier] { CompleteStep(magnifier); },
                          .tag = "animations"});
    }
    if (pump) tween(pump, {.alpha = 0, .timeMs = kOpenMs, .tag = "animations"});
    return true;
}

Obj Angio::PendingTap() const {
    if (pumpListener_ != 0) return tray().Find("pump");
    return SurgeryScene::PendingTap();
}

void Angio::AddAssets(std::vector<AssetEntry>& out) {
    // The base class's pictures are not added here, so a caller needs SurgeryScene::AddAssets too.
    for (const char* file : {kArtery1a, kArtery1b, kArtery3a, kPumped[0], kPumped[1]}) {
        AddPicture(out, file, kArteryWidth, kArteryHeight);
    }
    AddPicture(out, kBanner, kBannerWidth, kBannerHeight);
}

}  // namespace medplay
