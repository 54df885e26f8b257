// The soak's visits: a fresh game in the scene opened, bursts of a child's gestures each
// followed by the checks, then the scripted way on from where they left it; the runs of visits
// over every scene, or one long game from start-up.
#include "tests/soak/SoakDriver.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "procedures/ProcedureScene.h"
#include "tests/soak/Checks.h"
#include "tests/soak/Gestures.h"
#include "tests/soak/Players.h"
#include "tests/support/GameRig.h"

namespace medplay::soak {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

class Visit {
  public:
    Visit(const std::string& scene, std::uint64_t seed, const SoakOptions& options,
          SoakFigures& figures)
        : opened_(scene),
          seed_(seed),
          options_(options),
          figures_(figures),
          rng_(seed),
          game_(engine::RigOptions{.seed = seed}),
          hands_(game_.rig, rng_, [this](const std::string& line) { remember(line); }),
          checks_(game_.rig, Hands::kFingers) {}

    void run(std::size_t events) {
        begin();
        const double endMs = engine().now() + options_.maxVisitMs;
        bool ok = check();
        while (ok && hands_.fed() < events && engine().now() < endMs) ok = burst(events);
        finish();
        if (ok && options_.playThrough) playThrough();
    }

    // The one game of the single-game mode: touches for a while, then the scripted way out of
    // whatever scene they left current, and again, until the events are spent or the time is
    // up. The scenes are reached only through each other's exits.
    void walk(std::size_t events, double wallSeconds) {
        const auto started = std::chrono::steady_clock::now();
        begin();
        figures_.residentStartKiB = ResidentKiB();
        const int longest = static_cast<int>(std::max<std::size_t>(100, options_.eventsPerVisit));
        bool ok = check();
        while (ok && hands_.fed() < events) {
            const std::size_t stay =
                hands_.fed() + static_cast<std::size_t>(rng_.between(50, longest));
            while (ok && hands_.fed() < stay && hands_.fed() < events) ok = burst(events);
            if (ok) ok = playThrough();
            countScenes();
            if (ok) openByName();
            if (figures_.residentWarmKiB == 0 && hands_.fed() >= events / 10) {
                figures_.residentWarmKiB = ResidentKiB();
            }
            // The rig's records of every line and sound would otherwise grow with the game.
            rig().clearRecords();
            if (wallSeconds > 0 && SecondsSince(started) > wallSeconds) {
                figures_.stoppedByClock = true;
                break;
            }
        }
        finish();
        figures_.residentEndKiB = ResidentKiB();
    }

  private:
    // A fresh game after start-up, in the scene opened.
    void begin() {
        // Some visits find saved pictures in the documents folder (the gallery shows them).
        if (rng_.chance(0.5)) {
            const int n = rng_.between(1, 16);
            for (int i = 1; i <= n; ++i)
                engine().files().writeText(std::to_string(i) + ".png", "soak",
                                           engine::BaseDir::Documents);
        }
        // Now and then every advertisement fails, so the waterfall falls through under touches.
        game_.game.setFailAdLoads(rng_.chance(0.25));
        if (options_.beforeStart) options_.beforeStart(game_);
        game_.start(opened_);
        game_.rig.settle();
        historyAtStart_ = historySeen_ = rig().history().size();
    }

    void countScenes() {
        const auto& h = rig().history();
        for (; historySeen_ < h.size(); ++historySeen_) ++timesCurrent_[h[historySeen_]];
    }

    // No menu leads to some scenes (surgery, body-part, baby-care, puppy-care, the gallery,
    // the layout check): back at the main menu the walk opens the scene it has been in least
    // so far by its name, as --scene does, and leaves it by its own exits; always while one
    // has never been current, so that the game has met every scene when it is warmed up.
    void openByName() {
        if (rig().current() != "mainmenu") return;
        std::string least;
        for (const std::string& name : engine().scenes().registeredNames()) {
            if (name != rig().current() &&
                (least.empty() || timesCurrent_[name] < timesCurrent_[least]))
                least = name;
        }
        if (timesCurrent_[least] > 0 && !rng_.chance(0.4)) return;
        remember("opening \"" + least + "\" by its name");
        engine().scenes().gotoScene(least);
        rig().settle();
    }

    // Some gestures, then the checks; false once they failed.
    bool burst(std::size_t events) {
        const std::size_t end = hands_.fed() + static_cast<std::size_t>(rng_.between(8, 64));
        while (hands_.fed() < end && hands_.fed() < events) {
            noteDepth();
            hands_.gesture();
        }
        hands_.quiesce();
        ++figures_.bursts;
        return check();
    }

    void finish() {
        const auto& h = rig().history();
        // Start-up's scene and a pass-through opened by name count as visited too.
        figures_.scenesVisited.insert(h.begin(), h.end());
        figures_.sceneChanges += h.size() - historyAtStart_;
        figures_.events += hands_.fed();
        ++figures_.visits;
    }

    engine::Engine& engine() { return game_.rig.engine(); }
    engine::TestRig& rig() { return game_.rig; }

    // Which step the procedure is at, for the depth figures.
    void noteDepth() {
        auto* proc = dynamic_cast<ProcedureScene*>(engine().scenes().current());
        if (!proc) return;
        SoakFigures::Depth& d = figures_.depth[proc->name()];
        if (d.total == 0) {
            for (const auto& phase : proc->steps().StepList()) d.total += phase.size();
        }
        if (!proc->CurrentStepName().empty())
            d.steps.insert({proc->phaseIndex(), proc->stepIndex()});
        if (proc->gameplayPage() >= 3) d.endPage = true;
    }

    void remember(const std::string& line) {
        if (options_.trace) options_.trace(line);
        tail_.push_back(line);
        if (tail_.size() > 48) tail_.pop_front();
    }

    bool check() {
        const std::string fault = checks_.Find();
        return fault.empty() || fail(fault);
    }

    // The scripted way on from where the random touches left the scene; false once it or the
    // checks after it failed.
    bool playThrough() {
        hands_.quiesce();
        rig().settle();
        const std::string name = rig().current();
        engine::Scene* cur = rig().currentScene();
        const Player player = cur ? FindPlayer(*cur) : Player();
        if (!player) {
            figures_.withoutPlayThrough.insert(name);
            return true;
        }
        ++figures_.playThroughs;
        remember("play-through of \"" + name + "\"");
        const std::string why = player(game_);
        if (!why.empty()) {
            return fail("play-through of \"" + name + "\" from the soak's state: " + why);
        }
        hands_.quiesce();
        return check();
    }

    bool fail(const std::string& what) {
        Failure f{.opened = opened_,
                  .visitSeed = seed_,
                  .event = hands_.fed(),
                  .current = rig().current(),
                  .what = what};
        for (const std::string& l : tail_) f.tail += "    " + l + "\n";
        if (options_.trace) options_.trace("FAILURE: " + what);
        figures_.failures.push_back(std::move(f));
        return false;
    }

    const std::string opened_;
    const std::uint64_t seed_;
    const SoakOptions& options_;
    SoakFigures& figures_;
    Rng rng_;
    testing::GameRig game_;
    Hands hands_;
    GameChecks checks_;
    std::size_t historyAtStart_ = 0;  // the scene history's length after start-up
    std::size_t historySeen_ = 0;     // its length when the scenes were last counted
    std::map<std::string, std::size_t> timesCurrent_;  // by scene, since start-up
    std::deque<std::string> tail_;
};

}  // namespace

std::vector<std::string> RegisteredScenes() {
    testing::GameRig g;
    g.start();
    return g.rig.engine().scenes().registeredNames();
}

std::uint64_t VisitSeed(std::uint64_t seed, std::size_t run, std::size_t visit) {
    // splitmix64 of the three: neighbouring seeds give unrelated visits.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + run * 0xBF58476D1CE4E5B9ull +
                      visit * 0x94D049BB133111EBull + 0x2545F4914F6CDD1Dull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void RunVisit(const std::string& scene, std::uint64_t visitSeed, std::size_t events,
              const SoakOptions& options, SoakFigures& figures) {
    Visit(scene, visitSeed, options, figures).run(events);
}

SoakFigures RunSoak(const SoakOptions& options) {
    SoakFigures figures;
    if (options.singleGame) {
        Visit({}, VisitSeed(options.seed, 0, 0), options, figures)
            .walk(options.events, options.wallSeconds);
        return figures;
    }
    std::vector<std::string> runs = options.scenes.empty() ? RegisteredScenes() : options.scenes;
    if (options.fromStartUp) runs.push_back({});
    if (runs.empty()) return figures;
    const auto started = std::chrono::steady_clock::now();
    const std::size_t perRun = options.events / runs.size();
    const std::size_t perVisit = std::max<std::size_t>(1, options.eventsPerVisit);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // The remainder goes to the last run, so the total is what was asked.
        std::size_t left = perRun + (r + 1 == runs.size() ? options.events % runs.size() : 0);
        // Each run may use the time up to its share's end, so no scene goes without.
        const double until = options.wallSeconds * static_cast<double>(r + 1) / runs.size();
        for (std::size_t v = 0; left > 0; ++v) {
            // Every run gets its first visit, however short the time.
            if (v > 0 && options.wallSeconds > 0 && SecondsSince(started) > until) {
                figures.stoppedByClock = true;
                break;
            }
            const std::size_t n = std::min(left, perVisit);
            const std::size_t before = figures.events;
            RunVisit(runs[r], VisitSeed(options.seed, r, v), n, options, figures);
            // A visit cut short by a failure or its time bound still spends its share.
            left -= std::min(left, std::max(n, figures.events - before));
        }
    }
    return figures;
}

}  // namespace medplay::soak
