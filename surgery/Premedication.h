// The preparation before an operation: the anaesthetic shot with its spoken line, the IV
// bag, the heart monitor and the oxygen mask, on the patient before any backdrop covers it.
#pragma once

#include <string>
#include <vector>

#include "content/manifest.h"
#include "line/PhasedProcedureScene.h"
#include "procedures/ModeProfile.h"

namespace medplay {

// The places that follow the patient number: the targets "shotSpot" and "ivSpot" and the
// mask picture "oxygenMask"; entry n - 1 serves patient n (1-3).
std::vector<PatientArt> PremedicationPlaces(double W, double H);

// The step branches of "shot", "iv", "xray2" and "mask" on a scene whose first targets hold
// "shotSpot", "ivSpot", "xray2Spot" and "maskSpot" and whose profile has the places above.
// The shot and IV drops want PLACE_SOUND from the frame; the other two are quiet. A scene may
// take only some of the four.
class Premedication {
  public:
    static constexpr double kShotWaitMs = 1500;
    static constexpr double kSyringeFadeMs = 800;
    static constexpr double kMonitorSlideMs = 500;
    static constexpr double kMonitorBeatMs = 4500;
    static constexpr double kMonitorFadeMs = 400;
    static constexpr const char* kSyringe1 = "Images/tools/Trallis_Tool_Syringe1.png";
    static constexpr const char* kSyringe2 = "Images/tools/Trallis_Tool_Syringe2.png";
    static constexpr const char* kIvBag = "Images/tools/Trallis_Tool_IVb.png";
    static constexpr const char* kMask = "Images/tools/Trallis_Tool_Oxygen.png";
    static constexpr engine::Vec2 kMaskSize{528, 539};
    // The point of the mask picture that covers the nose and mouth.
    static constexpr engine::Vec2 kMaskCup{150, 200};

    // Where the mask picture goes on patient n (1-3, others as 1): its cup on the nose and
    // mouth of the sitting child "Trallis_Patient" n "a", which sits differently per child.
    static engine::Vec2 MaskPlace(int patient);
    // Where the dropped monitor slides for patient n: beside the child's right cheek, as
    // (0.6 W, 0.45 H) lies beside the first child's.
    static engine::Vec2 MonitorPlace(int patient, double W, double H);

    explicit Premedication(PhasedProcedureScene& scene,
                           const std::vector<std::string>& steps = {"shot", "iv", "xray2", "mask"});
    Premedication(const Premedication&) = delete;
    Premedication& operator=(const Premedication&) = delete;

    // The heart icon on the monitor while it beats, else null.
    const engine::Obj& heartIcon() const { return icon_; }
    // The syringe picture of the shot while it shows, else null.
    const engine::Obj& syringe() const { return syringe_; }

    static void AddAssets(std::vector<AssetEntry>& out);

  private:
    void Shot(const engine::Obj& tool);
    void Monitor(const engine::Obj& tool);
    // The tool parked on shotSpot, hidden.
    void Park(const engine::Obj& tool);
    engine::Obj Picture(engine::Group& into, const char* file, double w, double h, double scale,
                        engine::Vec2 at);

    PhasedProcedureScene& s_;
    engine::Obj icon_;
    engine::Obj syringe_;
};

}  // namespace medplay
