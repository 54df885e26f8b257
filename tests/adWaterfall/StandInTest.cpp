// The desktop stand-in networks behind the waterfall: the interstitial overlay, its close
// button and touch swallowing, the banner strip, and the failing setting.
#include "AdTestSupport.h"
#include "adWaterfall/StandInNetworks.h"
#include "engine/ads/StandInNetwork.h"

namespace medplay::ads::testing {
namespace {

using engine::ads::kAdBannerName;
using engine::ads::kAdCloseButtonName;
using engine::ads::kAdOverlayName;

// A scene that is one big button, counting the touches it gets.
class ButtonScene : public engine::Scene {
  public:
    // Both scenes get a reference to the fixture's one counter, so the total carries on when the
    // rig goes from "a" to "b".
    ButtonScene(const engine::SceneContext& ctx, int& touches) : Scene(ctx), touches_(touches) {}
    void create() override {
        auto r = engine().newRect(engine().contentWidth(), engine().contentHeight());
        r->x = engine().contentWidth() / 2;
        r->y = engine().contentHeight() / 2;
        // Only the Began phase is counted, so a tap with its press and release adds one. The
        // listener answers true for every phase.
        r->addTouchListener([this](engine::TouchEvent& e) {
            if (e.phase == engine::Phase::Began) ++touches_;
            return true;
        });
        view().insert(r);
    }

  private:
    int& touches_;
};

// Runs a real Waterfall over the desktop networks with a touch-counting scene beneath. A test
// calls build() once, sends app events, lets time pass with rig.advance() and then looks for the
// ad objects by name.
class StandInTest : public ::testing::Test {
  protected:
    // The scene is entered before the waterfall exists, so an ad always has something beneath it
    // to cover. With failLoads set, the networks are told to fail their loads.
    void build(WaterfallOrder order, bool failLoads = false) {
        for (const char* name : {"a", "b"}) {
            rig.registerScene(name, [this](const engine::SceneContext& ctx) {
                return std::make_unique<ButtonScene>(ctx, touches);
            });
        }
        rig.gotoScene("a");
        waterfall =
            std::make_unique<Waterfall>(rig.engine(), std::move(order),
                                        StandInNetworks(rig.engine(), {.failLoads = failLoads}));
        waterfall->initialize();
        rig.advance(1000);  // started and preloaded
    }
    void send(const std::string& name, std::map<std::string, engine::EventValue> fields = {}) {
        rig.engine().send(engine::AppEvent{name, std::move(fields)});
    }
    // Looks the overlay up afresh on each call, so the result is empty as soon as the overlay has
    // left the display tree.
    engine::Obj overlay() const { return rig.find(kAdOverlayName); }
    // Walks the whole tree under root, since the label may sit at any depth. The text must match
    // exactly; a part of it is not enough.
    bool hasText(const engine::Obj& root, const std::string& text) const {
        bool found = false;
        std::function<void(const engine::Obj&)> walk = [&](const engine::Obj& o) {
            if (auto* t = dynamic_cast<engine::Text*>(o.get()); t && t->text() == text)
                found = true;
            if (auto* g = o->asGroup()) {
                for (const auto& c : g->children()) walk(c);
            }
        };
        walk(root);
        return found;
    }

    engine::TestRig rig;
    int touches = 0;
    // Declared after rig and therefore destroyed before it, because the waterfall and its networks
    // are built on the rig's engine.
    std::unique_ptr<Waterfall> waterfall;
};

TEST_F(StandInTest, InterstitialOverlaySwallowsTouchesOutlivesTheSceneAndClosesWithItsButton) {
    build(ConfiguredOrder());
    const double cx = rig.engine().contentWidth() / 2, cy = rig.engine().contentHeight() / 2;
    // A first tap proves that the button counts at all; without it the unchanged totals below
    // would show nothing.
    rig.tap(cx, cy);
    ASSERT_EQ(touches, 1);

    send(kShowInterstitial);
    rig.advance(20);
    // This handle is kept past the closing, so that exists() can still be asked of the removed
    // object.
    engine::Obj o = overlay();
    ASSERT_TRUE(o);
    // The parent is the engine's system layer and not the scene's view, which is why the scene
    // change below leaves the overlay alone.
    EXPECT_EQ(o->parent(), &rig.engine().systemLayer());
    EXPECT_TRUE(hasText(o, "ADVERTISEMENT"));
    // The interstitial-only network counts it as served once it is on screen.
    EXPECT_EQ(Reports(rig, kAdShown), (std::vector<int>{1}));
    // The request is already over while the ad is still on screen: index 0 means that no adapter
    // is being asked.
    EXPECT_EQ(waterfall->currentAdIndex(), 0);

    rig.tap(cx, cy);
    // A second tap near the bottom left corner checks that the overlay swallows touches away from
    // its centre too.
    rig.tap(20, rig.engine().contentHeight() - 20);
    EXPECT_EQ(touches, 1);

    rig.gotoScene("b");
    // Scene "a" was current when the ad opened. Removing it outright is a harder test than only
    // leaving it.
    rig.engine().scenes().removeScene("a");
    rig.advance(100);
    ASSERT_TRUE(overlay());
    rig.tap(cx, cy);
    EXPECT_EQ(touches, 1);

    ASSERT_TRUE(rig.tapObject(kAdCloseButtonName));
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(o->exists());
    rig.tap(cx, cy);
    EXPECT_EQ(touches, 2);
}

TEST_F(StandInTest, BannerNetworkReportsTheCloseAsTheEndOfTheRequest) {
    // With a single entry the "admob" adapter has position 1, hence the 1 in the reports below.
    build({{.adType = "admob", .INT_ID = kIntId, .BANNER_ID = kBannerId}});
    send(kShowInterstitial);
    rig.advance(20);
    ASSERT_TRUE(overlay());
    // Unlike the interstitial-only network, this one keeps the request open as long as the overlay
    // is up.
    EXPECT_TRUE(waterfall->isShowingAd());
    ASSERT_TRUE(rig.tapObject(kAdCloseButtonName));
    EXPECT_EQ(Reports(rig, kAdShown), (std::vector<int>{1}));
    EXPECT_FALSE(waterfall->isShowingAd());
    // The next one is loaded meanwhile and shows at once.
    rig.advance(1000);
    send(kShowInterstitial);
    rig.advance(20);
    EXPECT_TRUE(overlay());
}

TEST_F(StandInTest, BannerStripAtTheBottomOrTheTopAndHidden) {
    build(ConfiguredOrder());
    const double H = rig.engine().contentHeight();
    send(kShowBannerAd, {{kIsBottomField, true}});
    rig.advance(20);
    engine::Obj b = rig.find(kAdBannerName);
    ASSERT_TRUE(b);
    EXPECT_TRUE(hasText(b, "ADVERTISEMENT - stand-in banner (admob)"));
    auto box = b->contentBounds();
    ASSERT_TRUE(box);
    // The strip's centre lies 32 units from its edge: H - 32 at the bottom, and 32 at the top
    // further down.
    EXPECT_DOUBLE_EQ(box->centre().y, H - 32);

    // Without the field the strip goes to the top. It must replace the bottom one, so exactly one
    // banner may be found.
    send(kShowBannerAd);
    rig.advance(20);
    ASSERT_EQ(rig.findAll(kAdBannerName).size(), 1u);
    EXPECT_DOUBLE_EQ(rig.find(kAdBannerName)->contentBounds()->centre().y, 32);
    rig.tap(100, 32);  // the banner's, not the scene's
    EXPECT_EQ(touches, 0);

    rig.gotoScene("b");
    rig.advance(100);
    EXPECT_TRUE(rig.find(kAdBannerName));
    // No time passes between the event and the check, so the strip has to go within the send
    // itself.
    send(kHideAd);
    EXPECT_FALSE(rig.find(kAdBannerName));
}

TEST_F(StandInTest, FailingLoadsFallThroughBothNetworksAndEndQuietly) {
    build(ConfiguredOrder(), true);
    send(kShowInterstitial);
    // Long enough for both networks to fail in turn: position 1 is logged, then position 2, then
    // the index returns to 0.
    rig.advance(2000);
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 1"), 1);
    EXPECT_EQ(CountLines(rig, "SHOWING AD : 2"), 1);
    EXPECT_EQ(waterfall->currentAdIndex(), 0);
    EXPECT_FALSE(waterfall->isShowingAd());
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(rig.engine().alerts().shown().empty());
}

TEST_F(StandInTest, DestroyingTheWaterfallTakesItsAdsOffTheScreen) {
    build(ConfiguredOrder());
    // Both kinds of ad are put up, since the destruction has to clear the strip as well as the
    // overlay.
    send(kShowBannerAd, {{kIsBottomField, true}});
    send(kShowInterstitial);
    rig.advance(20);
    ASSERT_TRUE(overlay());
    waterfall.reset();
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(rig.find(kAdBannerName));
    rig.advance(120000);  // no timer of a freed network fires
}

}  // namespace
}  // namespace medplay::ads::testing
