// The bath: suds laid by the soap held on the baby, taken off newest first by the towel and the
// shower, the shower's water drops, and the tools' sounds.
#include <gtest/gtest.h>

#include "baby/babyBath.h"
#include "tests/baby/BabyRig.h"

namespace medplay::testing {
namespace {

// Enters the real bath scene and works its tools by touch. The tests then step single frames,
// because suds are laid and taken off by frame count and not by time.
class BabyBathTest : public ::testing::Test {
  protected:
    BabyBathTest() : bath(b.Enter<BabyBath>("babyBath")) {}
    Vec2 Body() const { return Centre(bath.bodySensor()); }
    int Suds() const { return static_cast<int>(bath.particle().size()); }
    // The soap tool's own count, kept apart from the list of suds. Tests read both, since the two
    // must agree after laying and after wiping.
    int SoapCount() { return b.Fields(b.Tool("tool_soap")).parIndex; }
    // Holds the tool still on the body for `frames` frames, then lets go.
    void Hold(const char* tool, int frames) {
        b.CarrySensorTo(b.Tool(tool), Body());
        b.rig().frames(frames);
        b.Release(Body());
        // Leaves time for the released tool to fly home before the next step.
        b.rig().advance(200);
    }
    // Drops at rest stay in the list but are invisible, so only the visible ones count as falling.
    int Falling() const {
        int n = 0;
        for (const Obj& d : bath.sprinkle()) n += d->isVisible ? 1 : 0;
        return n;
    }

    // Declared before bath, because the constructor gets that reference by entering the scene
    // through this rig.
    BabyRig b;
    BabyBath& bath;
};

TEST_F(BabyBathTest, TheSoapHeldStillLaysASudEveryThirdFrameUpTo200) {
    const Obj soap = b.Tool("tool_soap");
    b.CarrySensorTo(soap, Body());
    EXPECT_DOUBLE_EQ(soap->rotation, 0);
    // Two frames are one short of the first sud, though the tilt has already been applied.
    b.rig().frames(2);
    EXPECT_EQ(Suds(), 0);
    EXPECT_DOUBLE_EQ(soap->rotation, 10) << "tilted on its first frame on the body";
    b.rig().frames(1);
    ASSERT_EQ(Suds(), 1);
    const Obj sud = bath.particle()[0];
    EXPECT_EQ(sud->file, "Images/GAMEPLAY/BATH/Tamsorel_Soapsud.png");
    EXPECT_EQ(sud->parent(), bath.babyGroup().get());
    const engine::Vec2 top = engine::ContentPosition(*soap);
    EXPECT_DOUBLE_EQ(sud->x, top.x) << "at the soap's top centre";
    EXPECT_DOUBLE_EQ(sud->y, top.y);
    // One sud is there already, and 199 more at three frames each make 200.
    b.rig().frames(3 * 199);
    EXPECT_EQ(Suds(), 200);
    EXPECT_EQ(SoapCount(), 200);
    // Thirty more frames would lay ten further suds if the limit did not hold.
    b.rig().frames(30);
    EXPECT_EQ(Suds(), 200);
    b.Release(Body());
    b.rig().advance(200);
    EXPECT_DOUBLE_EQ(soap->rotation, 0) << "turned back by the flight home";
}

TEST_F(BabyBathTest, TheTowelTakesOffTheNewestSudEverySecondFrame) {
    // Fifteen frames at three to a sud give five.
    Hold("tool_soap", 15);
    ASSERT_EQ(Suds(), 5);
    // A copy of the list: it keeps handles to suds the scene drops, so that exists() can be asked
    // of them later.
    const std::vector<Obj> laid = bath.particle();
    const Obj towel = b.Tool("tool_towel");
    b.CarrySensorTo(towel, Body());
    // In the first round laid[4] goes and laid[3] stays; in the second laid[3] goes and laid[2]
    // stays. The odd frame in between removes nothing.
    for (int left : {4, 3}) {
        b.rig().frames(1);
        EXPECT_EQ(Suds(), left + 1);
        b.rig().frames(1);
        ASSERT_EQ(Suds(), left);
        EXPECT_FALSE(laid[static_cast<std::size_t>(left)]->exists()) << "the newest first";
        EXPECT_TRUE(laid[static_cast<std::size_t>(left - 1)]->exists());
    }
    // The last three suds need only six frames. The rest run with nothing to wipe, and the count
    // must stop at 0 and not go below.
    b.rig().frames(20);
    EXPECT_EQ(Suds(), 0);
    EXPECT_EQ(SoapCount(), 0);
    EXPECT_DOUBLE_EQ(towel->rotation, 0) << "the towel does not tilt";
    b.Release(Body());
}

TEST_F(BabyBathTest, TheShowerWithNoSudsLeftOnlySpraysAtMostThirtyDrops) {
    const Obj shower = b.Tool("tool_shower");
    b.CarrySensorTo(shower, Body());
    b.rig().frames(1);
    EXPECT_EQ(Falling(), 30);
    EXPECT_EQ(SoapCount(), 0);
    for (const Obj& d : bath.sprinkle()) {
        // One frame in, each drop lies 100 to 200 above the shower's y and 20 to 70 to the left of
        // its x; the tiny margin absorbs rounding.
        EXPECT_LE(d->y, shower->y - 100 + 1e-9);
        EXPECT_GE(d->y, shower->y - 200 - 1e-9);
        EXPECT_LE(d->x, shower->x - 20 + 1e-9);
        EXPECT_GE(d->x, shower->x - 70 - 1e-9);
    }
    b.rig().advance(300 + 20);
    EXPECT_EQ(Falling(), 30) << "each fell and started again";
    EXPECT_EQ(Suds(), 0);
    // Once the shower is let go the drops finish their fall and rest.
    b.Release(Body());
    // The same stretch of time that kept all thirty falling while the shower was held now lets
    // them run out.
    b.rig().advance(300 + 20);
    EXPECT_EQ(Falling(), 0);
}

TEST_F(BabyBathTest, GrabbingPlaysTheToolsSoundAndLettingGoStopsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"tool_soap", "Ointment.mp3"}, {"tool_towel", "Ointment.mp3"}, {"tool_shower", "pop.mp3"}};
    for (const auto& [tool, sound] : cases) {
        SCOPED_TRACE(tool);
        // Forgets the previous tool's sound, so the list below holds only what this grab played.
        b.rig().mixer().clear();
        const Vec2 at = Centre(b.Tool(tool));
        b.Press(at);
        EXPECT_EQ(b.rig().playedSounds(), std::vector<std::string>{sound});
        // The channel is noted while the tool is held, so the check after the release looks at
        // this very sound.
        const int channel = b.rig().mixer().plays().back().channel;
        EXPECT_TRUE(b.rig().engine().audio().isChannelActive(channel));
        b.Release(at);
        EXPECT_FALSE(b.rig().engine().audio().isChannelActive(channel));
    }
}

TEST_F(BabyBathTest, ACountRunsOnAcrossReleases) {
    // Two frames lay nothing, but they are not forgotten on release: the single frame of the next
    // hold makes three.
    Hold("tool_soap", 2);
    EXPECT_EQ(Suds(), 0);
    b.CarrySensorTo(b.Tool("tool_soap"), Body());
    b.rig().frames(1);
    EXPECT_EQ(Suds(), 1) << "its third frame on the body, counted over two holds";
    b.Release(Body());
}

}  // namespace
}  // namespace medplay::testing
