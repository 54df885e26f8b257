// Stepping through the phases of a procedure.
#include "procedures/StepDriver.h"

#include <algorithm>

namespace medplay {

namespace {

// Keeps a 1-based position in a list of phases and steps and turns it into the current step name
// and banner. Both lookups share one bounds-checked helper that answers null outside the list, so
// a finished driver or a shorter banner list gives an empty string. Next moves the position
// forward, and Reset puts it back at the start.
const std::string* At(const Steps& list, int phase, int step) {
    if (phase < 1 || phase > static_cast<int>(list.size())) return nullptr;
    const auto& row = list[static_cast<std::size_t>(phase - 1)];
    if (step < 1 || step > static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<std::size_t>(step - 1)];
}

}  // namespace

StepDriver::StepDriver(Steps stepList, Steps bannerList, std::vector<int> skipped)
    : steps_(std::move(stepList)), banners_(std::move(bannerList)), skipped_(std::move(skipped)) {}

void StepDriver::Reset() {
    phase_ = 1;
    step_ = 1;
}

StepDriver::Advance StepDriver::Next() {
    // A late completion after the last step would run past the end of the list.
    if (Finished()) return Advance::Ignored;
    ++step_;
    if (step_ <= static_cast<int>(steps_[static_cast<std::size_t>(phase_ - 1)].size())) {
        return Advance::NextStep;
    }
    // Skipping comes before the finish check, so a skipped last phase ends the procedure: with 3
    // phases and skipped {3}, leaving phase 2 gives 3, then 4, which is Finished.
    ++phase_;
    while (std::find(skipped_.begin(), skipped_.end(), phase_) != skipped_.end()) ++phase_;
    step_ = 1;
    return Finished() ? Advance::Finished : Advance::NextPhase;
}

std::string StepDriver::CurrentStepName() const {
    const std::string* name = At(steps_, phase_, step_);
    return name != nullptr ? *name : std::string();
}

bool StepDriver::IsCurrentStep(std::string_view name) const {
    const std::string* current = At(steps_, phase_, step_);
    // An empty entry in the list matches nothing, not even an empty argument.
    return current != nullptr && !current->empty() && *current == name;
}

std::string StepDriver::CurrentBanner() const {
    const std::string* banner = At(banners_, phase_, step_);
    return banner != nullptr ? *banner : std::string();
}

}  // namespace medplay
