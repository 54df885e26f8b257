// Push button, sprite sheets and numbered-file frame animations on the headless rig.
#include <gtest/gtest.h>

#include "engine/headless/TestRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimationHelper.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {
namespace {

// Checks the engine's picture controls by feeding touches and display frames to a headless rig and
// reading back what is shown. The button tests share a fixture whose button records its event
// phases in a list, so both the look and the order of events can be compared. The sprite sheet and
// frame animation tests step one display frame at a time and collect the current frame number,
// which pins down speed, repeats and the resting frame.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The button covers x 100 to 340 and y 200 to 280, so the touches at (220, 240) below hit
        // its centre.
        button = make<ui::Button>(rig.engine(),
                                  ui::ButtonOptions{.left = 100,
                                                    .top = 200,
                                                    .width = 240,
                                                    .height = 80,
                                                    .defaultFile = "Images/GUI/play.png",
                                                    .overFile = "Images/GUI/play_over.png",
                                                    .label = "Play",
                                                    .font = "Sans",
                                                    .fontSize = 30,
                                                    .labelColor = {255, 255, 255, 255},
                                                    .labelOverColor = {0, 0, 0, 255},
                                                    .labelOffsetY = 6,
                                                    .onEvent = [this](const ui::ButtonEvent& e) {
                                                        phases.push_back(e.phase);
                                                    }});
        // The button has to be in the scene tree before the rig's touches can reach it.
        rig.engine().scenesLayer().insert(button);
    }
    // Declared first and so destroyed last: the engine outlives the button made from it.
    TestRig rig;
    std::shared_ptr<ui::Button> button;
    std::vector<Phase> phases;
};

TEST_F(ButtonTest, SitsAtItsTopLeftCornerWithTheLabelMovedDown) {
    const Bounds b = *button->defaultImage().contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100);
    EXPECT_DOUBLE_EQ(b.yMin, 200);
    EXPECT_DOUBLE_EQ(b.width(), 240);
    EXPECT_DOUBLE_EQ(b.height(), 80);
    ASSERT_NE(button->labelText(), nullptr);
    // The middle of the button is 200 + 80 / 2 = 240, and labelOffsetY moves the label 6 further
    // down.
    EXPECT_DOUBLE_EQ(button->labelText()->contentBounds()->centre().y, 240 + 6);
    EXPECT_EQ(button->labelText()->font(), "Sans");
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileTheFingerIsOnIt) {
    rig.press(220, 240);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FALSE(button->defaultImage().isVisible);
    EXPECT_TRUE(button->overImage().isVisible);
    EXPECT_EQ(button->overImage().file, "Images/GUI/play_over.png");
    // Red alone tells the two label colours apart: 0 while pressed, 255 at rest.
    EXPECT_EQ(button->labelText()->color.r, 0);
    rig.move(500, 600);  // off the button: it lets go of its pressed look, keeps the touch
    EXPECT_FALSE(button->isPressed());
    rig.move(230, 250);
    EXPECT_TRUE(button->isPressed());
    rig.release(230, 250);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->defaultImage().isVisible);
    EXPECT_EQ(button->labelText()->color.r, 255);
    // The move off the button is reported like the one back onto it, hence two Moved entries.
    // Ended comes because the release is on the button.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended}));
}

// Where the finger lifts decides the last phase, so sliding off before letting go is the user's
// way to back out of a press.
TEST_F(ButtonTest, ReleasedOffTheButtonIsCancelledNotEnded) {
    rig.press(220, 240);
    rig.move(600, 900);
    rig.release(600, 900);
    EXPECT_EQ(phases.back(), Phase::Cancelled);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), Phase::Ended), 0);
    EXPECT_FALSE(button->isPressed());
}

// Cells count from 1, four to a row here (400 / 100). Cell 8 has index 7: column 7 % 4 = 3 and row
// 7 / 4 = 1, so it starts at (300, 100). Numbers below 1 or above frameCount give no rectangle.
TEST(SpriteSheet, CellsRunRowByRow) {
    const ui::SpriteSheetOptions sheet{.file = "Images/sheet.png",
                                       .wholeWidth = 400,
                                       .wholeHeight = 200,
                                       .frameCount = 8,
                                       .pieceWidth = 100,
                                       .pieceHeight = 100};
    struct Case {
        int frame;
        std::optional<Bounds> rect;
    };
    for (const Case& c : {Case{1, Bounds{0, 0, 100, 100}}, Case{4, Bounds{300, 0, 400, 100}},
                          Case{5, Bounds{0, 100, 100, 200}}, Case{8, Bounds{300, 100, 400, 200}},
                          Case{9, std::nullopt}, Case{0, std::nullopt}}) {
        const auto r = ui::SpriteFrameRect(sheet, c.frame);
        // Stops on a mismatch, so after the check on r below both rectangles are known to exist
        // and can be read.
        ASSERT_EQ(r.has_value(), c.rect.has_value()) << c.frame;
        if (!r) continue;
        EXPECT_DOUBLE_EQ(r->xMin, c.rect->xMin) << c.frame;
        EXPECT_DOUBLE_EQ(r->yMin, c.rect->yMin) << c.frame;
        EXPECT_DOUBLE_EQ(r->xMax, c.rect->xMax) << c.frame;
        EXPECT_DOUBLE_EQ(r->yMax, c.rect->yMax) << c.frame;
    }
}

TEST(SpriteSheet, SequencePlaysItsCellsInItsTime) {
    TestRig rig;
    const ui::SpriteSheetOptions sheet{.file = "Images/sheet.png",
                                       .wholeWidth = 400,
                                       .wholeHeight = 200,
                                       .frameCount = 8,
                                       .pieceWidth = 100,
                                       .pieceHeight = 100};
    // Cells 6, 7, 8 in 100 ms: half a cell per display frame, twice through.
    auto sprite = ui::MakeSprite(sheet, {.start = 6, .count = 3, .timeMs = 100, .times = 2},
                                 rig.engine().frameMs());
    rig.engine().scenesLayer().insert(sprite);
    EXPECT_DOUBLE_EQ(sprite->width(), 100);
    // 100 ms is 6 display frames at 60 per second, and 3 cells over 6 frames give 0.5.
    EXPECT_NEAR(sprite->speed, 0.5, 1e-9);
    ASSERT_EQ(sprite->frames().size(), 3u);
    // The sequence holds its own three frames: index 0 is cell 6, second in the lower row at x
    // 100, and index 2 is cell 8 at x 300.
    EXPECT_DOUBLE_EQ(sprite->frames()[0].sourceRect->xMin, 100);
    EXPECT_DOUBLE_EQ(sprite->frames()[2].sourceRect->xMin, 300);
    EXPECT_EQ(sprite->frames()[1].file, "Images/sheet.png");
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
        rig.frames(1);
        shown.push_back(sprite->currentFrame());
    }
    // The position starts at 1 and gains 0.5 per display frame, and its whole part is shown: 1.5
    // shows 1, 2 and 2.5 show 2. Reaching 4 wraps to 1 after the first pass; after the second the
    // sprite stops on frame 3.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(sprite->isPlaying());
}

TEST(FrameAnimationHelper, NumberedFilesFractionalSpeedAndRanges) {
    TestRig rig;
    auto ekg = ui::MakeFrameAnimation({.prefix = "Images/effect/ekg",
                                       .frameCount = 7,
                                       .fileType = ".png",
                                       .width = 300,
                                       .height = 80,
                                       .speed = 0.5});
    ASSERT_EQ(ekg->frames().size(), 7u);
    // File names are the prefix, a number counting from 1, and the file type.
    EXPECT_EQ(ekg->frames().front().file, "Images/effect/ekg1.png");
    EXPECT_EQ(ekg->frames().back().file, "Images/effect/ekg7.png");
    EXPECT_EQ(ekg->file, "Images/effect/ekg1.png");
    EXPECT_FALSE(ekg->isPlaying());
    rig.engine().scenesLayer().insert(ekg);

    int ends = 0;
    ekg->onEnd = [&] { ++ends; };
    // Plays frames 2 to 4 twice. The numbers reported are those of the whole animation, so the
    // range starts at 2, not at 1.
    ekg->play(2, 4, 2);
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
        rig.frames(1);
        shown.push_back(ekg->currentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 3, 4, 4, 2, 2, 3, 3, 4, 4, 4, 4, 4}));
    // onEnd comes once after both passes, not after each.
    EXPECT_EQ(ends, 1);
    // The object's file follows the frame on show, so it names the frame the animation rests on.
    EXPECT_EQ(ekg->file, "Images/effect/ekg4.png");

    ekg->play(1, 7, ui::kPlayForever);
    // At half a frame per display frame this is 100 steps, more than 14 passes over the seven
    // files, and it must still be running.
    rig.frames(200);
    EXPECT_TRUE(ekg->isPlaying());
    // 350 ms is 21 display frames, so seven frames need a speed of 7 / 21.
    EXPECT_NEAR(ui::SpeedForDuration(7, 350, 1000.0 / 60), 1.0 / 3, 1e-9);
}

}  // namespace
}  // namespace engine
