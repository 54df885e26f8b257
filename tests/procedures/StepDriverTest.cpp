// The step driver's road through the phases: step by step within a phase, on to the next phase
// that is not skipped, finished after the last, deaf afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedures/StepDriver.h"

namespace medplay {
namespace {

// Four phases of two, one, two and one steps.
const Steps kSteps = {{"a1", "a2"}, {"b1"}, {"c1", "c2"}, {"d1"}};
const Steps kBanners = {{"a1.png", "a2.png"}, {"b1.png"}, {"c1.png", "c2.png"}, {"d1.png"}};

// Each current step as "phase:name", then how Next() went on: " " to the next step, " > " to
// the next phase, " ." finished.
std::string Road(StepDriver& d) {
    std::string road;
    for (int guard = 0; !d.Finished() && guard < 20; ++guard) {
        road += std::to_string(d.phaseIndex()) + ":" + d.CurrentStepName();
        EXPECT_TRUE(d.IsCurrentStep(d.CurrentStepName()));
        EXPECT_EQ(d.CurrentBanner(), d.CurrentStepName() + ".png");
        switch (d.Next()) {
            case StepDriver::Advance::NextStep:
                road += " ";
                break;
            case StepDriver::Advance::NextPhase:
                road += " > ";
                break;
            case StepDriver::Advance::Finished:
                road += " .";
                break;
            case StepDriver::Advance::Ignored:
                road += " ?";
                break;
        }
    }
    return road;
}

TEST(StepDriver, GoesOnToTheNextPhaseThatIsNotSkipped) {
    struct Case {
        std::vector<int> skipped;
        const char* road;
    };
    const Case cases[] = {
        {{}, "1:a1 1:a2 > 2:b1 > 3:c1 3:c2 > 4:d1 ."},
        {{2}, "1:a1 1:a2 > 3:c1 3:c2 > 4:d1 ."},
        {{3}, "1:a1 1:a2 > 2:b1 > 4:d1 ."},
        {{2, 3}, "1:a1 1:a2 > 4:d1 ."},
        {{3, 2}, "1:a1 1:a2 > 4:d1 ."},
        {{2, 4}, "1:a1 1:a2 > 3:c1 3:c2 ."},
        {{4}, "1:a1 1:a2 > 2:b1 > 3:c1 3:c2 ."},
        {{3, 4}, "1:a1 1:a2 > 2:b1 ."},
        {{2, 3, 4}, "1:a1 1:a2 ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.skipped));
        StepDriver d(kSteps, kBanners, c.skipped);
        EXPECT_EQ(Road(d), c.road);
        // Past the end nothing is current and a late completion changes nothing.
        EXPECT_EQ(d.phaseIndex(), 5);
        EXPECT_EQ(d.CurrentStepName(), "");
        EXPECT_EQ(d.CurrentBanner(), "");
        EXPECT_FALSE(d.IsCurrentStep("d1"));
        EXPECT_EQ(d.Next(), StepDriver::Advance::Ignored);
        EXPECT_EQ(d.phaseIndex(), 5);
        // Reset starts the same road again.
        d.Reset();
        EXPECT_EQ(Road(d), c.road);
    }
}

}  // namespace
}  // namespace medplay
