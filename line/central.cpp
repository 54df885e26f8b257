// The central venous line, "central": drape, chlorhexidine, betadine and lidocaine; a second
// lidocaine, the aspirating needle and the guide wire; guide and needle out, the dilator and
// the scalpel; the catheter with its X-ray, three flushes, two stitches and the dressing.
#include <array>
#include <string>

#include "content/audiodata.h"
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

constexpr const char* kBackdrop = "Images/background/BG1.png";
constexpr const char* kPatient = "Images/background/linepatient.png";
constexpr double kPatientWidth = 1141;
constexpr double kPatientHeight = 2228;
constexpr const char* kDrapePicture = "Images/tools/ShoulderDrape.png";
constexpr const char* kWirePicture = "Images/tools/central_guidewire_mod.png";
constexpr const char* kGuidePicture = "Images/tools/central_blueguide.png";
constexpr const char* kCatheterPicture = "Images/tools/CentralLineCatheterB.png";
constexpr const char* kStitchPicture = "Images/tools/stitch.png";
constexpr const char* kFlushPicture = "Images/tools/SalineD.png";
constexpr const char* kBigLidoInjected = "Images/tools/LidocaineNeedle2C.png";
// The syringe on the needle as the aspiration fills it, stages 1 to 3.
constexpr const char* kAspirationPictures[] = {"Images/tools/BloodExtractorD.png",
                                               "Images/tools/BloodExtractorE.png",
                                               "Images/tools/BloodExtractorF.png"};
constexpr engine::Vec2 kDrapeSize{775, 550};
constexpr engine::Vec2 kWireSize{15, 780};
constexpr engine::Vec2 kCatheterSize{300, 484};
constexpr double kCatheterScale = 0.8;
constexpr engine::Vec2 kStitchSize{104, 83};
constexpr double kStitchScale = 0.8;
constexpr engine::Vec2 kFlushSize{130, 567};
constexpr double kFlushScale = 0.7;

// Where the saline syringe flushes each lumen, and the arrow of that flush (fractions).
struct Lumen {
    double x, y, rotation;
    double arrowX, arrowY;
};
// The entries stand in flushing order, and the one at flush_ - 1 serves the current flush. With
// flush_ = 2 the syringe stands upright (rotation 0) at (0.475, 0.73) with its arrow at (0.32,
// 0.8). The array's size also ends the chain in Flush, so another entry means another flush.
constexpr std::array<Lumen, 3> kLumens = {{
    {0.25, 0.685, 30, 0.1, 0.8},
    {0.475, 0.73, 0, 0.32, 0.8},
    {0.7, 0.7, -25, 0.4, 0.8},
}};

// Plays four phases of steps as chains of callbacks. A drop branch starts each chain, glides the
// tool into place, waits for a gesture, swaps or fades pictures, and ends in CompleteStep. The
// definition gives a target to the drape alone, so a step or a phase opening makes the target of
// what follows. Some tools outlive their own step: the dilator is used again in the scalpel's
// chain, and phase 3 copies the guide and needle left from phase 2.
class Central : public line::LineScene {
  public:
    static constexpr int kBetadineGoal = 75;
    static constexpr int kAspirationStages = 4;  // three pictures, then done
    static constexpr double kDrapeScale = 3.4;
    static constexpr double kDip = 130;
    static constexpr double kSlideMs = 700;
    static constexpr double kFadeMs = 300;
    static constexpr double kDetachWaitMs = 400;
    static constexpr double kPushDilatorTo = 620;
    static constexpr double kPushCatheterTo = 600;
    static constexpr double kBandageWaitMs = 500;

    Central(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition def,
            ModeProfile profile)
        : LineScene(ctx, shell, std::move(def), std::move(profile), Settings(), "betadine",
                    {0.68, 0.83},
                    {.fillArrow = line::At(dataLine(), 0.8, 0.65),
                     .site = line::At(dataLine(), 0.5, 0.3),
                     .landing = {-20, 170},
                     .injectArrow = line::At(dataLine(), 0.4, 0.5)}) {
        // The scale is set outright to 3.4, not multiplied into the held 1.5. The drop point (0.6,
        // 0.422) nearly matches the (0.6, 0.42) at which Backdrop draws the drape later, so the
        // drape hardly moves when the phase changes.
        SetDropBranch("drape", [this](const Obj& drape) {
            drape->xScale = drape->yScale = kDrapeScale;
            MoveToContent(*drape, P(0.6, 0.422));
            Target("chloro", 0.5, 0.3);
            CompleteStep(drape);
        });
        SetDropBranch("betadine", [this](const Obj& swab) { Betadine(swab); });
        SetDropBranch("bigLido", [this](const Obj& syringe) { BigLido(syringe); });
        SetDropBranch("needle", [this](const Obj& group) { Needle(group); });
        // Neither wire needs a gesture: the step completes when the glide lands. No target is made
        // here for the second wire, because Detach has already made both.
        SetDropBranch("guidewire", [this](const Obj& wire) {
            Glide(*this, wire, FromTarget(wire, 25, 179), std::nullopt, "",
                  [this, wire] { CompleteStep(wire); });
        });
        SetDropBranch("guidewire2", [this](const Obj& wire) {
            Glide(*this, wire, FromTarget(wire, 26, 352), std::nullopt, "",
                  [this, wire] { CompleteStep(wire); });
        });
        SetDropBranch("dilator", [this](const Obj& dilator) { Dilator(dilator); });
        SetDropBranch("scalpel", [this](const Obj& scalpel) { Scalpel(scalpel); });
        SetDropBranch("tlc", [this](const Obj& catheter) { Catheter(catheter); });
        // flush_ becomes 1 only once the syringe has landed, so it still reads 0 during this
        // glide. It must be set before Flush, which uses flush_ - 1 as an index.
        SetDropBranch("saline", [this](const Obj& syringe) {
            const Lumen& l = kLumens[0];
            Glide(*this, syringe, P(l.x, l.y), l.rotation, "animations", [this, syringe] {
                flush_ = 1;
                Flush(syringe);
            });
        });
        SetDropBranch("sew", [this](const Obj& needle) { Sew(needle); });
        // The 0.5 is added to the scale the tool was held at, so 1.5 becomes 2.0. The tween
        // without an object is only a 500 ms delay that leaves the dressing in view before the
        // step completes.
        SetDropBranch("bandage", [this](const Obj& bandage) {
            bandage->xScale += 0.5;
            bandage->yScale += 0.5;
            MoveToContent(*bandage, FromTarget(bandage, 50, 50));
            tween(nullptr, {.timeMs = kBandageWaitMs,
                            .onComplete = [this, bandage] { CompleteStep(bandage); },
                            .tag = "animations"});
        });

        // The lidocaine step ends phase 1 without making a target, so the big syringe gets its
        // target here, once the new backdrop stands.
        SetEnterPhase(2, [this](const Obj&) {
            Backdrop();
            Target("bigLido", 0.5, 0.3);
        });
        SetEnterPhase(3, [this](const Obj&) { OpenPhase3(); });
        // Picture puts the wire in view(), not in the group that Backdrop fills. The old wire is
        // therefore removed by hand and a new one added at the same point, on top of the new
        // backdrop.
        SetEnterPhase(4, [this](const Obj&) {
            this->shell().StopSoundEffect();
            Backdrop();
            if (wire_) wire_->removeSelf();
            wire_ = Picture(kWirePicture, kWireSize, P(0.48, 0.7));
            Target("tlc", 0.5, 0.7);
        });
    }

    int flushNumber() const { return flush_; }

  private:
    // Static because the constructor calls it to build an argument for the base class, before any
    // part of this object exists. For the same reason it reads dataLine() and not content().
    static PhasedSettings Settings() {
        const ContentTable& t = dataLine();
        // The offset (0.2, 0.05) and the point (0.7, 0.55) in Backdrop differ by exactly half the
        // width and half the height. Change them together, or the patient jumps between phase 1
        // and phase 2.
        PhasedSettings s =
            line::LineSettings(CreateRequest::BannerBottom, {.backdrop = kBackdrop,
                                                             .picture = kPatient,
                                                             .w = kPatientWidth,
                                                             .h = kPatientHeight,
                                                             .inGroup = {0.2 * t.W_, 0.05 * t.H_}});
        s.stethoscopeTools = {"lidocaine", "bigLido", "needle", "scalpel", "saline"};
        s.quietDrops = {"chloro", "betadine", "lidocaine", "saline", "bandage"};
        return s;
    }

    // Lidocaine is the last step of its phase, so no next target is made here; entering phase 2
    // makes it.
    void LidocaineInjected(const Obj& filled) override { CompleteStep(filled); }
    // The point (dx, dy) from the centre of the tool's target.
    static Vec2 FromTarget(const Obj& tool, double dx, double dy) {
        // When the tool has no target any more, the offset counts from the tool's own position
        // instead.
        const Obj& t = tool->fields<ToolFields>().targetArea;
        const Vec2 c = t ? ContentPosition(*t) : ContentPosition(*tool);
        return {c.x + dx, c.y + dy};
    }
    // A picture on top of the scene.
    Obj Picture(const char* file, Vec2 size, Vec2 at, double scale = 1, double rotation = 0) {
        // The size passed here is the unscaled one, and AddCentralAssets has to list the file at
        // that same size. The scale comes on top: the catheter's 300 x 484 at 0.8 shows as 240 x
        // 387.2.
        auto pic = engine().newImage(file, size.x, size.y);
        pic->xScale = pic->yScale = scale;
        pic->rotation = rotation;
        view().insert(pic);
        MoveToContent(*pic, at);
        return pic;
    }
    // The backdrop of phases 2 to 4: the drape picture stands for the placed drape.
    void Backdrop() {
        engine::Group& v = MakePhaseView();
        const ContentTable& t = content();
        // The order is back to front: each picture is inserted over the one before, so the drape
        // must stay last to cover the patient.
        for (auto [file, w, h, at] :
             {std::tuple{kBackdrop, t.W_, t.H_, P(0.5, 0.5)},
              std::tuple{kPatient, kPatientWidth, kPatientHeight, P(0.7, 0.55)},
              std::tuple{kDrapePicture, kDrapeSize.x, kDrapeSize.y, P(0.6, 0.42)}}) {
            auto pic = engine().newImage(file, w, h);
            pic->x = at.x;
            pic->y = at.y;
            v.insert(pic);
        }
    }
    // Slides the picture `distance` down in kSlideMs, then `then`.
    void Slide(const Obj& pic, double distance, std::function<void()> then) {
        tween(pic, {.y = pic->y + distance,
                    .timeMs = kSlideMs,
                    .onComplete = std::move(then),
                    .tag = "animations"});
    }
    // Only the alpha changes. The object stays in its group, so callers can still hand the faded
    // tool to CompleteStep or work with it in `then`.
    void FadeOut(const Obj& pic, std::function<void()> then) {
        tween(pic,
              {.alpha = 0, .timeMs = kFadeMs, .onComplete = std::move(then), .tag = "animations"});
    }

    // --- Phase 1 ---

    void Betadine(const Obj& swab) {
        // The swab first hangs 130 above the target's centre, turned upside down. After the swipe
        // it goes down by the same 130: for a centre at y = 800 it waits at 670 and ends at 800.
        Glide(*this, swab, FromTarget(swab, 0, -kDip), 180, "", [this, swab] {
            // The dip: a swipe with no arrow; the swab goes down into the bottle.
            gesture().Start(swab, {}, [this, swab] {
                const Vec2 at = ContentPosition(*swab);
                Glide(*this, swab, {at.x, at.y + kDip}, std::nullopt, "animations",
                      [this, swab] { Dipped(swab); });
            });
        });
        // This runs as soon as the glide has been started, not when it ends, so the bottle already
        // covers the swab when it dips.
        if (const Obj bottle = tray().Find("betabottle")) bottle->toFront();
    }
    void Dipped(const Obj& swab) {
        // The swab's present spot in the bottle becomes its tray place, and the tool takes a new
        // name that matches the target made below for the rubbing.
        ToolFields& f = swab->fields<ToolFields>();
        f.originalX = swab->x;
        f.originalY = swab->y;
        f.hasTrayPlace = true;
        swab->name = "betadine2";
        // The old target goes first, because the next line overwrites the field that leads to it.
        if (f.targetArea) f.targetArea->removeSelf();
        f.targetArea = Target("betadine2", 0.5, 0.3);
        PlaySound(PLACE_SOUND);
        gesture().Start(
            swab,
            {.kind = GestureKind::CarryAndRub, .goal = kBetadineGoal, .resumeHintOnRelease = true},
            [this, swab] {
                // The lidocaine target is made before the fade, so it already stands when
                // CompleteStep runs 300 ms later.
                Target("lidocaine", 0.846, 0.84);
                FadeOut(swab, [this, swab] { CompleteStep(swab); });
            });
    }

    // --- Phase 2 ---

    void BigLido(const Obj& syringe) {
        // The offset places the syringe's centre 200 below the target and 10 to its left, which
        // leaves its upper end near the site. The swap to the injected picture comes only after
        // the upward swipe, and the needle's target only after that swap.
        Glide(*this, syringe, FromTarget(syringe, -10, 200), std::nullopt, "", [this, syringe] {
            gesture().Start(syringe, Swipe(P(0.38, 0.5), 180, -200), [this, syringe] {
                line::SwapAndFade(*this, syringe, {.img = kBigLidoInjected}, [this, syringe] {
                    Target("needle", 0.5, 0.3);
                    CompleteStep(syringe);
                });
            });
        });
    }
    void Needle(const Obj& group) {
        // The plain downward swipe is turned into a staged rub by changing its kind, goal and
        // stage callback. All of this must be set before Start, which takes the set-up by move.
        Glide(*this, group, FromTarget(group, -15, 430), std::nullopt, "", [this, group] {
            GestureSetUp aspirate = Swipe(P(0.38, 0.68), 0, 250);
            aspirate.kind = GestureKind::StagedRub;
            aspirate.goal = kAspirationStages;
            aspirate.onStage = [this](int stage) { AspirationPicture(stage); };
            gesture().Start(group, std::move(aspirate), [this, group] { Detach(group); });
        });
    }
    // Stages 1 to 3 each put the next syringe picture in the body's place.
    void AspirationPicture(int stage) {
        // The gesture counts to 4 but there are only three pictures, so stage 4 changes nothing.
        // The range check also keeps the index inside the array: stage 1 reads entry 0 and stage 3
        // reads entry 2.
        NeedleGroup& n = needleGroup();
        if (!n.body || !n.group || stage < 1 || stage > 3) return;
        auto pic =
            engine().newImage(kAspirationPictures[stage - 1], n.body->width(), n.body->height());
        pic->name = n.body->name;
        pic->x = n.body->x;
        pic->y = n.body->y;
        pic->xScale = n.body->xScale;
        pic->yScale = n.body->yScale;
        pic->rotation = n.body->rotation;
        // The new picture goes in at the old body's index, so it keeps the same layer in the
        // group. The index has to be read before the old body is removed. If the body is not found
        // in the group, the picture goes on top.
        n.group->insertAt(n.group->indexOf(n.body.get()).value_or(n.group->numChildren()), pic);
        n.body->removeSelf();
        // Storing the picture as the body lets the next stage replace it in turn, and lets Detach
        // pull off the last picture and not the first.
        n.body = pic;
    }
    void Detach(const Obj& group) {
        const Obj body = needleGroup().body;
        if (!body) return;
        // Only the syringe body moves from here on, and the needle stays behind in the patient for
        // phase 3. The swipe goes to the right, the body follows by 200, rests for 400 ms and then
        // drops 800.
        gesture().Start(body, Swipe(P(0.5, 0.5), 270, 0, 250), [this, group, body] {
            const Vec2 at = ContentPosition(*body);
            Glide(*this, body, {at.x + 200, at.y}, std::nullopt, "animations", [this, group, body] {
                tween(nullptr, {.timeMs = kDetachWaitMs,
                                .onComplete =
                                    [this, group, body] {
                                        // The position is read again because the body has moved
                                        // 200 to the right since `at` was taken.
                                        const Vec2 now = ContentPosition(*body);
                                        Glide(*this, body, {now.x, now.y + 800}, std::nullopt,
                                              "animations", [this, group] {
                                                  CompleteStep(group);
                                                  // Both wire targets are made together, one at half
                                                  // the height and one at three quarters, since the
                                                  // wires' own branches make none.
                                                  Target("guidewire", 0.45, 0.5);
                                                  Target("guidewire2", 0.45, 0.75);
                                              });
                                    },
                                .tag = "animations"});
            });
        });
    }

    // --- Phase 3 ---

    // Guide and needle come out before the dilator has a target.
    void OpenPhase3() {
        // The backdrop comes first and the wire next, so the guide and needle copies added below
        // lie over the wire.
        Backdrop();
        wire_ = Picture(kWirePicture, kWireSize, P(0.48, 0.7));
        // The copy takes the size and place at which the tool shows now, so it stands on the new
        // backdrop where the tool was, apart from a shift of 2 to the left.
        if (const Obj guide = tray().Find("guidewire")) {
            const Vec2 size = line::ShownSize(*guide);
            const Vec2 at = ContentPosition(*guide);
            guideCopy_ = Picture(kGuidePicture, size, {at.x - 2, at.y});
            guideCopy_->name = "guideCopy";
        }
        if (const Obj needle = needleGroup().needle) {
            const Vec2 size = line::ShownSize(*needle);
            needleCopy_ = Picture(kNeedlePicture, size, ContentPosition(*needle));
            needleCopy_->name = "needleCopy";
        }
        // Whatever runs under the tag "next" is held while guide and needle are pulled out. Each
        // way out of this method's chain has to resume it: the early return below and the end of
        // the needle's slide.
        PauseTag("next");
        HideHintSparkle();
        // Without both copies there is nothing to pull in order, so the dilator gets its target at
        // once.
        if (!guideCopy_ || !needleCopy_) {
            ResumeTag("next");
            Target("dilator", 0.5, 0.8);
            return;
        }
        GestureSetUp guideOut = Swipe(P(0.38, 0.7), 0, 200);
        // The arrow is kept beyond the gesture so that it stays during the slide; that is why
        // RemovePointingArrow is called by hand once the slide is over. The needle's gesture works
        // the same way.
        guideOut.keepArrow = true;
        gesture().Start(guideCopy_, guideOut, [this] {
            Slide(guideCopy_, 600, [this] {
                RemovePointingArrow();
                GestureSetUp needleOut = Swipe(P(0.38, 0.4), 0, 200);
                needleOut.keepArrow = true;
                // Starting this only after the guide has slid away fixes the order: the needle
                // cannot be pulled first.
                gesture().Start(needleCopy_, needleOut, [this] {
                    Slide(needleCopy_, 800, [this] {
                        RemovePointingArrow();
                        ResumeTag("next");
                        Target("dilator", 0.5, 0.8);
                    });
                });
            });
        });
    }
    // limitY is a plain coordinate, not a fraction like the arrow's place. returnBelowY is the
    // content height less 64 and 40: for a height of 1024 it would be 920.
    GestureSetUp Push(Vec2 arrowAt, double limitY) const {
        GestureSetUp s = Swipe(arrowAt, 180, -250);
        s.kind = GestureKind::Push;
        s.limitY = limitY;
        s.returnBelowY = content().H_ - line::kBannerStrip - line::kGrabMargin;
        return s;
    }
    // The dilator is set at x = 0.48, the same as the wire, so that it runs along it. Its step
    // completes after this first push although Widen uses it again, and the scalpel is raised so
    // that the dilator does not cover it.
    void Dilator(const Obj& dilator) {
        MoveToContent(*dilator, P(0.48, 0.8));
        MoveToTop(dilator);
        gesture().Start(dilator, Push(P(0.38, 0.68), kPushDilatorTo), [this, dilator] {
            CompleteStep(dilator);
            Target("scalpel", 0.45, 0.28);
            MoveToTop(tray().Find("scalpel"));
        });
    }
    void Scalpel(const Obj& scalpel) {
        // The swipe goes to the left, and the scalpel then follows 80 further left and fades. Its
        // step is not complete yet: Widen carries it along and completes it.
        Glide(*this, scalpel, FromTarget(scalpel, -80, -50), 85, "", [this, scalpel] {
            gesture().Start(scalpel, Swipe(P(0.45, 0.1), 90, 0, -250), [this, scalpel] {
                const Vec2 at = ContentPosition(*scalpel);
                Glide(*this, scalpel, {at.x - 80, at.y}, std::nullopt, "animations",
                      [this, scalpel] { FadeOut(scalpel, [this, scalpel] { Widen(scalpel); }); });
            });
        });
    }
    // The dilator goes in once more, up and then down, and falls away.
    void Widen(const Obj& scalpel) {
        const Obj dilator = tray().Find("dilator");
        if (!dilator) return;
        // An arrow rotation of 180 with a negative distance is a swipe up; 0 with a positive one
        // is a swipe down. The second gesture starts inside the first one's callback, so up must
        // come before down.
        gesture().Start(dilator, Swipe(P(0.38, 0.55), 180, -250), [this, dilator, scalpel] {
            gesture().Start(dilator, Swipe(P(0.38, 0.55), 0, 250), [this, dilator, scalpel] {
                const Vec2 at = ContentPosition(*dilator);
                Glide(*this, dilator, {at.x, at.y + 900}, std::nullopt, "animations",
                      [this, scalpel] { CompleteStep(scalpel); });
            });
        });
    }

    // --- Phase 4 ---

    void Catheter(const Obj& catheter) {
        MoveToContent(*catheter, P(0.4778, 0.88));
        MoveToTop(catheter);
        // Two gestures follow each other: the push up to 600, then a separate upward swipe.
        gesture().Start(catheter, Push(P(0.4, 0.95), kPushCatheterTo), [this, catheter] {
            gesture().Start(catheter, Swipe(P(0.58, 0.5), 180, -250), [this, catheter] {
                // The tool is hidden and not removed, because it is still needed for CompleteStep
                // after the X-ray. The placed picture takes over its look.
                catheter->isVisible = false;
                placedCatheter_ =
                    Picture(kCatheterPicture, kCatheterSize, P(0.475, 0.45), kCatheterScale);
                placedCatheter_->name = "placedCatheter";
                line::XRay(*this, P(0.5, 0.5), 1, [this, catheter] {
                    CompleteStep(catheter);
                    Target("saline", 0.4, 0.5);
                    MoveToTop(tray().Find("saline"));
                });
            });
        });
    }
    void Flush(const Obj& syringe) {
        const Lumen& l = kLumens[static_cast<std::size_t>(flush_ - 1)];
        gesture().Start(syringe, Swipe(P(l.arrowX, l.arrowY), 180, -250), [this, syringe] {
            // The count goes up before the swap, so the callback below already sees the next
            // flush. After the first flush it reads 2 and picks entry 1; after the third it reads
            // 4, which is past the array's size, and the chain ends.
            ++flush_;
            line::SwapAndFade(
                *this, syringe,
                {.img = kFlushPicture, .w = kFlushSize.x, .h = kFlushSize.y, .scale = kFlushScale},
                [this, syringe] {
                    if (flush_ <= static_cast<int>(kLumens.size())) {
                        const Lumen& next = kLumens[static_cast<std::size_t>(flush_ - 1)];
                        // One syringe serves all the lumens: it is moved, turned and made visible
                        // again before Flush calls itself for the next one.
                        MoveToContent(*syringe, P(next.x, next.y));
                        syringe->rotation = next.rotation;
                        syringe->isVisible = true;
                        Flush(syringe);
                        return;
                    }
                    // Back to 0 before the step completes, so flushNumber() reports no flush once
                    // the last is done.
                    flush_ = 0;
                    CompleteStep(syringe);
                    Target("sew", 0.54, 0.32);
                    MoveToTop(tray().Find("sew"));
                });
        });
    }
    void Sew(const Obj& needle) {
        MoveToTop(needle);
        Glide(*this, needle, FromTarget(needle, 35, 200), 90, "", [this, needle] {
            gesture().Start(needle, Swipe(P(0.4, 0.5), 180, -250), [this, needle] {
                Picture(kStitchPicture, kStitchSize, P(0.55, 0.35), kStitchScale, -80)->name =
                    "stitch";
                // The needle rises 80 while it turns from 90 to 110 degrees, as if drawn through
                // the skin. The stitch picture is already in place by then.
                tween(needle, {.y = needle->y - 80,
                               .rotation = 110,
                               .timeMs = line::kGlideMs,
                               .onComplete =
                                   [this, needle] {
                                       gesture().Start(needle, Swipe(P(0.3, 0.2), 0, 250),
                                                       [this, needle] { SecondStitch(needle); });
                                       // The needle jumps to the second site without a tween and
                                       // now points the other way. Counted over these moves alone
                                       // it stands 130 left of and 380 above its first place: 80
                                       // from the tween and 300 from here.
                                       needle->rotation = -90;
                                       needle->x -= 130;
                                       needle->y -= 300;
                                   },
                               .tag = "animations"});
            });
        });
    }
    void SecondStitch(const Obj& needle) {
        // The mirror of the first stitch: the needle sinks 80 and turns 20 degrees on, from -90 to
        // -70, before it fades.
        Picture(kStitchPicture, kStitchSize, P(0.41, 0.335), kStitchScale, 120)->name = "stitch";
        tween(needle, {.y = needle->y + 80,
                       .rotation = -70,
                       .timeMs = line::kGlideMs,
                       .onComplete =
                           [this, needle] {
                               FadeOut(needle, [this, needle] {
                                   CompleteStep(needle);
                                   Target("bandage", 0.42, 0.3);
                                   MoveToTop(tray().Find("bandage"));
                               });
                           },
                       .tag = "animations"});
    }

    // 0 outside the flushing and 1 to 3 for the lumen in turn; after the last lumen it is 4 until
    // the swap ends.
    int flush_ = 0;
    Obj wire_;
    // Both copies stay null when their original is not found, which OpenPhase3 tests before it
    // starts a gesture on them.
    Obj guideCopy_;
    Obj needleCopy_;
    Obj placedCatheter_;
};

// Each inner list is one phase, in playing order. A new name needs a record in CENTRAL_TOOLS, a
// target made by the step before it and, if it does more than the shared handling, a drop branch
// in Central.
ProcedureDefinition CentralDefinition() {
    const ContentTable& t = dataLine();
    return line::LineDefinition(
        {{"drape", "chloro", "betadine", "lidocaine"},
         {"bigLido", "needle", "guidewire", "guidewire2"},
         {"dilator", "scalpel"},
         {"tlc", "saline", "sew", "bandage"}},
        &ContentTable::CENTRAL_TOOLS,
        {.name = "drapeTarget", .at = Placement{0.45 * t.W_, 0.4 * t.H_}, .tools = {"drape"}});
}

}  // namespace

void AddCentralAssets(std::vector<AssetEntry>& out) {
    const ContentTable& t = dataLine();
    const RecordList& tools = t.CENTRAL_TOOLS;
    AddDefinitionAssets(CentralDefinition(), out);
    AddPicture(out, kBackdrop, t.W_, t.H_);
    AddPicture(out, kPatient, kPatientWidth, kPatientHeight);
    // The sizes are the constants that the scene passes to newImage. A picture newly built in code
    // has to be added here as well.
    for (const auto& [file, size] :
         {std::pair{kDrapePicture, kDrapeSize}, std::pair{kWirePicture, kWireSize},
          std::pair{kCatheterPicture, kCatheterSize}, std::pair{kStitchPicture, kStitchSize},
          std::pair{kFlushPicture, kFlushSize}}) {
        AddPicture(out, file, size.x, size.y);
    }
    // The aspiration's pictures take the needle tray picture's own size; the other stand-ins
    // the size their tool shows at once placed.
    const Vec2 needle = line::RecordSize(tools, "needle");
    for (const char* file : kAspirationPictures) AddPicture(out, file, needle.x, needle.y);
    const Vec2 bigLido = line::HeldSize(tools, "bigLido");
    AddPicture(out, kBigLidoInjected, bigLido.x, bigLido.y);
    const Vec2 guide = line::HeldSize(tools, "guidewire");
    AddPicture(out, kGuidePicture, guide.x, guide.y);
    // OpenPhase3 builds the needle copy at the size shown while held, 1.5 times the plain one, so
    // this entry is separate from the unscaled needle in AddSharedAssets.
    AddPicture(out, PhasedProcedureScene::kNeedlePicture,
               PhasedProcedureScene::kNeedleWidth * line::kHeldScale,
               PhasedProcedureScene::kNeedleHeight * line::kHeldScale);
}

void RegisterCentral(Shell& shell) {
    shell.engine().scenes().registerScene(
        "central",
        ProcedureSceneFactory<Central>(shell, CentralDefinition(), line::LineProfile("central")));
}

}  // namespace medplay
