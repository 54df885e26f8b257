// The soak's figures as a report, and the process's resident memory.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/soak/SoakDriver.h"

namespace medplay::soak {

// Only reads the figures, so it can be called at any point. The sets and maps it walks are
// ordered, which keeps scene names in the same order from run to run.
std::string SoakFigures::report() const {
    std::ostringstream out;
    out << "events fed:      " << events << "\n"
        << "visits:          " << visits << " (" << bursts << " bursts checked)\n"
        << "scenes visited:  " << scenesVisited.size() << " (";
    const char* sep = "";
    for (const auto& s : scenesVisited) {
        out << sep << s;
        sep = " ";
    }
    out << ")\n"
        << "scene changes:   " << sceneChanges << "\n"
        << "play-throughs:   " << playThroughs << " from random states";
    if (!withoutPlayThrough.empty()) {
        out << "; none scripted for:";
        for (const auto& s : withoutPlayThrough) out << ' ' << s;
    }
    out << "\n";
    for (const auto& [scene, d] : depth) {
        // A scene whose step lists were all empty still has an entry; it is left out unless its
        // end page was reached.
        if (d.total == 0 && !d.endPage) continue;
        out << "  depth " << scene << ": " << d.steps.size() << "/" << d.total << " steps"
            << (d.endPage ? ", end page" : "") << "\n";
    }
    out << "failures:        " << failures.size() << "\n";
    if (stoppedByClock) out << "(cut short by the wall-clock limit)\n";
    // Both stay 0 outside single-game mode, and the warm figure divides below.
    if (residentStartKiB > 0 && residentWarmKiB > 0) {
        // Converted before subtracting, since unsigned values would wrap if memory shrank: 200000
        // warm and 190000 at the end give -5.0%.
        const double growth = 100.0 * (static_cast<double>(residentEndKiB) - residentWarmKiB) /
                              static_cast<double>(residentWarmKiB);
        char line[160];
        std::snprintf(line, sizeof line,
                      "resident memory: %zu KiB after start-up, %zu KiB warmed up (a tenth of "
                      "the events), %zu KiB at the end (%+.1f%%)\n",
                      residentStartKiB, residentWarmKiB, residentEndKiB, growth);
        out << line;
    }
    // The same fault is usually met many times: each kind once, with its first seed.
    std::map<std::string, std::size_t> seen;
    for (const Failure& f : failures) {
        // Counts repeats even while skipping them: three failures with equal text print one entry
        // here and "(3x)" below.
        if (seen[f.what]++ != 0) continue;
        out << "  - " << f.what << "\n    in \"" << f.current << "\", visit of \""
            << (f.opened.empty() ? "(start-up)" : f.opened) << "\" seed " << f.visitSeed
            << " after " << f.event << " events; last events:\n"
            << f.tail;
    }
    for (const auto& [what, n] : seen) {
        if (n > 1) out << "  (" << n << "x) " << what << "\n";
    }
    return out.str();
}

std::size_t ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    // The first two fields count pages; a failed read gives 0, which the report takes as not
    // measured.
    if (!(in >> size >> resident)) return 0;
    // With 4096-byte pages, 1000 resident pages come to 4000 KiB.
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

}  // namespace medplay::soak
