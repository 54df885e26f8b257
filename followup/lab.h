// The lab scene that follows every procedure: three blood vials are labelled, then dragged
// into a specimen bag, and the run goes on to the feeding scene.
#pragma once

#include <array>
#include <vector>

#include "content/manifest.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// "lab" (standard mode) and "lab_vaccine" (vaccine and line mode): the one-phase frame with
// the single step "label", which never completes through CompleteStep.
class LabScene : public ProcedureScene {
  public:
    static constexpr int kVials = 3;
    static constexpr double kSlideInDelayMs = 400;
    static constexpr double kSlideInMs = 400;
    static constexpr double kTrayStartX = -200;
    static constexpr double kBagOffset = 400;  // off screen to the right, before and after
    static constexpr double kBagArrivalMs = 300;
    static constexpr double kToSlotMs = 400;
    static constexpr double kLeaveMs = 400;
    static constexpr double kLeaveWaitMs = 400;
    static constexpr double kBagMouthRise = 220;  // the mouth lies this far above the bag

    // One vial group of the tray, vial `index` (1-3) at vials[index - 1].
    struct Vial {
        int index = 0;
        engine::GroupRef group;  // in vialTray, at the tray's origin
        engine::Obj vial;        // the picture the label is tested against
        engine::Obj label;       // the label stuck on it, once labelled
        bool labeled = false;
        // Bagging stage: its place on the table, the bag mouth it must touch, its listener.
        double originalX = 0;
        double originalY = 0;
        engine::Obj targetArea;
        engine::ListenerId listener = 0;
        engine::ui::DragHold hold;
        bool bagged = false;
    };
    // Where vial n comes to rest: the group's place in the tray (fractions of the content
    // width and height) and its angle; the group turns about the centre of its content.
    static constexpr std::array<Placement, kVials> kBagSlots = {{
        {.x = 0.6, .y = 0, .rotation = -90},
        {.x = 0.62, .y = 0, .rotation = 90},
        {.x = 0.5, .y = -0.005, .rotation = 90},
    }};

    LabScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
             ModeProfile profile);

    // Asks for an interstitial before anything is built, then the frame's create.
    void create() override;
    // The vials slide in (a 400 ms wait, a 400 ms slide); the scene before is removed.
    void enter() override;

    // The background takes the patient's place.
    void BuildPatient(engine::Group& group) override;
    // The rest of the lab's tray: the label's listener, the bag and the vial tray.
    void AttachToolListeners() override;

    bool OnLabelTouch(engine::TouchEvent& e);
    bool OnVialTouch(engine::TouchEvent& e, int index);
    void PlaceLabel(Vial& v);
    void StartBagging();
    void FinishLab();
    // One more arrow blinking beside the object (tag "arrow"); earlier arrows stay.
    void AddHintArrow(const engine::Obj& object);
    void ClearHintArrows();
    int LabelledCount() const;

    const engine::Obj& label() const { return label_; }
    const engine::Obj& specimenBag() const { return specimenBag_; }
    const engine::GroupRef& vialTray() const { return vialTray_; }
    // In uiGroup while arrows show.
    const engine::GroupRef& arrowGroup() const { return arrowGroup_; }
    const std::vector<Vial>& vials() const { return vials_; }
    int baggedCount() const { return baggedCount_; }
    bool bagging() const { return bagging_; }
    int finishes() const { return finishes_; }  // FinishLab runs

  private:
    engine::Obj label_;
    engine::Obj specimenBag_;
    engine::GroupRef vialTray_;
    engine::GroupRef arrowGroup_;
    std::vector<Vial> vials_;
    int baggedCount_ = 0;
    bool bagging_ = false;
    int finishes_ = 0;

    // The label's release: arrows gone, focus released, back on its tray place.
    void ReturnLabel();
    void DropVial(Vial& v);
};

// The profiles of the two lab scenes.
ModeProfile LabProfile(PlayMode mode);
ProcedureDefinition LabDefinition();
// The pictures the lab scenes build in code.
void AddLabAssets(std::vector<AssetEntry>& out);

}  // namespace medplay
