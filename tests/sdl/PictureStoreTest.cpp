// The picture store shared by every scene: its byte budget, least recently used first, never
// a picture of the frame being drawn; cards made once; a scene's pictures ready before its
// first draw.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless/Headless.h"
#include "engine/sdl/AppSession.h"
#include "engine/sdl/PictureDecoder.h"
#include "tests/sdl/Offscreen.h"

namespace engine::sdl {
namespace {

// 16 x 16 pixels at four bytes each make 1024 bytes. Budgets below are multiples of this size, so
// the pictures written in SetUp must keep these dimensions.
constexpr Color kRed{220, 30, 40, 255};
constexpr std::size_t kPictureBytes = 16 * 16 * 4;

// The fixture writes five small pictures and drives whichever Renderer `store` points at. A test
// that builds its own Renderer must redirect `store` first, or the helpers go on asking the
// fixture's one.
class PictureStoreTest : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        // loaded() goes through the same five names, so a picture added here has to be added there
        // too.
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            ASSERT_TRUE(WritePicture(rig.resourceDir() / file(n), 16, 16, kRed, kRed));
        }
    }
    // A test may hand the engine a Renderer local to its body, which is gone by the time this
    // runs. Clearing the loader keeps the engine from calling it while the fixture is taken down.
    void TearDown() override { rig.engine().setPictureLoader(nullptr); }
    static std::string file(const std::string& n) { return "Images/" + n + ".png"; }
    // A frame that shows only these pictures, side by side.
    void show(const std::vector<std::string>& names) {
        // The objects of the previous call leave the scene first, so the frame uses just the
        // pictures named. Those dropped become candidates for eviction.
        for (const Obj& o : shown_) o->removeSelf();
        shown_.clear();
        double x = 50;
        for (const auto& n : names) {
            auto img = rig.engine().newImage(file(n), 40, 40);
            img->x = x;
            img->y = 50;
            // Pictures are 40 wide at a step of 60, which leaves a gap of 20. The centres lie at
            // 50, 110, 170 and so on, the points where tests sample.
            x += 60;
            layer().insert(img);
            shown_.push_back(img);
        }
        drawFrame();
    }
    // One slice of the smallest budget once the worker has the next picture ready: it
    // uploads that one only. False when none comes within seconds.
    bool uploadOne() {
        const std::size_t before = store->queuedPictures();
        // An empty queue ends the loop at once with false. Otherwise up to 2000 waits of a
        // millisecond give the worker about two seconds or more, and a queue shorter than `before`
        // is the sign that a picture was dealt with.
        for (int i = 0; i < 2000 && before != 0; ++i) {
            if (store->decodeQueued(1e-9) < before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Works the queue off as the frames would; what it left.
    std::size_t uploadAll() {
        // The condition does the work: each turn calls decodeQueued with a large budget and sleeps
        // only while something is left. Zero means the queue emptied; another number means the
        // tries ran out.
        for (int i = 0; i < 2000 && store->decodeQueued(1000) != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return store->queuedPictures();
    }
    // Letters come out in the fixed order a to e, not in order of loading or use, so an expected
    // "ade" says which pictures are held and nothing about their age. Pictures with other names
    // never appear here.
    std::string loaded() const {
        std::string out;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            if (store->isLoaded(BaseDir::Resource, file(n))) out += n;
        }
        return out;
    }

    // The store the helpers work on.
    Renderer* store = &renderer;

  private:
    std::vector<Obj> shown_;
};

TEST_F(PictureStoreTest, TheLeastRecentlyUsedGoesFirstWhenTheBudgetIsReached) {
    // Room for exactly three pictures, 3072 bytes, so the fourth one drawn has to push one out.
    renderer.setBudget(3 * kPictureBytes);
    struct Step {
        std::vector<std::string> frame;
        std::string loaded;
    };
    // The steps build on each other and cannot be reordered. After a is shown again the order of
    // use is b, c, a; d then replaces b, leaving c, a, d; e replaces c, leaving a, d, e. The last
    // step loads nothing and only makes d and a the pictures of the latest frame.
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
    // The new budget holds one picture, but the last frame drew d and a, so both stay at 2048
    // bytes against 1024 and only e goes. No draw comes between this call and the check: the lower
    // budget has to take effect straight away.
    renderer.setBudget(kPictureBytes);
    EXPECT_EQ(loaded(), "ad") << "lowering it frees all but what the last frame drew";
}

TEST_F(PictureStoreTest, APictureOfTheFrameIsNeverEvictedWhileItIsDrawn) {
    // Two pictures fit, while the next frame needs four, or 4096 bytes against 2048.
    renderer.setBudget(2 * kPictureBytes);
    show({"a", "b", "c", "d"});
    EXPECT_EQ(loaded(), "abcd") << "the frame needs all four: the budget waits";
    EXPECT_GT(renderer.textureBytes(), renderer.budget());
    for (double x : {50, 110, 170, 230}) EXPECT_TRUE(Near(at(x, 50), kRed)) << x;
    // Once a frame no longer needs a, b and c they can go. d is kept, e is loaded, and the total
    // is back at exactly the budget.
    show({"d", "e"});
    EXPECT_EQ(loaded(), "de");
    EXPECT_EQ(renderer.textureBytes(), 2 * kPictureBytes);
}

TEST_F(PictureStoreTest, LeavingASceneKeepsItsPicturesForTheNextVisit) {
    rig.engine().setPictureLoader(&renderer);
    auto scene = [](const std::string& f) {
        // The file name is captured by value because the hook runs when the scene is created, long
        // after this lambda has returned.
        return SceneHooks{
            .create = [f](Scene& s) { s.view().insert(s.engine().newImage(f, 100, 100)); }};
    };
    rig.registerScene("one", scene(file("a")));
    rig.registerScene("two", scene(file("b")));
    // Going back to "one" follows a garbage collection made while "two" was current. Both pictures
    // must still be held at the end, so neither the change of scene nor the collection may free
    // them.
    for (const char* name : {"one", "two", "one"}) {
        rig.gotoScene(name);
        rig.engine().scenes().collectGarbage();
        uploadAll();
        drawFrame();
    }
    EXPECT_EQ(loaded(), "ab");
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
}

// A scene whose pictures show at once, one hidden picture and an animation of three frames;
// with one decoding worker the order shows.
TEST_F(PictureStoreTest, ASceneAnnouncesItsPicturesShownOnesFirstAndAnimationsWhole) {
    Renderer one(canvas.renderer(), rig.engine().files(), rig.engine().log(), &fonts, 1);
    // From here uploadOne, uploadAll and loaded ask the local store, the one the scene is
    // announced to.
    store = &one;
    rig.engine().setPictureLoader(&one);
    rig.registerScene(
        "scene", {.create = [](Scene& s) {
            // The hidden picture is inserted before the others, so its place at the end of the
            // queue can come only from its being hidden, not from the order of insertion.
            auto hidden = s.engine().newImage(file("a"), 50, 50);
            hidden->isVisible = false;
            s.view().insert(hidden);
            // All three frames are wanted ahead, although an animation shows one at a time; a
            // frame left out would be missing when its turn came.
            s.view().insert(make<FrameAnimation>(
                std::vector<FrameAnimation::Frame>{{file("c")}, {file("d")}, {file("e")}}, 50, 50));
            s.view().insert(s.engine().newImage(file("b"), 50, 50));
            s.view().insert(s.engine().newImage("Images/none.png", 80, 40));
        }});
    rig.gotoScene("scene", Transition::fade(400));
    // Six requests: a, b, the three frames c, d and e, and the missing file. They are queued by
    // the time gotoScene returns, even though the fade has just begun.
    EXPECT_EQ(one.queuedPictures(), 6u);
    EXPECT_EQ(loaded(), "") << "nothing is decoded while the scene is built";
    // The budget is far too small for any upload, yet one picture must get through; otherwise a
    // slow frame could hold the queue up for good.
    ASSERT_TRUE(uploadOne());  // one at least
    EXPECT_EQ(loaded(), "c");
    // Three more slices make four in all, which cover c, d, e and b. The missing file and the
    // hidden a are then still queued.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(uploadOne());
    EXPECT_EQ(loaded(), "bcde") << "the hidden picture comes last";
    EXPECT_EQ(uploadAll(), 0u);
    EXPECT_EQ(loaded(), "abcde");
    EXPECT_EQ(one.cachedCards(), 1u) << "the missing picture's card is made ahead too";
}

// Big pictures keep the worker busy, so the draw meets them queued, under way and done.
TEST_F(PictureStoreTest, APictureDrawnBeforeItsDecodeEndsIsDrawnRight) {
    constexpr Color kBlue{30, 60, 220, 255};
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("big" + std::to_string(i));
        // The size makes decoding slow enough to overlap with the draw. Red and blue alternate, so
        // a picture put in its neighbour's place shows as a wrong colour.
        ASSERT_TRUE(WritePicture(rig.resourceDir() / file(names.back()), 1500, 1500,
                                 i % 2 ? kBlue : kRed, i % 2 ? kBlue : kRed));
    }
    std::vector<PictureRequest> wanted;
    for (const auto& n : names) wanted.push_back({BaseDir::Resource, file(n), 40, 40});
    // The draw follows without working the queue off, so it has to fetch or wait for whatever the
    // workers have not finished.
    renderer.preload(wanted);
    show(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(Near(at(50 + 60.0 * i, 50), i % 2 ? kBlue : kRed))
            << names[i] << " " << Describe(at(50 + 60.0 * i, 50));
    }
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
    EXPECT_EQ(uploadAll(), 0u) << "what the draw took is not decoded again";
}

// On the screen a frame does not wait: what is still decoding shows in a later frame, but a
// backdrop, which nothing could stand in for, is waited for unless it is faded out.
TEST_F(PictureStoreTest, AFrameThatDoesNotWaitShowsAPictureOnceItIsDecoded) {
    constexpr Color kBlue{30, 60, 220, 255};
    // `waited` says whether the first frame must already hold the picture; the other fields set up
    // how it is asked for.
    struct Case {
        const char* what;
        double w, h, alpha;
        bool announced, waited;
    };
    const Case cases[] = {
        {"a sparkle announced by its scene", 40, 40, 1, true, false},
        {"a sparkle made after its scene was built", 40, 40, 1, false, false},
        {"a backdrop", 768, 1136, 1, true, true},
        {"a backdrop faded out", 768, 1136, 0, true, false},
    };
    // The store can tell a backdrop from a sparkle only by comparing sizes with the content area,
    // so this has to be set before the first draw.
    renderer.setContentArea(768, 1136);
    renderer.setWaitForPictures(false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case, so that no case finds a texture loaded by the one before.
        const std::string f = file("slow" + std::to_string(n++));
        ASSERT_TRUE(WritePicture(rig.resourceDir() / f, 2000, 2000, kBlue, kBlue));
        if (c.announced) renderer.preload({{BaseDir::Resource, f, c.w, c.h}});
        auto img = rig.engine().newImage(f, c.w, c.h);
        // Half the size as centre puts the top left corner at 0,0, so the point 10,10 lies inside
        // both the small picture and the backdrop.
        img->x = c.w / 2;
        img->y = c.h / 2;
        img->alpha = c.alpha;
        layer().insert(img);
        drawFrame();
        EXPECT_EQ(renderer.isLoaded(BaseDir::Resource, f), c.waited);
        // A picture counts as left out only if it would have been seen. The faded backdrop is not
        // loaded either, but at alpha 0 the frame lacks nothing and the count stays 0.
        EXPECT_EQ(renderer.leftOut(), !c.waited && c.alpha > 0 ? 1u : 0u);
        if (c.alpha > 0) {
            EXPECT_TRUE(Near(at(10, 10), c.waited ? kBlue : Color{0, 0, 0, 255}))
                << "nothing stands in for it meanwhile " << Describe(at(10, 10));
        }
        // The faded backdrop has to become visible before its pixels can be checked. For the other
        // cases this changes nothing.
        img->alpha = 1;
        // Each turn uploads first and draws second, so the turn that loads the picture also puts
        // it on the canvas. A picture the first frame waited for skips the loop and is judged by
        // that frame.
        for (int i = 0; i < 2000 && !renderer.isLoaded(BaseDir::Resource, f); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            renderer.decodeQueued(1000);
            drawFrame();
        }
        EXPECT_TRUE(Near(at(10, 10), kBlue)) << Describe(at(10, 10));
        EXPECT_EQ(renderer.leftOut(), 0u);
        // Left in place, this picture would cover the sample point of the next case.
        img->removeSelf();
    }
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
}

// One worker, so the order shows: a picture on the screen goes before those announced ahead.
TEST_F(PictureStoreTest, APictureLeftOutOfAFrameIsDecodedAndMadeNext) {
    Renderer one(canvas.renderer(), rig.engine().files(), rig.engine().log(), &fonts, 1);
    store = &one;
    one.setContentArea(768, 1136);
    one.setWaitForPictures(false);
    std::vector<PictureRequest> ahead;
    for (int i = 0; i < 6; ++i) {
        const std::string f = file("big" + std::to_string(i));
        ASSERT_TRUE(WritePicture(rig.resourceDir() / f, 2000, 2000, kRed, kRed));
        ahead.push_back({BaseDir::Resource, f, 100, 100});
    }
    // The small picture is announced last, behind six big ones, so without being moved forward it
    // would be decoded last.
    ahead.push_back({BaseDir::Resource, file("a"), 40, 40});
    one.preload(ahead);
    auto img = rig.engine().newImage(file("a"), 40, 40);
    layer().insert(img);
    // The list is built and drawn by hand so that the frame goes through `one`.
    rig.engine().buildDrawList(items);
    one.draw(items, Affine{});
    // Being left out of this frame is what moves the picture ahead, so the rest of the test means
    // nothing without it.
    ASSERT_EQ(one.leftOut(), 1u);
    while (!one.isLoaded(BaseDir::Resource, file("a"))) ASSERT_TRUE(uploadOne());
    // Counting starts at 1 because the single worker may already have begun big0 when the frame
    // was drawn, and that decode is allowed to finish first. The five behind it must still be
    // waiting.
    for (int i = 1; i < 6; ++i) {
        EXPECT_FALSE(one.isLoaded(BaseDir::Resource, file("big" + std::to_string(i)))) << i;
    }
}

TEST_F(PictureStoreTest, APictureIsDecodedIntoAFormatTheRendererTakesAsItIs) {
    const std::vector<std::uint32_t> gl{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                        SDL_PIXELFORMAT_RGB888};
    const std::vector<std::uint32_t> noRgba{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    struct Case {
        const char* what;
        std::uint32_t from;
        bool keyed;
        const std::vector<std::uint32_t>& formats;
        std::uint32_t to;
    };
    // The last two cases start from the same format and differ in the colour key alone: RGB888 has
    // no alpha channel to hold the transparency, so the keyed picture needs ARGB8888.
    const Case cases[] = {
        {"its own when the renderer takes it", SDL_PIXELFORMAT_ARGB8888, false, gl,
         SDL_PIXELFORMAT_ARGB8888},
        {"an opaque picture in RGBA order", SDL_PIXELFORMAT_RGB24, false, gl,
         SDL_PIXELFORMAT_RGBA32},
        {"an opaque picture without RGBA order", SDL_PIXELFORMAT_RGB24, false, noRgba,
         SDL_PIXELFORMAT_RGB888},
        {"a colour key becomes alpha", SDL_PIXELFORMAT_RGB24, true, noRgba,
         SDL_PIXELFORMAT_ARGB8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, c.from));
        ASSERT_TRUE(s);
        const SDL_Rect left{0, 0, 2, 1}, right{2, 0, 2, 1};
        SDL_FillRect(s.get(), &left, SDL_MapRGB(s->format, 220, 30, 40));
        // Pixels 0 and 1 are red, 2 and 3 black. Black is also the key colour, so the right half
        // turns transparent in the keyed case and stays opaque black in the others.
        SDL_FillRect(s.get(), &right, SDL_MapRGB(s->format, 0, 0, 0));
        if (c.keyed) SDL_SetColorKey(s.get(), SDL_TRUE, SDL_MapRGB(s->format, 0, 0, 0));
        // The surface is handed over, and `s` is empty from here on.
        const SurfacePtr out = ForTexture(std::move(s), c.formats);
        ASSERT_TRUE(out);
        EXPECT_EQ(SDL_GetPixelFormatName(out->format->format), SDL_GetPixelFormatName(c.to));
        EXPECT_FALSE(SDL_HasColorKey(out.get()));
        // Reads from the first row only, which is the whole picture, so the pitch is not needed.
        // Copying into a zeroed 32-bit value avoids an unaligned read, and SDL reports alpha 255
        // for a format without an alpha channel.
        auto pixel = [&](int x) {
            Uint8 r, g, b, a;
            const auto* p = static_cast<const Uint8*>(out->pixels) + x * out->format->BytesPerPixel;
            Uint32 v = 0;
            std::memcpy(&v, p, out->format->BytesPerPixel);
            SDL_GetRGBA(v, out->format, &r, &g, &b, &a);
            return Color{r, g, b, a};
        };
        EXPECT_TRUE(Near(pixel(0), kRed) && pixel(0).a == 255) << Describe(pixel(0));
        EXPECT_EQ(pixel(3).a, c.keyed ? 0 : 255);
    }
}

TEST_F(PictureStoreTest, AMissingFileAnnouncedAheadBecomesACardWarnedOnce) {
    renderer.preload({{BaseDir::Resource, "Images/none.png", 40, 40}});
    // A file that cannot be read must still leave the queue, or this would run until its tries are
    // used up.
    EXPECT_EQ(uploadAll(), 0u);
    EXPECT_EQ(renderer.cachedCards(), 1u);
    // The helper asks for the same path at the announced 40 x 40, so the card made ahead fits and
    // the count stays at one.
    show({"none"});
    show({"none"});
    EXPECT_EQ(renderer.cachedCards(), 1u) << "the draw shows the card made ahead";
    EXPECT_TRUE(Near(at(50, 64), PlaceholderColor("Images/none.png"))) << Describe(at(50, 64));
    EXPECT_EQ(linesMentioning("cannot be loaded"), 1);
    EXPECT_EQ(renderer.missingPictures(), 1u);
}

TEST_F(PictureStoreTest, AFileRewrittenWhileItIsDecodedShowsItsNewPicture) {
    constexpr Color kGreen{30, 200, 60, 255};
    ASSERT_TRUE(WritePicture(rig.resourceDir() / file("big"), 1500, 1500, kRed, kRed));
    renderer.preload({{BaseDir::Resource, file("big"), 40, 40}});
    ASSERT_TRUE(WritePicture(rig.resourceDir() / file("big"), 1500, 1500, kGreen, kGreen));
    // The store is told after the new file is in place. Told earlier, it could start a decode
    // between the two calls and read the old picture.
    renderer.forget(rig.resourceDir() / file("big"));
    EXPECT_EQ(uploadAll(), 0u);
    show({"big"});
    EXPECT_TRUE(Near(at(50, 50), kGreen)) << Describe(at(50, 50));
}

TEST_F(PictureStoreTest, AStoreEndsCleanlyWithDecodesUnderWay) {
    std::vector<PictureRequest> wanted;
    for (int i = 0; i < 4; ++i) {
        const std::string f = file("big" + std::to_string(i));
        ASSERT_TRUE(WritePicture(rig.resourceDir() / f, 1500, 1500, kRed, kRed));
        wanted.push_back({BaseDir::Resource, f, 40, 40});
    }
    for (int round = 0; round < 3; ++round) {
        // Declared inside the loop, so each round destroys it at the closing brace, with the
        // decodes at a different stage: round 0 straight after the request, round 1 after one turn
        // of the queue, round 2 after the workers have had 5 ms.
        Renderer store(canvas.renderer(), rig.engine().files(), rig.engine().log(), &fonts);
        store.preload(wanted);
        if (round == 1) store.decodeQueued(1000);
        if (round == 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A decode given up because its store is ending is not a broken file and must not be logged as
    // one.
    EXPECT_EQ(linesMentioning("cannot be loaded"), 0);
}

TEST_F(PictureStoreTest, ACardIsMadeOncePerPictureAndSize) {
    auto card = rig.engine().newImage("Images/missing.png", 120, 60);
    card->x = card->y = 200;
    layer().insert(card);
    auto same = rig.engine().newImage("Images/missing.png", 120, 60);
    same->x = same->y = 400;
    // Rotation and alpha are applied when the card is drawn, so they do not call for a second
    // card.
    same->rotation = 30;
    same->alpha = 0.5;
    layer().insert(same);
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(renderer.cachedCards(), 1u);
    const Color fill = PlaceholderColor("Images/missing.png");
    // The card is 120 x 60 around 200,200 and starts at 140,170. The sample at 148,178 is 8 in
    // from both edges, past the border and away from the name.
    EXPECT_TRUE(Near(at(200 - 52, 178), fill)) << Describe(at(200 - 52, 178));
    // The wider card starts at x 100, so the sample moves to 108. The first size is still in use
    // by the other object, which makes two cards.
    card->setSize(200, 60);
    drawFrame();
    EXPECT_EQ(renderer.cachedCards(), 2u);
    EXPECT_TRUE(Near(at(200 - 92, 178), fill)) << Describe(at(200 - 92, 178));
}

// The application's frames: the first waits for the whole of its scene, later ones do not.
TEST(AppSessionTest, TheFirstFrameShowsItsWholeSceneAndLaterOnesLeaveNewPicturesForLater) {
    constexpr Color kBlue{30, 60, 220, 255}, kBlack{0, 0, 0, 255};
    SdlLibraries libs(0);
    ASSERT_TRUE(libs.ok()) << libs.error();
    TempDir dir("medplay-session");
    for (const char* name : {"first", "second"}) {
        ASSERT_TRUE(WritePicture(dir.path() / "Images" / (std::string(name) + ".png"), 2000, 2000,
                                 kBlue, kBlue));
    }
    SoftwareCanvas canvas(768, 1136);
    ASSERT_TRUE(canvas.ok());
    AppOptions opt;
    opt.assetsDir = dir.path();
    AppSession s(canvas.renderer(), opt, EngineConfig{}, false);
    for (const char* name : {"first", "second"}) {
        s.engine->scenes().registerScene(
            name, ScriptedSceneFactory({.create = [name](Scene& scene) {
                auto img = scene.engine().newImage("Images/" + std::string(name) + ".png", 40, 40);
                img->x = img->y = 20;
                scene.view().insert(img);
            }}));
    }
    // One turn of the application's loop, in the order the session expects. SDL may hold drawing
    // commands back, so the canvas is flushed before the pixel is read.
    auto frame = [&] {
        s.engine->advanceFrame();
        s.afterFrames();
        s.drawFrame(768, 1136);
        canvas.flush();
        s.presented();
        return canvas.pixel(20, 20);
    };
    s.engine->scenes().gotoScene("first");
    // This picture is 2000 x 2000 and was not decoded beforehand, so blue in the very first frame
    // shows that the frame waited.
    EXPECT_TRUE(Near(frame(), kBlue)) << "the first frame waits for its pictures";
    s.engine->scenes().gotoScene("second");
    const Color next = frame();
    EXPECT_TRUE(Near(next, kBlack)) << Describe(next);
    EXPECT_EQ(s.renderer->leftOut(), 1u);
    Color shown = next;
    // Later frames have to bring the picture in by themselves, since nothing here works the queue
    // directly. The loop gives them up to 2000 turns.
    for (int i = 0; i < 2000 && !Near(shown, kBlue); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shown = frame();
    }
    EXPECT_TRUE(Near(shown, kBlue)) << "it shows once decoded " << Describe(shown);
}

}  // namespace
}  // namespace engine::sdl
