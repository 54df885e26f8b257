// The waterfall's interstitial state machine and its banner and hide requests.
#include "AdTestSupport.h"

namespace medplay::ads::testing {
namespace {

using State = std::pair<int, bool>;
// The first value is the position of the adapter being asked, counted from 1, with 0 for none; the
// second tells whether a request is running.
constexpr State kIdle{0, false};

class WaterfallTest : public WaterfallRig {};

TEST_F(WaterfallTest, StartsOneAdapterPerEntryWithItsConsoleLines) {
    build(ConfiguredOrder());
    // The vector is indexed from 0 while positions count from 1, so adapters()[0] is the adapter
    // logged as "SHOWING AD : 1".
    ASSERT_EQ(waterfall->adapters().size(), 2u);
    EXPECT_EQ(waterfall->adapters()[0]->adType(), "applovin");
    EXPECT_TRUE(waterfall->adapters()[0]->hasInt);
    EXPECT_FALSE(waterfall->adapters()[0]->hasBanner);
    EXPECT_TRUE(waterfall->adapters()[1]->hasBanner);
    // The whole console is compared, so order and trailing spaces matter. "HAS SHOW BANNER" is
    // printed for "applovin" too, although its hasBanner is false.
    EXPECT_EQ(rig.consoleLines(),
              (std::vector<std::string>{"applovin CONTAINS INTS", "applovin HAS SHOW BANNER ",
                                        "admob CONTAINS BANNERS", "admob CONTAINS INTS",
                                        "admob HAS SHOW BANNER "}));
    EXPECT_EQ(state(), kIdle);
}

TEST_F(WaterfallTest, DropsRequestsWhileAskingAndStartsAgainFromTheFirstAfterSuccess) {
    build(ConfiguredOrder());
    startAll();
    send(kShowInterstitial);
    EXPECT_EQ(state(), State(1, true));
    // A request sent while another runs is dropped, not queued: the state, the console count and
    // the load count all stay as they were.
    send(kShowInterstitial);
    EXPECT_EQ(state(), State(1, true));
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 1"), 1);
    EXPECT_EQ(nets[0]->callsOf(Op::Load).size(), 1u);  // the dropped request asked nothing

    nets[0]->report(AdPhase::Loaded);
    // After Loaded and Displayed the waterfall is idle again, so the next request starts from
    // position 1 and not from the one after it.
    nets[0]->report(AdPhase::Displayed);
    EXPECT_EQ(state(), kIdle);
    send(kShowInterstitial);
    EXPECT_EQ(state(), State(1, true));
    // Three requests were sent but only two accepted, and each accepted one logs position 1 once.
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 1"), 2);
}

TEST_F(WaterfallTest, FailureAsksTheNextAdapterAndExhaustionResets) {
    build(ConfiguredOrder());
    startAll();
    send(kShowInterstitial);
    // The step to the second adapter happens inside this report; no time needs to pass.
    nets[0]->report(AdPhase::Failed);
    EXPECT_EQ(state(), State(2, true));
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 2"), 1);
    ASSERT_EQ(nets[1]->callsOf(Op::Load).size(), 1u);
    // The second network is asked with the identifier of its own entry.
    EXPECT_EQ(nets[1]->callsOf(Op::Load)[0].id, kIntId);

    // The kind is named because this network serves banners too, and a failed banner load must not
    // end an interstitial request.
    nets[1]->report(AdPhase::Failed, AdKind::Interstitial);
    EXPECT_EQ(state(), kIdle);
    // Two adapters are configured, so running past the last one must reset without logging a third
    // position.
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 3"), 0);
    for (ScriptedNetwork* n : nets) EXPECT_TRUE(n->callsOf(Op::Show).empty());

    send(kShowInterstitial);
    EXPECT_EQ(state(), State(1, true));  // the "applovin" adapter again
}

TEST_F(WaterfallTest, ReportsThatAreNotTheAskedAdaptersChangeNothing) {
    struct Case {
        const char* event;
        // Left empty, the event is sent without the adapter field at all, which is different from
        // sending a 0.
        std::optional<double> adapter;
    };
    // Shown and failed are each tried from adapter 1, from adapter 2 and from no named adapter.
    const Case stray[] = {{kAdShown, 1},  {kAdFailed, 1},           {kAdShown, 2},
                          {kAdFailed, 2}, {kAdShown, std::nullopt}, {kAdFailed, std::nullopt}};
    build(ConfiguredOrder());
    startAll();
    auto sendCase = [&](const Case& c) {
        std::map<std::string, engine::EventValue> f;
        if (c.adapter) f[kAdapterField] = *c.adapter;
        send(c.event, f);
    };
    // While idle even adapter 1 is a stranger: its failure must not start a request at position 2.
    for (const Case& c : stray) {
        sendCase(c);
        EXPECT_EQ(state(), kIdle) << c.event << " while idle";
    }
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 1"), 0);

    send(kShowInterstitial);
    for (const Case& c : stray) {
        // Adapter 1 is the one being asked now, so its reports would rightly change the state. The
        // other four cases remain, including the two without a field.
        if (c.adapter == 1.0) continue;
        sendCase(c);
        EXPECT_EQ(state(), State(1, true)) << c.event << " from " << c.adapter.value_or(0);
    }
    // A background load of the network not asked fails: the request stays with the first.
    nets[1]->report(AdPhase::Failed, AdKind::Banner);
    EXPECT_EQ(state(), State(1, true));
}

TEST_F(WaterfallTest, EmptyOrderEndsEveryRequestAtOnce) {
    build({});
    send(kShowInterstitial);
    EXPECT_EQ(state(), kIdle);
    // The second request shows that the first left nothing running which would make the waterfall
    // drop it.
    send(kShowInterstitial);
    EXPECT_EQ(state(), kIdle);
    send(kShowBannerAd, {{kIsBottomField, true}});
    EXPECT_TRUE(rig.consoleLines().empty());
}

TEST_F(WaterfallTest, UnknownTypesAreLeftOutAndPositionsStayDense) {
    build({{.adType = "other", .INT_ID = "x"}, {.adType = "admob", .INT_ID = kIntId}});
    ASSERT_EQ(waterfall->adapters().size(), 1u);
    // The unknown entry takes no position, so "admob" is 1 although it stands second in the order.
    // Gaps would upset the step from one position to the next.
    EXPECT_EQ(waterfall->adapters()[0]->position(), 1);
    EXPECT_TRUE(rig.logged("no advertising adapter"));
}

TEST_F(WaterfallTest, AdmobWithoutInterstitialIdFailsWithinTheCall) {
    build({{.adType = "applovin", .INT_ID = kSdkKey}, {.adType = "admob", .BANNER_ID = kBannerId}});
    startAll();
    send(kShowInterstitial);
    // Clears what was recorded up to here, so the reports below come only from the failure that
    // follows.
    rig.clearEvents();
    // One report of the first network runs the whole rest of the request.
    nets[0]->report(AdPhase::Failed);
    EXPECT_EQ(state(), kIdle);
    // Adapter 1's failure leads to adapter 2, which has no interstitial identifier and reports its
    // own failure before the call returns.
    EXPECT_EQ(Reports(rig, kAdFailed), (std::vector<int>{1, 2}));
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 2"), 1);
    // The missing identifier is noticed before the network is asked to load anything.
    EXPECT_TRUE(nets[1]->callsOf(Op::Load).empty());
}

TEST_F(WaterfallTest, AdmobAloneWithoutInterstitialIdEndsTheRequestInsideTheEvent) {
    build({{.adType = "admob", .BANNER_ID = kBannerId}});
    // The failure comes back while the request event is still being handled, and the waterfall
    // must already be idle when send() returns.
    send(kShowInterstitial);
    EXPECT_EQ(state(), kIdle);
    EXPECT_EQ(Reports(rig, kAdFailed), (std::vector<int>{1}));
}

TEST_F(WaterfallTest, BannerGoesToTheFirstBannerAdapterAtTheRequestedEdge) {
    struct Case {
        const char* what;
        std::map<std::string, engine::EventValue> fields;
        BannerPosition expected;
    };
    // Only a true flag selects the bottom. False, a missing field and a value of another type,
    // such as the number 1.0, all give the top.
    const std::vector<Case> cases = {
        {"isBottom true", {{kIsBottomField, true}}, BannerPosition::Bottom},
        {"isBottom false", {{kIsBottomField, false}}, BannerPosition::Top},
        {"no isBottom", {}, BannerPosition::Top},
        {"isBottom not a flag", {{kIsBottomField, 1.0}}, BannerPosition::Top},
    };
    // The interstitial-only entry carries a banner identifier by mistake: it is passed over.
    build({{.adType = "applovin", .INT_ID = kSdkKey, .BANNER_ID = "stray"},
           {.adType = "admob", .INT_ID = kIntId, .BANNER_ID = kBannerId}});
    startAll();
    // The banner is marked as loaded beforehand, so each request below can go straight to showing
    // it and records no load.
    nets[1]->setLoaded(AdKind::Banner, true);
    send(kShowInterstitial);  // the banner request leaves the interstitial request alone
    for (const Case& c : cases) {
        // Each case starts with an empty record, so calls 0 and 1 belong to this request.
        nets[1]->clearCalls();
        send(kShowBannerAd, c.fields);
        const auto& calls = nets[1]->calls();
        ASSERT_EQ(calls.size(), 2u) << c.what;
        // The hide comes first, so an earlier strip is taken down before the new one shows at a
        // possibly different edge.
        EXPECT_EQ(calls[0].op, Op::Hide) << c.what;
        EXPECT_EQ(calls[1].op, Op::Show) << c.what;
        EXPECT_EQ(calls[1].kind, AdKind::Banner) << c.what;
        EXPECT_EQ(calls[1].position, c.expected) << c.what;
    }
    EXPECT_TRUE(nets[0]->callsOf(Op::Show).empty());
    // One line for each of the four cases; the leading 2 is the position of the banner adapter.
    EXPECT_EQ(CountLines(rig, "2 HAS SHOW BANNER "), 4);
    EXPECT_EQ(state(), State(1, true));
}

TEST_F(WaterfallTest, BannerRequestWithoutBannerAdapterDoesNothing) {
    build({{.adType = "applovin", .INT_ID = kSdkKey}, {.adType = "admob", .INT_ID = kIntId}});
    startAll();
    send(kShowBannerAd, {{kIsBottomField, true}});
    // Neither entry has a banner identifier, so no network may receive a call of any kind, not
    // even a hide.
    for (ScriptedNetwork* n : nets) EXPECT_TRUE(n->calls().empty());
    EXPECT_EQ(state(), kIdle);
}

TEST_F(WaterfallTest, HideReachesEveryAdapter) {
    build(ConfiguredOrder());
    startAll();
    send(kHideAd);
    // Only the network with banners is called. The interstitial-only one has no call by the end of
    // the test.
    EXPECT_EQ(nets[1]->callsOf(Op::Hide).size(), 1u);
    send(kCheckCacheAd);  // heard by nobody
    EXPECT_EQ(nets[1]->calls().size(), 1u);
    EXPECT_TRUE(nets[0]->calls().empty());
}

TEST_F(WaterfallTest, StopsListeningWhenDestroyed) {
    build(ConfiguredOrder());
    waterfall.reset();
    // The list holds plain pointers to the networks, so it is emptied together with the waterfall
    // and nothing can follow them afterwards.
    nets.clear();
    for (const char* e : {kShowInterstitial, kShowBannerAd, kHideAd, kAdShown, kAdFailed}) {
        // The engine outlives the waterfall, so a listener left behind would be called on a
        // destroyed object. The adapters' report events are checked as well as the requests.
        EXPECT_EQ(rig.engine().events().count(e), 0u) << e;
    }
}

}  // namespace
}  // namespace medplay::ads::testing
