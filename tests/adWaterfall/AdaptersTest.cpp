// The two adapters against a scripted network: their report tables, pending flags, the banner's
// position, the retry back-off and what reaches the console.
#include "AdTestSupport.h"
#include "adWaterfall/StandInNetworks.h"
#include "adWaterfall/admob.h"
#include "adWaterfall/applovin.h"
#include "adWaterfall/legacy/adbuddiz.h"
#include "adWaterfall/legacy/admob.h"

namespace medplay::ads::testing {
namespace {

// One adapter at position 1 on a scripted network, outside any waterfall.
template <class Adapter>
class AdapterRig : public ::testing::Test {
  protected:
    // The adapter takes ownership of the network, so the raw pointer is taken before the move.
    // Calling make again replaces both, and a test can run several cases on fresh objects.
    void make(bool banners) {
        auto n = std::make_unique<ScriptedNetwork>(rig.engine(), banners);
        net = n.get();
        adapter = std::make_unique<Adapter>(rig.engine(), 1, std::move(n));
    }
    // Counts since the last clearCalls, or since make if there was none.
    std::size_t count(Op op) const { return net->callsOf(op).size(); }

    // Declared before the adapter and therefore destroyed after it, which matters because the
    // adapter is built on the rig's engine.
    engine::TestRig rig;
    ScriptedNetwork* net = nullptr;
    std::unique_ptr<Adapter> adapter;
};

class ApplovinTest : public AdapterRig<ApplovinAdapter> {
  protected:
    // Every test starts after Init, with one Start and one preload already in the call list; tests
    // that count loads from zero clear it first.
    void SetUp() override {
        make(false);
        adapter->initialize(kSdkKey, "");
        net->report(AdPhase::Init);
    }
};

TEST_F(ApplovinTest, StartsWithTheKeyAndPreloadsPlainlyButChildSafe) {
    ASSERT_EQ(count(Op::Start), 1u);
    EXPECT_EQ(net->callsOf(Op::Start)[0].id, kSdkKey);
    ASSERT_EQ(count(Op::Load), 1u);
    EXPECT_EQ(net->callsOf(Op::Load)[0].id, "");
    EXPECT_TRUE(net->callsOf(Op::Load)[0].childSafe);
}

TEST_F(ApplovinTest, ShowsALoadedInterstitialAtOnce) {
    net->setLoaded(AdKind::Interstitial, true);
    // Drops the Start and the preload from SetUp, so that zero loads below speaks for
    // showInterstitial alone.
    net->clearCalls();
    adapter->showInterstitial();
    EXPECT_EQ(count(Op::Show), 1u);
    EXPECT_EQ(count(Op::Load), 0u);
    EXPECT_FALSE(adapter->interstitialPending());
}

// With nothing loaded, the request turns into a load plus a pending flag. The Loaded report then
// triggers the show and clears the flag.
TEST_F(ApplovinTest, LoadsOnRequestAndShowsOnTheLoadedReport) {
    net->clearCalls();
    adapter->showInterstitial();
    ASSERT_EQ(count(Op::Load), 1u);
    EXPECT_EQ(net->callsOf(Op::Load)[0].id, kSdkKey);
    EXPECT_TRUE(net->callsOf(Op::Load)[0].childSafe);
    EXPECT_TRUE(adapter->interstitialPending());
    EXPECT_EQ(count(Op::Show), 0u);
    net->report(AdPhase::Loaded);
    EXPECT_EQ(count(Op::Show), 1u);
    EXPECT_FALSE(adapter->interstitialPending());
}

TEST_F(ApplovinTest, LoadedWithNothingPendingShowsNothing) {
    net->report(AdPhase::Loaded);
    EXPECT_EQ(count(Op::Show), 0u);
    // The ad was not used up and is still there for the next request.
    EXPECT_TRUE(net->isLoaded(AdKind::Interstitial));
}

TEST_F(ApplovinTest, DisplayedLoadsTheNextAndReportsShown) {
    adapter->showInterstitial();
    net->report(AdPhase::Loaded);
    net->clearCalls();
    // The 1 in the report is the adapter's position, as given in make. The load is the next ad
    // being fetched while this one is on screen.
    net->report(AdPhase::Displayed);
    EXPECT_EQ(count(Op::Load), 1u);
    EXPECT_EQ(Reports(rig, kAdShown), (std::vector<int>{1}));
    net->report(AdPhase::Hidden);  // the close of this network is not a report of its own
    net->report(AdPhase::Closed);
    EXPECT_EQ(Reports(rig, kAdShown), (std::vector<int>{1}));
}

TEST_F(ApplovinTest, FailedClearsPendingAndReportsFailed) {
    adapter->showInterstitial();
    net->report(AdPhase::Failed);
    EXPECT_FALSE(adapter->interstitialPending());
    EXPECT_EQ(Reports(rig, kAdFailed), (std::vector<int>{1}));
    // An ad that arrives after the failure must not pop up, because the failure has ended the
    // request.
    net->report(AdPhase::Loaded);
    EXPECT_EQ(count(Op::Show), 0u);
}

TEST_F(ApplovinTest, RetriesFailedLoadsWithADoublingCappedWait) {
    // Each retry fails inside its own load call, so the moments of the loads show nothing but the
    // waits between them.
    net->replyToLoad(AdKind::Interstitial,
                     ScriptedNetwork::Reply{.phase = AdPhase::Failed, .withinCall = true});
    net->clearCalls();
    net->report(AdPhase::Failed);  // the preload fails
    // The waits add up to 1 + 2 + 4 + 8 + 16 + 32 + 60 = 123 s, so 124 s takes in seven retries
    // and stops well before the eighth at 183 s.
    rig.advance(124000);
    std::vector<double> at;
    for (const auto& c : net->callsOf(Op::Load)) at.push_back(c.timeMs);
    // Waits of 1, 2, 4, 8, 16, 32 s, then 60 s at most.
    EXPECT_EQ(at, (std::vector<double>{1000, 3000, 7000, 15000, 31000, 63000, 123000}));

    // A success ends the retries and the next failure waits 1 s again.
    net->replyToLoad(AdKind::Interstitial,
                     ScriptedNetwork::Reply{.phase = AdPhase::Loaded, .withinCall = true});
    // Moves the clock to 184 s, just past the eighth load at 183 s, which now succeeds.
    rig.advance(60000);
    EXPECT_EQ(count(Op::Load), 8u);
    // Ten quiet minutes show that no retry is left on the timer after the success.
    rig.advance(600000);
    EXPECT_EQ(count(Op::Load), 8u);
    EXPECT_EQ(adapter->nextRetryMs(), 1000);

    // Takes the loaded ad away, as the request would otherwise show it and never load.
    net->setLoaded(AdKind::Interstitial, false);
    net->replyToLoad(AdKind::Interstitial,
                     ScriptedNetwork::Reply{.phase = AdPhase::Failed, .withinCall = true});
    const double t = rig.engine().now();
    adapter->showInterstitial();
    rig.advance(1000);
    // Eight loads so far, one from the request, which fails at once, and one retry a second later
    // make ten.
    ASSERT_EQ(count(Op::Load), 10u);
    EXPECT_EQ(net->calls().back().timeMs, t + 1000);
}

class AdmobTest : public AdapterRig<AdmobAdapter> {
  protected:
    // Stops before the Init report, for tests of what happens while the network is still starting.
    void start(const std::string& intId = kIntId, const std::string& bannerId = kBannerId) {
        make(true);
        adapter->initialize(intId, bannerId);
    }
    // Goes past Init and clears calls and events, so a test sees only what it causes itself and
    // not the two preloads.
    void started(const std::string& intId = kIntId, const std::string& bannerId = kBannerId) {
        start(intId, bannerId);
        net->report(AdPhase::Init);
        net->clearCalls();
        rig.clearEvents();
    }
};

// Network start needs one identifier: the interstitial's if there is one, else the banner's. With
// neither, Start must not be called.
TEST_F(AdmobTest, StartsWithTheInterstitialIdElseTheBannerIdElseNotAtAll) {
    struct Case {
        std::string intId, bannerId;
        std::optional<std::string> key;
    };
    const Case cases[] = {{kIntId, kBannerId, kIntId},
                          {"", kBannerId, kBannerId},
                          {kIntId, "", kIntId},
                          {"", "", std::nullopt}};
    for (const Case& c : cases) {
        // Builds a new adapter and network for each case, so the call list starts out empty.
        start(c.intId, c.bannerId);
        const auto starts = net->callsOf(Op::Start);
        if (!c.key) {
            EXPECT_TRUE(starts.empty());
            continue;
        }
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].id, *c.key);
        EXPECT_FALSE(starts[0].testMode);
    }
}

TEST_F(AdmobTest, InitPreloadsBothKindsChildSafe) {
    start();
    EXPECT_TRUE(adapter->waitingForStart());
    net->report(AdPhase::Init);
    EXPECT_FALSE(adapter->waitingForStart());
    // The order counts here: the banner is loaded before the interstitial.
    const auto loads = net->callsOf(Op::Load);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].kind, AdKind::Banner);
    EXPECT_EQ(loads[0].id, kBannerId);
    EXPECT_EQ(loads[1].kind, AdKind::Interstitial);
    EXPECT_EQ(loads[1].id, kIntId);
    for (const auto& l : loads) EXPECT_TRUE(l.childSafe);
    const auto lines = rig.consoleLines();
    const auto banner = std::find(lines.begin(), lines.end(), "LOADING BANNER");
    EXPECT_NE(banner, lines.end());
    // The search begins at the banner line, so the check fails if the interstitial line comes
    // first.
    EXPECT_NE(std::find(banner, lines.end(), "LOADING INT"), lines.end());
}

// Covers both orders: first the ad is there before the request, then the request has to wait for
// the ad.
TEST_F(AdmobTest, InterstitialLoadedBeforeOrAfterTheRequest) {
    started();
    net->setLoaded(AdKind::Interstitial, true);
    adapter->showInterstitial();
    EXPECT_EQ(count(Op::Show), 1u);
    EXPECT_EQ(count(Op::Load), 0u);

    net->clearCalls();
    // The show above used up the loaded ad, so the second request has to load again.
    adapter->showInterstitial();
    EXPECT_TRUE(adapter->interstitialPending());
    ASSERT_EQ(count(Op::Load), 1u);
    EXPECT_TRUE(net->callsOf(Op::Load)[0].childSafe);
    // A banner arriving first does not answer the interstitial request.
    net->report(AdPhase::Loaded, AdKind::Banner);
    EXPECT_EQ(count(Op::Show), 0u);
    EXPECT_TRUE(adapter->interstitialPending());
    net->report(AdPhase::Loaded, AdKind::Interstitial);
    EXPECT_EQ(count(Op::Show), 1u);
    EXPECT_FALSE(adapter->interstitialPending());
}

// One row per report: what it sends on to the app and whether it starts a load. A list of {1} is
// one report from position 1, an empty list is none. A failure before Init is passed on only if a
// request is waiting, while a closed interstitial, unlike a closed banner, fetches its successor.
TEST_F(AdmobTest, ReportTable) {
    struct Case {
        const char* what;
        bool beforeInit;
        bool requestFirst;
        AdPhase phase;
        AdKind kind;
        std::vector<int> shown, failed;
        std::size_t loads;
    };
    const Case cases[] = {
        {"failed before start, nothing asked",
         true,
         false,
         AdPhase::Failed,
         AdKind::Interstitial,
         {},
         {},
         0},
        {"failed before start, a request waits",
         true,
         true,
         AdPhase::Failed,
         AdKind::Interstitial,
         {},
         {1},
         0},
        {"failed interstitial after start",
         false,
         true,
         AdPhase::Failed,
         AdKind::Interstitial,
         {},
         {1},
         0},
        {"failed banner after start", false, false, AdPhase::Failed, AdKind::Banner, {}, {1}, 0},
        {"interstitial closed", false, false, AdPhase::Closed, AdKind::Interstitial, {1}, {}, 1},
        {"banner closed", false, false, AdPhase::Closed, AdKind::Banner, {1}, {}, 0},
    };
    for (const Case& c : cases) {
        if (c.beforeInit) {
            start();
        } else {
            started();
        }
        if (c.requestFirst) adapter->showInterstitial();
        // Clears what the setup and the request did, so only the reaction to the report is
        // counted.
        net->clearCalls();
        rig.clearEvents();
        net->report(c.phase, c.kind);
        EXPECT_EQ(Reports(rig, kAdShown), c.shown) << c.what;
        EXPECT_EQ(Reports(rig, kAdFailed), c.failed) << c.what;
        EXPECT_EQ(count(Op::Load), c.loads) << c.what;
        // Holds for every row: neither a failure nor a close may leave a request waiting.
        EXPECT_FALSE(adapter->interstitialPending()) << c.what;
    }
}

// The failure is there without any clock advance or network report, and the network is not called
// at all, so a caller can move on at once.
TEST_F(AdmobTest, WithoutInterstitialIdFailsWithinTheCall) {
    started("", kBannerId);
    adapter->showInterstitial();
    EXPECT_EQ(Reports(rig, kAdFailed), (std::vector<int>{1}));
    EXPECT_TRUE(net->calls().empty());
}

TEST_F(AdmobTest, BannerWaitsForItsLoadThenShowsAtTheKeptPosition) {
    started();
    adapter->showBannerAd(true);
    // A banner request hides first, even with nothing on show, and then loads because no banner is
    // ready.
    ASSERT_EQ(net->calls().size(), 2u);
    EXPECT_EQ(net->calls()[0].op, Op::Hide);
    EXPECT_EQ(net->calls()[1].op, Op::Load);
    EXPECT_EQ(net->calls()[1].kind, AdKind::Banner);
    EXPECT_TRUE(net->calls()[1].childSafe);
    EXPECT_TRUE(adapter->bannerPending());
    // The position has to outlive the request, as the show happens only when the load is reported.
    EXPECT_EQ(adapter->keptPosition(), BannerPosition::Bottom);

    net->report(AdPhase::Loaded, AdKind::Banner);
    ASSERT_EQ(count(Op::Show), 1u);
    EXPECT_EQ(net->callsOf(Op::Show)[0].position, BannerPosition::Bottom);
    EXPECT_FALSE(adapter->bannerPending());
    // The kept position is dropped once used, so it cannot leak into a later request.
    EXPECT_FALSE(adapter->keptPosition());
    EXPECT_TRUE(rig.logged("BANNER POSITION : bottom"));

    // A new request hides the banner and shows it again, now at the top.
    net->clearCalls();
    // With no position given, the banner goes to the top. It is still loaded, so this time Hide is
    // followed by Show and not by Load.
    adapter->showBannerAd(std::nullopt);
    ASSERT_EQ(net->calls().size(), 2u);
    EXPECT_EQ(net->calls()[0].op, Op::Hide);
    EXPECT_EQ(net->calls()[1].op, Op::Show);
    EXPECT_EQ(net->calls()[1].position, BannerPosition::Top);
}

// A banner that nobody asked for stays ready but unseen, and the next request shows it without
// another load.
TEST_F(AdmobTest, BannerLoadedWithoutRequestStaysHiddenUntilTheNext) {
    started();
    net->report(AdPhase::Loaded, AdKind::Banner);
    EXPECT_EQ(count(Op::Show), 0u);
    adapter->showBannerAd(false);
    ASSERT_EQ(count(Op::Show), 1u);
    EXPECT_EQ(net->callsOf(Op::Show)[0].position, BannerPosition::Top);
    EXPECT_EQ(count(Op::Load), 0u);
    adapter->hideAd();
    // One Hide comes from the request itself, the other from hideAd.
    EXPECT_EQ(count(Op::Hide), 2u);
}

TEST_F(AdmobTest, NoBannerIdNoBanner) {
    started(kIntId, "");
    adapter->showBannerAd(true);
    EXPECT_TRUE(net->calls().empty());
}

// Drives each kind of ad module through starts, requests and failures at the most detailed log
// level, then searches the whole log for the identifiers.
TEST(AdIdentifiers, NeverReachTheConsole) {
    engine::TestRig rig;
    rig.engine().log().setLevel(engine::LogLevel::Trace);
    std::vector<ScriptedNetwork*> nets;
    Waterfall w(rig.engine(), ConfiguredOrder(), [&](const WaterfallEntry& e) {
        auto n = std::make_unique<ScriptedNetwork>(rig.engine(), e.adType == "admob");
        nets.push_back(n.get());
        return n;
    });
    w.initialize();
    for (ScriptedNetwork* n : nets) n->report(AdPhase::Init);
    rig.engine().send(engine::AppEvent{kShowBannerAd, {{kIsBottomField, true}}});
    rig.engine().send(kShowInterstitial);
    // Networks that quote their unit in a failure.
    nets[0]->report(AdPhase::Failed, AdKind::Interstitial, "no fill for " + kSdkKey);
    // Failure and load reports both carry free text from the network, so both ways into the log
    // are tried.
    nets[1]->report(AdPhase::Failed, AdKind::Banner, "no fill for " + kBannerId);
    nets[1]->report(AdPhase::Loaded, AdKind::Interstitial, "unit " + kIntId);

    // And the desktop networks through a whole run, failing and not.
    for (bool fail : {false, true}) {
        Waterfall d(rig.engine(), ConfiguredOrder(),
                    StandInNetworks(rig.engine(), {.failLoads = fail}));
        d.initialize();
        // Gives the desktop networks time to start before the requests arrive.
        rig.advance(1000);
        rig.engine().send(engine::AppEvent{kShowBannerAd, {{kIsBottomField, true}}});
        rig.engine().send(kShowInterstitial);
        rig.advance(5000);
        // Closes the interstitial if one is showing, so that the lines for closing are logged as
        // well.
        rig.tapObject(engine::ads::kAdCloseButtonName);
        rig.advance(5000);
    }
    // Uses the same identifiers as above, so the search at the end covers these modules too.
    legacy_ads::LegacyAdSettings legacy{.ADBUDDIZ_ANDROID_ID = kSdkKey,
                                        .BANNERS_APP_ID = kBannerId};
    auto buddizNet = std::make_unique<ScriptedNetwork>(rig.engine(), false);
    ScriptedNetwork* buddiz = buddizNet.get();
    legacy_ads::AdBuddiz b(rig.engine(), legacy, legacy_ads::MobilePlatform::Android,
                           std::move(buddizNet));
    b.initialize();
    buddiz->report(AdPhase::Failed, AdKind::Interstitial, "bad key " + kSdkKey);
    // Shows that the line was written with the key replaced, not merely left out.
    EXPECT_TRUE(rig.logged("didFailToShowAd - bad key <id>"));

    // An empty log would pass the search below without proving anything.
    ASSERT_GT(rig.logLines().size(), 20u);
    for (const std::string& line : rig.logLines()) {
        // The account number is part of both unit ids, so looking for it alone also catches an id
        // that was cut short.
        for (const std::string& id : {kSdkKey, kIntId, kBannerId, kAccount}) {
            EXPECT_EQ(line.find(id), std::string::npos) << line;
        }
    }
}

// An identifier of one letter is also a letter of the line's own words: only the network's
// words are scrubbed, and only where the identifier stands as a word of its own.
TEST(AdIdentifiers, AOneLetterIdentifierGarblesNoLine) {
    engine::TestRig rig;
    auto n = std::make_unique<ScriptedNetwork>(rig.engine(), true);
    ScriptedNetwork* net = n.get();
    AdmobAdapter admob(rig.engine(), 1, std::move(n));
    admob.initialize("a", "b");
    net->report(AdPhase::Init);
    net->report(AdPhase::Loaded, AdKind::Banner);
    // The letters a and b also occur inside "bad", "about" and "banner"; just the three that stand
    // alone may be replaced.
    net->report(AdPhase::Failed, AdKind::Interstitial, "bad unit a, about a banner b");
    auto buddizNet = std::make_unique<ScriptedNetwork>(rig.engine(), false);
    ScriptedNetwork* buddiz = buddizNet.get();
    legacy_ads::AdBuddiz b(rig.engine(), {.ADBUDDIZ_ANDROID_ID = "d"},
                           legacy_ads::MobilePlatform::Android, std::move(buddizNet));
    b.initialize();
    buddiz->report(AdPhase::Failed, AdKind::Interstitial, "no ad for d");
    EXPECT_TRUE(rig.logged("admob : loaded banner"));
    EXPECT_TRUE(rig.logged("admob : failed interstitial - bad unit <id>, about <id> banner <id>"));
    EXPECT_TRUE(rig.logged("didFailToShowAd - no ad for <id>"));
    // The longer key wins although it is listed second, so the first word becomes a plain <id>. In
    // "key-1/23" the longer key would end in the middle of a number and does not match, but
    // "key-1" ends at the slash and does, which leaves "<id>/23".
    EXPECT_EQ(ScrubIdentifiers("key-1/2 in key-1/23 and key-1", {"key-1", "key-1/2"}),
              "<id> in <id>/23 and <id>");
}

// This module listens to the app events by itself, without a waterfall. The first request loads
// and shows at the bottom once loaded; the second finds the banner ready and, without a position,
// shows it at the top.
TEST(LegacyAdmob, BannerAtTheTopOrTheBottomOnceLoaded) {
    engine::TestRig rig;
    auto n = std::make_unique<ScriptedNetwork>(rig.engine(), true);
    ScriptedNetwork* net = n.get();
    legacy_ads::AdmobBanners m(rig.engine(), {.BANNERS_APP_ID = kBannerId}, std::move(n));
    m.initialize();
    EXPECT_EQ(net->callsOf(Op::Start).at(0).id, kBannerId);
    rig.engine().send(engine::AppEvent{kShowBannerAd, {{kIsBottomField, true}}});
    ASSERT_EQ(net->callsOf(Op::Load).size(), 1u);
    EXPECT_TRUE(net->callsOf(Op::Load)[0].childSafe);
    net->report(AdPhase::Loaded, AdKind::Banner);
    rig.engine().send(kShowBannerAd);
    rig.engine().send(kShowInterstitial);  // not this module's
    const auto shows = net->callsOf(Op::Show);
    // Two shows for two banner requests: the interstitial request added none.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].position, BannerPosition::Bottom);
    EXPECT_EQ(shows[1].position, BannerPosition::Top);
    rig.engine().send(kHideAd);
    // The calls were never cleared, so this single Hide also shows that banner requests here do
    // not hide first, unlike those of AdmobAdapter.
    EXPECT_EQ(net->callsOf(Op::Hide).size(), 1u);
}

}  // namespace
}  // namespace medplay::ads::testing
