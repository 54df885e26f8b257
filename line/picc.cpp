// The PICC line, "picc": band, chlorhexidine, lidocaine, guide needle and the line threaded,
// X-rayed and left with its nub; then the lumen, the clear dressing, a flush and a blood draw.
#include <string>

#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "line/LineSteps.h"
#include "line/line.h"
#include "procedures/ProcedureAssets.h"

namespace medplay {

namespace {

using engine::Obj;
using engine::Vec2;
using line::Glide;

constexpr const char* kBackdrop = "Images/background/BG2.png";
constexpr const char* kPatient = "Images/background/linepatient.png";
constexpr double kPatientWidth = 1141;
constexpr double kPatientHeight = 2288;
constexpr double kPatientScale = 0.7;
constexpr const char* kNubPicture = "Images/tools/GuideTubeNub.png";
constexpr engine::Vec2 kNubSize{42, 56};
constexpr const char* kThreadedPicture = "Images/tools/PiccLine1.png";
constexpr engine::Vec2 kThreadedSize{11, 1408};
constexpr double kThreadedScale = 0.8;
constexpr const char* kAttachedPicture = "Images/tools/PiccLineB.png";
constexpr const char* kFlushPicture = "Images/tools/SalineD.png";
constexpr const char* kDrawnPicture = "Images/tools/Vornel_BloodNeedle1d.png";
constexpr engine::Vec2 kDrawnSize{133, 744};
constexpr double kDrawnScale = 0.5;

// Plays two phases, with drop branches that run glides and gestures in turn and end in
// CompleteStep. The tube's step is the long one: Thread shows the line, the band comes off, the
// X-ray runs, and Withdraw pulls the needle and records nubSpot_. Phase 2 is built around that
// point, since the nub picture itself serves as the target for the lumen and the dressing.
class Picc : public line::LineScene {
  public:
    static constexpr double kFadeMs = 300;
    static constexpr double kBandDrop = 120;
    static constexpr double kWithdrawal = 50;
    static constexpr double kNubAbove = 150;  // above the withdrawn needle's centre
    static constexpr double kDressingShrink = 0.2;
    static constexpr double kDressingWaitMs = 500;

    Picc(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition def,
         ModeProfile profile)
        : LineScene(ctx, shell, std::move(def), std::move(profile), Settings(), "lidocaine",
                    {0.846, 0.84},
                    {.fillArrow = line::At(dataLine(), 0.8, 0.65),
                     .site = line::At(dataLine(), 0.2, 0.4),
                     .landing = {0, 160},
                     .injectArrow = line::At(dataLine(), 0.35, 0.6)}) {
        // The band settles a little below its target, at 0.37 of the height where the target is at
        // 0.33. It stays there until Thread looks it up by name and has it pulled off.
        SetDropBranch("band", [this](const Obj& band) {
            MoveToContent(*band, P(0.175, 0.37));
            Target("chloro", 0.175, 0.4);
            CompleteStep(band);
        });
        // The place is worked out from the fixed site (0.2, 0.4), the same point the lidocaine
        // uses, and not from the tool's target. The needle's centre ends 150 below it, and
        // Withdraw counts on that when it places the nub.
        SetDropBranch("guideneedle", [this](const Obj& needle) {
            const Vec2 site = P(0.2, 0.4);
            Glide(*this, needle, {site.x, site.y + 150}, std::nullopt, "", [this, needle] {
                MoveToTop(needle);
                Target("tube", 0.19, 0.65);
                CompleteStep(needle);
            });
        });
        // The coil is turned at once, without a tween. Its step stays open through Thread, the
        // X-ray and Withdraw, which passes the coil along to complete it at the very end.
        SetDropBranch("tube", [this](const Obj& coil) {
            coil->rotation = 180;
            MoveToContent(*coil, P(0.155, 0.65));
            gesture().Start(coil, Swipe(P(0.25, 0.75), 0, 250), [this, coil] { Thread(coil); });
        });
        // The argument is the tool that ended phase 1, here the coil. It can be null, so it is
        // tested before it is hidden.
        SetEnterPhase(2, [this](const Obj& coil) {
            engine::Group& v = MakePhaseView();
            const ContentTable& t = content();
            auto bg = engine().newImage(kBackdrop, t.W_, t.H_);
            bg->x = 0.5 * t.W_;
            bg->y = 0.5 * t.H_;
            v.insert(bg);
            auto patient = engine().newImage(kPatient, kPatientWidth, kPatientHeight);
            patient->xScale = patient->yScale = kPatientScale;
            // This matches the offset (0.1, -0.25) in Settings plus half the width and height, so
            // the patient keeps the same place in both phases.
            const Vec2 at = P(0.6, 0.25);
            patient->x = at.x;
            patient->y = at.y;
            v.insert(patient);
            // Nub() reads the point that Withdraw stored in phase 1, so the new nub appears
            // exactly where the first one was. It comes after the patient so that it is not
            // covered.
            nub_ = Nub();
            if (coil) coil->isVisible = false;
            toolTray().SetTarget("lumen", nub_);
        });
        SetDropBranch("lumen", [this](const Obj& lumen) {
            // The attached picture takes over the lumen's shown size, rotation and place before
            // the lumen is hidden, so the exchange happens without a jump. Only then does it glide
            // to 30 below the nub and turn upright. The hidden lumen is kept for CompleteStep.
            const Vec2 size = line::ShownSize(*lumen);
            auto attached = engine().newImage(kAttachedPicture, size.x, size.y);
            attached->name = "attachedLine";
            attached->rotation = lumen->rotation;
            phaseLayer()->insert(attached);
            MoveToContent(*attached, ContentPosition(*lumen));
            lumen->isVisible = false;
            Glide(*this, attached, {nubSpot_.x, nubSpot_.y + 30}, 0, "animations", [this, lumen] {
                toolTray().SetTarget("bandage", nub_);
                CompleteStep(lumen);
            });
        });
        SetDropBranch("bandage", [this](const Obj& dressing) {
            // The shrink is subtracted, not multiplied: the held 1.5 becomes 1.3.
            dressing->xScale -= kDressingShrink;
            dressing->yScale -= kDressingShrink;
            MoveToContent(*dressing, {nubSpot_.x + 15, nubSpot_.y});
            tween(nullptr, {.timeMs = kDressingWaitMs,
                            .onComplete =
                                [this, dressing] {
                                    Target("saline", 0.19, 0.6);
                                    CompleteStep(dressing);
                                },
                            .tag = "animations"});
        });
        // The swap names only a new image, without size or scale, and AddPiccAssets lists that
        // image at the syringe's held size. The blood draw below gives its own size instead: 133 x
        // 744 at 0.5 shows as 66.5 x 372.
        SetDropBranch("saline", [this](const Obj& syringe) {
            Glide(*this, syringe, P(0.1685, 0.72), 0, "animations", [this, syringe] {
                gesture().Start(syringe, Swipe(P(0.25, 0.75), 180, -250), [this, syringe] {
                    line::SwapAndFade(*this, syringe, {.img = kFlushPicture}, [this, syringe] {
                        Target("blood", 0.245, 0.6);
                        CompleteStep(syringe);
                    });
                });
            });
        });
        // The last step of the scene, so it makes no further target.
        SetDropBranch("blood", [this](const Obj& syringe) {
            Glide(*this, syringe, P(0.275, 0.72), -10, "animations", [this, syringe] {
                gesture().Start(syringe, Swipe(P(0.35, 0.68), 0, 250), [this, syringe] {
                    line::SwapAndFade(*this, syringe,
                                      {.img = kDrawnPicture,
                                       .w = kDrawnSize.x,
                                       .h = kDrawnSize.y,
                                       .scale = kDrawnScale},
                                      [this, syringe] { CompleteStep(syringe); });
                });
            });
        });
    }

    // Where the withdrawal left the nub; phase 2 puts its nub there again.
    Vec2 nubSpot() const { return nubSpot_; }

  private:
    // Static, and reading dataLine() and not content(), because it runs while the base class's
    // arguments are still being built.
    static PhasedSettings Settings() {
        const ContentTable& t = dataLine();
        PhasedSettings s =
            line::LineSettings(CreateRequest::BannerTop, {.backdrop = kBackdrop,
                                                          .picture = kPatient,
                                                          .w = kPatientWidth,
                                                          .h = kPatientHeight,
                                                          .scale = kPatientScale,
                                                          .inGroup = {0.1 * t.W_, -0.25 * t.H_}});
        s.stethoscopeTools = {"guideneedle", "saline", "blood"};
        s.quietDrops = {"chloro"};
        return s;
    }

    // Unlike in the central line, lidocaine is not the last step of its phase here, so the next
    // target has to be made before the step completes.
    void LidocaineInjected(const Obj& filled) override {
        Target("guideneedle", 0.2, 0.4);
        CompleteStep(filled);
    }
    // nubSpot_ must be set before this is called. Withdraw uses the picture only for show and
    // drops the returned object; phase 2 keeps its own as a target.
    Obj Nub() {
        auto nub = engine().newImage(kNubPicture, kNubSize.x, kNubSize.y);
        nub->name = "nub";
        phaseLayer()->insert(nub);
        MoveToContent(*nub, nubSpot_);
        return nub;
    }

    // The line runs down from the guide needle; then the band comes off.
    void Thread(const Obj& coil) {
        coil->isVisible = false;
        auto threaded = engine().newImage(kThreadedPicture, kThreadedSize.x, kThreadedSize.y);
        threaded->name = "threadedLine";
        threaded->xScale = threaded->yScale = kThreadedScale;
        toolPages().front()->insert(threaded);
        // The centre lies below the lower edge of the screen on purpose. The picture is 1408 x 0.8
        // = 1126.4 tall, so its upper end reaches 563.2 above that centre, up towards the needle,
        // while the rest runs out of sight.
        MoveToContent(*threaded, P(0.198, 1.1));
        threaded_ = threaded;
        const Obj band = tray().Find("band");
        if (!band) return;
        gesture().Start(band, Swipe(P(0.3, 0.4), 0, 250), [this, coil, band] {
            // The band sinks 120 while it fades, and the X-ray starts only when it is gone. The
            // needle can be pulled only after the X-ray has finished.
            tween(band, {.y = band->y + kBandDrop,
                         .alpha = 0,
                         .timeMs = kFadeMs,
                         .onComplete =
                             [this, coil] {
                                 line::XRay(*this, P(0.42, 0.14), 0.7,
                                            [this, coil] { Withdraw(coil); });
                             },
                         .tag = "animations"});
        });
    }
    void Withdraw(const Obj& coil) {
        const Obj needle = tray().Find("guideneedle");
        if (!needle) return;
        gesture().Start(needle, Swipe(P(0.3, 0.55), 0, 250), [this, coil, needle] {
            tween(needle,
                  {.y = needle->y + kWithdrawal,
                   .timeMs = kFadeMs,
                   .onComplete =
                       [this, coil, needle] {
                           // The position is read after the needle has moved down, so the nub
                           // lands 150 above the withdrawn centre. Counting only the scripted
                           // moves, that is 150 + 50 - 150 = 50 below the site.
                           const Vec2 at = ContentPosition(*needle);
                           nubSpot_ = {at.x, at.y - kNubAbove};
                           Nub();
                           // Line and needle fade side by side for 300 ms; the needle's tween
                           // alone carries the chain on.
                           if (threaded_) {
                               tween(threaded_,
                                     {.alpha = 0, .timeMs = kFadeMs, .tag = "animations"});
                           }
                           tween(needle,
                                 {.alpha = 0,
                                  .timeMs = kFadeMs,
                                  .onComplete =
                                      [this, coil] {
                                          // An empty 300 ms pause leaves the nub alone in view
                                          // before the phase changes. The coil is completed, not
                                          // the needle, whose own step ended when it was placed.
                                          tween(nullptr,
                                                {.timeMs = kFadeMs,
                                                 .onComplete = [this, coil] { CompleteStep(coil); },
                                                 .tag = "animations"});
                                      },
                                  .tag = "animations"});
                       },
                   .tag = "animations"});
        });
    }

    // Written once, in Withdraw, and read throughout phase 2 for the nub, the attached line and
    // the dressing.
    Vec2 nubSpot_;
    Obj nub_;
    Obj threaded_;
};

// Each inner list is one phase. Only the band has a target from the start, so the steps after it
// depend on the step or phase opening before them.
ProcedureDefinition PiccDefinition() {
    const ContentTable& t = dataLine();
    return line::LineDefinition(
        {{"band", "chloro", "lidocaine", "guideneedle", "tube"},
         {"lumen", "bandage", "saline", "blood"}},
        &ContentTable::PICC_TOOLS,
        {.name = "bandTarget", .at = Placement{0.175 * t.W_, 0.33 * t.H_}, .tools = {"band"}});
}

}  // namespace

void AddPiccAssets(std::vector<AssetEntry>& out) {
    const ContentTable& t = dataLine();
    AddDefinitionAssets(PiccDefinition(), out);
    AddPicture(out, kBackdrop, t.W_, t.H_);
    AddPicture(out, kPatient, kPatientWidth, kPatientHeight);
    AddPicture(out, kNubPicture, kNubSize.x, kNubSize.y);
    AddPicture(out, kThreadedPicture, kThreadedSize.x, kThreadedSize.y);
    AddPicture(out, kDrawnPicture, kDrawnSize.x, kDrawnSize.y);
    // Stand-ins at the size their tool shows at once placed.
    const Vec2 lumen = line::HeldSize(t.PICC_TOOLS, "lumen");
    AddPicture(out, kAttachedPicture, lumen.x, lumen.y);
    const Vec2 saline = line::HeldSize(t.PICC_TOOLS, "saline");
    AddPicture(out, kFlushPicture, saline.x, saline.y);
}

void RegisterPicc(Shell& shell) {
    shell.engine().scenes().registerScene(
        "picc", ProcedureSceneFactory<Picc>(shell, PiccDefinition(), line::LineProfile("picc")));
}

}  // namespace medplay
