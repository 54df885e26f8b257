// The long soak on request: medplay_soak --events N --seed S [--scene NAME]... (or
// --single-game) prints the figures and every kind of failure met, and exits non-zero when
// there was one.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/soak/SoakDriver.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: medplay_soak [--events N] [--seed S] [--scene NAME]... [--no-start-up]\n"
                 "                    [--visit-events M] [--max-seconds T] [--no-play-through]\n"
                 "                    [--trace]\n"
                 "       medplay_soak --single-game [--events N] [--seed S] [--visit-events M]\n"
                 "                    [--max-seconds T] [--trace]\n"
                 "       medplay_soak --replay SEED [--scene NAME] [--events N] [--trace]\n"
                 "  --scene limits the soak to the named scenes (default: every registered one,\n"
                 "  then a run from the main menu); --max-seconds is shared evenly over them;\n"
                 "  --single-game plays one game from the main menu, scene after scene through\n"
                 "  their own exits (opening by name those no menu leads to), and prints its\n"
                 "  resident memory at the start and the end;\n"
                 "  --replay runs the one visit a failure names.\n");
}

// Takes the whole text or nothing: an empty string and "10k" are both refused. Base 0 lets the
// prefix choose the base, so "0x10" is 16 and "010" is 8.
bool Number(const char* s, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(s, &end, 0);
    return end != s && *end == '\0';
}

}  // namespace

// Reads all the options first and checks how they combine afterwards, so their order does not
// matter. The exit code is 0 for a soak without failures, 1 when there were some and 2 for a
// command line it cannot use.
int main(int argc, char** argv) {
    medplay::soak::SoakOptions o;
    o.events = 1000000;
    bool eventsGiven = false;
    bool replay = false;
    unsigned long long replaySeed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        // Reads the value after the current option and steps i past it, so it must be called once
        // for each option that takes a number. A missing or malformed value ends the program here,
        // and the callers need no check.
        auto number = [&] {
            if (!v || !Number(v, n)) {
                Usage();
                std::exit(2);
            }
            ++i;
            return n;
        };
        if (a == "--events") {
            o.events = number();
            eventsGiven = true;
        } else if (a == "--seed") {
            o.seed = number();
        } else if (a == "--visit-events") {
            o.eventsPerVisit = number();
        } else if (a == "--max-seconds") {
            o.wallSeconds = static_cast<double>(number());
        } else if (a == "--replay") {
            replay = true;
            replaySeed = number();
        } else if (a == "--scene" && v) {
            o.scenes.emplace_back(v);
            ++i;
        } else if (a == "--no-start-up") {
            o.fromStartUp = false;
        } else if (a == "--single-game") {
            o.singleGame = true;
        } else if (a == "--no-play-through") {
            o.playThrough = false;
        } else if (a == "--trace") {
            o.trace = [](const std::string& line) { std::cout << line << '\n'; };
        } else {
            Usage();
            return 2;
        }
    }
    medplay::soak::SoakFigures figures;
    if (replay) {
        if (o.scenes.size() > 1 || o.singleGame) {
            Usage();
            return 2;
        }
        // The default of a million events is meant for a whole soak; a replay is a single visit
        // and takes the length of one unless --events was given.
        if (!eventsGiven) o.events = o.eventsPerVisit;
        medplay::soak::RunVisit(o.scenes.empty() ? std::string() : o.scenes.front(), replaySeed,
                                o.events, o, figures);
    } else {
        if (o.singleGame && !o.scenes.empty()) {
            Usage();
            return 2;
        }
        // Naming scenes limits the soak to them, so the run from the main menu is dropped even
        // without --no-start-up.
        if (!o.scenes.empty()) o.fromStartUp = false;
        figures = medplay::soak::RunSoak(o);
    }
    std::cout << "seed " << o.seed << "\n" << figures.report();
    return figures.failures.empty() ? 0 : 1;
}
