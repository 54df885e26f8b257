// The free-play frame of the puppy-care scenes: a dog of the breed in selectedChar, tool pages
// stepped by page buttons, invisible targets on the dog, and the end page with stickers,
// saving and the way home. Every tool reacts whenever it is dragged onto its own target, in
// any order and as often as the player likes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentTable.h"
#include "engine/Scene.h"
#include "procedures/EndPage.h"
#include "procedures/ToolPlayScene.h"
#include "puppy/CareEffects.h"
#include "shell/Shell.h"

namespace medplay {

// Towel picture n (1-3).
inline constexpr int kTowelPictures = 3;
std::string TowelPicture(int n);

// What a puppy-care scene is, as data.
struct CareDefinition {
    // The content table the scene reads; none: the standard table.
    const ContentTable* table = nullptr;
    int pageCount = 3;  // the last page is the end page
    const std::optional<LayoutRecord> ContentTable::*background = nullptr;
    const RecordList ContentTable::*decorations = nullptr;
    const RecordList ContentTable::*toolTable = nullptr;
    // The record named "towel" shows one of the towel pictures, drawn afresh each visit.
    bool towelDrawnAfresh = false;
    std::vector<PetFigureLayout> figures;
    // The figures go beneath the decorations instead of above them.
    bool figuresFirst = false;
    std::string blinkTag = "animations";
    // Shown at alpha 0.01 unless they say otherwise: invisible, and their bounds count.
    std::vector<ToolTarget> targets;
    // NAMEs not listed stay still pictures.
    ListenerTable listeners;
    CopyTable copies;
    // A tool comes to the front at every touch event; else only while it is held.
    bool toolsToFrontAlways = true;
    bool sprayBurst = false;
    AccessoryPicker::Options picker;
    // Tags of this scene's tweens that the exit cancels, and whether it stops the effects.
    std::vector<std::string> exitTags;
    bool stopSoundsOnExit = false;
    // The exit ends every wait and tween of the visit, tagged or not.
    bool cancelWorkOnExit = false;
    // A tool touch the scene ignores goes on to what lies beneath.
    bool ignoredTouchesPass = false;
    // The exit puts the menu music back when another music channel is in force.
    bool restoresMenuMusic = false;
};

// The drinking picture a bottle turns into for a while.
struct DrinkArt {
    static constexpr const char* kPicture = "Images/food/Tuvash_Tools_Bottle2.png";
    static constexpr double kMs = 1000;
    double size = 256;
    engine::Vec2 at{};
    const char* tag = "";  // of the wait; none by default
    // The bottle takes no touch while it is drunk (else, hidden, it takes none anyway).
    bool deaf = true;
};

class CareScene : public ToolPlayScene {
  public:
    // The end page's own buttons.
    static constexpr const char* kStickersButton = "Tamsorel_Stickers.png";
    static constexpr double kStickersSize = 120;
    static constexpr const char* kSaveButton = "gallery.png";
    static constexpr double kSaveSize = 128;
    static constexpr double kTargetAlpha = 0.01;
    static constexpr const char* kDabPicture = "Images/tools/Pettigrace_Tools_Ointment_002.png";
    static constexpr double kDabWidth = 109.5;
    static constexpr double kDabHeight = 81;
    static constexpr double kDabRestMs = 1500;
    static constexpr double kDabFadeMs = 800;

    CareScene(const engine::SceneContext& ctx, Shell& shell, CareDefinition definition);

    // Builds the visit: stickers' group, spray drops, pages, background, decorations and dog,
    // tools, targets, listeners, buttons on page 1, the sticker picker.
    void create() override;
    // Removes the placed stickers, the spray drops and every picture made outside the scene's
    // groups (copies, drops, the gel), cancels the definition's tags, stops the effects when
    // it says so.
    void exit() override;

    // --- What branches call. ---
    // The tool fades to alpha 0 where it is (tag "animations"), then goes back to its tray
    // (ReleaseTool) and `then` runs. A deaf tool is let go and takes no touch until then.
    void FadeAndReturn(const engine::Obj& tool, double ms, bool deaf,
                       std::function<void()> then = {});
    // After restMs (none: at once) the object fades to alpha 0 in fadeMs, both tagged
    // "animations"; then `then` runs with it, or else it is removed.
    void RestAndFade(const engine::Obj& obj, double restMs, double fadeMs,
                     std::function<void(const engine::Obj&)> then = {});
    // ms later (a wait on `on`, tagged "animations") every effect stops and the dog's voice
    // plays.
    void VoiceAfter(const engine::Obj& on, double ms, bool puppy);
    // The bottle hidden on its tray place, the drinking picture in its page for 1000 ms, the
    // arrow gone; then the bottle shows (and listens) again, the picture goes and `then` runs.
    void DrinkFromBottle(const engine::Obj& bottle, const DrinkArt& art,
                         std::function<void()> then = {});
    // Only while no dab shows: GEL and a dab at `at` in the ointment's page, the ointment in
    // front of it; 1500 ms later the dab fades out in 800 ms and goes.
    void DabOintment(const engine::Obj& ointment, engine::Vec2 at);
    // HAIRSPRAY; the spray let go, deaf and parked, and a burst 15 right of and 100 above the
    // park; the burst's end brings it home.
    void RashSpray(const engine::Obj& spray, engine::Vec2 park);
    // A picture the player may move: touch-down pops and puts it under the finger, it follows
    // while held and stays where it is let go.
    void MakeMovable(const engine::Obj& item);
    // A tap removes the picture at once.
    static void RemovedByTap(const engine::Obj& item);
    // The picture falls 200 units while it fades out in 400 ms (tag "animations"), deaf to
    // taps, and is removed.
    void FallAway(const engine::Obj& item);
    static constexpr double kFallMs = 400;
    // The breed's voice: PUPPY_SOUNDS (MOM_SOUNDS when not puppy).
    void PlayDogVoice(bool puppy) { shell().PlayDogSound(breed(), puppy); }
    void StopSounds() { shell().StopSoundEffect(); }

    // The scene's accessory category of that name (nothing for an unknown name).
    void OpenAccessoryPicker(const std::string& category);
    // One burst at (x, y); when its last drop lands the tool's drag ends and it listens again.
    void PlaySprayBurst(double x, double y, const engine::Obj& tool);
    // COMB; the comb back in its tray and hidden; three strokes of the stroke picture in the
    // comb's page from p1, p2, p3 (COMB at the second and third), a fade, and the comb shown.
    void CombStroke(const engine::Obj& comb, const CombPoints& points);

    // --- The visit's state. ---
    const CareDefinition& definition() const { return def_; }
    // selectedChar as a breed, read afresh at each call.
    int breed() const { return BreedNumber(shell()); }
    const engine::Obj& bg() const { return bg_; }
    const std::vector<engine::Obj>& decorations() const { return decorations_; }
    const std::vector<PetFigure>& figures() const { return figures_; }
    const AccessoryPicker& picker() const { return picker_; }
    const SprayBurst& sprayBurst() const { return spray_; }
    // The last drinking picture, or null.
    const engine::Obj& drinkPicture() const { return drinkPicture_; }
    // The ointment's dab, or null.
    const engine::Obj& dab() const { return dab_; }

  protected:
    // --- Hooks for the scenes. ---
    // A copy of the tool record, before its tool is made (the table keeps its own).
    virtual void PrepareToolRecord(LayoutRecord&) {}
    // The group between baseGroup and the tool pages, made at the start of create; none by
    // default.
    virtual engine::GroupRef MakeSceneLayer() { return nullptr; }
    virtual void OnDecorationsBuilt() {}
    // Tools made, before the targets.
    virtual void OnToolsBuilt() {}
    // After each page change, the tool pages applied.
    virtual void OnPageShown(int) {}
    // A choice of the accessory picker (its category and picture).
    virtual void OnAccessoryChosen(const std::string& /*cat*/, const std::string& /*file*/) {}
    // Made last of all, above the sticker picker's groups in baseGroup terms.
    virtual void OnCreated() {}

    // The tool pages, then OnPageShown.
    void ApplyToolPages(int page) override;

  private:
    void BuildTools();
    void BuildFigures();
    // Stroke i (from 0) of the comb picture, or the fade after the last.
    void CombStrokeStep(const std::weak_ptr<engine::DisplayObject>& stroke,
                        const std::weak_ptr<engine::DisplayObject>& comb, const CombPoints& points,
                        int i);

    const CareDefinition def_;
    AccessoryPicker picker_;
    SprayBurst spray_;
    engine::GroupRef sceneLayer_;
    engine::Obj bg_;
    std::vector<engine::Obj> decorations_;
    std::vector<PetFigure> figures_;
    engine::Obj drinkPicture_;
    engine::Obj dab_;
};

// The end page of every puppy-care scene: its two buttons, the page buttons of the table, an
// interstitial on each entry and none from home.
EndPageLayout CareEndPageLayout(const ContentTable& table, int pageCount);

// A factory for SceneManager::registerScene.
template <class T>
engine::SceneFactory CareSceneFactory(Shell& shell, CareDefinition definition) {
    return [&shell, definition = std::move(definition)](const engine::SceneContext& ctx) {
        return std::make_unique<T>(ctx, shell, definition);
    };
}

}  // namespace medplay
