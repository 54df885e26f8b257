// The application shell: the game state the scenes share, the object factories that turn
// layout records into display objects, the sound functions and the two app-wide listeners.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LayoutRecord.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "shell/WaterfallEntry.h"

namespace medplay {

using TouchHandler = std::function<bool(engine::TouchEvent&)>;
using FrameHook = std::function<void()>;
using ButtonHandler = std::function<void(const engine::ui::ButtonEvent&)>;

class Shell {
  public:
    explicit Shell(engine::Engine& engine);
    // Removes the listeners it installed; the engine must outlive the shell.
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    engine::Engine& engine() const { return engine_; }

    // --- Game state, for the whole run; nothing of it is saved by the shell. ---

    // Procedure number: 1-6 in standard and vaccine mode, 1-2 in line mode.
    std::optional<int> selectedProcedure;
    // Patient number 1-3 (a breed 1-5 in the puppy-care scenes). Read it through
    // PatientNumber() where an unset value must mean the first patient, and through
    // BreedNumber() in the puppy-care scenes.
    std::optional<int> selectedChar;
    // Number of the last picture the file form of saving wrote, 0-16 (0: none yet).
    int imagesSaved = 0;
    // While true, neither music nor effects start.
    bool isMusicStop = false;
    bool ENABLE_DEMO_GAME_BUTTON = true;
    std::string MORE_GAMES_LINK;
    std::string DEMO_GAME_URL;
    // Taken by the advertising waterfall when it is initialised; later edits do nothing.
    WaterfallOrder WATERFALL_ORDER;
    // The channel the music functions treat as the music channel, read at every call.
    // Scenes that play a lullaby change it and set it back to MENU_CHANNEL.
    int MUSIC_CHANNEL = 1;
    // Preloaded effects: entry i is effect index i + 1 of the standard catalogue.
    std::vector<engine::SoundHandle> soundHandles;

    // --- Handlers and hooks in force. Each screen sets its own while it is built. ---

    // Attached by ApplyLayout to clickable records built on the menu screens: a copy of
    // the slot as it stands when the object is built, so later changes leave built
    // objects alone.
    TouchHandler OnMainmenuTouch;
    TouchHandler OnModeTouch;
    TouchHandler OnSelectProcedureTouch;  // the three procedure screens
    TouchHandler OnSelectPatientTouch;    // the two patient screens
    // Called once per frame while "mainmenu" is current.
    FrameHook UpdateMainmenu;
    // Called once per frame while a scene whose name begins with "baby" is current.
    FrameHook UpdateGameplay;
    // Where OnFactoryButtonEvent sends button events in "gameplay" and "mainmenu".
    ButtonHandler OnGameplayUITouch;
    ButtonHandler OnMainmenuUITouch;

    // --- Factories. None inserts the object anywhere: the caller's group owns it. ---

    // An image of IMG, W by H.
    std::shared_ptr<engine::Image> CreateImage(const LayoutRecord& r);
    // Frames FILE_NAME + n + FILE_TYPE for n = 1..MAX_FRAME, each W by H, stopped on frame
    // 1; ANIM_SPEED sets its speed.
    std::shared_ptr<engine::FrameAnimation> CreateFrameAnimation(const LayoutRecord& r);
    // TEXT in FONT_TYPE at FONT_SIZE, wrapped to WRAP_X when WRAP; COLOR sets its colour.
    std::shared_ptr<engine::Text> CreateText(const LayoutRecord& r);
    // A W by H rectangle.
    std::shared_ptr<engine::RectShape> CreateRect(const LayoutRecord& r);
    // A push button W by H, its left and top edge at X and Y, showing IMGDEF (IMGOVR while
    // pressed) and the label LABEL; its events go to OnFactoryButtonEvent.
    std::shared_ptr<engine::ui::Button> CreateButton(const LayoutRecord& r);
    // The sheet IMG (WHOLE_WIDTH by WHOLE_HEIGHT, NUM_FRAME cells of PIECE_WIDTH by
    // PIECE_HEIGHT, row by row) playing the first SEQUENCE entry, or every cell for ever
    // when there is none.
    std::shared_ptr<engine::FrameAnimation> CreateSprite(const LayoutRecord& r);
    // A scroll view set from the record; no layout step. The listener, when given,
    // receives the view's scroll events (records carry no code).
    std::shared_ptr<engine::ui::ScrollView> CreateScrollview(
        const ScrollViewRecord& r,
        std::function<void(const engine::ui::ScrollEvent&)> listener = {});

    // --- Sound. Effect indices are those of either catalogue. ---

    // Plays the preloaded effect on the lowest idle channel from 2 to 30; repeats until
    // stopped when loop is true. Dropped silently when every such channel is busy, when
    // the index has no preloaded effect, or while isMusicStop is true.
    void PlayGameSound(int index, bool loop = false);
    // Stops every channel but the music channel.
    void StopSoundEffect();
    // Streams the music entry of the music channel on it, unless that music already plays.
    void PlayMusic();
    void StopMusic();
    // kind "BG": the music channel's volume; "FX": every other channel's. Volume 0 when
    // muted, 1 otherwise; any other kind does nothing.
    void SwitchMute(bool mute, std::string_view kind);
    // True when any channel but the music channel has volume 0.
    bool getIsSoundMuted() const;
    // Plays the effect listed for breed `number` (PUPPY_SOUNDS, or MOM_SOUNDS when not
    // puppy); nothing when the list has no such entry.
    void PlayDogSound(int number, bool puppy);
    // Preloads every effect of the standard catalogue into soundHandles.
    void InitSoundGame();
    int GetMusicChannel() const { return MUSIC_CHANNEL; }

    // --- Start-up and listeners. ---

    // Goes to "mainmenu" without a transition.
    void InitMainGame();
    // Per-frame listener: the hooks above, by the current scene's name.
    void OnFrameUpdate(const engine::AppEvent& e);
    // System listener: console lines on suspend and resume; resume sends "checkCacheAd".
    void OnSystemEvent(const engine::AppEvent& e);
    // Puts the two listeners above on the engine's bus, for the shell's whole life.
    void InstallListeners();

  private:
    // Reference point, position, scale, name and file, rotation, animation speed, and on
    // the menu screens the touch handler of the screen being built.
    void ApplyLayout(engine::DisplayObject& obj, const LayoutRecord& r);
    // Hands a button event on by the current scene's name; always answers true.
    bool OnFactoryButtonEvent(const engine::ui::ButtonEvent& e);
    // The menu handler for clickable records built in the named scene; null for none.
    const TouchHandler* MenuHandlerFor(std::string_view sceneName) const;
    // Full path of a resource, as the mixer needs it.
    std::string ResourcePath(const std::string& path) const;

    engine::Engine& engine_;
    // One stream per music file: the mixer offers no way to release one.
    std::vector<engine::SoundHandle> streams_;
    std::vector<engine::EventBus::Id> listeners_;
};

// The patient number scenes should show: selectedChar when it is 1-3, else 1. Does not
// write selectedChar back.
int PatientNumber(const Shell& shell);

// The breed the puppy-care scenes show: selectedChar clamped to 1-5, 1 when unset (nothing
// sets a breed, and a number outside 1-5 has no dog pictures). Does not write it back.
int BreedNumber(const Shell& shell);

}  // namespace medplay
