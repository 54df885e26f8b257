// The vial-draw steps, and the six scene names that play them: "syringe", "iv_drip",
// "iv_donation" and their "_vaccine" twins.
#include "procedures/VialDrawScene.h"

#include <string>

#include "engine/DisplayHelper.h"
#include "procedures/BothModes.h"
#include "procedures/ProcedureAssets.h"
#include "procedures/procedures.h"

namespace medplay {

// Plays a blood draw as nine steps: band, alcohol, three rounds of needle and vial, and cotton
// ball. The constructor ties each tool to a branch, and a branch starts a chain of rubs and tweens
// that ends in CompleteStep, so a step stays open while its animation runs. In a round,
// InsertNeedle, NeedlePush and SwingNeedle lead to the vial's target, then VialPush and VialFull
// clear the pictures and return both tools. insertedNeedle and swungNeedle hand the current
// picture from one stage to the next. The functions at the end give the scene names their
// profiles, assets and registration. Steps and banners pair up by position, so the two lists must
// keep the same length and order.
ProcedureDefinition VialDrawDefinition() {
    // The tray is the profile's: the scene names differ in it.
    ProcedureDefinition d = TourniquetDrawDefinition(
        {{"band", "alcohol", "needle", "vial", "needle", "vial", "needle", "vial", "cottonball"}},
        {{"text_applyband.png", "text_alcoholswab.png", "text_insertneedle.png",
          "text_bloodvial.png", "text_insertneedle.png", "text_bloodvial.png",
          "text_insertneedle.png", "text_bloodvial.png", "text_bandaid.png"}});
    // A placed tool lies hidden while its gesture is awaited: no sparkle marks it.
    d.sparkleHiddenTools = false;
    // The one vial serves all three draws.
    d.keepEnabledOnComplete = {"vial"};
    return d;
}

// The base is built before the helpers that receive *this. The wipe's callback makes the needle
// target, so the needle has nowhere to go until the wiping is done.
VialDrawScene::VialDrawScene(const engine::SceneContext& ctx, Shell& shell,
                             ProcedureDefinition definition, ModeProfile profile)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)),
      tourniquet(*this),
      wipe(*this,
           [this] {
               const engine::Vec2 p = NeedleTargetPlace();
               MakeTarget("needle", p.x, p.y);
           }),
      rub(*this) {
    SetBranch("band",
              [this](const engine::Obj& band, engine::TouchEvent&) { tourniquet.PlaceBand(band); });
    SetBranch("alcohol",
              [this](const engine::Obj& copy, engine::TouchEvent&) { wipe.Count(copy); });
    SetBranch("needle",
              [this](const engine::Obj& needle, engine::TouchEvent&) { InsertNeedle(needle); });
    SetBranch("vial", [this](const engine::Obj& vial, engine::TouchEvent&) {
        EndDrag(vial);
        // The vial is parked before the rub starts because VialPush later puts the full vial at
        // this vial's position.
        MoveToContent(*vial, ParkedVialPlace());
        VialPush(vial);
    });
    SetBranch("cottonball", [this](const engine::Obj& copy, engine::TouchEvent&) {
        PlaceCottonPatch(*this, copy, CottonPlace(), kPatchScale);
        // The copy is the finisher: the cotton step completes after the tourniquet has been taken
        // off, not when the patch is placed.
        tourniquet.TourniquetRelease(copy);
    });
}

void VialDrawScene::OnStepBegins() {
    if (CurrentStepName() != "cottonball") return;
    // The target and the patch differ on purpose in x: the ball is dropped at 0.485 of the width
    // and the patch is put at 0.525.
    const engine::Vec2 p = CottonTargetPlace();
    MakeTarget("cottonball", p.x, p.y);
}

// Inserts the picture before moving it, so that the content position is applied within its final
// parent. Pictures made with different letters share size, scale and place, and can therefore
// replace one another without a jump.
engine::Obj VialDrawScene::NeedlePicture(const char* letter, engine::Group& into) {
    auto pic = engine().newImage(std::string(kNeedlePrefix) + letter + ".png", kNeedleWidth,
                                 kNeedleHeight);
    pic->name = std::string("needle1") + letter;
    pic->xScale = pic->yScale = kNeedleScale;
    into.insert(pic);
    MoveToContent(*pic, NeedlePlace());
    return pic;
}

// Swaps the dragged tool for two pictures on the same spot, "b" visible and "c" transparent. After
// 500 ms "c" fades in for 600 ms, so the push can begin about 1100 ms after the drop.
void VialDrawScene::InsertNeedle(const engine::Obj& needle) {
    EndDrag(needle);
    needle->isVisible = false;
    // From the second draw on, the previous draw's group is still in the view and goes before a
    // new one is made.
    if (needleGroup) needleGroup->removeSelf();
    needleGroup = std::make_shared<engine::Group>();
    needleGroup->name = "needleGroup";
    view().insert(needleGroup);
    const engine::Obj start = NeedlePicture("b", *needleGroup);
    const engine::Obj inserted = NeedlePicture("c", *needleGroup);
    inserted->alpha = 0;
    insertedNeedle = inserted;
    auto fadeIn = [this, start, inserted, needle] {
        tween(inserted, {.alpha = 1,
                         .timeMs = kNeedleFadeMs,
                         .onComplete =
                             [this, start, needle] {
                                 // "b" stays beneath until "c" is opaque; removed earlier, it
                                 // would let the arm show through during the fade.
                                 start->removeSelf();
                                 NeedlePush(needle);
                             },
                         .tag = "animations"});
    };
    tween(nullptr, {.timeMs = kNeedleWaitMs, .onComplete = fadeIn, .tag = "animations"});
}

// Needs insertedNeedle to be set. When the rub is complete, "d" takes over the scale and position
// of "c" and becomes swungNeedle, which SwingNeedle and VialPush work on.
void VialDrawScene::NeedlePush(const engine::Obj& needle) {
    rub.Start(insertedNeedle, NeedleArrowPlace(), PointingArrowForm::VialDraw(), [this, needle] {
        const engine::Obj inserted = insertedNeedle;
        auto pushed =
            engine().newImage(std::string(kNeedlePrefix) + "d.png", kNeedleWidth, kNeedleHeight);
        pushed->name = "needle1d";
        pushed->xScale = inserted->xScale;
        pushed->yScale = inserted->yScale;
        // Goes into the view, not into needleGroup, as it has to outlast the insertion pictures.
        view().insert(pushed);
        MoveToContent(*pushed, ContentPosition(*inserted));
        inserted->removeSelf();
        insertedNeedle.reset();
        swungNeedle = pushed;
        SwingNeedle(needle);
    });
}

// The lambdas stand in reverse order of running: wait 800 ms, go down 50 in 400 ms, then go right
// 280 while turning to 180 degrees in 400 ms. The needle step thus completes about 1600 ms after
// the push.
void VialDrawScene::SwingNeedle(const engine::Obj& needle) {
    const engine::Obj pushed = swungNeedle;
    auto swing = [this, pushed, needle] {
        // The end x is worked out when this stage starts, from where the needle is by then.
        tween(pushed, {.x = pushed->x + kSwingRight,
                       .rotation = kSwingRotation,
                       .timeMs = kSwingMs,
                       .onComplete =
                           [this, pushed, needle] {
                               CompleteStep(needle);
                               // The target follows the needle's final position. One from an
                               // earlier draw is removed first, so that two do not lie on each
                               // other.
                               if (vialTarget) vialTarget->removeSelf();
                               const engine::Vec2 at = ContentPosition(*pushed);
                               vialTarget = MakeTarget("vial", at.x, at.y + kVialBelowNeedle);
                           },
                       .tag = "animations"});
    };
    auto down = [this, pushed, swing] {
        tween(pushed, {.y = pushed->y + kNeedleDown,
                       .timeMs = kNeedleDownMs,
                       .onComplete = swing,
                       .tag = "animations"});
    };
    tween(nullptr, {.timeMs = kSwingWaitMs, .onComplete = down, .tag = "animations"});
}

// Needs swungNeedle from the needle step and the vial already parked. It uses the same rub as
// NeedlePush, so the two must not overlap.
void VialDrawScene::VialPush(const engine::Obj& vial) {
    rub.Start(swungNeedle, VialArrowPlace(), PointingArrowForm::VialDraw(), [this, vial] {
        const engine::Obj pushed = swungNeedle;
        const engine::Obj back = NeedlePicture("b", view());
        // NeedlePicture has put "b" at the insertion place, upright; these lines give it the
        // place, turn and scale of the swung needle it replaces.
        MoveToContent(*back, ContentPosition(*pushed));
        back->rotation = pushed->rotation;
        back->xScale = pushed->xScale;
        back->yScale = pushed->yScale;
        // Hidden rather than removed: its position is read just below, and the next draw uses the
        // same vial.
        vial->isVisible = false;
        pushed->removeSelf();
        swungNeedle.reset();
        auto full = engine().newImage(kFullVialPicture, kVialWidth, kVialHeight);
        full->name = "fullVial";
        full->xScale = full->yScale = kFullVialScale;
        view().insert(full);
        MoveToContent(*full, ContentPosition(*vial));
        VialFull(vial, back, full);
    });
}

// Written last stage first: wait 600 ms, fade the needle for 400 ms, then slide the full vial 350
// to the right in 400 ms. The vial step completes about 1400 ms after the rub.
void VialDrawScene::VialFull(const engine::Obj& vial, const engine::Obj& needleBack,
                             const engine::Obj& fullVial) {
    auto done = [this, vial, fullVial] {
        fullVial->removeSelf();
        ++draws;
        // Both tools go back before CompleteStep, because the step it leads to may be the next
        // needle. The third draw returns them as well.
        for (const engine::Obj& tool : tools()) {
            if (tool->name == "needle" || tool->name == "vial") ReturnToTray(tool);
        }
        CompleteStep(vial);
    };
    auto leave = [this, needleBack, fullVial, done] {
        needleBack->removeSelf();
        tween(fullVial, {.x = fullVial->x + kVialLeave,
                         .timeMs = kVialLeaveMs,
                         .onComplete = done,
                         .tag = "animations"});
    };
    auto fade = [this, needleBack, leave] {
        tween(needleBack,
              {.alpha = 0, .timeMs = kNeedleOutMs, .onComplete = leave, .tag = "animations"});
    };
    tween(nullptr, {.timeMs = kFullWaitMs, .onComplete = fade, .tag = "animations"});
}

namespace {

// toolTable is a pointer to member, so one row can name a tool list without being bound to a
// particular ContentTable.
struct VialDrawName {
    const char* scene;
    const RecordList ContentTable::*toolTable;
    const char* next;
};

// The three draws differ only in their tray and the scene that follows.
constexpr VialDrawName kVialDraws[] = {
    {"syringe", &ContentTable::SYRINGE_TOOLS, "lab"},
    {"iv_drip", &ContentTable::IVDRIP_TOOLS, "iv_drip_procedure"},
    {"iv_donation", &ContentTable::IVDRIP_TOOLS, "iv_donation_procedure"},
};

}  // namespace

// Takes the standard names for both modes; a name with "_vaccine" matches no row and gives the
// empty profile.
ModeProfile VialDrawProfile(PlayMode mode, std::string_view scene) {
    for (const VialDrawName& n : kVialDraws) {
        if (scene != n.scene) continue;
        ModeProfile p = MakeModeProfile(mode, n.scene, n.next);
        p.toolTable = n.toolTable;
        // Comes after MakeModeProfile, since the arms are measured against the content table it
        // supplies.
        p.patients = TourniquetArms(mode, *p.content);
        return p;
    }
    return {};
}

void AddVialDrawAssets(std::vector<AssetEntry>& out) {
    AddDefinitionAssets(VialDrawDefinition(), out);
    for (const VialDrawName& n : kVialDraws) {
        AddBothModesAssets([&n](PlayMode mode) { return VialDrawProfile(mode, n.scene); }, out);
    }
    // These pictures are created by the step code and appear in neither the definition nor a
    // profile, so a new letter used there must be added here too.
    for (const char* letter : {"b", "c", "d"}) {
        AddPicture(out, std::string(VialDrawScene::kNeedlePrefix) + letter + ".png",
                   VialDrawScene::kNeedleWidth, VialDrawScene::kNeedleHeight);
    }
    AddPicture(out, VialDrawScene::kFullVialPicture, VialDrawScene::kVialWidth,
               VialDrawScene::kVialHeight);
}

void RegisterVialDraws(Shell& shell) {
    const ProcedureDefinition definition = VialDrawDefinition();
    for (const VialDrawName& n : kVialDraws) {
        // The lambda refers to a row of kVialDraws, which has static storage, so the reference
        // outlives the loop.
        RegisterBothModes<VialDrawScene>(
            shell, definition, [&n](PlayMode mode) { return VialDrawProfile(mode, n.scene); });
    }
}

}  // namespace medplay
