// The procedure scenes of both modes played from the patient screen to the request for their
// lab scene (the IV draws through their IV medication scene), for every patient, with the
// places, pictures and times each patient gets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>

#include "followup/IvMedicationScene.h"
#include "procedures/InjectionScene.h"
#include "procedures/VialDrawScene.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;
using engine::Vec2;

constexpr double W = 768, H = 1136;

enum class Scene { Arm, Butt, Butterfly, Syringe, IvDrip, IvDonation };

struct Case {
    Scene scene;
    bool vaccine;
    int patient;  // 0: unset (the scene opened by its name)
};

// The base name is used twice: as the scene name the test expects, with "_vaccine" added in
// vaccine mode, and as the start of the test's own name. Changing a string here therefore changes
// what is asserted as well as what is printed.
std::string StandardName(Scene s) {
    switch (s) {
        case Scene::Arm:
            return "arm_inject";
        case Scene::Butt:
            return "butt_inject";
        case Scene::Butterfly:
            return "butterfly";
        case Scene::Syringe:
            return "syringe";
        case Scene::IvDrip:
            return "iv_drip";
        case Scene::IvDonation:
            return "iv_donation";
    }
    return {};
}

// Builds the name gtest registers, which must be unique and may hold just letters, digits and
// underscores. The arm in vaccine mode with no patient becomes "arm_inject_vaccine_patientUnset".
std::string Name(const Case& c) {
    std::ostringstream s;
    s << StandardName(c.scene) << (c.vaccine ? "_vaccine" : "") << "_patient"
      << (c.patient == 0 ? "Unset" : std::to_string(c.patient));
    return s.str();
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(c);
}

// The number handed to Reach to open the scene. It does not follow the order of the enum (Arm is
// declared first but is 5), so a cast of the enum value would open the wrong procedure.
int ProcedureNumber(Scene s) {
    switch (s) {
        case Scene::Butterfly:
            return 1;
        case Scene::Syringe:
            return 2;
        case Scene::IvDrip:
            return 3;
        case Scene::IvDonation:
            return 4;
        case Scene::Arm:
            return 5;
        case Scene::Butt:
            return 6;
    }
    return 0;
}

// These three share PlayVialDraw and the stricter tray check. The two IV draws then go on to a
// second scene, while Syringe goes straight to the lab.
bool IsVialDraw(Scene s) {
    return s == Scene::Syringe || s == Scene::IvDrip || s == Scene::IvDonation;
}

// The patient number a scene follows: unset is 1, and vaccine mode has two patients.
int Art(const Case& c) {
    // Every expected picture and place is chosen by this number, not by the raw patient. Patient 3
    // stays 3 in standard mode but becomes 2 in vaccine mode, and 0 becomes 1 in both. The raw
    // number still matters for selectedChar, which must stay unset for 0.
    const int p = c.patient == 0 ? 1 : c.patient;
    return c.vaccine ? std::min(p, 2) : p;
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
    // Indexed by p - 1, so it relies on Art staying within 1 to 3. Art stops at 2 in vaccine mode,
    // so "boy2" is reached in standard mode alone.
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
            // The ball does not have to land on its target. For the second vaccine patient it lies
            // at (314.08, 257.2), 20 left of and 30 below where it lies for the first, though both
            // share one target.
            e.cotton = p == 1 ? Vec2{0.435 * W, 0.2 * H} : Vec2{0.435 * W - 20, 0.2 * H + 30};
        } else if (p == 1) {
            e.swab = {0.35 * W, 0.6 * H};
            e.site = {0.35 * W, 0.55 * H};
            e.syringe = {0.55 * W, 0.55 * H};
            e.cottonTarget = e.cotton = {0.35 * W, 0.55 * H};
        } else {
            // Standard patients 2 and 3 differ in picture but share these places. The ball again
            // sits 20 left of and 30 below its target, at (248.8, 541.2), whereas patient 1 has
            // the two at one point.
            e.swab = e.site = e.cottonTarget = {0.35 * W, 0.45 * H};
            e.syringe = {0.55 * W, 0.45 * H};
            e.cotton = {0.35 * W - 20, 0.45 * H + 30};
        }
    } else {
        e.art = folder + "BG_buttock" + words[p - 1] + ".png";
        e.push = {100, -40};
        e.needle = {0, 50};
        e.angle = 0;
        // Just the first standard patient has places of his own here. Everyone else, in both
        // modes, shares the wipe and injection site at 0.8 of the width, and the mode then decides
        // the height of the syringe.
        if (!c.vaccine && p == 1) {
            e.swab = e.site = e.cottonTarget = e.cotton = {0.65 * W, 0.65 * H};
            e.syringe = {0.65 * W, 0.55 * H};
        } else {
            e.swab = e.site = e.cottonTarget = e.cotton = {0.8 * W, 0.43 * H};
            e.syringe = {0.8 * W, c.vaccine ? 0.4 * H : 0.33 * H};
            // Must follow the chained assignment above, which sets the ball to the target's place.
            // In vaccine mode the ball lies lower, at 0.465 of the height, while its target stays
            // at 0.43.
            if (c.vaccine) e.cotton = {0.8 * W, 0.465 * H};
        }
    }
    return e;
}

// The arm of the draws with a tourniquet: the butterfly and the vial draws.
struct ArmExpect {
    std::vector<std::string> art;
    Vec2 tourniquet;
    double rotation;
    double tourniquetAfterPump;  // y
};

ArmExpect ExpectedArm(const Case& c) {
    const int p = Art(c);
    const std::string folder = c.vaccine ? "Images/background_vaccine/" : "Images/background/";
    const std::string word = p == 2 ? "Girl" : "Boy";
    // The set digit separates the two boys: standard patient 1 gets Vornel_BoyArm_BG1a and b,
    // patient 3 gets Vornel_BoyArm_BG2a to c. The girl keeps set 1 because her word already
    // differs.
    const std::string set = !c.vaccine && p == 3 ? "2" : "1";
    // The frame count also fixes how long the pump lasts, since PlayBandAndPump derives its
    // expected time from the length of the art list.
    const int frames = !c.vaccine && p == 1 ? 2 : 3;
    ArmExpect e;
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
    // For the first standard patient the tourniquet moves up from 249.92 to 210.16 when the last
    // arm frame appears. For the others the height must be the same before and after the pump.
    e.tourniquetAfterPump = !c.vaccine && p == 1 ? 0.185 * H : e.tourniquet.y;
    return e;
}

std::vector<std::string> Files(const std::vector<Obj>& pictures) {
    std::vector<std::string> out;
    for (const Obj& o : pictures) out.push_back(o->file);
    return out;
}

// Numbers the frames from 1, so that 0 can mean none is visible. Once a second visible frame turns
// the result into -1 it stays there, because any further visible frame also finds it non-zero.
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

// An empty entry is kept empty instead of becoming the bare folder path, so a list can end with
// the moment no banner is shown. The test reads the first character of each entry, so a null
// pointer is not allowed.
std::vector<std::string> Banners(std::initializer_list<const char*> files) {
    std::vector<std::string> out;
    for (const char* f : files) out.push_back(*f ? std::string("Images/text/") + f : std::string());
    return out;
}

class PlayThrough : public ::testing::TestWithParam<Case> {
  protected:
    // The ads run as in the game: the player closes the interstitial after the choice.
    ProcedureWorld w{/*adsFail=*/false};
    // A reference into w, so w has to stay declared before it.
    ProcedurePlayer& player = w.player;

    // The engine's own clock, in milliseconds. Durations are differences of two readings, so they
    // do not depend on how fast the test machine runs.
    double Now() { return w.rig().engine().now(); }
    void PlayInjection(const Case& c);
    void PlayButterfly(const Case& c);
    void PlayVialDraw(const Case& c);
    void PlayIvMedication(const Case& c);
    // The band, the tourniquet on the patient's place and the pump frame by frame, to the
    // start of the wipe.
    void PlayBandAndPump(const Case& c);
    // The cotton copy and patch at the draws' place, then the release by one move on the
    // tourniquet; the procedure's last sparkle plays at `sparkle` (none: no sparkle).
    void PlayCottonAndRelease(std::optional<Vec2> sparkle);
    // No tray tool at its tray place lies on a target the visit made, and every one can be
    // grabbed above the bottom banner strip (whole: it lies wholly above it).
    void ExpectTrayClear(const ProcedureScene& p, bool whole);
};

// Plays three steps: the wipe, the needle with its syringe, and the cotton ball. The middle step
// covers the draw, the injection and the push, so stepIndex stays at 2 through all three and moves
// to 3 after the push.
void PlayThrough::PlayInjection(const Case& c) {
    const InjectionExpect e = ExpectedInjection(c);
    ProcedureScene* p = w.scene();
    ASSERT_EQ(p->patientFrames().size(), 1u);
    EXPECT_EQ(p->patientFrames()[0]->file, e.art);
    ExpectAt(p->Target("swabTarget"), e.swab, "swab target");

    // The wipe.
    player.Rub("alcohol", 125);
    player.Lift();
    // The limit just bounds the wait, so that a step which never completes fails the test instead
    // of hanging it. Where the exact time matters, the clock is compared separately.
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
    ExpectAt(p->CompletionSparkle()[0], e.swab, "wipe sparkle");
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("needle")), {0.15 * W, 0.85 * H},
             "needle target");

    // The needle parked, then drawn with a new touch.
    ASSERT_TRUE(player.Drop("needle"));
    const Obj needle = player.Tool("needle");
    ExpectAt(needle, {0.15 * W, 0.775 * H}, "parked needle");
    // Held in a variable before the swipe, because the swipe removes the arrow and a search by
    // name afterwards could not show that this very object went.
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
    // Gives the syringe time to glide and turn from the drop point. Its place and angle are
    // checked after this, and the push mark is then measured from the resting place.
    w.Run(300);
    ExpectAt(syringe, e.syringe, "syringe at the site");
    EXPECT_DOUBLE_EQ(syringe->rotation, e.angle);
    // For the first standard arm patient the syringe rests at (422.4, 624.8), so the mark is
    // expected at (622.4, 594.8). The needle that reappears after the push uses the other offset
    // and lands at (372.4, 624.8).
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
    // The tray tool and its copy share one name. Picking whichever is not the tray tool avoids
    // relying on the order the search returns them in.
    const Obj copy = copies.front() == player.Tool("cottonball") ? copies.back() : copies.front();
    ExpectAt(copy, e.cotton, "cotton ball");
    const Obj patch = w.rig().find("patch");
    ExpectAt(patch, e.cotton, "patch");
    EXPECT_DOUBLE_EQ(patch->xScale, 0.5);
    EXPECT_EQ(patch->parent(), copy->parent());
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 1000));
    // One chime for each of the three steps, although five banners were shown: drawing, injecting
    // and pushing have their own texts but belong to one step.
    EXPECT_EQ(w.Played("chime.mp3").size(), 3u);
    EXPECT_EQ(w.banners, Banners({"text_wipesite.png", "text_drawmeds.png", "text_injectmeds.png",
                                  "text_pushmeds.png", "text_bandaid.png", ""}));
}

// Shared opening of the butterfly and the vial draws. It leaves the scene at step 2 with the
// tourniquet in place and the last arm frame showing, which is the state both callers need before
// they rub with the alcohol.
void PlayThrough::PlayBandAndPump(const Case& c) {
    const ArmExpect e = ExpectedArm(c);
    ProcedureScene* p = w.scene();
    EXPECT_EQ(Files(p->patientFrames()), e.art);
    EXPECT_EQ(ShownFrame(p->patientFrames()), 1);
    ExpectAt(p->Target("bandTarget"), {0.4 * W, 0.15 * H}, "band target");
    ExpectAt(p->Target("swabTarget"), {0.5 * W, 0.35 * H}, "swab target");

    // The band, then a tap on the hand: one arm frame every 300 ms, then the vein.
    ASSERT_TRUE(player.Drop("band"));
    const Obj tourniquet = w.rig().find("tourniquet");
    ExpectAt(tourniquet, e.tourniquet, "tourniquet");
    EXPECT_DOUBLE_EQ(tourniquet->rotation, e.rotation);
    const Obj hand = w.rig().find("handArea");
    ASSERT_TRUE(hand);
    EXPECT_DOUBLE_EQ(hand->alpha, 0.01);
    ExpectAt(hand, {0.55 * W, 0.72 * H}, "hand area");
    const double tapped = Now();
    player.Tap(hand);
    // Starts at 2 because frame 1 is already showing at the tap. With three frames, frame 2 is due
    // at 300 ms and frame 3 at 600, and the step ends at 900 after the fade; with two frames it
    // ends at 600.
    for (std::size_t frame = 2; frame <= e.art.size(); ++frame) {
        w.Run(300);
        EXPECT_EQ(ShownFrame(p->patientFrames()), static_cast<int>(frame)) << "frame " << frame;
    }
    EXPECT_DOUBLE_EQ(tourniquet->y, e.tourniquetAfterPump) << "the jump comes as the vein shows";
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2; }, 1000));
    EXPECT_NEAR(Now() - tapped, 300.0 * static_cast<double>(e.art.size()), 1e-6)
        << "the frames, then the 300 ms vein fade";
    EXPECT_EQ(ShownFrame(p->patientFrames()), static_cast<int>(e.art.size()))
        << "the arm stays on its last frame";
    EXPECT_DOUBLE_EQ(tourniquet->rotation, e.rotation);
}

// Expects the cotton step to be current and the tourniquet still in place. The caller says where
// the last sparkle belongs, because the butterfly and the vial draws end differently there.
void PlayThrough::PlayCottonAndRelease(std::optional<Vec2> sparkle) {
    ProcedureScene* p = w.scene();
    const Obj tourniquet = w.rig().find("tourniquet");
    ASSERT_TRUE(tourniquet);
    // Read before the cotton ball is dropped, so the arrow's height is compared with where the
    // tourniquet stood beforehand.
    const Vec2 placed = ContentPosition(*tourniquet);
    ASSERT_TRUE(player.Drop("cottonball"));
    const Obj patch = w.rig().find("patch");
    ExpectAt(patch, {0.525 * W, 0.3 * H}, "patch");
    EXPECT_DOUBLE_EQ(patch->xScale, 0.7);
    EXPECT_FALSE(player.Tool("cottonball")->isVisible);
    EXPECT_EQ(p->InstructionBanner(), nullptr);
    EXPECT_FALSE(AnyShown(p->HintSparkle()));
    // The release arrow stands just left of the tourniquet, turned or not: nothing of its
    // drawing covers it.
    ASSERT_TRUE(p->HintArrow());
    // Bounds are used rather than positions because a turned tourniquet reaches further sideways
    // than its centre suggests. They may be absent, hence the assertion before they are read.
    const auto arrow = p->HintArrow()->contentBounds();
    const auto band = tourniquet->contentBounds();
    ASSERT_TRUE(arrow && band);
    EXPECT_LE(arrow->xMax, band->xMin) << "release arrow beside the tourniquet";
    EXPECT_GE(arrow->xMin, 0) << "and on the screen";
    EXPECT_DOUBLE_EQ(arrow->centre().y, placed.y + 25);

    // Two chimes: one at the first move, one 800 ms later as the scene changes.
    const std::size_t chimesBefore = w.Played("chime.mp3").size();
    const double moved = Now();
    player.Swipe(tourniquet);
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 2000));
    EXPECT_NEAR(Now() - moved, 800, 1e-6);
    const auto chimes = w.Played("chime.mp3");
    ASSERT_EQ(chimes.size(), chimesBefore + 2);
    EXPECT_NEAR(chimes.back() - chimes[chimes.size() - 2], 800, 1e-6);
    if (sparkle) {
        ExpectAt(p->CompletionSparkle()[0], *sparkle, "last sparkle");
        EXPECT_TRUE(AnyShown(p->CompletionSparkle()));
    } else {
        EXPECT_FALSE(AnyShown(p->CompletionSparkle())) << "the tourniquet has no target";
    }
}

// After the shared opening, the wipe ends step 2 and the needle step 3. The three vials all belong
// to step 4, and the cotton ball with the release makes step 5.
void PlayThrough::PlayButterfly(const Case& c) {
    ASSERT_NO_FATAL_FAILURE(PlayBandAndPump(c));
    ProcedureScene* p = w.scene();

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
        const double dropped = Now();
        // This wait has to come first. The vial is still visible right after the drop, so the next
        // wait would otherwise be met at once and measure no filling time.
        ASSERT_TRUE(w.Until([&] { return !vial->isVisible; }, 1000)) << "the first drop hides it";
        ASSERT_TRUE(w.Until([&] { return vial->isVisible || p->stepIndex() == 5; }, 6000)) << v;
        const double filled = Now() - dropped;
        // The first two vials return after 4300 ms. The third takes 500 ms more, 4800 in all,
        // because the needle is drawn out before the step ends.
        EXPECT_NEAR(filled, v < 3 ? 4300 : 4800, 1e-6)
            << "five drops, the slide, then the needle out";
        EXPECT_EQ(p->stepIndex(), v < 3 ? 4 : 5) << v;
    }
    EXPECT_FALSE(vial->isVisible);
    const auto fills = w.rig().findAll("vialFill");
    ASSERT_EQ(fills.size(), 3u);
    for (const Obj& f : fills)
        EXPECT_GT(f->contentBounds()->xMin, W) << "full vials lie off screen";

    ASSERT_NO_FATAL_FAILURE(PlayCottonAndRelease(std::nullopt));
    EXPECT_EQ(w.Played("chime.mp3").size(), 6u) << "band, wipe, needle, third vial, release, last";
    EXPECT_EQ(w.banners,
              Banners({"text_applyband.png", "text_pump.png", "text_alcoholswab.png",
                       "text_butterflyneedle.png", "text_bloodvial.png", "text_bandaid.png", ""}));
}

// The cast gives access to the rub, the needles and the draw count that the checks read. A fatal
// failure in the shared opening stops here too, since the later steps would have no valid state to
// start from.
void PlayThrough::PlayVialDraw(const Case& c) {
    ASSERT_NO_FATAL_FAILURE(PlayBandAndPump(c));
    auto* p = dynamic_cast<VialDrawScene*>(w.scene());
    ASSERT_NE(p, nullptr);

    player.Rub("alcohol", 125);
    player.Lift();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 1000));
    ExpectAt(p->CompletionSparkle()[0], {0.5 * W, 0.35 * H}, "wipe sparkle");
    const Obj needle = player.Tool("needle");
    const Obj vial = player.Tool("vial");
    const Obj needleTarget = ProcedurePlayer::TargetOf(needle);
    ExpectAt(needleTarget, {0.5 * W, 0.25 * H}, "needle target");
    const Vec2 inserted{0.528 * W, 0.35 * H};
    // The needle rests at (405.5, 397.6) while inserted and at (685.5, 447.6) once swung. The
    // vial's target hangs 160 below that, at y 607.6.
    const Vec2 swung{inserted.x + 280, inserted.y + 50};

    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("draw " + std::to_string(k));
        // Each draw takes two steps, one for the needle and one for the vial. Draw 1 runs from
        // step 3 through 4 to 5, draw 2 from 5 to 7 and draw 3 from 7 to 9, which is the cotton
        // ball.
        ASSERT_EQ(p->stepIndex(), 2 * k + 1);
        // The needle goes in: 500 ms, then the 600 ms fade, and the push is ready.
        double t = Now();
        ASSERT_TRUE(player.Drop("needle"));
        EXPECT_FALSE(needle->isVisible);
        const Obj start = w.rig().find("needle1b");
        ExpectAt(start, inserted, "needle 1b");
        EXPECT_DOUBLE_EQ(start->xScale, 0.6);
        ASSERT_TRUE(w.Until([&] { return p->rub.running(); }, 2000));
        EXPECT_NEAR(Now() - t, 1100, 1e-6);
        EXPECT_FALSE(start->exists());
        const Obj in = p->insertedNeedle;
        // Kept in a local variable so that the check after the rub can ask whether this same
        // needle is gone.
        ASSERT_TRUE(in);
        ExpectAt(in, inserted, "needle 1c");
        EXPECT_DOUBLE_EQ(in->alpha, 1);
        ExpectAt(p->rub.arrow.picture(), {0.4 * W, 0.33 * H}, "push arrow");
        EXPECT_DOUBLE_EQ(p->rub.arrow.picture()->rotation, 0);
        EXPECT_DOUBLE_EQ(p->rub.arrow.picture()->xScale, 0.4);

        // Ten moves push it; 800 ms, 400 ms down, 400 ms swing, and the step is done.
        player.RubOn(in, CountedRub::kGoal);
        // Restarted after the rub, so the expected 1600 ms run from the last counted move and
        // leave out the time spent rubbing.
        t = Now();
        EXPECT_FALSE(in->exists());
        EXPECT_FALSE(p->rub.arrow.shown());
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2 * k + 2; }, 3000));
        EXPECT_NEAR(Now() - t, 1600, 1e-6);
        ExpectAt(p->swungNeedle, swung, "swung needle");
        EXPECT_DOUBLE_EQ(p->swungNeedle->rotation, 180);
        ExpectAt(p->CompletionSparkle()[0], {0.5 * W, 0.25 * H}, "needle sparkle");
        EXPECT_TRUE(needle->fields<ToolFields>().disabled);
        // The target made for the first draw must serve all three. A new one per draw would leave
        // several objects of the same name and purpose lying on the arm.
        EXPECT_EQ(ProcedurePlayer::TargetOf(needle), needleTarget) << "one needle target";
        ExpectAt(ProcedurePlayer::TargetOf(vial), {swung.x, swung.y + 160}, "vial target");

        // The vial parks beside it; ten moves fill it; 600 + 400 + 400 ms to the next step.
        ASSERT_TRUE(player.Drop("vial"));
        ExpectAt(vial, {0.894 * W, 0.57 * H}, "parked vial");
        EXPECT_TRUE(vial->isVisible);
        ExpectAt(p->rub.arrow.picture(), {0.85 * W, 0.33 * H}, "vial arrow");
        // The finger rubs the swung needle, not the parked vial, although it is the vial that
        // gives way to the full one.
        player.RubOn(p->swungNeedle, CountedRub::kGoal);
        t = Now();
        EXPECT_FALSE(vial->isVisible);
        const Obj full = w.rig().find("fullVial");
        ExpectAt(full, {0.894 * W, 0.57 * H}, "full vial");
        EXPECT_DOUBLE_EQ(full->xScale, 0.5);
        ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 2 * k + 3; }, 3000));
        EXPECT_NEAR(Now() - t, 1400, 1e-6);
        EXPECT_FALSE(full->exists());
        // Nothing by this name may be left over, because the next draw looks its starting needle
        // up by name and could find the old one.
        EXPECT_FALSE(w.rig().find("needle1b"));
        ExpectAt(p->CompletionSparkle()[0], {swung.x, swung.y + 160}, "vial sparkle");
        for (const Obj& tool : {needle, vial}) {
            const ToolFields& f = tool->fields<ToolFields>();
            EXPECT_TRUE(tool->isVisible) << tool->name;
            EXPECT_FALSE(f.disabled) << tool->name;
            ExpectAt(tool, {f.originalX, f.originalY}, "back in the tray");
        }
        // The count must be back at zero, or the next draw's push would complete before its full
        // number of moves.
        EXPECT_EQ(p->rub.rubCount, 0);
    }
    EXPECT_EQ(p->draws, 3);
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("cottonball")), {0.485 * W, 0.3 * H},
             "cotton target");

    ASSERT_NO_FATAL_FAILURE(PlayCottonAndRelease(Vec2{0.485 * W, 0.3 * H}));
    EXPECT_EQ(w.Played("chime.mp3").size(), 10u)
        << "band, wipe, three needles, three vials, release, last";
    EXPECT_EQ(w.banners,
              Banners({"text_applyband.png", "text_pump.png", "text_alcoholswab.png",
                       "text_insertneedle.png", "text_bloodvial.png", "text_insertneedle.png",
                       "text_bloodvial.png", "text_insertneedle.png", "text_bloodvial.png",
                       "text_bandaid.png", ""}));
}

// Plays the five steps of the follow-on scene. Drip and donation share this path and differ in the
// scene name, the bag and, in standard mode, the place of the IV needle.
void PlayThrough::PlayIvMedication(const Case& c) {
    auto* p = dynamic_cast<IvMedicationScene*>(w.scene());
    ASSERT_NE(p, nullptr);
    const bool blood = c.scene == Scene::IvDonation;
    EXPECT_EQ(p->name(), (blood ? "iv_donation_procedure" : "iv_drip_procedure") +
                             std::string(c.vaccine ? "_vaccine" : ""));
    // The vaccine arm is the same for every patient.
    const std::string arm =
        c.vaccine ? "Images/background_vaccine/Vornel_Arm_BG2.png"
                  : "Images/background/Vornel_Arm_BG" + std::to_string(Art(c)) + ".png";
    EXPECT_EQ(Files(p->patientFrames()), std::vector<std::string>{arm});
    ExpectAt(p->vein, {0.485 * W, 0.5 * H}, "vein");
    EXPECT_EQ(p->vein->parent(), p->patientGroup().get());
    ExpectAt(p->Target("needleTarget"), {0.4 * W, 0.6 * H}, "needle target");
    const std::string bag = blood ? "blood" : "saline";
    // The common start of both bag pictures; the frame letter and extension are added where they
    // are compared. The tool's name in the tray is the separate string above.
    const std::string bagFiles =
        blood ? "Images/tools/Vornel_BloodIVBag1" : "Images/tools/Vornel_SalineIVBag1";

    // The needle: the IV set on top of the view, at once the next step.
    ASSERT_TRUE(player.Drop("needle"));
    // Read straight after the drop with no wait, which proves that the needle step completes at
    // once. The adapter step is checked the same way.
    EXPECT_EQ(p->stepIndex(), 2);
    ASSERT_TRUE(p->IVSet);
    const Obj ivNeedle = w.rig().find("ivNeedle");
    // The standard donation has its needle at (349.44, 670.24). The drip, and both kinds in
    // vaccine mode, have it at (345.6, 681.6).
    ExpectAt(ivNeedle, !c.vaccine && blood ? Vec2{0.455 * W, 0.59 * H} : Vec2{0.45 * W, 0.6 * H},
             "IV needle");
    ExpectAt(p->CompletionSparkle()[0], {0.4 * W, 0.6 * H}, "needle sparkle");
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool(bag)), {0.45 * W, 0.45 * H}, "bag target");

    // The bag cross-fades and the step completes 1000 ms after the drop.
    double t = Now();
    ASSERT_TRUE(player.Drop(bag));
    EXPECT_EQ(p->bagFrameA->file, bagFiles + "a.png");
    EXPECT_EQ(p->bagFrameB->file, bagFiles + "b.png");
    ExpectAt(p->bagFrameA, {0.645 * W, 0.314 * H}, "bag");
    EXPECT_DOUBLE_EQ(p->bagFrameB->xScale, 0.8);
    EXPECT_EQ(p->IVSet->indexOf(p->bagFrameA.get()), 0u);
    // Frame b lies directly in front of frame a, so it fades in over it. Because a is still partly
    // visible when b reaches full alpha, the bag does not vanish during the change.
    EXPECT_EQ(p->IVSet->indexOf(p->bagFrameB.get()), 1u);
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 3; }, 2000));
    EXPECT_NEAR(Now() - t, 1000, 1e-6);
    EXPECT_DOUBLE_EQ(p->bagFrameB->alpha, 1);
    EXPECT_GT(p->bagFrameA->alpha, 0) << "frame a fades 200 ms longer";
    w.Run(200);
    EXPECT_DOUBLE_EQ(p->bagFrameA->alpha, 0);

    // The adapter goes to the back of the set; the step completes at once.
    ASSERT_TRUE(player.Drop("adapter"));
    EXPECT_EQ(p->stepIndex(), 4);
    const Obj adapter = w.rig().find("ivAdapter");
    ExpectAt(adapter, {0.365 * W, 0.365 * H}, "adapter");
    // Taking index 0 puts the adapter behind both bag frames, which each move up one place in the
    // set.
    EXPECT_EQ(p->IVSet->indexOf(adapter.get()), 0u);
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("medicine")), {0.3 * W, 0.3 * H},
             "medicine target");

    // The medicine parks and is rubbed; 600 ms later the set is rubbed and lifts in 600 ms.
    const Obj medicine = player.Tool("medicine");
    ASSERT_TRUE(player.Drop("medicine"));
    ExpectAt(medicine, {0.282 * W, 0.21 * H}, "parked medicine");
    ExpectAt(p->rub.arrow.picture(), {0.18 * W, 0.22 * H}, "medicine arrow");
    EXPECT_DOUBLE_EQ(p->rub.arrow.picture()->rotation, 0);
    player.RubOn(medicine, CountedRub::kGoal);
    EXPECT_FALSE(medicine->isVisible);
    const Obj medNeedle = w.rig().find("medNeedle");
    ExpectAt(medNeedle, {0.282 * W, 0.21 * H}, "medicine needle");
    EXPECT_EQ(p->IVSet->children().back(), medNeedle);
    // There is a gap between the two rubs. Moves made in these 600 ms have no running rub to count
    // towards, so the second one is started by time and not by the finger.
    EXPECT_FALSE(p->rub.running());
    w.Run(600);
    ASSERT_TRUE(p->rub.running());
    ExpectAt(p->rub.arrow.picture(), {0.38 * W, 0.55 * H}, "lift arrow");
    EXPECT_DOUBLE_EQ(p->rub.arrow.picture()->rotation, 180);
    player.RubOn(p->IVSet, CountedRub::kGoal);
    t = Now();
    ASSERT_TRUE(w.Until([&] { return p->stepIndex() == 5; }, 2000));
    EXPECT_NEAR(Now() - t, 600, 1e-6);
    // The whole set rises and fades together, so everything placed in it during the earlier steps
    // leaves the view in one movement.
    EXPECT_DOUBLE_EQ(p->IVSet->y, -200);
    EXPECT_DOUBLE_EQ(p->IVSet->alpha, 0);
    ExpectAt(p->CompletionSparkle()[0], {0.3 * W, 0.3 * H}, "medicine sparkle");

    // The cotton copy and patch; 400 ms later the lab.
    ASSERT_TRUE(player.DragToTarget("cottonball"));
    ExpectAt(ProcedurePlayer::TargetOf(player.Tool("cottonball")), {0.45 * W, 0.6 * H},
             "cotton target");
    const Obj patch = w.rig().find("patch");
    ExpectAt(patch, {0.45 * W, 0.62 * H}, "patch");
    EXPECT_DOUBLE_EQ(patch->xScale, 0.7);
    player.Lift();
    // Taken after the lift, so the 400 ms are counted from letting go and not from reaching the
    // target.
    t = Now();
    ASSERT_TRUE(w.Until([&] { return p->phaseIndex() == 2; }, 1000));
    EXPECT_NEAR(Now() - t, 400, 1e-6);
    ExpectAt(p->CompletionSparkle()[0], {0.45 * W, 0.6 * H}, "cotton sparkle");
    EXPECT_EQ(w.Played("chime.mp3").size(), 5u);
    EXPECT_EQ(w.Played("place_item.mp3").size(), 2u) << "the bag and the adapter";
    // The same list is expected for both kinds, the donation with its blood bag included.
    EXPECT_EQ(w.banners, Banners({"text_insertneedle2.png", "text_salinedrip.png",
                                  "text_IVtube.png", "text_tubemeds.png", "text_bandaid.png", ""}));
}

// Moves, turns and shows the tools itself, so it must run after a scene has been played to its
// end. By then the targets made along the way exist and can be compared with the tray places.
void PlayThrough::ExpectTrayClear(const ProcedureScene& p, bool whole) {
    std::vector<Obj> targets;
    for (const char* name : {"swabTarget", "bandTarget", "needleTarget", "vialTarget",
                             "cottonballTarget", "injectionSiteTarget", "pushMarkTarget",
                             "salineTarget", "bloodTarget", "adapterTarget", "medicineTarget"}) {
        for (const Obj& t : w.rig().findAll(name)) targets.push_back(t);
    }
    // Names that were not used in this scene simply add nothing. This lower bound keeps the
    // overlap check from passing because no targets were found.
    EXPECT_GE(targets.size(), 4u);
    for (const Obj& tool : p.tools()) {
        // Listed among the tools, but left out of the checks and not moved.
        if (tool->name == "tray1") continue;
        const ToolFields& f = tool->fields<ToolFields>();
        tool->x = f.originalX;
        tool->y = f.originalY;
        // Play can leave a tool turned or hidden, as the injection needle is left at 90 degrees on
        // the arm. Both are reset so that the tool is measured as it lies in the tray.
        tool->rotation = 0;
        tool->isVisible = true;
        for (const Obj& t : targets)
            EXPECT_FALSE(IsOverlapping(tool, t)) << tool->name << " on " << t->name;
        // The later trays keep each tool whole above the strip.
        if (whole) {
            EXPECT_LE(tool->contentBounds()->yMax, H - 64) << tool->name << " under the banner";
        } else {
            // The looser rule asks that the tool's centre stays above 1072, so its lower edge may
            // reach under the strip. The strict rule above needs the lower edge itself at or above
            // that line.
            EXPECT_LT(ProcedurePlayer::Centre(tool).y, H - 64) << tool->name << " under the banner";
        }
    }
}

// Opens the scene, checks its name and patient, plays it, then checks the tray and the scene it
// asks for. The IV draws go round once more with their medication scene before the lab is
// expected.
TEST_P(PlayThrough, FromThePatientScreenToTheLab) {
    const Case c = GetParam();
    ProcedureScene* p = w.Reach(c.vaccine, ProcedureNumber(c.scene), c.patient);
    ASSERT_NE(p, nullptr) << w.rig().current();
    EXPECT_EQ(p->name(), StandardName(c.scene) + (c.vaccine ? "_vaccine" : ""));
    EXPECT_EQ(w.shell().selectedChar,
              c.patient == 0 ? std::nullopt : std::optional<int>(c.patient));
    EXPECT_EQ(p->patient(), Art(c));
    if (c.scene == Scene::Butterfly) {
        PlayButterfly(c);
    } else if (IsVialDraw(c.scene)) {
        PlayVialDraw(c);
    } else {
        PlayInjection(c);
    }
    // A fatal assertion inside a helper returns from that helper alone, so the test has to stop
    // itself before using a half-played scene.
    if (HasFatalFailure()) return;
    EXPECT_FALSE(p->IsCurrentStep(p->currentToolName()));
    // Done before FollowOn, while the scene just played is still the one whose targets the search
    // finds.
    ExpectTrayClear(*p, IsVialDraw(c.scene));
    if (c.scene == Scene::IvDrip || c.scene == Scene::IvDonation) {
        const std::string next =
            (c.scene == Scene::IvDrip ? "iv_drip_procedure" : "iv_donation_procedure") +
            std::string(c.vaccine ? "_vaccine" : "");
        ASSERT_TRUE(w.Requested(next)) << w.rig().current();
        // From here p means the medication scene, so the tray check below looks at its tools and
        // not at those of the draw.
        p = w.FollowOn();
        ASSERT_NE(p, nullptr) << w.rig().current();
        PlayIvMedication(c);
        if (HasFatalFailure()) return;
        ExpectTrayClear(*p, true);
    }
    EXPECT_TRUE(w.Requested(c.vaccine ? "lab_vaccine" : "lab")) << w.rig().current();
    // Checked again after the whole run: playing must neither choose a patient when none was
    // chosen nor change the chosen one.
    EXPECT_EQ(w.shell().selectedChar, c.patient == 0 ? std::nullopt : std::optional<int>(c.patient))
        << "read, never written";
}

// Six scenes, two modes and four patient values give 48 cases. Some share pictures and places,
// such as vaccine patients 2 and 3, but they still differ in the selection that has to survive the
// run.
std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Scene s : {Scene::Arm, Scene::Butt, Scene::Butterfly, Scene::Syringe, Scene::IvDrip,
                    Scene::IvDonation})
        for (bool vaccine : {false, true})
            for (int patient : {1, 2, 3, 0}) out.push_back({s, vaccine, patient});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScenePatientAndMode, PlayThrough, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace medplay::testing
