// The ear's last phase: the problems of the patient's description file, cleaned away in any
// order by holding the tool each names over it, watched frame by frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "bodypart/BodyPartScene.h"
#include "utility/Kit.h"

namespace medplay {

// A cleaning tool by NAME: its hit rectangle's offset from the tool, the frames of contact
// that clear an object at full alpha, and whether the beam shows while it is held.
struct CleaningTool {
    const char* name;
    engine::Vec2 mod;
    int hits;
    bool beam;
};

inline constexpr CleaningTool kCleaningTools[] = {
    {"water_sprayer", {-23, -125}, 20, false},
    {"suction", {-5, -170}, 1, false},
    {"laser", {-90, -265}, 20, true},
    {"burn", {-90, -265}, 20, true},
};

class CleaningPhase {
  public:
    static constexpr const char* kBackdrop = "Images/background/Trallis_Ear_BG2.png";
    static constexpr double kRectSize = 30;
    static constexpr engine::Vec2 kBeamFromTool{-55, -170};

    explicit CleaningPhase(BodyPartScene& scene);
    CleaningPhase(const CleaningPhase&) = delete;
    CleaningPhase& operator=(const CleaningPhase&) = delete;

    // The hidden beam, into baseGroup just above overlayGroup.
    void MakeBeam();
    // At full black: the cleaning view over the problems of "ear_patient" + N, the cleaning
    // tools' page, rectangles and listeners, and the per-frame watch. A problem out of reach
    // is left out, with a console line. With nothing a tool can remove the closing fade
    // starts at once.
    void Start();
    // The per-frame watch goes (leaving the scene).
    void Stop();
    // One frame of cleaning under the held tool.
    void UpdateCleaning();

    bool watching() const { return frameListener_ != 0; }
    // The closing fade has begun.
    bool finished() const { return finished_; }
    const utility::Assets& problems() const { return problems_; }
    const engine::GroupRef& problemGroup() const { return problemGroup_; }
    const engine::Obj& heldTool() const { return held_; }
    const engine::Obj& laserBeam() const { return beam_; }
    // The hit rectangle of the tool of that NAME, or null.
    engine::Obj rectArea(const std::string& name) const;
    // An object that some cleaning tool on the tray removes.
    bool Cleanable(const engine::Obj& problem) const;
    // Why no finger can clean the cleanable problem, or null: it must show on the screen, and
    // its tool's hit rectangle must reach it while the finger stays on the screen.
    const char* OutOfReach(const engine::Obj& problem) const;

  private:
    bool OnCleaningToolTouch(engine::TouchEvent& e);
    // The "ended" handling; disable: the tool's kind is cleared.
    void Release(const engine::Obj& tool, bool disable);
    void ShowBeam(const engine::Obj& tool);
    void PlaceRect(const engine::Obj& tool, double x, double y);
    void End();

    BodyPartScene& s_;
    utility::Kit kit_;
    engine::Obj beam_;
    engine::GroupRef problemGroup_;
    utility::Assets problems_;
    std::map<std::string, engine::Obj, std::less<>> rects_;
    engine::Obj held_;
    engine::EventBus::Id frameListener_ = 0;
    bool finished_ = false;
};

}  // namespace medplay
