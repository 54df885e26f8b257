// The preparation before an operation: the anaesthetic shot with its spoken line, the IV
// bag, the heart monitor and the oxygen mask, on the patient before any backdrop covers it.
// The surgery scenes play all four; the body-part scenes take the ones their steps name.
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

// How the two syringe pictures of the pain-free shot stand: from the shot's spot, at this
// scale and rotation, above the whole scene view.
struct PainFreeShotForm {
    double scale = 0.25;
    double rotation = 0;
    engine::Vec2 firstOffset{0, 50};
    engine::Vec2 secondOffset{0, 50};
};

// The step branches of "shot", "iv", "xray2" and "mask" on a scene whose first targets hold
// "shotSpot", "ivSpot", "xray2Spot" and "maskSpot" and whose profile has the places above.
// The shot and IV drops want PLACE_SOUND from the frame (PlacedDrops). A scene may take only
// some of the four.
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

    // The drops after which the frame plays PLACE_SOUND; the other two are quiet.
    static const std::vector<std::string>& PlacedDrops();
    static constexpr engine::Vec2 kSyringe1Size{135, 736};
    static constexpr engine::Vec2 kSyringe2Size{162, 628};

    explicit Premedication(PhasedProcedureScene& scene,
                           const std::vector<std::string>& steps = {"shot", "iv", "xray2", "mask"},
                           PainFreeShotForm shot = {});
    Premedication(const Premedication&) = delete;
    Premedication& operator=(const Premedication&) = delete;

    // The heart icon on the monitor while it beats, else null.
    const engine::Obj& heartIcon() const { return icon_; }
    // The syringe picture of the shot while it shows ("shotPicture1", then "shotPicture2"),
    // else null.
    const engine::Obj& syringe() const { return syringe_; }
    // The syringe picture goes before its time (the scene is left).
    void RemoveSyringe();

    static void AddAssets(std::vector<AssetEntry>& out);

  private:
    void Shot(const engine::Obj& tool);
    void Monitor(const engine::Obj& tool);
    // The tool parked on shotSpot, hidden.
    void Park(const engine::Obj& tool);
    engine::Obj Picture(engine::Group& into, const char* file, double w, double h, double scale,
                        engine::Vec2 at);
    // Syringe picture n (1, 2) of the shot at spot c.
    engine::Obj SyringePicture(int n, engine::Vec2 c);

    PhasedProcedureScene& s_;
    const PainFreeShotForm shot_;
    engine::Obj icon_;
    engine::Obj syringe_;
};

}  // namespace medplay
