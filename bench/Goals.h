// Ratios against their goals, as every benchmark reports them, and a real clock.
#pragma once

#include <string>
#include <vector>

namespace bench {

double NowMs();
double Median(std::vector<double> v);

// One measured ratio and the most it may be.
struct Goal {
    std::string what;
    double ratio = 0;
    double limit = 0;
    std::string detail;  // the figures the ratio comes from
    bool met() const { return ratio <= limit; }
};

// Prints the table under the title; returns how many goals were missed.
int Report(const std::string& title, const std::vector<Goal>& goals);

}  // namespace bench
