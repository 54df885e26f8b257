// The injection and butterfly scenes of both modes played from the patient screen to the
// request for their lab scene, for every patient, with the places each patient gets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>

#include "procedures/InjectionScene.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

constexpr double W = 768, H = 1136;

enum class Scene { Arm, Butt, Butterfly };

struct Case {
    Scene scene;
    bool vaccine;
    int patient;  // 0: unset (the scene opened by its name)
};

std::string Name(const Case& c) {
    std::ostringstream s;
    s << (c.scene == Scene::Arm    ? "arm_inject"
          : c.scene == Scene::Butt ? "butt_inject"
                                   : "butterfly")
      << (c.vaccine ? "_vaccine" : "") << "_patient"
      << (c.patient == 0 ? "Unset" : std::to_string(c.patient));
    return s.str();
}

int ProcedureNumber(Scene s) {
    return s == Scene::Arm ? 5 : s == Scene::Butt ? 6 : 1;
}

// The patient number a scene follows: unset is 1, and vaccine mode has two patients.
int Art(const Case& c) {
    const int p = c.patient == 0 ? 1 : c.patient;
    return c.vaccine ? std::min(p, 2) : p;
}

void ExpectAt(const Obj& o, Vec2 at, const char* what) {
    ASSERT_TRUE(o) << what;
    const Vec2 p = ContentPosition(*o);
    EXPECT_NEAR(p.x, at.x, 1e-6) << what;
    EXPECT_NEAR(p.y, at.y, 1e-6) << what;
}

// The places of the injection tables, written out per case.
struct InjectionExpect {
    std::string art;
    Vec2 swab, site, syringe;
    double angle;
    Vec2 push, needle;  // offsets from the syringe at the site
    Vec2 cottonTarget, cotton;
};

InjectionExpect ExpectedInjection(const Case& c) {
    const int p = Art(c);
    const std::string folder = c.vaccine ? "Images/background_vaccine/" : "Images/background/";
    const char* words[] = {"boy", "girl", "boy2"};
    InjectionExpect e;
    if (c.scene == Scene::Arm) {
        e.art = folder + "BG_arm" + words[p - 1] + ".png";
        e.push = {200, -30};
        e.needle = {-50, 0};
        e.angle = 90;
        if (c.vaccine) {
            e.swab = {0.35 * W, 0.2 * H};
            e.site = {0.44 * W, 0.2 * H};
            e.syringe = {0.6 * W, 0.215 * H};
            e.cottonTarget = {0.43 * W, 0.2 * H};
            e.cotton = p == 1 ? Vec2{0.435 * W, 0.2 * H} : Vec2{0.435 * W - 20, 0.2 * H + 30};
        } else if (p == 1) {
            e.swab = {0.35 * W, 0.6 * H};
            e.site = {0.35 * W, 0.55 * H};
            e.syringe = {0.55 * W, 0.55 * H};
            e.cottonTarget = e.cotton = {0.35 * W, 0.55 * H};
        } else {
            e.swab = e.site = e.cottonTarget = {0.35 * W, 0.45 * H};
            e.syringe = {0.55 * W, 0.45 * H};
            e.cotton = {0.35 * W - 20, 0.45 * H + 30};
        }
    } else {
        e.art = folder + "BG_buttock" + words[p - 1] + ".png";
        e.push = {100, -40};
        e.needle = {0, 50};
        e.angle = 0;
        if (!c.vaccine && p == 1) {
            e.swab = e.site = e.cottonTarget = e.cotton = {0.65 * W, 0.65 * H};
            e.syringe = {0.65 * W, 0.55 * H};
        } else {
            e.swab = e.site = e.cottonTarget = e.cotton = {0.8 * W, 0.43 * H};
            e.syringe = {0.8 * W, c.vaccine ? 0.4 * H : 0.33 * H};
            if (c.vaccine) e.cotton = {0.8 * W, 0.465 * H};
        }
    }
    return e;
}

struct ButterflyExpect {
    std::vector<std::string> art;
    Vec2 tourniquet;
    double rotation;
    double tourniquetAfterPump;  // y
};

ButterflyExpect ExpectedButterfly(const Case& c) {
    const int p = Art(c);
    const std::string folder = c.vaccine ? "Images/background_vaccine/" : "Images/background/";
    const std::string word = p == 2 ? "Girl" : "Boy";
    const std::string set = !c.vaccine && p == 3 ? "2" : "1";
    const int frames = !c.vaccine && p == 1 ? 2 : 3;
    ButterflyExpect e;
    for (int i = 0; i < frames; ++i) {
        e.art.push_back(folder + "Vornel_" + word + "Arm_BG" + set + std::string(1, char('a' + i)) +
                        ".png");
    }
    if (c.vaccine) {
        e.tourniquet = {0.475 * W, 0.185 * H};
        e.rotation = 0;
    } else if (p == 1) {
        e.tourniquet = {0.475 * W, 0.22 * H};
        e.rotation = 0;
    } else if (p == 2) {
        e.tourniquet = {0.45 * W, 0.24 * H};
        e.rotation = 25;
    } else {
        e.tourniquet = {0.435 * W, 0.24 * H};
        e.rotation = 20;
    }
    e.tourniquetAfterPump = !c.vaccine && p == 1 ? 0.185 * H : e.tourniquet.y;
    return e;
}

std::vector<std::string> Files(const std::vector<Obj>& pictures) {
    std::vector<std::string> out;
    for (const Obj& o : pictures) out.push_back(o->file);
    return out;
}

int ShownFrame(const std::vector<Obj>& frames) {
    int shown = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i]->isVisible) shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
    }
    return shown;  // -1: more than one shows
}

bool AnyShown(const std::vector<Obj>& pictures) {
    return std::any_of(pictures.begin(), pictures.end(), [](const Obj& o) { return o->isVisible; });
}

std::vector<std::string> Banners(std::initializer_list<const char*> files) {
    std::vector<std::string> out;
    for (const char* f : files) out.push_back(*f ? std::string("Images/text/") + f : std::string());
    return out;
}

class PlayThrough : public ::testing::TestWithParam<Case> {
  protected:
    // The ads run as in the game: the player closes the interstitial after the choice.
    ProcedureWorld w{/*adsFail=*/false};
    ProcedurePlayer& player = w.player;

    void PlayInjection(const Case& c);
    void PlayButterfly(const Case& c);
};

void PlayThrough::PlayInjection(const Case& c) {
    const InjectionExpect e = ExpectedInjection(c);
    ProcedureScene* p = w.scene();
    ASSERT_EQ(p->patientFrames().size(), 1u);
    EXPECT_EQ(p->patientFrames()[0]->file, e.art);
    ExpectAt(p->firstTarget("swabTarget"), e.swab, "swab target");

    // The wipe.
    player.Rub("alcohol", 125);
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
    ExpectAt(p->CompletionSparkle()[0], e.swab, "wipe sparkle");
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("needle")), {0.15 * W, 0.85 * H},
             "needle target");

    // The needle parked, then drawn with a new touch.
    ASSERT_TRUE(player.Drop("needle"));
    const Obj needle = player.Tool("needle");
    ExpectAt(needle, {0.15 * W, 0.775 * H}, "parked needle");
    const Obj arrow = w.rig().find("PointingArrow");
    ExpectAt(arrow, {0.24 * W, 0.7 * H}, "pointing arrow");
    player.Swipe(needle);
    EXPECT_FALSE(arrow->exists()) << "the arrow goes with the draw";
    EXPECT_FALSE(needle->isVisible);
    w.Note();
    const Obj syringe = w.rig().find("syringe");
    ExpectAt(syringe, {0.15 * W, 0.775 * H - 30}, "syringe at rest");

    // The syringe to the site, turned to its angle, then pushed.
    player.DragOnto(syringe, ProcedurePlayer::TargetOf(syringe));
    player.Lift();
    ExpectAt(ProcedurePlayer::TargetOf(syringe), e.site, "injection site");
    w.Run(InjectionScene::kToSiteMs);
    ExpectAt(syringe, e.syringe, "syringe at the site");
    EXPECT_DOUBLE_EQ(syringe->rotation, e.angle);
    ExpectAt(w.rig().find("pushMarkTarget"), {e.syringe.x + e.push.x, e.syringe.y + e.push.y},
             "push mark");
    ASSERT_TRUE(p->HintArrow());
    EXPECT_DOUBLE_EQ(p->HintArrow()->xScale, -1) << "the push arrow is mirrored";
    player.Swipe(syringe);
    EXPECT_FALSE(syringe->isVisible);
    EXPECT_TRUE(needle->isVisible);
    ExpectAt(needle, {e.syringe.x + e.needle.x, e.syringe.y + e.needle.y}, "needle after the push");
    EXPECT_DOUBLE_EQ(needle->rotation, e.angle);
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
    ExpectAt(p->CompletionSparkle()[0], e.site, "needle step sparkle");

    // The cotton ball and patch; the last step asks for the lab.
    ASSERT_TRUE(player.DragToTarget("cottonball"));
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("cottonball")), e.cottonTarget, "cotton target");
    const auto copies = w.rig().findAll("cottonball");
    ASSERT_EQ(copies.size(), 2u);
    const Obj copy = copies.front() == player.Tool("cottonball") ? copies.back() : copies.front();
    ExpectAt(copy, e.cotton, "cotton ball");
    const Obj patch = w.rig().find("patch");
    ExpectAt(patch, e.cotton, "patch");
    EXPECT_DOUBLE_EQ(patch->xScale, 0.5);
    EXPECT_EQ(patch->parent(), copy->parent());
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 1000));
    EXPECT_EQ(w.Played("chime.mp3").size(), 3u);
    EXPECT_EQ(w.banners, Banners({"text_wipesite.png", "text_drawmeds.png", "text_injectmeds.png",
                                  "text_pushmeds.png", "text_bandaid.png", ""}));
}

void PlayThrough::PlayButterfly(const Case& c) {
    const ButterflyExpect e = ExpectedButterfly(c);
    ProcedureScene* p = w.scene();
    EXPECT_EQ(Files(p->patientFrames()), e.art);
    EXPECT_EQ(ShownFrame(p->patientFrames()), 1);
    ExpectAt(p->firstTarget("bandTarget"), {0.4 * W, 0.15 * H}, "band target");
    ExpectAt(p->firstTarget("swabTarget"), {0.5 * W, 0.35 * H}, "swab target");

    // The band, then a tap on the hand: one arm frame every 300 ms, then the vein.
    ASSERT_TRUE(player.Drop("band"));
    const Obj tourniquet = w.rig().find("tourniquet");
    ExpectAt(tourniquet, e.tourniquet, "tourniquet");
    EXPECT_DOUBLE_EQ(tourniquet->rotation, e.rotation);
    const Obj hand = w.rig().find("handArea");
    ASSERT_TRUE(hand);
    EXPECT_DOUBLE_EQ(hand->alpha, 0.01);
    ExpectAt(hand, {0.55 * W, 0.72 * H}, "hand area");
    const double tapped = w.rig().engine().now();
    player.Tap(hand);
    for (std::size_t frame = 2; frame <= e.art.size(); ++frame) {
        w.Run(300);
        EXPECT_EQ(ShownFrame(p->patientFrames()), static_cast<int>(frame)) << "frame " << frame;
    }
    EXPECT_DOUBLE_EQ(tourniquet->y, e.tourniquetAfterPump) << "the jump comes as the vein shows";
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
    EXPECT_NEAR(w.rig().engine().now() - tapped, 300.0 * static_cast<double>(e.art.size()), 1e-6)
        << "the frames, then the 300 ms vein fade";
    EXPECT_EQ(ShownFrame(p->patientFrames()), static_cast<int>(e.art.size()))
        << "the arm stays on its last frame";

    // The wipe and the needle.
    player.Rub("alcohol", 125);
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
    ASSERT_TRUE(player.Drop("needle"));
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 4; }, 2000));

    // Three vials, each back in the tray until the third is full.
    const Obj vial = player.Tool("vial");
    for (int v = 1; v <= 3; ++v) {
        ASSERT_TRUE(player.Drop("vial")) << v;
        const double dropped = w.rig().engine().now();
        ASSERT_TRUE(w.Until([&] { return !vial->isVisible; }, 1000)) << "the first drop hides it";
        ASSERT_TRUE(w.Until([&] { return vial->isVisible || p->stepIndex() == 5; }, 6000)) << v;
        const double filled = w.rig().engine().now() - dropped;
        EXPECT_NEAR(filled, v < 3 ? 4300 : 4800, 1e-6)
            << "five drops, the slide, then the needle out";
        EXPECT_EQ(p->stepIndex(), v < 3 ? 4 : 5) << v;
    }
    EXPECT_FALSE(vial->isVisible);
    const auto fills = w.rig().findAll("vialFill");
    ASSERT_EQ(fills.size(), 3u);
    for (const Obj& f : fills)
        EXPECT_GT(f->contentBounds()->xMin, W) << "full vials lie off screen";

    // The cotton ball, then the release: two chimes 800 ms apart and no sparkle.
    ASSERT_TRUE(player.Drop("cottonball"));
    const Obj patch = w.rig().find("patch");
    ExpectAt(patch, {0.525 * W, 0.3 * H}, "patch");
    EXPECT_DOUBLE_EQ(patch->xScale, 0.7);
    EXPECT_FALSE(player.Tool("cottonball")->isVisible);
    EXPECT_EQ(p->InstructionBanner(), nullptr);
    EXPECT_FALSE(AnyShown(p->HintSparkle()));
    ASSERT_TRUE(p->HintArrow());
    ExpectAt(p->HintArrow(), {tourniquet->x - 125, tourniquet->y + 25}, "release arrow");
    const std::size_t chimesBefore = w.Played("chime.mp3").size();
    player.Swipe(tourniquet);
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 2000));
    const auto chimes = w.Played("chime.mp3");
    ASSERT_EQ(chimes.size(), chimesBefore + 2);
    EXPECT_EQ(chimes.size(), 6u) << "band, wipe, needle, third vial, release, last step";
    EXPECT_NEAR(chimes.back() - chimes[chimes.size() - 2], 800, 1e-6);
    EXPECT_FALSE(AnyShown(p->CompletionSparkle())) << "the tourniquet has no target";
    EXPECT_EQ(w.banners,
              Banners({"text_applyband.png", "text_pump.png", "text_alcoholswab.png",
                       "text_butterflyneedle.png", "text_bloodvial.png", "text_bandaid.png", ""}));
}

TEST_P(PlayThrough, FromThePatientScreenToTheLab) {
    const Case c = GetParam();
    ProcedureScene* p = w.Reach(c.vaccine, ProcedureNumber(c.scene), c.patient);
    ASSERT_NE(p, nullptr) << w.rig().current();
    const std::string standard = c.scene == Scene::Arm    ? "arm_inject"
                                 : c.scene == Scene::Butt ? "butt_inject"
                                                          : "butterfly";
    EXPECT_EQ(p->name(), standard + (c.vaccine ? "_vaccine" : ""));
    EXPECT_EQ(w.shell().selectedChar,
              c.patient == 0 ? std::nullopt : std::optional<int>(c.patient));
    EXPECT_EQ(p->patient(), Art(c));
    if (c.scene == Scene::Butterfly) {
        PlayButterfly(c);
    } else {
        PlayInjection(c);
    }
    EXPECT_TRUE(w.Requested(c.vaccine ? "lab_vaccine" : "lab")) << w.rig().current();
    EXPECT_FALSE(p->IsCurrentStep(p->currentToolName()));

    // No tray tool lies on any target the visit made, at its tray place.
    std::vector<Obj> targets;
    for (const char* name : {"swabTarget", "bandTarget", "needleTarget", "vialTarget",
                             "cottonballTarget", "injectionSiteTarget", "pushMarkTarget"}) {
        for (const Obj& t : w.rig().findAll(name)) targets.push_back(t);
    }
    EXPECT_GE(targets.size(), 4u);
    for (const Obj& tool : p->tools()) {
        if (tool->name == "tray1") continue;
        const ToolFields& f = tool->fields<ToolFields>();
        tool->x = f.originalX;
        tool->y = f.originalY;
        tool->rotation = 0;
        for (const Obj& t : targets)
            EXPECT_FALSE(IsOverlapping(tool, t)) << tool->name << " on " << t->name;
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Scene s : {Scene::Arm, Scene::Butt, Scene::Butterfly})
        for (bool vaccine : {false, true})
            for (int patient : {1, 2, 3, 0}) out.push_back({s, vaccine, patient});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScenePatientAndMode, PlayThrough, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace medplay::testing
