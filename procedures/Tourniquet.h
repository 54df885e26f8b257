// The tourniquet sub-steps of the blood draws: the band branch with the fist pump, and the
// release that closes the cotton step.
#pragma once

#include <vector>

#include "engine/DisplayObject.h"
#include "procedures/ProcedureScene.h"

namespace medplay {

// Where the pump's pictures go, as fractions of the content width and height (sizes in
// content units).
struct TourniquetLayout {
    double handX = 0.55;
    double handY = 0.72;
    double handW = 250;
    double handH = 200;
    double veinX = 0.53;
    double veinY = 0.35;
};

// One per scene visit; it lives inside the scene it was made for. The tourniquet's place
// comes from the profile's place "tourniquet" of the visit's patient (x, y, rotation); when
// the profile also has "tourniquetVein", the tourniquet jumps to that y the moment the vein
// starts to show. The arm frames are the scene's patientFrames.
class Tourniquet {
  public:
    static constexpr const char* kPicture = "Images/tools/Vornel_Tourniquet1b.png";
    static constexpr double kWidth = 342;
    static constexpr double kHeight = 364;
    static constexpr const char* kVeinPicture = "Images/tools/Vornel_Vein1.png";
    static constexpr double kVeinWidth = 147;
    static constexpr double kVeinHeight = 452;
    static constexpr double kHandAlpha = 0.01;  // unseen, yet it takes touches
    static constexpr double kPumpFrameMs = 300;
    static constexpr double kVeinFadeMs = 300;
    static constexpr double kReleaseFadeMs = 400;
    static constexpr double kReleaseWaitMs = 400;
    // Between the release arrow and the tourniquet's box.
    static constexpr double kArrowGap = 5;
    static constexpr const char* kPumpBanner = "text_pump.png";

    explicit Tourniquet(ProcedureScene& scene, TourniquetLayout layout = {});
    Tourniquet(const Tourniquet&) = delete;
    Tourniquet& operator=(const Tourniquet&) = delete;

    // The band step's branch: PLACE_SOUND, the drag ends, the band hides on its target, the
    // tourniquet goes on the arm, "text_pump.png" replaces the banner, then FistPump.
    void PlaceBand(const engine::Obj& band);
    // The hand area waits for a finger lifted over it (wherever the touch began); then the
    // arm frames change every 300 ms, the vein fades in, and CompleteStep(band) runs.
    void FistPump(const engine::Obj& band);
    // The banner goes, the hint stops, and the hint arrow points at the tourniquet from just
    // left of its box, where it comes back after any other tool is let go; the first move of
    // a touch begun on the tourniquet chimes, removes the arrow and fades the tourniquet out,
    // and 800 ms after that move CompleteStep(finisher) runs (the tourniquet itself when
    // finisher is null).
    void TourniquetRelease(const engine::Obj& finisher);

    engine::Obj picture;   // the tourniquet on the arm
    engine::Obj handArea;  // stays, inert, once the pump has played
    engine::Obj vein;

  private:
    void Pump(const engine::Obj& band, std::size_t frame);
    void ShowVein(const engine::Obj& band);
    bool OnHandTouch(engine::TouchEvent& e, const engine::Obj& band);
    bool OnReleaseTouch(engine::TouchEvent& e, const engine::Obj& finisher);

    ProcedureScene& scene_;
    TourniquetLayout layout_;
    engine::ListenerId handListener_ = 0;
    engine::ListenerId releaseListener_ = 0;
};

// What the draws with a tourniquet share in their definition: the band and swab targets at the
// patient's places, and the listeners of the band, swab, needle, vial and cotton ball.
ProcedureDefinition TourniquetDrawDefinition(Steps stepList, Steps bannerList);

// The arms of the blood draws with a tourniquet, patient 1 first: the pictures "Vornel_" figure
// "Arm_BG" set frame ".png" (standard: a boy with two frames, a girl and a second boy with
// three; vaccine: a boy and a girl with three), the band and swab targets ("bandTarget",
// "swabTarget"), and the tourniquet's place with, for the standard first boy, the place it
// jumps to as the vein shows ("tourniquetVein").
std::vector<PatientArt> TourniquetArms(PlayMode mode, const ContentTable& table);

}  // namespace medplay
