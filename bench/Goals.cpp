// The benchmarks' clocks and their table of ratios.
#include "bench/Goals.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

// The steady clock has an arbitrary zero but never runs backwards, so only the difference of two
// readings means anything.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The thread clock is that of the calling thread, so a Stopwatch on Cpu::Thread has to be started
// and read on the same thread.
double CpuMs(Cpu whose) {
    timespec ts{};
    clock_gettime(whose == Cpu::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined as milliseconds: 2 s and 500,000,000 ns give 2500.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

const char* Describe(Cpu whose) {
    return whose == Cpu::Thread ? "CPU time of the measuring thread"
                                : "CPU time of the whole process (every thread)";
}

void Stopwatch::restart() {
    wall0_ = NowMs();
    cpu0_ = CpuMs(whose_);
}

Span Stopwatch::elapsed() const {
    return {NowMs() - wall0_, CpuMs(whose_) - cpu0_};
}

// The clocks are read again by the restart, so the sliver between the two readings belongs to no
// lap.
Span Stopwatch::lap() {
    const Span s = elapsed();
    restart();
    return s;
}

// Taken by value, so sorting leaves the caller's samples in order. {4, 1, 3, 2} gives (2 + 3) / 2
// = 2.5; no samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Goal Unmeasured(std::string what, double limit) {
    Goal g;
    g.what = std::move(what);
    g.limit = limit;
    g.detail = "no figures: not run, filtered out or failed";
    // Needed because the ratio stays 0, which would otherwise pass as within the limit.
    g.measured = false;
    return g;
}

int Report(const std::string& title, const std::vector<Goal>& goals, const std::string& cpu) {
    int missed = 0;
    std::printf("\n== %s\n", title.c_str());
    if (!cpu.empty()) std::printf("judged on %s; wall time beside it\n", cpu.c_str());
    std::printf("%-44s %8s %8s %8s  %-7s %s\n", "measure", "ratio", "goal", "wall", "result",
                "figures");
    for (const Goal& g : goals) {
        if (!g.met()) ++missed;
        // The dash stays when no wall ratio was taken, which a negative value marks.
        char wall[16] = "-";
        if (g.wallRatio >= 0) std::snprintf(wall, sizeof wall, "%.2f", g.wallRatio);
        if (!g.measured) {
            std::printf("%-44s %8s %8.2f %8s  %-7s %s\n", g.what.c_str(), "-", g.limit, "-",
                        "NO ROW", g.detail.c_str());
            continue;
        }
        std::printf("%-44s %8.2f %8.2f %8s  %-7s %s\n", g.what.c_str(), g.ratio, g.limit, wall,
                    g.met() ? "met" : "MISSED", g.detail.c_str());
    }
    if (goals.empty()) {
        std::printf("no rows: nothing was measured\n");
        // An empty table must not return 0, since the benchmarks' mains turn 0 into a successful
        // exit.
        missed = 1;
    }
    std::fflush(stdout);
    return missed;
}

}  // namespace bench
