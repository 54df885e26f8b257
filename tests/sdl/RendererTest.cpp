// Drawing offscreen: placeholders, real pictures through full transforms, clipping, text, and
// freeing the pictures of removed scenes.
#include "engine/sdl/TestScene.h"
#include "engine/ui/ScrollView.h"
#include "tests/sdl/Offscreen.h"

namespace engine::sdl {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{220, 30, 40, 255};
constexpr Color kGreen{30, 200, 60, 255};

using RendererTest = Offscreen;

TEST_F(RendererTest, MissingPictureIsALabelledCardOfTheRequestedSize) {
    auto img = rig.engine().newImage("Images/GUI/missing thing.png", 200, 100);
    img->x = 300;
    img->y = 400;
    layer().insert(img);
    drawFrame();
    // The second frame would log the path again if the warning were given for each draw rather
    // than once.
    drawFrame();

    const Color fill = PlaceholderColor("Images/GUI/missing thing.png");
    // The three samples lie 6 inside the top edge, 6 inside the left edge and 6 inside the right
    // edge, past the border and clear of the name in the middle.
    EXPECT_TRUE(Near(at(300, 356), fill)) << Describe(at(300, 356));
    EXPECT_TRUE(Near(at(206, 400), fill)) << Describe(at(206, 400));
    EXPECT_TRUE(Near(at(394, 440), fill)) << Describe(at(394, 440));
    // Nothing beyond the 200 x 100 box: (200..400, 350..450).
    for (auto [x, y] : {std::pair{300, 347}, {300, 452}, {197, 400}, {402, 400}}) {
        // The points are 2 or 3 pixels outside each side, so a card drawn slightly too large or
        // shifted is caught.
        EXPECT_TRUE(Near(at(x, y), kBlack)) << x << "," << y << " " << Describe(at(x, y));
    }
    // The name is written on it in dark ink.
    int ink = 0;
    // Counts dark pixels in the middle part of the card instead of probing one, because where the
    // strokes fall depends on the font. The card's own colour is light and stays above the limit.
    for (int y = 370; y < 430; ++y) {
        for (int x = 210; x < 390; ++x) ink += at(x, y).r < 110 ? 1 : 0;
    }
    EXPECT_GT(ink, 150);
    EXPECT_EQ(linesMentioning("missing thing.png"), 1) << "warned once per path";
    // A card stands in for a file and does not count as a loaded picture.
    EXPECT_EQ(renderer.loadedPictures(), 0u);
    EXPECT_EQ(renderer.missingPictures(), 1u);
}

// Once the content area is known, a card lets what lies beneath it show through its inside,
// unless it is a full-screen backdrop.
TEST_F(RendererTest, CardsSmallerThanTheScreenShowWhatLiesBeneath) {
    // Without a content area the store cannot tell a full-screen backdrop from a smaller card, so
    // this comes before the draw.
    renderer.setContentArea(768, 1136);
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/under.png", 8, 8, kRed, kRed));
    auto under = rig.engine().newImage("Images/under.png", 768, 1136);
    under->x = 384;
    under->y = 568;
    layer().insert(under);
    auto backdrop = rig.engine().newImage("Images/missing backdrop.png", 768, 1136);
    backdrop->x = 384;
    backdrop->y = 568;
    // The backdrop lies between the red picture and the tool. It stays hidden for the first frame
    // so that the tool has red directly beneath it.
    backdrop->isVisible = false;
    layer().insert(backdrop);
    auto tool = rig.engine().newImage("Images/missing tool.png", 200, 100);
    tool->x = 300;
    tool->y = 400;
    layer().insert(tool);
    drawFrame();

    const Color fill = PlaceholderColor("Images/missing tool.png");
    const Color inside = at(300, 356);
    EXPECT_FALSE(Near(inside, fill, 10)) << Describe(inside);
    // The inside is an even mix of card and red, so each channel is the mean of the two: a fill of
    // 200 over red's 220 would give 210.
    EXPECT_NEAR(inside.r, (fill.r + kRed.r) / 2, 4) << Describe(inside);
    EXPECT_NEAR(inside.g, (fill.g + kRed.g) / 2, 4) << Describe(inside);
    // The card's top edge is at 350, so y 351 falls on the outline, which is darker than the fill
    // and not mixed with the red.
    const Color edge = at(300, 351);
    EXPECT_LT(edge.r, fill.r) << "an opaque darker outline " << Describe(edge);
    EXPECT_TRUE(Near(at(300, 460), kRed)) << "outside the card";

    backdrop->isVisible = true;
    drawFrame();
    // The point lies outside the tool's card, which spans 200..400 by 350..450, so it shows the
    // backdrop's own colour. Any red mixed in would break the match.
    EXPECT_TRUE(Near(at(100, 900), PlaceholderColor("Images/missing backdrop.png")))
        << "the backdrop hides what lies beneath " << Describe(at(100, 900));
}

TEST_F(RendererTest, PlaceholderColourFollowsThePath) {
    EXPECT_TRUE(Near(PlaceholderColor("Images/a.png"), PlaceholderColor("Images/a.png"), 0));
    EXPECT_FALSE(Near(PlaceholderColor("Images/a.png"), PlaceholderColor("Images/b.png"), 0));
    const Color c = PlaceholderColor("Images/tools/syringe.png");
    // A sum above 450 means the channels average more than 150.
    EXPECT_GT(c.r + c.g + c.b, 3 * 150) << "soft, light colours";
}

TEST_F(RendererTest, RealPicturesAreLoadedOnceAndDrawnAsTheyAre) {
    struct Case {
        std::string file;
        bool jpeg;
    };
    for (const Case& c : {Case{"Images/red dot.png", false}, Case{"Images/photo.jpg", true}}) {
        ASSERT_TRUE(WritePicture(rig.resourceDir() / c.file, 8, 8, kRed, kRed, c.jpeg))
            << IMG_GetError();
    }
    auto a = rig.engine().newImage("Images/red dot.png", 100, 100);
    a->x = 100;
    a->y = 100;
    auto b = rig.engine().newImage("Images/red dot.png", 50, 50);
    b->x = 300;
    b->y = 100;
    b->alpha = 0.5;
    auto j = rig.engine().newImage("Images/photo.jpg", 100, 100);
    j->x = 500;
    j->y = 100;
    for (const auto& o : {a, b, j}) layer().insert(o);
    drawFrame();
    EXPECT_TRUE(Near(at(100, 100), kRed)) << Describe(at(100, 100));
    // Half alpha over black halves each channel: 220, 30, 40 become 110, 15, 20.
    EXPECT_TRUE(Near(at(300, 100), {110, 15, 20, 255}, 4)) << Describe(at(300, 100));
    // JPEG is lossy, so the colour needs a wider tolerance than the PNG.
    EXPECT_TRUE(Near(at(500, 100), kRed, 12)) << Describe(at(500, 100));
    // The first picture spans 50..150, so this point is 10 below it.
    EXPECT_TRUE(Near(at(100, 160), kBlack));
    // Three objects but two files: both uses of the red dot share one texture.
    EXPECT_EQ(renderer.loadedPictures(), 2u);
    EXPECT_EQ(renderer.missingPictures(), 0u);
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
}

TEST_F(RendererTest, FullTransformAndSourceRectReachThePixels) {
    // Red on the left, green on the right.
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/halves.png", 20, 10, kRed, kGreen));
    struct Case {
        double xScale, rotation;
        Vec2 redAt, greenAt;
    };
    // The turn is set on the group and the mirroring on the picture inside it, so both levels have
    // to be combined. With y pointing down, a turn of 90 takes the left half to the top: red moves
    // from 350,300 to 400,250. Mirrored first, red starts on the right and ends at the bottom,
    // 400,350.
    for (const Case& c :
         {Case{1, 0, {350, 300}, {450, 300}}, Case{-1, 0, {450, 300}, {350, 300}},
          Case{1, 90, {400, 250}, {400, 350}}, Case{-1, 90, {400, 350}, {400, 250}}}) {
        auto g = rig.engine().newGroup();
        g->x = 400;
        g->y = 300;
        g->rotation = c.rotation;
        layer().insert(g);
        auto img = rig.engine().newImage("Images/halves.png", 200, 100);
        img->xScale = c.xScale;
        g->insert(img);
        drawFrame();
        EXPECT_TRUE(Near(at(c.redAt.x, c.redAt.y), kRed)) << c.xScale << " " << c.rotation;
        EXPECT_TRUE(Near(at(c.greenAt.x, c.greenAt.y), kGreen)) << c.xScale << " " << c.rotation;
        // All cases draw at the same place, so the old group has to go before the next one is
        // checked.
        g->removeSelf();
    }
    // A cell of the picture: its right half only.
    auto cell = rig.engine().newImage("Images/halves.png", 100, 100);
    // The rectangle is in pixels of the file: x 10 to 20 of a picture 20 wide is its green half.
    cell->sourceRect = Bounds{10, 0, 20, 10};
    cell->x = 100;
    cell->y = 600;
    layer().insert(cell);
    drawFrame();
    // The two points lie on either side of the centre at 100. If the rectangle were ignored, the
    // left one would be red.
    EXPECT_TRUE(Near(at(70, 600), kGreen)) << Describe(at(70, 600));
    EXPECT_TRUE(Near(at(130, 600), kGreen)) << Describe(at(130, 600));
}

// Pictures of one texture drawn one after another go to SDL together: each must still show as
// it does drawn alone, in every turn and mirroring, with the shapes between them.
TEST_F(RendererTest, ARunOfOnePictureDrawsAsEachAloneDoes) {
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/halves.png", 20, 10, kRed, kGreen));
    std::vector<Obj> all;
    for (int i = 0; i < 12; ++i) {
        Obj o;
        // Items 4 and 9 are rectangles, the first rounded and the second plain. They break the run
        // of pictures, so a batch has to end and start again around them.
        if (i % 5 == 4) {
            auto r = rig.engine().newRect(80, 50, i % 2 == 0 ? 12 : 0);
            r->fill = {40, 90, 200, 255};
            o = r;
        } else {
            o = rig.engine().newImage("Images/halves.png", 100, 50);
        }
        // A grid of four columns and three rows, 180 apart. A turned 100 x 50 picture reaches
        // about 56 from its centre and the samples reach 60, so no item gets into another's
        // samples.
        o->x = 100 + (i % 4) * 180;
        o->y = 100 + (i / 4) * 180;
        // The column gives a quarter turn and the row adds 7 degrees, so item 6, in column 2 of
        // row 1, is turned by 187. The slanted rows matter because exact quarter turns alone could
        // hide errors in the corners.
        o->rotation = (i % 4) * 90 + (i / 4) * 7;
        o->xScale = i % 3 == 0 ? -1 : 1;
        o->alpha = i % 2 == 0 ? 1 : 0.6;
        layer().insert(o);
        all.push_back(o);
    }
    // Takes 21 x 21 points, 6 apart, around the object's centre, in the same order each time so
    // that two results can be compared by index.
    auto pixelsAround = [&](const Obj& o) {
        std::vector<Color> out;
        for (int dy = -60; dy <= 60; dy += 6) {
            for (int dx = -60; dx <= 60; dx += 6) out.push_back(at(o->x + dx, o->y + dy));
        }
        return out;
    };
    // The common frame has to be sampled before the loop below starts hiding objects and drawing
    // over it.
    drawFrame();
    std::vector<std::vector<Color>> together;
    for (const Obj& o : all) together.push_back(pixelsAround(o));
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Just one item is visible, so its picture cannot share a batch with another.
        for (const Obj& o : all) o->isVisible = o == all[i];
        drawFrame();
        const std::vector<Color> alone = pixelsAround(all[i]);
        for (std::size_t k = 0; k < alone.size(); ++k) {
            // A difference of 1 is allowed for rounding. The first mismatch ends the test, since
            // one misplaced item would fail at hundreds of points.
            ASSERT_TRUE(Near(alone[k], together[i][k], 1))
                << "item " << i << " point " << k << ": " << Describe(together[i][k])
                << " together, " << Describe(alone[k]) << " alone";
        }
    }
}

// Batches keep the order of the draw list and end at a change of clip; alpha stays each
// picture's own; a moved group draws where it is now.
TEST_F(RendererTest, BatchesKeepTheOrderClipsAlphaAndTheLatestPlace) {
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/red.png", 4, 4, kRed, kRed));
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/green.png", 4, 4, kGreen, kGreen));
    auto pic = [&](Group& parent, const char* file, double x, double y, double alpha = 1) {
        auto img = rig.engine().newImage(file, 100, 100);
        img->x = x;
        img->y = y;
        img->alpha = alpha;
        parent.insert(img);
        return img;
    };
    // Red, green over it, red again over both: the last red must cover the green.
    pic(layer(), "Images/red.png", 100, 100);
    // The three pictures span 50..150, 100..200 and 150..250. Drawing both reds together for the
    // sake of their shared texture would put the green on the wrong side of one of them.
    pic(layer(), "Images/green.png", 150, 100);
    pic(layer(), "Images/red.png", 200, 100);
    // A clipped red between two unclipped reds: only it is cut.
    pic(layer(), "Images/red.png", 100, 400);
    auto clip = rig.engine().newGroup();
    // The red picture at 300,400 reaches down to 450, so the clip at 440 takes its last 10 rows: y
    // 420 is drawn and 445 is not.
    clip->clip = Bounds{0, 0, 400, 440};
    layer().insert(clip);
    pic(*clip, "Images/red.png", 300, 400);
    // This picture spans 420..520 and lies to the right of the clip. It would vanish if the clip
    // were still in force after its group.
    pic(layer(), "Images/red.png", 500, 470);
    // Half-clear red after an opaque one.
    pic(layer(), "Images/red.png", 100, 700);
    // It shares a texture with the opaque picture before it, so an alpha kept for the batch as a
    // whole would spoil one of the two.
    pic(layer(), "Images/red.png", 300, 700, 0.5);
    auto moving = rig.engine().newGroup();
    layer().insert(moving);
    pic(*moving, "Images/green.png", 600, 900);
    drawFrame();
    EXPECT_TRUE(Near(at(170, 100), kRed))
        << "the third over the second: " << Describe(at(170, 100));
    EXPECT_TRUE(Near(at(120, 100), kGreen)) << "the second over the first";
    EXPECT_TRUE(Near(at(70, 100), kRed));
    EXPECT_TRUE(Near(at(300, 420), kRed));
    EXPECT_TRUE(Near(at(300, 445), kBlack)) << "below the clip: " << Describe(at(300, 445));
    EXPECT_TRUE(Near(at(500, 500), kRed)) << "after the clip: " << Describe(at(500, 500));
    EXPECT_TRUE(Near(at(100, 700), kRed));
    EXPECT_TRUE(Near(at(300, 700), {110, 15, 20, 255}, 4)) << Describe(at(300, 700));
    EXPECT_TRUE(Near(at(600, 900), kGreen));
    // The group moves by -400 and +100, which takes the picture from 600,900 to 200,1000. The
    // picture's own coordinates do not change, so a place remembered from the last frame would
    // show here.
    moving->x = -400;
    moving->y = 100;
    drawFrame();
    EXPECT_TRUE(Near(at(600, 900), kBlack)) << "drawn at its old place";
    EXPECT_TRUE(Near(at(200, 1000), kGreen)) << "not at its new place";
}

TEST_F(RendererTest, RoundedRectangleKeepsItsCornersClear) {
    auto r = rig.engine().newRect(200, 100, 40);
    r->x = 300;
    r->y = 300;
    r->fill = kGreen;
    layer().insert(r);
    drawFrame();
    EXPECT_TRUE(Near(at(300, 300), kGreen));
    // Halfway down the side the rectangle keeps its full width, so a point 5 inside the left edge
    // is filled.
    EXPECT_TRUE(Near(at(205, 300), kGreen));
    // The corner's arc has its centre at 240,290 and a radius of 40. The point 202,252 is about 54
    // away from it, so it stays clear although it lies inside the box.
    EXPECT_TRUE(Near(at(202, 252), kBlack)) << "the corner is cut";
}

TEST_F(RendererTest, ShapesAndPicturesBlendByTheirAlpha) {
    auto under = rig.engine().newRect(200, 200);
    under->x = 300;
    under->y = 300;
    under->fill = kRed;
    auto over = rig.engine().newRect(200, 200);
    over->x = 300;
    over->y = 300;
    over->fill = {0, 0, 255, 255};
    over->alpha = 0.5;
    layer().insert(under);
    layer().insert(over);
    drawFrame();
    // Half of red gives 110, 15, 20, and half of full blue adds about 127 to the last channel,
    // which makes 147.
    EXPECT_TRUE(Near(at(300, 300), {110, 15, 147, 255}, 4)) << Describe(at(300, 300));
}

TEST_F(RendererTest, ScrollViewContentIsClippedToTheView) {
    auto view = make<ui::ScrollView>(
        rig.engine(),
        ui::ScrollViewOptions{
            .top = 100, .left = 100, .width = 300, .height = 200, .hideBackground = true});
    // The content is 800 tall in a view 200 tall. It starts at the top of the view, y 100, and
    // would reach 900 without clipping, so the point at 320 would be red.
    auto tall = rig.engine().newRect(300, 800);
    tall->x = 150;
    tall->y = 400;
    tall->fill = kRed;
    view->insert(tall);
    layer().insert(view);
    drawFrame();
    EXPECT_TRUE(Near(at(250, 200), kRed));
    EXPECT_TRUE(Near(at(250, 320), kBlack)) << "below the view";
    EXPECT_TRUE(Near(at(250, 95), kBlack)) << "above the view";
}

TEST_F(RendererTest, TextIsDrawnInItsColour) {
    auto t = rig.engine().newText("Hello", "", 60);
    t->x = 384;
    t->y = 300;
    t->color = {255, 255, 255, 255};
    layer().insert(t);
    drawFrame();
    // Bright pixels are counted over the whole area of the word, because the position and width of
    // the strokes depend on the font.
    int white = 0;
    for (int y = 260; y < 340; ++y) {
        for (int x = 250; x < 520; ++x) white += at(x, y).g > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 300);
}

TEST_F(RendererTest, PicturesOfARemovedSceneAreFreed) {
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/a.png", 4, 4, kRed, kRed));
    ASSERT_TRUE(WritePicture(rig.resourceDir() / "Images/b.png", 4, 4, kGreen, kGreen));
    auto show = [](const std::string& file, bool hidden) {
        return SceneHooks{.create = [file, hidden](Scene& s) {
            auto img = s.engine().newImage(file, 100, 100);
            // The second scene's picture is hidden, so drawing that scene does not load it.
            img->isVisible = !hidden;
            s.view().insert(img);
        }};
    };
    rig.registerScene("one", show("Images/a.png", false));
    rig.registerScene("two", show("Images/b.png", true));
    rig.gotoScene("one");
    drawFrame();
    EXPECT_EQ(renderer.loadedPictures(), 1u);
    rig.gotoScene("two");
    drawFrame();
    // The order matters: the scene is removed, its objects are collected, and then the store looks
    // through the stage for pictures still in use. An earlier release would find a.png still
    // wanted.
    rig.engine().scenes().removeScene("one");
    rig.engine().scenes().collectGarbage();
    renderer.releaseUnused(rig.engine().stage());
    EXPECT_EQ(renderer.loadedPictures(), 0u)
        << "a.png went with its scene; hidden b.png was never drawn";
    // A hidden picture of a live scene stays once it has been drawn.
    for (const Obj& o : rig.engine().scenes().current()->view().children()) o->isVisible = true;
    drawFrame();
    for (const Obj& o : rig.engine().scenes().current()->view().children()) o->isVisible = false;
    // The object is still on the stage, so its texture is kept even though the last thing done was
    // to hide it.
    renderer.releaseUnused(rig.engine().stage());
    EXPECT_EQ(renderer.loadedPictures(), 1u);
}

// The test scene drawn offscreen: every picture of it shows as its own card where its bounds
// say, at a window size that stretches the two axes differently.
class TestSceneSnapshot : public Offscreen {
  protected:
    // Against the 768 x 1136 content the axes scale by 0.625 and about 0.79, so mixing up the two
    // would move the samples.
    TestSceneSnapshot() : Offscreen(480, 900) {}
};

TEST_F(TestSceneSnapshot, EveryPictureIsDrawnWhereItsBoundsAre) {
    RegisterTestScene(rig.engine());
    rig.gotoScene(kTestSceneName);
    rig.frames(2);
    drawFrame();
    // Must match the size given to the fixture, since it turns content coordinates into the pixels
    // that are read.
    const Viewport v{480, 900, 768, 1136};
    int checked = 0;
    for (const char* name : {"placeholder", "nested"}) {
        Obj o = rig.find(name);
        ASSERT_TRUE(o) << name;
        // A name may belong to a picture or to a group around one. For a group the first child is
        // taken to be the picture, and the cast does not check this.
        const Image* img = o->kind() == DisplayObject::Kind::Image
                               ? static_cast<const Image*>(o.get())
                               : static_cast<const Image*>(o->asGroup()->child(0).get());
        // The bounds must exist here, as for an object that is on the stage; they are in content
        // coordinates with the parents' transforms applied.
        const Bounds b = *img->contentBounds();
        // Just inside the border, halfway down the left side.
        const Vec2 p = v.toWindow({b.xMin + 0.08 * b.width(), b.centre().y});
        EXPECT_TRUE(Near(at(p.x, p.y), PlaceholderColor(img->file), 6))
            << name << " " << Describe(at(p.x, p.y));
        // Six units left of the card are 3.75 pixels in this window. Together with the sample
        // inside, this pins the left edge to a narrow band.
        const Vec2 outside = v.toWindow({b.xMin - 6, b.centre().y});
        EXPECT_FALSE(Near(at(outside.x, outside.y), PlaceholderColor(img->file), 6)) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace engine::sdl
