// The picture store shared by every scene: its byte budget, least recently used first, never
// a picture of the frame being drawn; cards made once; a scene's pictures ready before its
// first draw.
#include <string>
#include <vector>

#include "tests/sdl/Offscreen.h"

namespace engine::sdl {
namespace {

constexpr Color kRed{220, 30, 40, 255};
constexpr std::size_t kPictureBytes = 16 * 16 * 4;

class PictureStoreTest : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            ASSERT_TRUE(WritePicture(rig.resourceDir() / file(n), 16, 16, kRed, kRed));
        }
    }
    void TearDown() override { rig.engine().setPictureLoader(nullptr); }
    static std::string file(const std::string& n) { return "Images/" + n + ".png"; }
    // A frame that shows only these pictures, side by side.
    void show(const std::vector<std::string>& names) {
        for (const Obj& o : shown_) o->removeSelf();
        shown_.clear();
        double x = 50;
        for (const auto& n : names) {
            auto img = rig.engine().newImage(file(n), 40, 40);
            img->x = x;
            img->y = 50;
            x += 60;
            layer().insert(img);
            shown_.push_back(img);
        }
        drawFrame();
    }
    std::string loaded() const {
        std::string out;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            if (renderer.isLoaded(BaseDir::Resource, file(n))) out += n;
        }
        return out;
    }

  private:
    std::vector<Obj> shown_;
};

TEST_F(PictureStoreTest, TheLeastRecentlyUsedGoesFirstWhenTheBudgetIsReached) {
    renderer.setBudget(3 * kPictureBytes);
    struct Step {
        std::vector<std::string> frame;
        std::string loaded;
    };
    const Step steps[] = {
        {{"a"}, "a"},        {{"b"}, "ab"},
        {{"c"}, "abc"},      {{"a"}, "abc"},  // used again: now the most recent
        {{"d"}, "acd"},                       // b was the least recently used
        {{"e"}, "ade"},                       // then c
        {{"d", "a"}, "ade"},
    };
    for (const Step& s : steps) {
        show(s.frame);
        EXPECT_EQ(loaded(), s.loaded) << s.frame.front();
        EXPECT_LE(renderer.textureBytes(), renderer.budget());
    }
    renderer.setBudget(kPictureBytes);
    EXPECT_EQ(loaded(), "ad") << "lowering it frees all but what the last frame drew";
}

TEST_F(PictureStoreTest, APictureOfTheFrameIsNeverEvictedWhileItIsDrawn) {
    renderer.setBudget(2 * kPictureBytes);
    show({"a", "b", "c", "d"});
    EXPECT_EQ(loaded(), "abcd") << "the frame needs all four: the budget waits";
    EXPECT_GT(renderer.textureBytes(), renderer.budget());
    for (double x : {50, 110, 170, 230}) EXPECT_TRUE(Near(at(x, 50), kRed)) << x;
    show({"d", "e"});
    EXPECT_EQ(loaded(), "de");
    EXPECT_EQ(renderer.textureBytes(), 2 * kPictureBytes);
}

TEST_F(PictureStoreTest, LeavingASceneKeepsItsPicturesForTheNextVisit) {
    rig.engine().setPictureLoader(&renderer);
    auto scene = [](const std::string& f) {
        return SceneHooks{
            .create = [f](Scene& s) { s.view().insert(s.engine().newImage(f, 100, 100)); }};
    };
    rig.registerScene("one", scene(file("a")));
    rig.registerScene("two", scene(file("b")));
    for (const char* name : {"one", "two", "one"}) {
        rig.gotoScene(name);
        rig.engine().scenes().collectGarbage();
        renderer.decodeQueued(1000);
        drawFrame();
    }
    EXPECT_EQ(loaded(), "ab");
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
}

// A scene whose pictures show at once, one hidden picture and an animation of three frames.
TEST_F(PictureStoreTest, ASceneAnnouncesItsPicturesShownOnesFirstAndAnimationsWhole) {
    rig.engine().setPictureLoader(&renderer);
    rig.registerScene(
        "scene", {.create = [](Scene& s) {
            auto hidden = s.engine().newImage(file("a"), 50, 50);
            hidden->isVisible = false;
            s.view().insert(hidden);
            s.view().insert(make<FrameAnimation>(
                std::vector<FrameAnimation::Frame>{{file("c")}, {file("d")}, {file("e")}}, 50, 50));
            s.view().insert(s.engine().newImage(file("b"), 50, 50));
            s.view().insert(s.engine().newImage("Images/none.png", 80, 40));
        }});
    rig.gotoScene("scene", Transition::fade(400));
    EXPECT_EQ(renderer.queuedPictures(), 6u);
    EXPECT_EQ(loaded(), "") << "nothing is decoded while the scene is built";
    renderer.decodeQueued(1e-9);  // one at least
    EXPECT_EQ(loaded(), "c");
    renderer.decodeQueued(1e-9);
    renderer.decodeQueued(1e-9);
    renderer.decodeQueued(1e-9);
    EXPECT_EQ(loaded(), "bcde") << "the hidden picture comes last";
    EXPECT_EQ(renderer.decodeQueued(1000), 0u);
    EXPECT_EQ(loaded(), "abcde");
    EXPECT_EQ(renderer.cachedCards(), 1u) << "the missing picture's card is made ahead too";
}

TEST_F(PictureStoreTest, ACardIsMadeOncePerPictureAndSize) {
    auto card = rig.engine().newImage("Images/missing.png", 120, 60);
    card->x = card->y = 200;
    layer().insert(card);
    auto same = rig.engine().newImage("Images/missing.png", 120, 60);
    same->x = same->y = 400;
    same->rotation = 30;
    same->alpha = 0.5;
    layer().insert(same);
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(renderer.cachedCards(), 1u);
    const Color fill = PlaceholderColor("Images/missing.png");
    EXPECT_TRUE(Near(at(200 - 52, 178), fill)) << Describe(at(200 - 52, 178));
    card->setSize(200, 60);
    drawFrame();
    EXPECT_EQ(renderer.cachedCards(), 2u);
    EXPECT_TRUE(Near(at(200 - 92, 178), fill)) << Describe(at(200 - 92, 178));
}

}  // namespace
}  // namespace engine::sdl
