// The care scene: the cry cycle and its pause, what each tool does by the baby's want, the
// drink and the powder.
#include <gtest/gtest.h>

#include "baby/babyCare.h"
#include "tests/baby/BabyRig.h"

namespace medplay::testing {
namespace {

// Calm frames before the baby cries: after 479 the state is still IDLE, and the 480th turns it to
// CRY. The tests step in frames because the scene counts one per frame.
constexpr int kCryFrames = 480;

class BabyCareTest : public ::testing::Test {
  protected:
    // Points care at the visit just opened. Objects fetched through care before a second call
    // belong to the earlier visit, so tests fetch them again.
    BabyCare& Enter() {
        care = &b.Enter<BabyCare>("babyCare");
        return *care;
    }
    // A fresh visit whose baby cries for `want`; wants are drawn at random, so visits are
    // opened until one draws it.
    void EnterWanting(const std::string& want) {
        // The limit ends the search when the wanted draw doesn't come, instead of looping for
        // good.
        for (int visit = 0; visit < 20; ++visit) {
            Enter();
            // One frame past the threshold: frame 480 starts the crying with the want still empty,
            // and frame 481 draws it.
            b.rig().frames(kCryFrames + 1);
            if (care->wantWhat() == want) return;
        }
        // FAIL returns from the function it stands in and compiles only where the return type is
        // void, so the result is handed over through care.
        FAIL() << "no visit wanted " << want;
    }
    // The tool's sensor onto the place it acts on, for one frame; the finger stays down.
    void Apply(const std::string& tool) {
        // The diaper tool acts on the soiled diaper and the powder on the body; the pacifier and
        // the bottle both fall through to the mouth.
        const Obj target = tool == "tool_diaper"   ? care->soiledDiaper()
                           : tool == "tool_powder" ? care->bodySensor()
                                                   : care->mouthSensor();
        b.CarrySensorTo(b.Tool(tool), Centre(target));
        // The scene responds in its frame step, so callers can read the outcome right after this.
        // They lift the finger themselves with Release.
        b.rig().frames(1);
    }
    // Counts by visibility and not by list size, so hidden puffs add nothing.
    int PuffsShown() const {
        int n = 0;
        for (const Obj& p : care->powderPuff()) n += p->isVisible ? 1 : 0;
        return n;
    }

    BabyRig b;
    // Null until Enter runs, so each test enters before it reads the scene.
    BabyCare* care = nullptr;
};

// Two visits: the first is followed through the start of the crying, the second stops the count
// half way by opening the sticker list.
TEST_F(BabyCareTest, ACalmBabyCriesAfter480FramesAndTheCountPausesUnderTheStickerList) {
    Enter();
    b.rig().frames(kCryFrames - 1);
    EXPECT_EQ(care->state(), "IDLE");
    // Frames 1 and 2 are the blinking ones; frame 3, checked below, belongs to crying.
    EXPECT_EQ(care->Char()->currentFrame() <= 2, true) << "blinking";
    b.rig().frames(1);
    EXPECT_EQ(care->state(), "CRY");
    EXPECT_EQ(care->countCry(), kCryFrames);
    EXPECT_DOUBLE_EQ(care->Char()->speed, 0.1);
    EXPECT_EQ(care->Char()->currentFrame(), 3);
    EXPECT_TRUE(care->wantWhat().empty()) << "the want comes in the next frame";
    b.rig().frames(1);
    ASSERT_FALSE(care->wantWhat().empty());
    EXPECT_TRUE(care->thought()->isVisible);
    // The want is random here, so the diaper is compared with whichever want was drawn.
    EXPECT_EQ(care->soiledDiaper()->isVisible, care->wantWhat() == "DIAPER");
    EXPECT_TRUE(care->tear()[0]->isVisible && care->tear()[1]->isVisible);
    // Long enough for a repeated cry sound or a count that still runs to show; both must stay as
    // they were.
    b.rig().frames(120);
    EXPECT_EQ(b.Count("baby_cry.mp3"), 1) << "once per want";
    EXPECT_EQ(care->countCry(), kCryFrames);

    Enter();
    b.rig().frames(200);
    b.OpenStickers();
    // Opening the list takes play time of its own, so the count is read here and not assumed to be
    // 200.
    const int counted = care->countCry();
    EXPECT_GT(counted, 200) << "the pages slid in play";
    // If the count ran on, 200 plus 480 frames would pass the threshold and the state would be
    // CRY.
    b.rig().frames(kCryFrames);
    EXPECT_EQ(care->countCry(), counted);
    EXPECT_EQ(care->state(), "IDLE");
    b.Tap({384, 55});  // "close"
    b.rig().frames(1);
    EXPECT_EQ(care->countCry(), counted + 1);
}

// Crosses four states of the baby with the four tools, 16 cases in all, and checks the state, the
// tool, the sound and the object shown.
TEST_F(BabyCareTest, EachToolDoesWhatTheBabysWantAllows) {
    // Nothing and Puffs leave the state as it was; the other three end in FED and hide the tool.
    enum class Result { Nothing, Calms, Feeds, Changes, Puffs };
    struct Case {
        const char* baby;  // "calm", "FEED", "DIAPER" or "FED"
        const char* tool;
        Result result;
    };
    // Besides the powder, which puffs in each state, a hungry baby takes only the bottle, a soiled
    // one only the diaper and a fed one nothing.
    const Case cases[] = {
        {"calm", "tool_pacifier", Result::Calms},     {"calm", "tool_bottle", Result::Feeds},
        {"calm", "tool_diaper", Result::Nothing},     {"calm", "tool_powder", Result::Puffs},
        {"FEED", "tool_pacifier", Result::Nothing},   {"FEED", "tool_bottle", Result::Feeds},
        {"FEED", "tool_diaper", Result::Nothing},     {"FEED", "tool_powder", Result::Puffs},
        {"DIAPER", "tool_pacifier", Result::Nothing}, {"DIAPER", "tool_bottle", Result::Nothing},
        {"DIAPER", "tool_diaper", Result::Changes},   {"DIAPER", "tool_powder", Result::Puffs},
        {"FED", "tool_pacifier", Result::Nothing},    {"FED", "tool_bottle", Result::Nothing},
        {"FED", "tool_diaper", Result::Nothing},      {"FED", "tool_powder", Result::Puffs},
    };
    for (const Case& c : cases) {
        const std::string baby = c.baby, tool = c.tool;
        SCOPED_TRACE(baby + " " + tool);
        // These two start from a new visit, far below 480 counted frames, so no cry sets in before
        // the tool is tried.
        if (baby == "calm" || baby == "FED") {
            Enter();
            if (baby == "FED") {
                // Fed by another tool than the one tried: a success hides its tool.
                Apply(tool == "tool_pacifier" ? "tool_bottle" : "tool_pacifier");
                // Frees the finger, which the tool under test needs next.
                b.Release({400, 600});
                ASSERT_EQ(care->state(), "FED");
            }
        } else {
            EnterWanting(baby);
        }
        // IDLE, CRY or FED, depending on the case.
        const std::string stateBefore = care->state();
        // Feeding the baby during the set-up has already made a pop, which must not count for the
        // tool under test.
        b.rig().mixer().clear();
        Apply(tool);
        const Obj t = b.Tool(tool);
        switch (c.result) {
            case Result::Nothing:
            case Result::Puffs:
                EXPECT_EQ(care->state(), stateBefore);
                EXPECT_TRUE(t->isVisible);
                EXPECT_EQ(PuffsShown(), c.result == Result::Puffs ? 20 : 0);
                EXPECT_EQ(b.Count("pop.mp3"), c.result == Result::Puffs ? 1 : 0);
                break;
            // Each success shows its own object and not those of the other two, so the three
            // checks compare against the result.
            case Result::Calms:
            case Result::Feeds:
            case Result::Changes:
                EXPECT_EQ(care->state(), "FED");
                EXPECT_FALSE(t->isVisible);
                EXPECT_EQ(b.Count("pop.mp3"), 1);
                EXPECT_EQ(care->mouthPacifier()->isVisible, c.result == Result::Calms);
                EXPECT_EQ(care->spriteBottle()->isPlaying(), c.result == Result::Feeds);
                EXPECT_EQ(care->newDiaper()->isVisible, c.result == Result::Changes);
                break;
        }
        b.Release({400, 600});
        // Only the change is followed to its end: within 500 ms both diapers are hidden, the tool
        // is back and the want is cleared.
        if (c.result == Result::Changes) {
            b.rig().advance(500);
            EXPECT_FALSE(care->newDiaper()->isVisible);
            EXPECT_FALSE(care->soiledDiaper()->isVisible);
            EXPECT_TRUE(t->isVisible);
            EXPECT_EQ(care->state(), "IDLE");
            EXPECT_TRUE(care->wantWhat().empty());
            // The reset and the next count can fall in the same frame, so both 0 and 1 are
            // accepted.
            EXPECT_LE(care->countCry(), 1) << "counting again from the reset";
        }
    }
}

TEST_F(BabyCareTest, TheBottleFinishesAfterAbout300FramesAndTheCountStartsAgain) {
    Enter();
    // Gives the count a value of about 100, so that the 1 at the end can only come from a reset.
    b.rig().frames(100);
    Apply("tool_bottle");
    // The drink goes on without the finger.
    b.Release({400, 600});
    const auto& sprite = care->spriteBottle();
    EXPECT_DOUBLE_EQ(sprite->x, care->mouthSensor()->x);
    EXPECT_DOUBLE_EQ(sprite->y, care->mouthSensor()->y + 50);
    int frames = 0;
    // The cap of 400 ends the loop if the sprite never hides; the upper bound below then fails.
    while (sprite->isVisible && frames < 400) {
        b.rig().frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 295);
    EXPECT_LE(frames, 305);
    // Back on its first frame, ready for another drink.
    EXPECT_EQ(sprite->currentFrame(), 1);
    const Obj bottle = b.Tool("tool_bottle");
    EXPECT_TRUE(bottle->isVisible);
    EXPECT_DOUBLE_EQ(bottle->x, sprite->x);
    // The tool reappears 125 above the sprite, which is 75 above the mouth sensor, since the
    // sprite sits 50 below it.
    EXPECT_DOUBLE_EQ(bottle->y, sprite->y - 125);
    EXPECT_EQ(care->state(), "IDLE");
    EXPECT_EQ(care->countCry(), 1) << "reset, then counted in the same frame";
    // The tool's flight home takes 200 ms.
    b.rig().advance(200);
    EXPECT_DOUBLE_EQ(bottle->x, b.Fields(bottle).xFirst);
    EXPECT_DOUBLE_EQ(bottle->y, b.Fields(bottle).yFirst);
}

// The finger holds the powder on the body until the last line, so the waves follow one another.
TEST_F(BabyCareTest, ThePowderPuffsInWavesOfTwentyWithOnePopEach) {
    Enter();
    Apply("tool_powder");
    EXPECT_EQ(PuffsShown(), 20);
    EXPECT_DOUBLE_EQ(b.Tool("tool_powder")->rotation, -15);
    EXPECT_EQ(b.Count("pop.mp3"), 1);
    // A wave ends and the next starts within one frame: the pops mark the starts.
    std::vector<int> starts;
    // With starts 30 or 31 frames apart, four waves begin by frame 124 at the latest, while a
    // fifth can't before frame 150; 130 lies between.
    for (int frame = 1; frame <= 130; ++frame) {
        const int pops = b.Count("pop.mp3");
        b.rig().frames(1);
        if (b.Count("pop.mp3") > pops) starts.push_back(frame);
        // Checked after each frame, so a gap between two waves would show.
        EXPECT_EQ(PuffsShown(), 20);
    }
    ASSERT_EQ(starts.size(), 4u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 30);
        EXPECT_LE(starts[i] - starts[i - 1], 31);
    }
    // The four starts in the loop and the one from Apply.
    EXPECT_EQ(b.Count("pop.mp3"), 5);
    EXPECT_EQ(care->state(), "IDLE");
    b.Release({400, 600});
}

}  // namespace
}  // namespace medplay::testing
