// The lab scenes "lab" and "lab_vaccine": labelling the vials, bagging them, leaving.
#include "followup/lab.h"

#include <algorithm>

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "procedures/ProcedureAssets.h"

namespace medplay {

namespace {

// Runs the lab in two phases over one set of vials. AttachToolListeners builds the bag and the
// vial tray away from their resting places, and enter() slides the tray in. Dragging the label
// onto a vial leaves a label picture there; the last one brings in the bag, and StartBagging then
// swaps the label's touch listener for one on each vial. A vial that meets the bag's mouth glides
// to its slot, and after the last glide FinishLab slides everything out and opens the next scene.
// The flags and groups in vials_ carry the progress from phase to phase.
constexpr const char* kBagPicture = "Images/tools/Vornel_SpecimenBag.png";
constexpr double kBagWidth = 630;
constexpr double kBagHeight = 864;
constexpr double kBagScale = 0.5;
constexpr const char* kVialPicture = "Images/tools/Vornel_BloodVial1e.png";
constexpr double kVialWidth = 159;
constexpr double kVialHeight = 349;
constexpr double kVialScale = 0.5;
constexpr double kVialStepFraction = 0.08;  // of W, per vial number
constexpr double kVialYFraction = 0.625;    // of H
constexpr const char* kLabelPicture = "Images/tools/Vornel_SpecimenLabel.png";
constexpr double kLabelWidth = 63;
constexpr double kLabelHeight = 144;
constexpr double kLabelScale = 0.6;
constexpr double kLabelShift = 2;  // left of the vial's centre
constexpr const char* kBagBanner = "text_bag.png";
constexpr double kMouthWidth = 150;
constexpr double kMouthHeight = 30;

}  // namespace

void AddLabAssets(std::vector<AssetEntry>& out) {
    AddDefinitionAssets(LabDefinition(), out);
    // The bagging banner is shown by StartBagging directly and is not in the definition's
    // BannerList, so it has to be added here by hand.
    AddPicture(out, Guidance::kBannerFolder + std::string(kBagBanner), Guidance::kBannerWidth,
               Guidance::kBannerHeight);
    AddPicture(out, kBagPicture, kBagWidth, kBagHeight);
    AddPicture(out, kVialPicture, kVialWidth, kVialHeight);
    AddPicture(out, kLabelPicture, kLabelWidth, kLabelHeight);
}

ProcedureDefinition LabDefinition() {
    return {
        .StepList = {{"label"}},
        .BannerList = {{"text_baglabel.png"}},
        .toolTable = &ContentTable::LAB_TOOLS,
        // The label's listener is the lab's own; every other record is scenery.
        .listeners = {},
    };
}

ModeProfile LabProfile(PlayMode mode) {
    const bool vaccine = mode == PlayMode::Vaccine;
    return {
        .sceneName = vaccine ? "lab_vaccine" : "lab",
        .content = vaccine ? &dataVaccine() : &data(),
        .sounds = vaccine ? &audiodataVaccine() : &audiodata(),
        .artFolder = vaccine ? "Images/background_vaccine/" : "Images/background/",
        .nextScene = vaccine ? "eat_vaccine" : "eat",
    };
}

LabScene::LabScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                   ModeProfile profile)
    : ProcedureScene(ctx, shell, std::move(definition), std::move(profile)) {}

void LabScene::create() {
    engine().send("showInterstitial");
    ProcedureScene::create();
}

void LabScene::enter() {
    // A tween without an object serves as a delay that carries a tag, so cancelling "animations"
    // stops the wait as well as the slide it starts.
    tween(nullptr, {.timeMs = kSlideInDelayMs,
                    .onComplete =
                        [this] {
                            if (vialTray_) {
                                tween(vialTray_,
                                      {.x = 0, .timeMs = kSlideInMs, .tag = "animations"});
                            }
                        },
                    .tag = "animations"});
    ProcedureScene::enter();
}

void LabScene::BuildPatient(engine::Group& group) {
    // Without a background record the scene is built on an empty base.
    if (!content().LAB_BG) return;
    group.insert(shell().CreateImage(*content().LAB_BG));
}

void LabScene::AttachToolListeners() {
    const ContentTable& t = content();
    for (const engine::Obj& tool : tools()) {
        // Only the first record named "label" becomes the draggable label.
        if (tool->name != "label") continue;
        label_ = tool;
        // The listener's handle is kept so that StartBagging can take it off again.
        tool->fields<ToolFields>().listener =
            tool->addTouchListener([this](engine::TouchEvent& e) { return OnLabelTouch(e); });
        break;
    }
    if (!label_) engine().log().warning("lab: LAB_TOOLS has no \"label\" record");

    auto bag = engine().newImage(kBagPicture, kBagWidth, kBagHeight);
    bag->name = "specimenBag";
    bag->xScale = bag->yScale = kBagScale;
    bag->x = 0.75 * t.W_;
    bag->y = 0.5 * t.H_;
    baseGroup()->insert(bag);
    specimenBag_ = bag;

    vialTray_ = std::make_shared<engine::Group>();
    vialTray_->name = "vialTray";
    baseGroup()->insert(vialTray_);
    specimenBag_->toFront();  // a vial over the bag passes behind it

    vials_.clear();
    for (int index = 1; index <= kVials; ++index) {
        Vial v;
        v.index = index;
        // Each vial has a group of its own, so a label added later travels and turns with it.
        v.group = std::make_shared<engine::Group>();
        v.group->name = "vial" + std::to_string(index);
        v.vial = engine().newImage(kVialPicture, kVialWidth, kVialHeight);
        v.vial->name = "vial";
        v.vial->xScale = v.vial->yScale = kVialScale;
        // The number counts from 1: in a content area 1000 wide, the vials stand at 80, 160 and
        // 240.
        v.vial->x = index * kVialStepFraction * t.W_;
        v.vial->y = kVialYFraction * t.H_;
        v.group->insert(v.vial);
        vialTray_->insert(v.group);
        vials_.push_back(std::move(v));
    }
    // Moved only after the vials are in, so their places inside the tray do not depend on where
    // the slide starts.
    vialTray_->x = kTrayStartX;
    // The bag waits kBagOffset away from 0.75 of the width. PlaceLabel takes the same amount off
    // to bring it in, and FinishLab adds it again to send it out.
    specimenBag_->x += kBagOffset;
}

int LabScene::LabelledCount() const {
    return static_cast<int>(
        std::count_if(vials_.begin(), vials_.end(), [](const Vial& v) { return v.labeled; }));
}

// --- Labelling ---

bool LabScene::OnLabelTouch(engine::TouchEvent& e) {
    const engine::Obj t = e.target;
    if (!t || !t->exists()) return false;
    ToolFields& f = t->fields<ToolFields>();
    if (f.isFocus) t->toFront();
    return engine::ui::Drag(engine(), t, f, e,
                            {.follow = engine::ui::Follow::Centre,
                             .began =
                                 [this] {
                                     // Arrows point only at vials that still need a label, so they
                                     // grow fewer with each round.
                                     for (const Vial& v : vials_) {
                                         if (!v.labeled) AddHintArrow(v.vial);
                                     }
                                     PlaySound(POP_SOUND);
                                     // The hint is held back while the label is in hand; the
                                     // release resumes it.
                                     PauseTag("next");
                                     HideHintSparkle();
                                 },
                             .moved =
                                 [this, &t] {
                                     // The first unlabelled vial under the label ends the search,
                                     // so one move labels at most one vial even where two overlap.
                                     // Labelled vials are passed over and do not block a
                                     // neighbour.
                                     for (Vial& v : vials_) {
                                         if (v.labeled || !IsOverlapping(t, v.vial)) continue;
                                         if (t->name == "label" && IsCurrentStep("label")) {
                                             PlaceLabel(v);
                                         }
                                         break;
                                     }
                                 },
                             .ended =
                                 [this] {
                                     ReturnLabel();
                                     // Once all three are labelled the sparkle stays paused
                                     // for good.
                                     if (LabelledCount() < kVials) ResumeTag("next");
                                 }});
}

void LabScene::ReturnLabel() {
    // The arrows go even when there is no label. Both a plain release and a successful placing
    // come through here, so the label starts its next drag from its original place.
    ClearHintArrows();
    if (!label_) return;
    ToolFields& f = label_->fields<ToolFields>();
    engine::ui::LetGo(engine(), label_, f);
    label_->x = f.originalX;
    label_->y = f.originalY;
    engine::SetObjectShown(label_, true);
}

void LabScene::PlaceLabel(Vial& v) {
    PlaySound(PLACE_SOUND);
    // Ends the drag before the picture is added, so each further vial needs a new drag.
    ReturnLabel();

    auto pic = engine().newImage(kLabelPicture, kLabelWidth, kLabelHeight);
    pic->name = "vialLabel";
    pic->xScale = pic->yScale = kLabelScale;
    // Vial and label picture share the group, so the vial's own coordinates can be used directly,
    // whatever the tray's position.
    pic->x = v.vial->x - kLabelShift;
    pic->y = v.vial->y;
    v.group->insert(pic);
    v.label = pic;
    // Set before the count below, which must include this vial: with two labelled before, it now
    // finds three and calls the bag in.
    v.labeled = true;

    if (LabelledCount() < kVials) {
        RestartHint();
        return;
    }
    tween(specimenBag_, {.x = specimenBag_->x - kBagOffset,
                         .timeMs = kBagArrivalMs,
                         .onComplete = [this] { StartBagging(); },
                         .tag = "animations"});
}

// --- Bagging ---

void LabScene::StartBagging() {
    // A second run would give each vial another listener and another mouth.
    if (bagging_) return;
    bagging_ = true;
    ShowBanner(kBagBanner);
    if (label_) {
        // A label still held here would keep its touch with no listener left to end it, and
        // stay wherever the finger left it.
        ToolFields& f = label_->fields<ToolFields>();
        if (f.isFocus) ReturnLabel();
        if (f.listener != 0) label_->removeListener(f.listener);
        f.listener = 0;
    }
    for (Vial& v : vials_) {
        // Saved for a release that misses the bag.
        v.originalX = v.group->x;
        v.originalY = v.group->y;
        // The listener captures the number rather than the loop's reference; OnVialTouch looks the
        // vial up again and checks the range.
        const int index = v.index;
        v.listener = v.group->addTouchListener(
            [this, index](engine::TouchEvent& e) { return OnVialTouch(e, index); });
        auto mouth = engine().newRect(kMouthWidth, kMouthHeight);
        mouth->name = "bagMouth";
        // Taken from the bag's position after its slide has ended; measured earlier, the mouth
        // would lie kBagOffset to the side.
        mouth->x = specimenBag_->x;
        mouth->y = specimenBag_->y - kBagMouthRise;
        // The strip is there only for the overlap test and for placing the hint arrow.
        mouth->isVisible = false;
        view().insert(mouth);
        v.targetArea = mouth;
    }
}

bool LabScene::OnVialTouch(engine::TouchEvent& e, int index) {
    if (index < 1 || index > static_cast<int>(vials_.size())) return false;
    Vial& v = vials_[static_cast<std::size_t>(index - 1)];
    // A bagged vial refuses further touches, so it cannot be counted twice.
    if (v.bagged || !v.group->exists()) return false;
    return engine::ui::Drag(engine(), v.group, v.hold, e,
                            {.follow = engine::ui::Follow::GrabOffset,
                             .began = [this, &v] { AddHintArrow(v.targetArea); },
                             .moved =
                                 [this, &v] {
                                     // The vial drops as soon as it touches the mouth during the
                                     // drag, without waiting for the finger to lift.
                                     if (IsOverlapping(v.group, v.targetArea)) DropVial(v);
                                 },
                             .ended =
                                 [this, &v] {
                                     ClearHintArrows();
                                     v.group->x = v.originalX;
                                     v.group->y = v.originalY;
                                 },
                             // Another finger's lift on it is not its release.
                             .endOnlyWhenHeld = true});
}

void LabScene::DropVial(Vial& v) {
    // The listener goes and the vial is marked bagged before the hold ends, so no later touch can
    // pull it out of its glide.
    v.group->removeListener(v.listener);
    v.listener = 0;
    v.bagged = true;
    engine::ui::LetGo(engine(), v.group, v.hold);
    ClearHintArrows();

    // Turn about the centre of its content from here on, without moving.
    engine::Vec2 centre{0, 0};
    // If the group has no box, the centre stays at zero and the position does not change.
    if (const auto box = v.group->contentBox()) {
        centre = {(box->xMin + box->xMax) / 2, (box->yMin + box->yMax) / 2};
    }
    v.group->anchorContent = true;
    v.group->x += centre.x;
    v.group->y += centre.y;

    // Only the slide of the third drop finishes, whichever slide ends last.
    const bool last = ++baggedCount_ == kVials;
    // The slot belongs to the vial's number, not to the order of dropping: vial 2 takes the second
    // slot even when it is dropped first.
    const Placement& slot = kBagSlots[static_cast<std::size_t>(v.index - 1)];
    // The group's position now stands for its centre, so the centre is added to the slot as well.
    // With a slot at 0.1 of a width of 1000 and a centre at 160, x ends at 260.
    tween(v.group, {.x = slot.x * content().W_ + centre.x,
                    .y = slot.y * content().H_ + centre.y,
                    .rotation = slot.rotation,
                    .timeMs = kToSlotMs,
                    .onComplete =
                        [this, last] {
                            if (last) FinishLab();
                        },
                    .tag = "animations"});
}

void LabScene::FinishLab() {
    ++finishes_;
    // The bag is not part of the tray, so both move by the same distance in the same time to keep
    // the vials in place inside the bag. Only the tray's tween continues to the next scene, so the
    // change happens once.
    tween(specimenBag_,
          {.x = specimenBag_->x + kBagOffset, .timeMs = kLeaveMs, .tag = "animations"});
    tween(vialTray_, {.x = vialTray_->x + kBagOffset,
                      .timeMs = kLeaveMs,
                      .onComplete =
                          [this] {
                              tween(nullptr, {.timeMs = kLeaveWaitMs,
                                              .onComplete =
                                                  [this] {
                                                      const std::string& next = profile().nextScene;
                                                      // A profile without a next scene stays here with the
                                                      // bag and tray moved away.
                                                      if (next.empty()) return;
                                                      engine().scenes().gotoScene(
                                                          next, engine::Transition::plainFade());
                                                  },
                                              .tag = "animations"});
                          },
                      .tag = "animations"});
}

// --- Hint arrows ---

void LabScene::AddHintArrow(const engine::Obj& object) {
    if (!object || !uiGroup()) return;
    // The group is made on first use and shared by all arrows of one drag, so they can be removed
    // together.
    if (!arrowGroup_) {
        arrowGroup_ = std::make_shared<engine::Group>();
        arrowGroup_->name = "arrowGroup";
        uiGroup()->insert(arrowGroup_);
    }
    auto arrow =
        engine().newImage(Guidance::kArrowPicture, Guidance::kArrowSize, Guidance::kArrowSize);
    arrow->name = "labArrow";
    arrow->rotation = 180;
    // The object's own place in its parent: the arrows stand where the vials come to rest,
    // also while the tray still slides in.
    arrow->x = object->x + Guidance::kArrowSize;
    arrow->y = object->y + Guidance::kArrowSize / 2;
    arrowGroup_->insert(arrow);
    // All arrows blink under one tag, which lets ClearHintArrows stop them with a single call.
    Blink(*this, arrow, "arrow", Guidance::kBlinkMs);
}

void LabScene::ClearHintArrows() {
    // The blinking stops before its pictures are removed. The reset afterwards makes the next
    // AddHintArrow build a new group instead of filling the removed one.
    CancelTag("arrow");
    if (arrowGroup_) arrowGroup_->removeSelf();
    arrowGroup_.reset();
}

}  // namespace medplay
