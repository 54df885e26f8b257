// Services around the display: the event bus, audio channels, folder-bound files, the log,
// the display helpers and the random source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "engine/EventBus.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/headless/TestRig.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::AppEvent;
using engine::EventBus;
using enginetest::Rect;
using Lines = std::vector<std::string>;

// The expected lines fix four rules of dispatch at once: a nested dispatch finishes first, a
// listener removed before its turn is skipped, one that removes itself still completes its call,
// and one added meanwhile starts with the next dispatch.
TEST(EventBusTest, ReentrantDispatchAndListenersChangedDuringDispatch) {
    EventBus bus;
    Lines seen;
    // The ids stand outside the lambdas because the listeners capture them by reference and read
    // them when they run, after add has filled them in.
    EventBus::Id second = 0, third = 0;
    bool added = false;
    bus.add("tick", [&](const AppEvent& e) {
        seen.push_back("first " + e.name);
        bus.dispatch({"tock", {}});  // re-entrant: runs to the end before we go on
        bus.remove(third);           // not yet called: it will not be
        // Without this flag the second dispatch would add another "late", and the count at the end
        // would be 3.
        if (!added) {
            added = true;
            bus.add("tick", [&](const AppEvent&) { seen.push_back("late"); });
        }
    });
    second = bus.add("tick", [&](const AppEvent&) {
        seen.push_back("second");
        bus.remove(second);  // removing itself
    });
    third = bus.add("tick", [&](const AppEvent&) { seen.push_back("third"); });
    bus.add("tock", [&](const AppEvent& e) { seen.push_back("inner " + e.name); });

    bus.dispatch({"tick", {}});
    EXPECT_EQ(seen, (Lines{"first tick", "inner tock", "second"}))
        << "the listener added during the dispatch waits for the next one";
    seen.clear();
    bus.dispatch({"tick", {}});
    // By now "third" and "second" are gone, so the count of 2 is the first listener plus "late";
    // the "tock" listener belongs to another name and is not counted.
    EXPECT_EQ(seen, (Lines{"first tick", "inner tock", "late"}));
    EXPECT_EQ(bus.count("tick"), 2u);
}

// Listeners must be able to tell a field that was not given from one given as false, so getBool
// returns an optional: empty for top, but holding false for the third event.
TEST(EventBusTest, AnAbsentFieldDiffersFromFalse) {
    const AppEvent top{"showBannerAd", {}};
    const AppEvent bottom{"showBannerAd", {{"isBottom", true}}};
    const AppEvent no{"showBannerAd", {{"isBottom", false}}};
    EXPECT_FALSE(top.has("isBottom"));
    EXPECT_EQ(top.getBool("isBottom"), std::nullopt);
    EXPECT_EQ(no.getBool("isBottom"), std::optional<bool>(false));
    EXPECT_EQ(bottom.getBool("isBottom"), std::optional<bool>(true));
    EXPECT_EQ(bottom.getString("isBottom"), std::nullopt) << "a field of another type is absent";
    // The text is the name followed by key=value pairs, and the number is written without padding:
    // 2.5, not 2.500000.
    EXPECT_EQ(AppEvent({"e", {{"n", 2.5}, {"s", std::string("x")}}}).describe(), "e n=2.5 s=x");
}

// The increments tell the listeners apart. The first of owner 7 and the one without an owner add 1
// each, giving 2; had the last one still run, the sum would be 102.
TEST(EventBusTest, AnOwnersListenersGoTogether) {
    EventBus bus;
    int calls = 0;
    bus.add(
        "e", [&](const AppEvent&) { ++calls; }, 7);
    bus.add("e", [&](const AppEvent&) {
        ++calls;
        bus.removeOwner(7);  // during a dispatch: the later listener of owner 7 is skipped
    });
    bus.add(
        "e", [&](const AppEvent&) { calls += 100; }, 7);
    bus.dispatch({"e", {}});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bus.countOwned(7), 0u);
}

TEST(EventBusTest, TheEngineSendsThePerFrameEventAndTheSystemEvents) {
    engine::TestRig rig;
    auto& e = rig.engine();
    int frames = 0;
    EventBus::Id id = 0;
    // The listener needs its own id to remove itself, so id is captured by reference and assigned
    // before any frame runs.
    id = e.events().add(engine::kEnterFrame, [&](const AppEvent&) {
        if (++frames == 10) e.events().remove(id);  // a listener of one phase of a scene
    });
    int all = 0;
    // This second listener goes on after the first has left, which shows that a removal during a
    // frame does not stop the others: 60 calls against 10.
    e.events().add(engine::kEnterFrame, [&](const AppEvent&) { ++all; });
    rig.advance(1000);
    EXPECT_EQ(all, 60) << "60 Hz";
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(rig.countEvents(engine::kEnterFrame), 0u) << "the rig keeps it out of its log";

    Lines types;
    // An event without a "type" is recorded as "?", so it would show up as a mismatch in the list
    // instead of passing unseen.
    e.events().add(engine::kSystemEvent, [&](const AppEvent& ev) {
        types.push_back(ev.getString("type").value_or("?"));
    });
    e.suspend();
    e.resume();
    EXPECT_EQ(types, (Lines{engine::kSuspend, engine::kResume}));
}

// The members are initialised in the order they are declared, so rig must stay before audio and
// audio before click, since each is built from the one above it.
class AudioTest : public ::testing::Test {
  protected:
    engine::TestRig rig;
    engine::Audio& audio = rig.engine().audio();
    engine::SoundHandle click = audio.loadSound("Audio/click.wav");
    // Picks the volumes sent to one channel out of the mixer's recorded calls, in call order. It
    // shows what really went to the mixer, where getVolume only tells what the audio service
    // reports.
    std::vector<double> volumesSent(int channel) {
        std::vector<double> out;
        for (const auto& c : rig.mixer().calls()) {
            if (c.op == engine::SoundCall::Op::Volume && c.channel == channel)
                out.push_back(c.volume);
        }
        return out;
    }
};

TEST_F(AudioTest, AChannelVolumePersistsAcrossPlays) {
    audio.setVolume(3, 0.25);
    EXPECT_EQ(audio.play(click, {.channel = 3}), 3);
    // The wait lets the first click end, so that channel 3 is free to be played on again.
    rig.advance(2000);
    EXPECT_EQ(audio.play(click, {.channel = 3}), 3);
    EXPECT_DOUBLE_EQ(audio.getVolume(3), 0.25);
    // One entry comes from setVolume and one from each of the two plays: the channel's volume is
    // sent again with every play here.
    EXPECT_EQ(volumesSent(3), (std::vector<double>{0.25, 0.25, 0.25}));
    EXPECT_DOUBLE_EQ(audio.getVolume(4), 1.0) << "other channels keep theirs";

    audio.setVolume(0, 0);  // every channel: the mute switches
    EXPECT_DOUBLE_EQ(audio.getVolume(1), 0);
    EXPECT_DOUBLE_EQ(audio.getVolume(32), 0);
    audio.setVolume(5, 7);
    EXPECT_DOUBLE_EQ(audio.getVolume(5), 1) << "clamped to 0..1";
}

TEST_F(AudioTest, BusyChannelsFollowTheFileDurationsAndLoops) {
    // The duration is keyed by the bare file name, although the sound was loaded with its folder.
    rig.mixer().setDuration("click.wav", 300);
    audio.play(click, {.channel = 2});
    // loops counts the repeats after the first pass, so 2 means 3 x 300 = 900 ms, and -1 goes on
    // until the channel is stopped.
    audio.play(click, {.channel = 3, .loops = 2});
    audio.play(click, {.channel = 4, .loops = -1});
    // The steps add up to 299, 300, 899 and 900 ms, so each end is checked one millisecond before
    // it and exactly on it.
    rig.advance(299);
    EXPECT_TRUE(audio.isChannelActive(2));
    rig.advance(1);
    EXPECT_FALSE(audio.isChannelActive(2));
    rig.advance(599);
    EXPECT_TRUE(audio.isChannelActive(3)) << "three passes: 900 ms";
    rig.advance(1);
    EXPECT_FALSE(audio.isChannelActive(3));
    rig.advance(100000);
    EXPECT_TRUE(audio.isChannelActive(4));
    audio.stop(4);
    EXPECT_FALSE(audio.isChannelActive(4));
    // A looping sound is logged once per play, not once per pass.
    EXPECT_EQ(rig.playedSounds(), (Lines{"click.wav", "click.wav", "click.wav"}));
}

TEST_F(AudioTest, FindFreeChannelSkipsBusyOnes) {
    EXPECT_EQ(audio.findFreeChannel(), 1);
    audio.play(click, {.channel = 1, .loops = -1});
    // Channel 2 is taken at the mixer and not through play, so the search must respect the mixer's
    // view as well as the sounds started here.
    rig.mixer().holdChannel(2);
    EXPECT_EQ(audio.findFreeChannel(), 3);
    // The argument is the channel where the search begins: 2 is held, so the answer is 3.
    EXPECT_EQ(audio.findFreeChannel(2), 3);
    EXPECT_EQ(audio.play(click, {}), 3) << "channel 0 takes the first free one";
    rig.advance(1000);
    EXPECT_EQ(audio.findFreeChannel(), 3) << "free again once the sound is over";
    // With all channels held, 0 means "none" for the search and for play alike. A channel number
    // past the end, such as 33 or 40, gives the same answer.
    for (int c = 1; c <= engine::kChannelCount; ++c) rig.mixer().holdChannel(c);
    EXPECT_EQ(audio.findFreeChannel(), 0);
    EXPECT_EQ(audio.play(click, {}), 0);
    EXPECT_EQ(audio.play(click, {.channel = 33}), 0);
    EXPECT_EQ(audio.findFreeChannel(40), 0);
}

// A sound written in another format than its name says is loaded under its own stem.
TEST_F(AudioTest, AMissingFileFallsBackToTheSameStemInAnotherFormat) {
    const std::filesystem::path audioDir = rig.resourceDir() / "Audio";
    std::filesystem::create_directories(audioDir);
    // "both" exists in two formats so that the asked name can be seen to win over the other. The
    // content is the same in each file, so the choice can rest on the names alone.
    for (const char* written : {"made.wav", "both.mp3", "both.wav", "stream.ogg"}) {
        std::ofstream(audioDir / written) << "RIFF";
    }
    struct Case {
        const char* asked;
        const char* loaded;
        bool stream;
    };
    // The last two cases pass through unchanged: nothing has the stem "none", and "made" without
    // an extension is not replaced by made.wav.
    for (const Case& c : {Case{"made.mp3", "made.wav", false}, Case{"both.mp3", "both.mp3", false},
                          Case{"stream.mp3", "stream.ogg", true},
                          Case{"none.mp3", "none.mp3", false}, Case{"made", "made", false}}) {
        const std::string asked = (audioDir / c.asked).string();
        // Clearing first means the single recorded call below belongs to this case, and index 0 is
        // safe to read after the size assertion.
        rig.mixer().clear();
        const engine::SoundHandle h = c.stream ? audio.loadStream(asked) : audio.loadSound(asked);
        EXPECT_EQ(h.path, asked) << "the handle keeps the asked name";
        ASSERT_EQ(rig.mixer().calls().size(), 1u);
        EXPECT_EQ(rig.mixer().calls()[0].path, (audioDir / c.loaded).string()) << c.asked;
    }
}

struct PathCase {
    const char* path;
    bool allowed;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase; otherwise failures would print the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.path;
}

class FilesTest : public ::testing::TestWithParam<PathCase> {
  protected:
    engine::TestRig rig;
    engine::Files& files = rig.engine().files();
};

// One flag decides every step: an allowed path resolves, takes the text, gives it back, exists and
// can be removed, while a refused one fails at each. The write must come first and the removal
// last, as the checks between them depend on the file being there.
TEST_P(FilesTest, PathsMayNotLeaveTheirFolder) {
    const PathCase& c = GetParam();
    const auto dir = engine::BaseDir::Documents;
    EXPECT_EQ(files.resolve(c.path, dir).has_value(), c.allowed);
    EXPECT_EQ(files.writeText(c.path, "7", dir), c.allowed);
    EXPECT_EQ(files.readText(c.path, dir),
              c.allowed ? std::optional<std::string>("7") : std::nullopt);
    EXPECT_EQ(files.exists(c.path, dir), c.allowed);
    EXPECT_EQ(files.remove(c.path, dir), c.allowed);
    EXPECT_FALSE(files.exists(c.path, dir));
}

// A ".." anywhere is enough to be refused, even in "a/../inside.txt", which would end up inside
// the folder. A leading "./" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Services, FilesTest,
    ::testing::Values(PathCase{"imagesSaved.txt", true}, PathCase{"./1.png", true},
                      PathCase{"..", false}, PathCase{"../escape.txt", false},
                      PathCase{"a/../../escape.txt", false}, PathCase{"a/../inside.txt", false},
                      PathCase{"/tmp/absolute.txt", false}, PathCase{"", false}));

TEST(FilesFolders, TheTwoFoldersAreApartAndAWriteReplacesWhole) {
    engine::TestRig rig;
    auto& files = rig.engine().files();
    const auto docs = engine::BaseDir::Documents;
    auto text = [&] { return files.readText("n.txt", docs); };
    // Counts the files whose names the engine recognises as its own temporaries, to show that
    // neither a failed nor a finished write leaves one behind.
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(rig.documentsDir())) {
            n += engine::IsOwnTemporary(e.path().filename().string()) ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(files.writeText("n.txt", "first", docs));
    // A temporary file that cannot be completed: the disk takes half of it, then no more.
    {
        // Stands in for the disk write until the scope closes. lseek by 0 from the current place
        // just reads the offset: at 0 half the bytes are taken, so "second" passed whole loses 3
        // of its 6; the next call finds the offset above 0 and fails with ENOSPC. A writer that
        // took the short count for success would be caught here.
        engine::ScopedDiskCalls full({.write = [](int fd, const void* p, std::size_t n) -> long {
            if (::lseek(fd, 0, SEEK_CUR) > 0) {
                errno = ENOSPC;
                return -1;
            }
            return static_cast<long>(::write(fd, p, n / 2));
        }});
        std::string why;
        EXPECT_FALSE(files.writeText("n.txt", "second", docs, &why));
        // The reason handed back must name the file the caller asked for, so that a message built
        // from it is of use.
        EXPECT_NE(why.find("n.txt"), std::string::npos) << why;
    }
    // The old text has survived the failed write, so the new text cannot have been written
    // straight over it.
    EXPECT_EQ(text(), std::optional<std::string>("first"));
    EXPECT_EQ(temporaries(), 0);
    // Where a fixed temporary name would be blocked, the writer takes one of its own.
    std::filesystem::create_directories(rig.documentsDir() / "n.txt.tmp" / "keep");
    ASSERT_TRUE(files.writeText("n.txt", "2", docs));
    EXPECT_EQ(text(), std::optional<std::string>("2"));
    // The directory n.txt.tmp is still there and is not counted: its name is not one the engine
    // takes for its own.
    EXPECT_EQ(temporaries(), 0);
    // The same name under the other base folder does not see this file.
    EXPECT_FALSE(files.exists("n.txt", engine::BaseDir::Resource));
    EXPECT_EQ(files.readText("missing.txt", docs), std::nullopt);
    EXPECT_FALSE(files.remove("missing.txt", docs));
}

// Each folder is judged by itself: with no documents folder, resolving and writing there fail,
// while the resource folder of the same object stays usable.
TEST(FilesFolders, AnEmptyDocumentsFolderRefusesEveryPath) {
    engine::Files files("/", "");
    EXPECT_FALSE(files.usable(engine::BaseDir::Documents));
    EXPECT_FALSE(files.resolve("1.png", engine::BaseDir::Documents));
    EXPECT_FALSE(files.writeText("imagesSaved.txt", "1", engine::BaseDir::Documents));
    EXPECT_TRUE(files.usable(engine::BaseDir::Resource));
}

// Sets MEDPLAY_LOG for one scope.
class LogLevelEnv {
  public:
    explicit LogLevelEnv(const char* value) {
        // The old value is copied into a string at once, because the pointer from getenv may not
        // survive the setenv below.
        if (const char* old = std::getenv("MEDPLAY_LOG")) old_ = old;
        if (value) {
            setenv("MEDPLAY_LOG", value, 1);
        } else {
            unsetenv("MEDPLAY_LOG");
        }
    }
    ~LogLevelEnv() {
        if (old_) {
            setenv("MEDPLAY_LOG", old_->c_str(), 1);
        } else {
            unsetenv("MEDPLAY_LOG");
        }
    }

  private:
    // Empty when the variable was not set at all, which lets the destructor unset it again instead
    // of leaving an empty value behind.
    std::optional<std::string> old_;
};

// googletest allows one capture of stderr at a time, so fn must not call this function itself.
std::string StderrOf(const std::function<void()>& fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
}

TEST(LogTest, TraceShowsSceneAndEventLinesTheDefaultOnlyWarningsErrorsAndConsole) {
    // The rig is built and destroyed inside both the environment scope and the capture, so
    // whatever it prints during its life is caught under the chosen level.
    auto run = [](const char* level) {
        LogLevelEnv env(level);
        return StderrOf([] {
            // The rig is asked for a log that is not quiet, since this test reads what reaches
            // stderr.
            engine::TestRig rig({.quietLog = false});
            rig.registerScene("mainmenu", engine::SceneHooks{});
            rig.gotoScene("mainmenu");
            rig.engine().send({"showBannerAd", {{"isBottom", true}}});
            rig.engine().log().console("SHOWING AD : 1");
            rig.engine().log().warning("careful");
            rig.engine().log().info("detail");
        });
    };
    // The trace is searched piece by piece, as other lines may stand between these; the per-frame
    // event must not be among them, or it would flood the log.
    const std::string trace = run("trace");
    EXPECT_NE(trace.find("scene mainmenu\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("event showBannerAd isBottom=true\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("enterFrame"), std::string::npos);

    const std::string plain = run(nullptr);
    // Compared whole, so the scene, event and info lines are proved absent. Console text goes out
    // bare, while a warning gets a prefix.
    EXPECT_EQ(plain, "SHOWING AD : 1\nwarning: careful\n");
}

TEST(LogTest, TheRigRecordsEveryLineWhateverTheLevel) {
    // A null value unsets the variable. At this default level scene and event lines do not reach
    // stderr, yet the rig's own record must hold them.
    LogLevelEnv env(nullptr);
    engine::TestRig rig;
    rig.registerScene("lab", engine::SceneHooks{});
    rig.gotoScene("lab");
    rig.engine().send("showInterstitial");
    EXPECT_TRUE(rig.logged("scene lab"));
    EXPECT_TRUE(rig.logged("event showInterstitial"));
    EXPECT_EQ(rig.countEvents("showInterstitial"), 1u);
}

// The object's state before the call, the argument, and what is expected of it afterwards.
struct ShownCase {
    const char* what;
    bool startVisible;
    double startAlpha;
    bool shown;
    bool visibleAfter;
    double alphaAfter;
    bool takesTouches;
};
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.what;
}

class SetObjectShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(SetObjectShownTest, ShowsOrHidesTheObjectAndItsTouches) {
    const ShownCase& c = GetParam();
    engine::TestRig rig;
    auto r = Rect(rig.engine().scenesLayer(), "r", 100, 100);
    int touches = 0;
    // Counts the touch and reports it as handled in one expression, since the count is above 0
    // after the increment.
    r->addTouchListener([&](engine::TouchEvent&) { return ++touches > 0; });
    r->isVisible = c.startVisible;
    r->alpha = c.startAlpha;
    // Taken before the change, so that the bounds of a now hidden object have something to be
    // compared with.
    const auto before = r->contentBounds();
    engine::SetObjectShown(r, c.shown);
    EXPECT_EQ(r->isVisible, c.visibleAfter);
    EXPECT_DOUBLE_EQ(r->alpha, c.alphaAfter);
    EXPECT_EQ(r->contentBounds()->xMin, before->xMin) << "a hidden object keeps its bounds";
    rig.press(100, 100);
    EXPECT_EQ(touches > 0, c.takesTouches);
}

// Hiding leaves alpha alone, so 0.4 stays 0.4, while showing sets it to 1 whether it was 0 or 0.5.
// Showing must do both: an object made visible at alpha 0 would still get no touches.
INSTANTIATE_TEST_SUITE_P(
    Services, SetObjectShownTest,
    ::testing::Values(ShownCase{"hide", true, 1, false, false, 1, false},
                      ShownCase{"hide keeps a fade's alpha", true, 0.4, false, false, 0.4, false},
                      ShownCase{"show after a fade to 0", false, 0, true, true, 1, true},
                      ShownCase{"show when shown", true, 0.5, true, true, 1, true}),
    enginetest::CaseName());

// A null object is accepted: showing it does nothing, and it overlaps with nothing.
TEST(DisplayHelperTest, MissingObjectsAreIgnored) {
    engine::SetObjectShown(nullptr, true);
    EXPECT_FALSE(engine::OverlapsWithMargin(nullptr, nullptr, 5, 5));
}

struct OverlapCase {
    double bx, by;  // centre of b; a is 100 x 100 at (100, 100), b 20 x 20
    double margin;
    bool overlaps;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << "b at (" << c.bx << ", " << c.by << ") margin " << c.margin;
}

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, BoundsOverlapWithAMarginWhetherShownOrNot) {
    const OverlapCase& c = GetParam();
    auto root = std::make_shared<engine::Group>();
    auto a = Rect(*root, "a", 100, 100);
    auto b = Rect(*root, "b", c.bx, c.by, 20, 20);
    b->isVisible = false;
    EXPECT_EQ(engine::OverlapsWithMargin(a, b, c.margin, c.margin), c.overlaps);
    // The arguments are swapped to show that the margin works the same from either side.
    EXPECT_EQ(engine::OverlapsWithMargin(b, a, c.margin, c.margin), c.overlaps);
}

// a covers 50..150 on both axes. b at x 165 covers 155..175, a gap of 5, which a margin of 5 just
// closes, as touching edges count. At y 171 the gap is 11 and a margin of 10 falls short; at 170
// it is exactly 10.
INSTANTIATE_TEST_SUITE_P(Services, OverlapTest,
                         ::testing::Values(OverlapCase{100, 100, 0, true},
                                           OverlapCase{160, 100, 0, true},   // edges touch
                                           OverlapCase{165, 100, 0, false},  // 5 apart
                                           OverlapCase{165, 100, 5, true},
                                           OverlapCase{100, 171, 10, false},
                                           OverlapCase{100, 170, 10, true}));

// between includes both of its ends, upTo runs from 1 to its argument, and unit can be 0 but not
// 1.
TEST(RandomTest, SeededAndInRange) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        const int n = a.between(-5, 5);
        EXPECT_EQ(n, b.between(-5, 5));
        EXPECT_GE(n, -5);
        EXPECT_LE(n, 5);
        const int k = a.upTo(3);
        // The result is dropped, but the draw is needed: b must make the same calls in the same
        // order as a, or the next between would differ.
        b.upTo(3);
        EXPECT_GE(k, 1);
        EXPECT_LE(k, 3);
        const double u = a.unit();
        b.unit();
        EXPECT_GE(u, 0);
        EXPECT_LT(u, 1);
    }
}

TEST(DeviceTest, LinksCapturesAndSavesAreRecorded) {
    engine::TestRig rig;
    rig.engine().device().openUrl("https://example.invalid/more");
    EXPECT_EQ(rig.device().urls, (Lines{"https://example.invalid/more"}));
    ASSERT_TRUE(rig.engine().device().captureToAlbum());
    ASSERT_EQ(rig.device().captures.size(), 1u);
    // A capture is more than a log entry: the recorded path leads to a file on disk.
    EXPECT_TRUE(std::filesystem::exists(rig.device().captures[0]));
    rig.device().failCaptures = true;
    EXPECT_FALSE(rig.engine().device().captureToAlbum());
    // A group without children is enough here; saving it is still expected to succeed.
    auto g = rig.engine().newGroup();
    const auto file = rig.documentsDir() / "1.png";
    ASSERT_TRUE(rig.engine().device().saveObjectPng(*g, file));
    // The image was saved by its full path and is then found by its bare name, so both lead to the
    // same documents folder.
    EXPECT_TRUE(rig.engine().files().exists("1.png", engine::BaseDir::Documents));
}

}  // namespace
