// The step driver: which tool's step is current, phase by phase, and the banner it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace medplay {

using Steps = std::vector<std::vector<std::string>>;

// The phases of a procedure, each the ordered tool NAMEs of its steps, with the parallel
// list of banner files. Indices are 1-based; once the last step of the last phase is done
// phaseIndex lies past the last phase and nothing is current.
class StepDriver {
  public:
    enum class Advance {
        Ignored,    // the procedure was already done
        NextStep,   // a new current step in the same phase
        NextPhase,  // step 1 of the next phase is current
        Finished,   // that was the last step
    };

    StepDriver() = default;
    // Phases named in `skipped` are never entered: the phase before goes on to the next.
    StepDriver(Steps stepList, Steps bannerList, std::vector<int> skipped = {});

    // Back to step 1 of phase 1.
    void Reset();
    // Ends the current step.
    Advance Next();

    const Steps& StepList() const { return steps_; }
    const Steps& BannerList() const { return banners_; }
    int phaseIndex() const { return phase_; }
    int stepIndex() const { return step_; }
    int phaseCount() const { return static_cast<int>(steps_.size()); }
    bool Finished() const { return phase_ < 1 || phase_ > phaseCount(); }
    // The NAME of the current step; empty past the last step.
    std::string CurrentStepName() const;
    bool IsCurrentStep(std::string_view name) const;
    // The banner of the current step; empty when it has none.
    std::string CurrentBanner() const;

  private:
    Steps steps_;
    Steps banners_;
    std::vector<int> skipped_;
    int phase_ = 1;
    int step_ = 1;
};

}  // namespace medplay
