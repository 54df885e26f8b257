// The benchmarks' clock and their table of ratios.
#include "bench/Goals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Report(const std::string& title, const std::vector<Goal>& goals) {
    int missed = 0;
    std::printf("\n== %s\n", title.c_str());
    std::printf("%-44s %8s %8s  %-7s %s\n", "measure", "ratio", "goal", "result", "figures");
    for (const Goal& g : goals) {
        if (!g.met()) ++missed;
        std::printf("%-44s %8.2f %8.2f  %-7s %s\n", g.what.c_str(), g.ratio, g.limit,
                    g.met() ? "met" : "MISSED", g.detail.c_str());
    }
    std::fflush(stdout);
    return missed;
}

}  // namespace bench
