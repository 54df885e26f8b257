// The baby-care frame: one animated baby over a scene picture, tools on pages that slide
// sideways and act on the baby through a sensor that rides along with the dragged tool, tested
// every frame, and an end page with stickers, the photo capture and the way home. Choosing a
// sticker is a substate with an overlay of its own; a scene may add one more (dress-up).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/BabyContentTable.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Drag.h"
#include "procedures/EndPage.h"
#include "shell/Shell.h"

namespace medplay {

// Fields of every object made from TOOLS (not in the dress-up scene, where nothing is dragged).
struct BabyToolFields : engine::ui::DragHold {
    bool canDrag = true;  // false from its first move until it is back on its tray place
    double xFirst = 0;    // its tray place
    double yFirst = 0;
    int toolValue = 0;  // its number in tools(), from 1
    double sensorOffsetX = 0;
    double sensorOffsetY = 0;
    std::optional<double> rot;
    std::optional<int> sound;
    int pVal = 0;
    // The bath counts a tool's frames on the body towards its next action; the soap keeps the
    // number of suds in parIndex.
    int counter = 0;
    int maxCount = 0;
    int parIndex = 0;
};

// The sensor keeps the tool that moved last, also after its release.
struct SensorFields {
    std::string name;
    int toolValue = 0;
};

// A picture that runs from a place of its own and comes back to it (a tear).
struct HomePlace {
    double x0 = 0;
    double y0 = 0;
};

// The baby shown for selectedChar: unset is baby 1, any other number is clamped to 1..5.
int BabyNumber(const Shell& shell);

// How a scene's copy of the frame differs beyond its hooks.
struct BabyFrameForm {
    // Side of the sensor; 0: no sensor and no tool drags.
    double sensorSize = 50;
};

// One per visit. The frame and its scenes start their tweens and timers through the scene
// (tween, after), so they end when the scene is removed; leaving stops no sound. While the
// scene is current the shell calls UpdateGameplay every frame.
class BabyCareScene : public engine::Scene {
  public:
    static constexpr double kSlideMs = 200;
    static constexpr double kFlyBackMs = 200;
    static constexpr const char* kIdle = "IDLE";
    static constexpr const char* kCry = "CRY";
    static constexpr const char* kFed = "FED";

    BabyCareScene(const engine::SceneContext& ctx, Shell& shell, const BabyContentTable& table,
                  BabyFrameForm form = {});
    ~BabyCareScene() override;

    // Builds the layers and starts in the play substate on page 1.
    void create() override;
    // Removes the scene the player came from.
    void enter() override;
    // The shell's UpdateGameplay hook of this visit does nothing from now on.
    void destroy() override;

    // --- Entry points. ---
    // In the play substate: CheckToolContacts, then UpdateBabyState; else nothing.
    void UpdateGameplay();
    // The touch listener of every clickable object; hands the event to the substate's handler
    // and takes the touch.
    bool OnGameplayTouch(engine::TouchEvent& e);
    void ChangeSubstate(int substate);
    // The sensor lies on the baby's sensor: their boxes overlap within COLLISION_OFFSET.
    bool CheckObjectCollision(const engine::Obj& a, const engine::Obj& b) const;

    // --- Frame operations. ---
    void ShowPageButtons();
    // One page forward (+1) or back (-1), in kSlideMs; the page buttons wait for the end.
    void SlideToolPages(int direction);
    void PlaceSticker(int n) { endPage_.PlaceSticker(n); }
    void UndoSticker() { endPage_.UndoSticker(); }
    bool SaveToAlbum() { return endPage_.SaveToAlbum(); }

    // --- The visit's state, read-only. ---
    const BabyContentTable& table() const { return table_; }
    Shell& shell() const { return shell_; }
    int substate() const { return substate_; }
    int currToolGroup() const { return currToolGroup_; }
    bool canSwipe() const { return canSwipe_; }
    const std::string& state() const { return state_; }
    const std::shared_ptr<engine::FrameAnimation>& Char() const { return char_; }
    // Every object made from TOOLS, page after page; tool n at n - 1.
    const std::vector<engine::Obj>& tools() const { return tools_; }
    engine::Obj ToolAt(int toolValue) const;
    const std::vector<engine::GroupRef>& toolPages() const { return toolPages_; }
    const engine::Obj& sensorRect() const { return sensorRect_; }
    const engine::GroupRef& playLayer() const { return playLayer_; }
    const engine::GroupRef& babyGroup() const { return babyGroup_; }
    const engine::GroupRef& uiGroup() const { return uiGroup_; }
    const engine::GroupRef& stickerOverlay() const { return endPage_.StickerPicker(); }
    const engine::GroupRef& dressOverlay() const { return dressOverlay_; }
    const engine::GroupRef& placedStickerGroup() const { return endPage_.placedStickerGroup(); }
    // The page buttons by INDEX_ number.
    engine::Obj GameplayButton(int index) const { return endPage_.GameplayButton(index); }
    const EndPage& endPage() const { return endPage_; }

  protected:
    // --- Hooks of the scenes. ---
    // The sensors and pictures that sit on the baby, into babyGroup (char_ is there, blinking).
    virtual void BuildBabyParts() {}
    // Groups between babyGroup and the tool pages.
    virtual void BuildBelowPages() {}
    // Sprites above the placed stickers, into playLayer.
    virtual void BuildEffects() {}
    // Overlays above the sticker list, into the view (set dressOverlay_ for the dress substate).
    virtual void BuildOverlays() {}
    // A tool is grabbed (after it took the finger): by default its sound, when it has one.
    virtual void OnGrab(const engine::Obj& tool);
    // A held tool is let go (after it was sent home).
    virtual void OnRelease(const engine::Obj&) {}
    // Every frame of the play substate: what dragged tools do on the baby, then the baby's cycle.
    virtual void CheckToolContacts() {}
    virtual void UpdateBabyState() {}
    // A touch in the play substate on a name of the scene's own; true when it was one.
    virtual bool OnSceneName(const engine::Obj&, engine::TouchEvent&) { return false; }
    virtual void SubstateDressUITouch(engine::TouchEvent&) {}

    // --- What scenes call. ---
    void PlaySound(int index) { shell_.PlayGameSound(index); }
    // The object takes its touches through OnGameplayTouch.
    void Listen(engine::DisplayObject& obj);
    // A picture of the record into the group, hidden when not shown.
    engine::Obj MakePicture(const LayoutRecord& r, engine::Group& into, bool shown = false);
    // A hidden picture of the record at the baby's position plus the record's offsets.
    engine::Obj MakePart(const BabyPartRecord& r, engine::Group& into);
    // The table's TEAR pictures into babyGroup, hidden, each at its home place.
    std::vector<engine::Obj> MakeTears();
    // Pictures 1 to 2 for ever at ANIM_SPEED_BLINKING; pictures 3 to 4 at ANIM_SPEED_CRYING.
    void SetBlinking();
    void SetCrying();
    void SetState(std::string state) { state_ = std::move(state); }
    // The baby's position (its reference point), from which its parts are placed.
    engine::Vec2 BabyPosition() const;
    // The tool at the sensor's toolValue, or null.
    engine::Obj SensorTool() const;
    // The sensor back where it meets nothing.
    void ParkSensor();
    // The tool flies to its tray place with rotation 0 in kFlyBackMs; it can be grabbed again
    // when it arrives, then `then` runs.
    void SendHome(const engine::Obj& tool, std::function<void()> then = {});
    // Its rotation becomes its rot when it has one and stands upright.
    static void Tilt(const engine::Obj& tool);
    // The tool's page lets it go where it is: the touch focus is released and it is no longer
    // held, so the rest of the touch does nothing to it.
    void TakeFromFinger(const engine::Obj& tool);
    // Tears fall again and again: each hidden one shows at its home place and falls 100 units
    // in 500 ms, fading out, then waits hidden at home.
    void RunTears(const std::vector<engine::Obj>& tears);
    engine::GroupRef dressOverlay_;

  private:
    void BuildBaby();
    void BuildToolPages();
    void BuildGameplayUI();
    void BuildStickerPicker();
    void SubstatePlayUITouch(engine::TouchEvent& e);
    void SubstateStickerUITouch(engine::TouchEvent& e);
    void ToolDrag(const engine::Obj& tool, engine::TouchEvent& e);
    void GoHome();
    bool IsHeld(const engine::Obj& obj) const;

    Shell& shell_;
    const BabyContentTable& table_;
    const BabyFrameForm form_;
    EndPage endPage_;
    // Makes the shell's UpdateGameplay hook of this visit a no-op once the scene is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int substate_ = 0;
    int currToolGroup_ = 1;
    bool canSwipe_ = true;
    std::string state_;
    engine::GroupRef playLayer_;
    engine::GroupRef uiGroup_;
    engine::GroupRef babyGroup_;
    std::vector<engine::GroupRef> toolPages_;
    std::vector<engine::Obj> tools_;
    engine::Obj gameplayBG_;
    engine::Obj pad_;
    engine::Obj sensorRect_;
    std::shared_ptr<engine::FrameAnimation> char_;
};

// A factory for SceneManager::registerScene: one scene class, its table.
template <class T>
engine::SceneFactory BabySceneFactory(Shell& shell, const BabyContentTable& table) {
    return [&shell, &table](const engine::SceneContext& ctx) {
        return std::make_unique<T>(ctx, shell, table);
    };
}

}  // namespace medplay
