// The butterfly blood draw, "butterfly" and "butterfly_vaccine": band and fist pump, wipe,
// butterfly needle, three vials filled drop by drop, cotton ball and tourniquet release.
#include <memory>
#include <string>
#include <string_view>

#include "procedures/BothModes.h"
#include "procedures/CommonSteps.h"
#include "procedures/ProcedureAssets.h"
#include "procedures/Tourniquet.h"
#include "procedures/procedures.h"

namespace medplay {

namespace {

// Plays a blood draw as a chain of tool steps in which, from the swab on, finishing one step puts
// down the target for the next tool. Swabbing opens the needle step, the inserted needle opens the
// vial step, and the third filled vial opens the cotton ball step. Waiting is done by tweens whose
// completion callbacks start what comes next, so the methods themselves return at once. The two
// counters and the needle group are the state carried between those callbacks. The scene and the
// asset list share the same picture constants, which keeps them in agreement.
constexpr const char* kDropPicture = "Images/tools/Vornel_ButterflyNeedle1e.png";
constexpr const char* kFillPrefix = "Images/tools/Vornel_BloodVial1";
constexpr double kDropWidth = 26;
constexpr double kDropHeight = 31;
// Drops 1 to 4 each bring a new fill picture and the fifth only finishes the vial, so a higher
// count needs as many more letters in kFillLetters.
constexpr int kDropsPerVial = 5;
constexpr int kVials = 3;
// The fill pictures after drops 1 to 4, at the vial's own size.
constexpr const char* kFillLetters[] = {"b", "c", "d", "e"};
constexpr double kFillWidth = 159;
constexpr double kFillHeight = 349;

// The inserted needle: two arm pictures and the needle in front of them.
struct NeedlePicture {
    const char* letter;
    double w;
    double h;
    double fx;  // place, as fractions of the content area
    double fy;
};
// Array order is drawing order, back to front. The entry "d" has to stay, because InsertNeedle
// sets the alpha of the picture it finds under that letter.
constexpr NeedlePicture kNeedlePictures[] = {
    {"c", 330, 351, 0.666, 0.5},
    {"d", 330, 351, 0.666, 0.5},  // fades in
    {"b", 274, 361, 0.522, 0.275},
};
std::string NeedlePicturePath(const NeedlePicture& p) {
    return std::string("Images/tools/Vornel_ButterflyNeedle1") + p.letter + ".png";
}

class Butterfly : public ProcedureScene {
  public:
    // The vial target appears no sooner than 500 + 600 = 1100 ms after the needle is put in.
    static constexpr double kNeedleWaitMs = 500;
    static constexpr double kNeedleFadeMs = 600;
    // One drop takes 200 + 400 + 200 = 800 ms, so five drops and the 300 ms slide come to about
    // 4300 ms per vial.
    static constexpr double kDropFadeMs = 200;
    static constexpr double kDropFallMs = 400;
    static constexpr double kDropFall = 130;
    static constexpr double kVialSlide = 400;
    static constexpr double kVialSlideMs = 300;
    static constexpr double kNeedleOutMs = 500;

    Butterfly(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition def,
              ModeProfile profile)
        : ProcedureScene(ctx, shell, std::move(def), std::move(profile)),
          tourniquet_(*this),
          wipe_(*this, [this] { MakeTarget("needle", At(0.5, 0.25).x, At(0.5, 0.25).y); }) {
        // The branch names repeat the step names in ButterflyDefinition, so a rename has to be
        // made in both places.
        SetBranch("band", [this](const engine::Obj& band, engine::TouchEvent&) {
            tourniquet_.PlaceBand(band);
        });
        SetBranch("alcohol",
                  [this](const engine::Obj& copy, engine::TouchEvent&) { wipe_.Count(copy); });
        SetBranch("needle",
                  [this](const engine::Obj& needle, engine::TouchEvent&) { InsertNeedle(needle); });
        SetBranch("vial", [this](const engine::Obj& vial, engine::TouchEvent&) {
            EndDrag(vial);
            MoveToContent(*vial, At(0.79, 0.66));
            DropFill(vial, nullptr);
        });
        // The needle has already faded out here, since VialFilled makes this target only when that
        // fade ends.
        SetBranch("cottonball", [this](const engine::Obj& copy, engine::TouchEvent&) {
            PlaceCottonPatch(*this, copy, At(0.525, 0.3), 0.7);
            tourniquet_.TourniquetRelease(nullptr);
        });
    }

  private:
    // Turns fractions into content coordinates: (0.5, 0.25) on an area of 1000 by 800 gives (500,
    // 200).
    engine::Vec2 At(double fx, double fy) const { return {fx * content().W_, fy * content().H_}; }

    void InsertNeedle(const engine::Obj& needle) {
        EndDrag(needle);
        needle->isVisible = false;
        // A group from an earlier insertion would otherwise stay on screen with nothing left
        // pointing to it.
        if (needleGroup_) needleGroup_->removeSelf();
        needleGroup_ = std::make_shared<engine::Group>();
        needleGroup_->name = "needleGroup";
        engine::Obj inserted;
        for (const NeedlePicture& n : kNeedlePictures) {
            auto p = engine().newImage(NeedlePicturePath(n), n.w, n.h);
            p->name = std::string("needle1") + n.letter;
            p->x = At(n.fx, n.fy).x;
            p->y = At(n.fx, n.fy).y;
            needleGroup_->insert(p);
            // Compared as text, since == on two const char* would compare addresses.
            if (std::string_view(n.letter) == "d") inserted = p;
        }
        inserted->alpha = 0;
        view().insert(needleGroup_);
        auto fadeIn = [this, inserted, needle] {
            tween(inserted, {.alpha = 1,
                             .timeMs = kNeedleFadeMs,
                             .onComplete =
                                 [this, needle] {
                                     CompleteStep(needle);
                                     MakeTarget("vial", At(0.8, 0.6).x, At(0.8, 0.6).y);
                                 },
                             .tag = "animations"});
        };
        // This tween has no object to change and serves as a plain timer before the fade.
        tween(nullptr, {.timeMs = kNeedleWaitMs, .onComplete = fadeIn, .tag = "animations"});
    }

    // One drop falls into the vial; the next follows until the vial is full.
    void DropFill(const engine::Obj& vial, const engine::Obj& fill) {
        auto drop = engine().newImage(kDropPicture, kDropWidth, kDropHeight);
        drop->name = "drop";
        const engine::Vec2 at = At(0.792, 0.465);
        drop->x = at.x;
        drop->y = at.y;
        drop->alpha = 0;
        view().insert(drop);
        // The callbacks are built last to first because each one captures its successor; they run
        // as show, fall, fade, land.
        auto landed = [this, vial, fill] { DropLanded(vial, fill); };
        auto fadeOut = [this, drop, landed] {
            tween(drop,
                  {.alpha = 0, .timeMs = kDropFadeMs, .onComplete = landed, .tag = "animations"});
        };
        auto fall = [this, drop, at, fadeOut] {
            tween(drop, {.y = at.y + kDropFall,
                         .timeMs = kDropFallMs,
                         .onComplete = fadeOut,
                         .tag = "animations"});
        };
        tween(drop, {.alpha = 1, .timeMs = kDropFadeMs, .onComplete = fall, .tag = "animations"});
    }

    // The current fill picture travels as an argument from drop to drop. Drop 1 shows fill "b" and
    // drop 4 shows "e"; drop 5 resets the count and slides that last picture aside.
    void DropLanded(const engine::Obj& vial, const engine::Obj& fill) {
        // The fill picture stands in for the vial from the first drop on. The hidden vial must
        // stay where it is, because each new fill takes its position from it.
        vial->isVisible = false;
        ++dropCount_;
        if (dropCount_ < kDropsPerVial) {
            if (fill) fill->removeSelf();
            auto next =
                engine().newImage(std::string(kFillPrefix) + kFillLetters[dropCount_ - 1] + ".png",
                                  kFillWidth, kFillHeight);
            next->name = "vialFill";
            next->xScale = next->yScale = 0.5;
            view().insert(next);
            MoveToContent(*next, ContentPosition(*vial));
            DropFill(vial, next);
            return;
        }
        dropCount_ = 0;
        ++vialCount_;
        auto filled = [this, vial] { VialFilled(vial); };
        // With five drops per vial a fill exists by now; only a count of one would arrive here
        // without a picture to slide.
        if (fill) {
            tween(fill, {.x = fill->x + kVialSlide,
                         .timeMs = kVialSlideMs,
                         .onComplete = filled,
                         .tag = "animations"});
        } else {
            filled();
        }
    }

    // Vials 1 and 2 leave the step open, since CompleteStep is called only after the third.
    void VialFilled(const engine::Obj& vial) {
        if (vialCount_ < kVials) {
            // Back in the tray, shown and listening, for the next vial of the same step.
            ReleaseTool(vial);
            ListenToTool(vial);
            return;
        }
        auto done = [this, vial] {
            CompleteStep(vial);
            MakeTarget("cottonball", At(0.485, 0.3).x, At(0.485, 0.3).y);
        };
        tween(needleGroup_,
              {.alpha = 0, .timeMs = kNeedleOutMs, .onComplete = done, .tag = "animations"});
    }

    Tourniquet tourniquet_;
    SwabWipe wipe_;
    engine::GroupRef needleGroup_;
    // Drops in the current vial, 0 to 4 between landings.
    int dropCount_ = 0;
    int vialCount_ = 0;
};

ProcedureDefinition ButterflyDefinition() {
    ProcedureDefinition d = TourniquetDrawDefinition(
        {{"band", "alcohol", "needle", "vial", "cottonball"}},
        {{"text_applyband.png", "text_alcoholswab.png", "text_butterflyneedle.png",
          "text_bloodvial.png", "text_bandaid.png"}});
    // These are pointers to members, so the definition names a list without fixing which
    // ContentTable it is read from.
    d.toolTable = &ContentTable::BUTTERFLY_TOOLS;
    d.decorationTable = &ContentTable::BUTTERFLY_OBJ;
    return d;
}

ModeProfile ButterflyProfile(PlayMode mode) {
    ModeProfile p = MakeModeProfile(mode, "butterfly", "lab");
    // Reads p.content, so it has to follow MakeModeProfile.
    p.patients = TourniquetArms(mode, *p.content);
    return p;
}

}  // namespace

void AddButterflyAssets(std::vector<AssetEntry>& out) {
    AddDefinitionAssets(ButterflyDefinition(), out);
    AddBothModesAssets(ButterflyProfile, out);
    for (const NeedlePicture& n : kNeedlePictures) AddPicture(out, NeedlePicturePath(n), n.w, n.h);
    AddPicture(out, kDropPicture, kDropWidth, kDropHeight);
    for (const char* letter : kFillLetters) {
        AddPicture(out, std::string(kFillPrefix) + letter + ".png", kFillWidth, kFillHeight);
    }
}

void RegisterButterfly(Shell& shell) {
    RegisterBothModes<Butterfly>(shell, ButterflyDefinition(), ButterflyProfile);
}

}  // namespace medplay
