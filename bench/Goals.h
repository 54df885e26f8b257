// Ratios against their goals, as every benchmark reports them, and the clocks they come from:
// wall time beside CPU time, the ratio judged on CPU time (a busy machine stretches the wall
// clock of whatever waits for a core, not the CPU a piece of work costs).
#pragma once

#include <string>
#include <vector>

namespace bench {

double NowMs();
double Median(std::vector<double> v);

// Whose CPU time a benchmark reads. The thread's counts the work of the thread that runs it and
// nothing a worker does meanwhile; the process's counts every thread, workers and the GL
// driver's included, for work that is spread over threads.
enum class Cpu { Thread, Process };
double CpuMs(Cpu whose);
const char* Describe(Cpu whose);

// The wall and CPU time of one stretch of work.
struct Span {
    double wallMs = 0, cpuMs = 0;
};

// Times stretches of work on both clocks.
class Stopwatch {
  public:
    explicit Stopwatch(Cpu whose) : whose_(whose) { restart(); }
    void restart();
    // Time since the start (or the last restart).
    Span elapsed() const;
    // Elapsed, then restarts.
    Span lap();

  private:
    Cpu whose_;
    double wall0_ = 0, cpu0_ = 0;
};

// Medians of many stretches.
struct Spans {
    std::vector<double> wall, cpu;
    void add(Span s) {
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    Span median() const { return {Median(wall), Median(cpu)}; }
};

// One measured ratio and the most it may be; `ratio` is the one judged (on CPU time where the
// benchmark reads it). A row that was expected and never measured fails.
struct Goal {
    std::string what;
    double ratio = 0;
    double limit = 0;
    std::string detail;     // the figures the ratio comes from
    double wallRatio = -1;  // the same ratio on wall time; below zero when not taken
    bool measured = true;
    bool met() const { return measured && ratio <= limit; }
};

// A row that was expected but produced nothing (filtered out, failed, never reached).
Goal Unmeasured(std::string what, double limit);

// Prints the table under the title, with the CPU time it is judged on; returns how many goals
// were missed. An unmeasured row, and a table without rows, count as missed.
int Report(const std::string& title, const std::vector<Goal>& goals, const std::string& cpu = {});

}  // namespace bench
