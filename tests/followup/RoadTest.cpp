// The roads of whole runs, played by touches alone with the ads on: the main menu, the mode,
// procedure and patient screens, a procedure (the butterfly, or a vial draw with, for the IV
// draws, its IV medication scene), the lab, the feeding scene and home again, in standard and
// vaccine mode; and line mode's central line on to the vaccine lab, the feeding scene and home.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ads/StandInNetwork.h"
#include "procedures/procedures.h"
#include "tests/followup/FollowupRig.h"
#include "tests/line/LinePlayer.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

class RoadPlayer {
  protected:
    RoadPlayer() {
        if (!rig().engine().scenes().isRegistered("butterfly")) {
            RegisterProcedureScenes(f.shell());
        }
        rig().settle();
    }

    engine::TestRig& rig() { return f.rig(); }
    ProcedureScene* scene() { return dynamic_cast<ProcedureScene*>(rig().currentScene()); }
    Obj Tool(const std::string& name) {
        ProcedureScene* s = scene();
        if (s == nullptr) return nullptr;
        // The one the hint marks: the last of that name in tray order.
        for (auto it = s->tools().rbegin(); it != s->tools().rend(); ++it) {
            if ((*it)->name == name) return *it;
        }
        return nullptr;
    }
    static Obj TargetOf(const Obj& o) {
        const ToolFields* t = o ? o->findFields<ToolFields>() : nullptr;
        return t != nullptr ? t->targetArea : nullptr;
    }

    void Tap(const Obj& o) {
        const Vec2 c = Centre(o);
        rig().press(c.x, c.y);
        rig().release(c.x, c.y);
    }
    // Taps the shown object of that name (and value), then lets the fade end.
    void Choose(const std::string& name, std::optional<int> value = std::nullopt) {
        for (const Obj& o : rig().findAll(name)) {
            if (!o->isShownInTree() || (value && o->value != *value)) continue;
            Tap(o);
            ASSERT_TRUE(rig().settle());
            return;
        }
        FAIL() << "no shown \"" << name << "\"\n" << rig().dumpTree();
    }
    // Waits for the interstitial the game asked for and closes it as a player would.
    void CloseAd() {
        ASSERT_TRUE(rig().advanceUntil(
            [&] { return rig().findVisible(engine::ads::kAdCloseButtonName) != nullptr; }, 3000))
            << "no interstitial in " << rig().current();
        Tap(rig().findVisible(engine::ads::kAdCloseButtonName));
        ASSERT_FALSE(rig().findVisible(engine::ads::kAdOverlayName));
    }
    bool Until(const std::function<bool()>& done, double maxMs = 10000) {
        return rig().advanceUntil(done, maxMs);
    }
    // Presses the object and carries it onto the point, halfway first; the finger stays.
    void Carry(const Obj& o, Vec2 to) {
        const Vec2 from = Centre(o);
        rig().press(from.x, from.y);
        rig().move((from.x + to.x) / 2, (from.y + to.y) / 2);
        rig().move(to.x, to.y);
    }
    void Drop(const std::string& tool) {
        const Obj t = Tool(tool);
        ASSERT_TRUE(t && TargetOf(t)) << tool;
        const Vec2 to = Centre(TargetOf(t));
        Carry(t, to);
        rig().release(to.x, to.y);
    }
    int Step() { return scene() != nullptr ? scene()->stepIndex() : 0; }
    // The events since the last call, as logged.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        for (const engine::AppEvent& e : rig().events()) out.push_back(e.describe());
        rig().clearEvents();
        return out;
    }

    // The band, the pump and the wipe of the draws with a tourniquet.
    void PumpAndWipe() {
        Drop("band");
        Tap(rig().find("handArea"));
        ASSERT_TRUE(Until([&] { return Step() == 2; }));
        // The wipe: a copy rubbed over the swab area.
        const Obj swab = Tool("alcohol");
        const Vec2 area = Centre(TargetOf(swab));
        const Vec2 from = Centre(swab);
        rig().press(from.x, from.y);
        for (int i = 0; i < 125 && Step() == 2; ++i) {
            rig().move(area.x + (i % 2) * 6, area.y + (i % 4) * 3);
        }
        rig().release(area.x, area.y);
        ASSERT_TRUE(Until([&] { return Step() == 3; }));
    }

    void PlayButterfly() {
        ASSERT_NO_FATAL_FAILURE(PumpAndWipe());
        Drop("needle");
        ASSERT_TRUE(Until([&] { return Step() == 4; }));
        const Obj vial = Tool("vial");
        for (int v = 1; v <= 3; ++v) {
            Drop("vial");
            ASSERT_TRUE(Until([&] { return !vial->isVisible; })) << v;
            ASSERT_TRUE(Until([&] { return vial->isVisible || Step() == 5; })) << v;
        }
        Drop("cottonball");
        SwipeTourniquet();
    }

    void PlayLab() {
        auto* lab = dynamic_cast<LabScene*>(rig().currentScene());
        ASSERT_NE(lab, nullptr) << rig().current();
        ASSERT_TRUE(Until([&] { return lab->vialTray()->x == 0; }));
        const double y = 0.625 * 1136;
        // Each spot touches the vial named and at most a higher one; the label goes across
        // below the vials first, so that on its way it touches none.
        for (const Vec2 spot : {Vec2{140, y}, Vec2{50, y}, Vec2{200, y}}) {
            const Vec2 from = Centre(lab->label());
            rig().press(from.x, from.y);
            rig().move(spot.x, from.y);
            rig().move(spot.x, spot.y);
            rig().release(spot.x, spot.y);
        }
        ASSERT_TRUE(Until([&] { return lab->bagging(); })) << lab->LabelledCount();
        const Vec2 mouth{0.75 * 768, 0.5 * 1136 - 220};
        for (int v : {1, 2, 3}) {
            Carry(lab->vials()[static_cast<std::size_t>(v - 1)].group, mouth);
            rig().release(mouth.x, mouth.y);
        }
    }

    void PlayEat() {
        auto* eat = dynamic_cast<EatScene*>(rig().currentScene());
        ASSERT_NE(eat, nullptr) << rig().current();
        const Obj chocolate = ToolNamed(*eat, "chocolate");
        const Vec2 mouth = Centre(eat->mouthTarget());
        Carry(chocolate, mouth);
        rig().release(mouth.x, mouth.y);
        rig().advance(300);
        Tap(eat->GameplayButton(eat->content().INDEX_HOME));
    }

    // A counted rub: press on the object, small moves, lift.
    void RubOn(const Obj& o, int moves = 10) {
        const Vec2 c = Centre(o);
        rig().press(c.x, c.y);
        for (int i = 0; i < moves; ++i) rig().move(c.x + (i % 2) * 4, c.y + (i % 3) * 2);
        rig().release(c.x, c.y);
    }
    // Waits for the shown picture of that name that takes touches.
    Obj Listening(const std::string& name) {
        Obj found;
        Until([&] {
            for (const Obj& o : rig().findAll(name)) {
                if (o->isShownInTree() && o->alpha == 1 && o->hasTouchListener()) found = o;
            }
            return found != nullptr;
        });
        return found;
    }

    void PlayVialDraw() {
        ASSERT_NO_FATAL_FAILURE(PumpAndWipe());
        for (int k = 1; k <= 3; ++k) {
            Drop("needle");
            const Obj inserted = Listening("needle1c");
            ASSERT_TRUE(inserted) << k;
            RubOn(inserted);
            ASSERT_TRUE(Until([&] { return Step() == 2 * k + 2; })) << k;
            Drop("vial");
            const Obj pushed = Listening("needle1d");
            ASSERT_TRUE(pushed) << k;
            RubOn(pushed);
            ASSERT_TRUE(Until([&] { return Step() == 2 * k + 3; })) << k;
        }
        Drop("cottonball");
        SwipeTourniquet();
    }

    void PlayIvMedication() {
        Drop("needle");
        ASSERT_EQ(Step(), 2);
        Drop(scene()->CurrentStepName());  // the saline or the blood bag
        ASSERT_TRUE(Until([&] { return Step() == 3; }));
        Drop("adapter");
        Drop("medicine");
        RubOn(Tool("medicine"));
        const Obj set = Listening("IVSet");
        ASSERT_TRUE(set);
        RubOn(set);
        ASSERT_TRUE(Until([&] { return Step() == 5; }));
        Drop("cottonball");
    }

    void SwipeTourniquet() {
        const Obj tourniquet = rig().find("tourniquet");
        ASSERT_TRUE(tourniquet);
        const Vec2 c = Centre(tourniquet);
        rig().press(c.x, c.y);
        rig().move(c.x, c.y - 20);
        rig().release(c.x, c.y - 20);
    }

    // From the main menu: mode, procedure, patient; then `play` for every procedure scene
    // of the run in turn, the lab, the feeding scene and home. Asserts the ads asked for on
    // the way and the scenes passed.
    void PlayRoad(bool vaccine, int procedure, const std::vector<std::function<void()>>& play,
                  const std::vector<std::string>& procedureScenes);

    FollowupRig f{/*adsFail=*/false};
};

void RoadPlayer::PlayRoad(bool vaccine, int procedure,
                          const std::vector<std::function<void()>>& play,
                          const std::vector<std::string>& procedureScenes) {
    const int patient = 2;
    const std::string banner = "showBannerAd isBottom=true";
    const std::string shown = "adShown adapter=1";
    rig().clearEvents();
    const std::size_t start = rig().history().size();
    ASSERT_EQ(rig().current(), "mainmenu");

    // Each screen asks for the bottom banner; the patient choice asks for an interstitial.
    Choose("menuplay");
    Choose("play", vaccine ? 1 : 2);
    Choose("select", procedure);
    EXPECT_EQ(f.shell().selectedProcedure, procedure);
    Choose("select", patient);
    EXPECT_EQ(f.shell().selectedChar, patient);
    CloseAd();
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{banner, banner, banner, "showInterstitial", shown}));

    for (std::size_t i = 0; i < play.size(); ++i) {
        ASSERT_TRUE(Until([&] {
            return rig().current() == procedureScenes[i] && scene() && !rig().inTransition();
        })) << rig().current();
        ASSERT_NO_FATAL_FAILURE(play[i]()) << procedureScenes[i];
    }
    ASSERT_TRUE(Until([&] { return rig().current().starts_with("lab") && !rig().inTransition(); }))
        << rig().current();
    CloseAd();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"showInterstitial", shown}))
        << "the lab asks when it is created; the procedures ask for nothing";

    ASSERT_NO_FATAL_FAILURE(PlayLab());
    ASSERT_TRUE(Until([&] { return rig().current().starts_with("eat") && !rig().inTransition(); }))
        << rig().current();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});

    ASSERT_NO_FATAL_FAILURE(PlayEat());
    ASSERT_TRUE(rig().settle());
    CloseAd();
    rig().advance(1000);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{banner, "showInterstitial", shown}))
        << "the main menu asks for its banner as it is built, then home asks for the interstitial";

    const std::string v = vaccine ? "_vaccine" : "";
    std::vector<std::string> road = {
        "modeSelect",
        vaccine ? "selectProcedureVaccine" : "selectProcedure",
        vaccine ? "selectPatientVaccine" : "selectPatient",
    };
    road.insert(road.end(), procedureScenes.begin(), procedureScenes.end());
    for (const char* after : {"lab", "eat"}) road.push_back(after + v);
    road.push_back("mainmenu");
    EXPECT_EQ(std::vector<std::string>(rig().history().begin() + static_cast<long>(start),
                                       rig().history().end()),
              road);
    EXPECT_EQ(f.shell().selectedProcedure, procedure);
    EXPECT_EQ(f.shell().selectedChar, patient);
    EXPECT_EQ(rig().leakedSceneWork(), 0u);
}

class Road : public RoadPlayer, public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(StandardAndVaccine, Road, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Vaccine" : "Standard"; });

TEST_P(Road, FromTheMainMenuThroughTheButterflyLabAndFeedingBackHome) {
    const bool vaccine = GetParam();
    PlayRoad(vaccine, 1, {[&] { PlayButterfly(); }},
             {std::string("butterfly") + (vaccine ? "_vaccine" : "")});
}

// The syringe draw goes straight to the lab; the IV start and the IV medication draw pass
// through their IV medication scene first.
class VialRoad : public RoadPlayer, public ::testing::TestWithParam<std::tuple<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(EveryDrawAndMode, VialRoad,
                         ::testing::Combine(::testing::Values(2, 3, 4), ::testing::Bool()),
                         [](const auto& info) {
                             const int procedure = std::get<0>(info.param);
                             return std::string(procedure == 2   ? "Syringe"
                                                : procedure == 3 ? "IvStart"
                                                                 : "IvMedication") +
                                    (std::get<1>(info.param) ? "Vaccine" : "Standard");
                         });

TEST_P(VialRoad, FromTheMainMenuThroughTheDrawLabAndFeedingBackHome) {
    const auto [procedure, vaccine] = GetParam();
    const std::string v = vaccine ? "_vaccine" : "";
    std::vector<std::function<void()>> play = {[&] { PlayVialDraw(); }};
    std::vector<std::string> scenes;
    if (procedure == 2) {
        scenes = {"syringe" + v};
    } else {
        const std::string draw = procedure == 3 ? "iv_drip" : "iv_donation";
        scenes = {draw + v, draw + "_procedure" + v};
        play.push_back([&] { PlayIvMedication(); });
    }
    PlayRoad(vaccine, procedure, play, scenes);
}

class LineRoad : public RoadPlayer, public ::testing::Test {};

TEST_F(LineRoad, FromTheMainMenuThroughTheCentralLineVaccineLabAndFeedingBackHome) {
    const std::string banner = "showBannerAd isBottom=true";
    const std::string shown = "adShown adapter=1";
    rig().clearEvents();
    const std::size_t start = rig().history().size();
    f.shell().selectedChar.reset();

    Choose("menuplay");
    Choose("play", 3);
    CloseAd();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{banner, banner, "showInterstitial", shown}))
        << "the line screen asks for its banner and, at once, an interstitial";
    Choose("select", 1);
    EXPECT_EQ(f.shell().selectedProcedure, 1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{banner}) << "the central line's own";

    LinePlayer player(rig());
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(player.PlayStep()) << "step " << i + 1;
    ASSERT_TRUE(Until([&] { return rig().current() == "lab_vaccine" && !rig().inTransition(); }))
        << rig().current();
    CloseAd();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"showInterstitial", shown}));

    ASSERT_NO_FATAL_FAILURE(PlayLab());
    ASSERT_TRUE(Until([&] { return rig().current() == "eat_vaccine" && !rig().inTransition(); }))
        << rig().current();
    EXPECT_EQ(f.shell().selectedChar, 1) << "the feeding scene picks patient 1 when none is set";
    ASSERT_NO_FATAL_FAILURE(PlayEat());
    ASSERT_TRUE(rig().settle());
    CloseAd();
    rig().advance(1000);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{banner, "showInterstitial", shown}));

    EXPECT_EQ(std::vector<std::string>(rig().history().begin() + static_cast<long>(start),
                                       rig().history().end()),
              (std::vector<std::string>{"modeSelect", "selectProcedureLine", "central",
                                        "lab_vaccine", "eat_vaccine", "mainmenu"}));
    EXPECT_EQ(rig().leakedSceneWork(), 0u);
}

}  // namespace
}  // namespace medplay::testing
