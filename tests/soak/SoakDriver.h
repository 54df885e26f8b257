// A seeded soak of the whole game: random touches over every registered scene, checked after
// each burst for leaked scene work, stray top layers, stuck touches, held tools, scenes left
// dark and runaway growth, and ended by a scripted play-through from the state it left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace medplay::testing {
struct GameRig;
}

namespace medplay::soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    // Touch events fed in all, spread evenly over the runs.
    std::size_t events = 20000;
    // The scenes opened as --scene NAME does; empty: every registered scene.
    std::vector<std::string> scenes;
    // One more run from start-up's own scene (the main menu), following wherever it leads.
    bool fromStartUp = true;
    // A fresh game is started after this many events of one run.
    std::size_t eventsPerVisit = 1500;
    // A visit also ends once this much virtual time has passed in it.
    double maxVisitMs = 20.0 * 60 * 1000;
    // The real time the soak may take (0: no limit), shared evenly over the runs: time one
    // run leaves unused goes to the runs after it. The figures say when a run was cut short.
    double wallSeconds = 0;
    // One game from start-up for all the events: touches for a while in whatever scene is
    // current, then its scripted way out, scene after scene, with the resident memory taken
    // on the way (see SoakFigures). Back at the main menu it opens by name, as --scene does,
    // the scene it has been in least (no menu leads to some).
    bool singleGame = false;
    // Each event as it is fed, each play-through and each failure, when set (for cutting a
    // failure down).
    std::function<void(const std::string&)> trace;
    // Called on each fresh game before start-up (tests register scenes of their own).
    std::function<void(testing::GameRig&)> beforeStart;
    // Runs the scripted play-through of the scene left current at the end of each visit.
    bool playThrough = true;
};

struct Failure {
    std::string opened;  // the scene the visit opened ("" for start-up's own)
    std::uint64_t visitSeed = 0;
    std::size_t event = 0;  // events of the visit fed when it was found
    std::string current;    // the scene current then
    std::string what;
    std::string tail;  // the last events fed, oldest first
};

struct SoakFigures {
    std::size_t events = 0;
    std::size_t visits = 0;
    std::size_t bursts = 0;
    std::size_t sceneChanges = 0;
    std::size_t playThroughs = 0;  // scripted play-throughs run from a random state
    std::set<std::string> scenesVisited;
    // Scenes left current at the end of a visit that have no scripted play-through.
    std::set<std::string> withoutPlayThrough;
    std::vector<Failure> failures;
    bool stoppedByClock = false;
    // Resident memory of the process in KiB (single-game mode): after start-up, once the
    // first tenth of the events has warmed the game up (tables built, most scenes met, the
    // allocator's and a sanitizer's pools filled), and at the end. Growth counts from the
    // warmed-up figure.
    std::size_t residentStartKiB = 0, residentWarmKiB = 0, residentEndKiB = 0;
    // How deep the touches got in each step-driven scene: steps seen current (by phase and
    // step), and of how many; the end page counts as one more.
    struct Depth {
        std::set<std::pair<int, int>> steps;
        std::size_t total = 0;
        bool endPage = false;
    };
    std::map<std::string, Depth> depth;

    // Figures and failures, one per line.
    std::string report() const;
};

// The scenes opened by default: every name the game registers at start-up.
std::vector<std::string> RegisteredScenes();

// The visit seed of visit `visit` of run `run`; a failure names it, so one visit replays alone.
std::uint64_t VisitSeed(std::uint64_t seed, std::size_t run, std::size_t visit);

// One visit: a fresh game, start-up, then the scene (empty: start-up's own), then `events`
// random events in bursts, each followed by the checks. Adds to the figures.
void RunVisit(const std::string& scene, std::uint64_t visitSeed, std::size_t events,
              const SoakOptions& options, SoakFigures& figures);

// Every run of the options, visit by visit; in single-game mode the one game.
SoakFigures RunSoak(const SoakOptions& options);

// The process's resident memory in KiB, from /proc/self/statm (0 where there is none).
std::size_t ResidentKiB();

}  // namespace medplay::soak
