// Both line procedures played by touches alone, with the ads on, from the line procedure
// screen to the request for the vaccine lab: the banner each asks for, trays that keep their
// tools clear of the targets and of the banner, and nothing left looping at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/StandInNetwork.h"
#include "tests/line/LinePlayer.h"
#include "tests/procedures/ProcedureWorld.h"

namespace medplay::testing {
namespace {

using engine::Obj;

struct LineCase {
    const char* scene;
    int procedure;
    const char* banner;  // the request, as logged
    bool bannerAtBottom;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.scene;
}

class LinePlayThrough : public ::testing::TestWithParam<LineCase> {
  protected:
    ProcedureWorld w{/*adsFail=*/false};
    LinePlayer player{w.rig()};

    void CloseInterstitial() {
        ASSERT_TRUE(w.rig().advanceUntil(
            [&] { return w.rig().findVisible(engine::ads::kAdCloseButtonName) != nullptr; }, 3000));
        w.CloseAd();
        w.rig().settle();
    }
    // Tray tools that still wait at their tray places: none lies on the target of a step to
    // come, and each can be grabbed clear of a banner strip at either edge.
    std::string TrayTrouble(const PhasedProcedureScene& s) {
        std::vector<Obj> targets;
        for (const Obj& t : s.tools()) {
            const Obj a = ProcedurePlayer::TargetOf(t);
            if (a && a->exists() && t->hasTouchListener() && !t->fields<ToolFields>().disabled)
                targets.push_back(a);
        }
        const double H = s.content().H_;
        std::string out;
        for (const Obj& t : s.tools()) {
            const ToolFields& f = t->fields<ToolFields>();
            if (!t->isShownInTree() || !t->hasTouchListener() || f.disabled ||
                t->x != f.originalX || t->y != f.originalY)
                continue;
            const auto b = t->contentBounds();
            for (const Obj& a : targets) {
                if (IsOverlapping(t, a)) out += " \"" + t->name + "\" lies on " + a->name + ";";
            }
            if (b->yMin >= H - 64 || b->yMax <= 64) out += " \"" + t->name + "\" under a banner;";
        }
        return out;
    }
};

TEST_P(LinePlayThrough, FromTheLineScreenToTheVaccineLab) {
    const LineCase& c = GetParam();
    w.Choose("menuplay");
    w.Choose("play", 3);
    ASSERT_EQ(w.rig().current(), "selectProcedureLine");
    ASSERT_NO_FATAL_FAILURE(CloseInterstitial());
    w.rig().clearEvents();
    w.Choose("select", c.procedure);
    ASSERT_EQ(w.rig().current(), c.scene);
    EXPECT_EQ(w.g.shell().selectedProcedure, c.procedure);
    std::vector<std::string> requests;
    for (const engine::AppEvent& e : w.rig().events()) {
        if (e.name.starts_with("show")) requests.push_back(e.describe());
    }
    EXPECT_EQ(requests, std::vector<std::string>{c.banner});
    const Obj strip = w.rig().findVisible("adBannerStrip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(ContentPosition(*strip).y > 568, c.bannerAtBottom);

    PhasedProcedureScene* s = player.scene();
    ASSERT_NE(s, nullptr);
    for (int index : {s->content().INDEX_HOME, s->content().INDEX_RESTART}) {
        EXPECT_FALSE(s->GameplayButton(index)->isShownInTree()) << "no way out but finishing";
    }
    int steps = 0;
    for (const auto& phase : s->steps().StepList()) steps += static_cast<int>(phase.size());
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(player.ReadyToDrop()) << s->CurrentStepName();
        EXPECT_EQ(TrayTrouble(*s), "") << "before \"" << s->CurrentStepName() << "\"";
        ASSERT_TRUE(player.PlayStep())
            << "step " << i + 1 << " \"" << s->CurrentStepName() << "\"\n"
            << w.rig().dumpTree();
        EXPECT_FALSE(s->InstructionBanner());
    }
    ASSERT_TRUE(w.Until([&] { return w.Requested("lab_vaccine"); }, 3000));
    const auto tags = w.rig().liveTweenTags();
    for (const char* tag : {"point", "dipswab"}) {
        EXPECT_EQ(std::count(tags.begin(), tags.end(), tag), 0) << tag;
    }
    ASSERT_TRUE(w.rig().settle());
    EXPECT_EQ(w.rig().current(), "lab_vaccine");
    EXPECT_EQ(w.rig().leakedSceneWork(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Line, LinePlayThrough,
                         ::testing::Values(LineCase{"central", 1, "showBannerAd isBottom=true",
                                                    true},
                                           LineCase{"picc", 2, "showBannerAd", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace medplay::testing
