// The drag helper on the headless rig: following the finger in a moved and scaled parent,
// letting go on "ended" and "cancelled", and a second finger that must not steer the picture.
#include <gtest/gtest.h>

#include "engine/headless/TestRig.h"
#include "engine/ui/Drag.h"

namespace engine {
namespace {

class DragTest : public ::testing::Test {
  protected:
    // A 100 x 100 picture at (50, 40) inside a group at (200, 300) scaled by 2.
    void Build(ui::DragSteps steps) {
        parent = rig.engine().newGroup();
        parent->x = 200;
        parent->y = 300;
        parent->xScale = parent->yScale = 2;
        rig.engine().scenesLayer().insert(parent);
        picture = rig.engine().newImage("Images/x.png", 100, 100);
        picture->x = 50;
        picture->y = 40;
        parent->insert(picture);
        steps.ended = [this, inner = steps.ended] {
            ++ends;
            if (inner) inner();
        };
        picture->addTouchListener([this, steps](TouchEvent& e) {
            return ui::Drag(rig.engine(), picture, hold, e, steps);
        });
    }
    Vec2 At() const { return picture->worldTransform().apply({0, 0}); }

    TestRig rig;
    GroupRef parent;
    Obj picture;
    ui::DragHold hold;
    int ends = 0;
};

TEST_F(DragTest, EachFollowFormMovesThePictureItsWay) {
    struct Case {
        ui::Follow follow;
        Vec2 afterPress;  // content place after a press at (310, 390)
        Vec2 afterMove;   // after a move to (410, 490)
    };
    const Case cases[] = {
        {ui::Follow::None, {300, 380}, {300, 380}},
        {ui::Follow::Centre, {310, 390}, {410, 490}},
        {ui::Follow::GrabOffset, {300, 380}, {400, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.follow));
        if (parent) parent->removeSelf();
        hold = {};
        Build({.follow = c.follow});
        rig.press(310, 390);
        EXPECT_TRUE(hold.isFocus);
        EXPECT_EQ(rig.engine().touch().focus(0), picture);
        EXPECT_DOUBLE_EQ(At().x, c.afterPress.x);
        EXPECT_DOUBLE_EQ(At().y, c.afterPress.y);
        rig.move(410, 490);
        EXPECT_DOUBLE_EQ(At().x, c.afterMove.x);
        EXPECT_DOUBLE_EQ(At().y, c.afterMove.y);
        rig.release(410, 490);
        EXPECT_FALSE(hold.isFocus);
        EXPECT_EQ(rig.engine().touch().focus(0), nullptr);
    }
}

TEST_F(DragTest, ACancelledTouchLetsGoLikeALift) {
    Build({});
    rig.press(300, 380);
    rig.cancel(320, 400);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(hold.isFocus);
    EXPECT_EQ(rig.engine().touch().focus(0), nullptr);
}

TEST_F(DragTest, AnotherFingerNeitherSteersNorEndsAHeldPicture) {
    Build({.follow = ui::Follow::Centre, .endOnlyWhenHeld = true});
    rig.press(300, 380, 1);
    rig.press(600, 900, 2);  // lands elsewhere, then slides over the picture
    rig.move(310, 390, 2);
    rig.release(310, 390, 2);
    EXPECT_TRUE(hold.isFocus);
    EXPECT_EQ(ends, 0);
    EXPECT_DOUBLE_EQ(At().x, 300);
    rig.move(350, 420, 1);
    EXPECT_DOUBLE_EQ(At().x, 350);
    rig.release(350, 420, 1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace engine
