// The whole game on the headless rig with the procedure scenes registered, reached from the
// menus as a player reaches them, with a scripted player and a log of the banners shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/data.h"
#include "engine/ads/StandInNetwork.h"
#include "procedures/procedures.h"
#include "tests/procedures/ProcedurePlayer.h"
#include "tests/support/GameRig.h"

namespace medplay::testing {

class ProcedureWorld {
  public:
    // adsFail: no interstitial ever covers the scene; otherwise the player closes it.
    explicit ProcedureWorld(bool adsFail = true) : player(g.rig) {
        g.game.setFailAdLoads(adsFail);
        if (!g.rig.engine().scenes().isRegistered("butterfly")) RegisterProcedureScenes(g.shell());
        g.start();
        g.rig.settle();
    }

    engine::TestRig& rig() { return g.rig; }
    Shell& shell() { return g.shell(); }
    ProcedureScene* scene() const { return player.scene(); }

    // Taps the shown object of that name (and value) and lets the fade that follows end.
    bool Choose(const std::string& name, std::optional<int> value = std::nullopt) {
        for (const engine::Obj& o : g.rig.findAll(name)) {
            if (!o->isShownInTree() || (value && o->value != *value)) continue;
            player.Tap(o);
            g.rig.settle();
            return true;
        }
        ADD_FAILURE() << "no shown \"" << name << "\" " << value.value_or(0) << "\n"
                      << g.rig.dumpTree();
        return false;
    }
    // Closes the stand-in interstitial when one shows, as a player would.
    void CloseAd() {
        if (engine::Obj close = g.rig.findVisible(engine::ads::kAdCloseButtonName)) {
            player.Tap(close);
        }
    }
    // From the main menu through the mode, procedure and patient screens into the scene;
    // patient 0: the scene opened by its name, with no patient chosen.
    ProcedureScene* Reach(bool vaccine, int procedure, int patient) {
        if (patient == 0) {
            const ContentTable& t = vaccine ? dataVaccine() : data();
            g.rig.gotoScene(std::string(t.GameModeScene(procedure)));
        } else {
            Choose("menuplay");
            Choose("play", vaccine ? 1 : 2);
            Choose("select", procedure);
            Choose("select", patient);
        }
        g.rig.settle();
        g.rig.advance(100);  // the interstitial comes 50 ms after the choice
        CloseAd();
        return FollowOn();
    }

    // The scene that the reached one went on to, once it is current: it becomes the reached
    // scene, with fresh banner and sound logs.
    ProcedureScene* FollowOn() {
        g.rig.settle();
        g.rig.mixer().clear();
        reached_ = scene();
        reachedName_ = reached_ != nullptr ? reached_->name() : std::string();
        banners.clear();
        Note();
        return reached_;
    }

    // The scene Reach entered while it is still built (it outlives the request for the next
    // scene until that scene's enter), else null.
    ProcedureScene* reached() {
        if (reached_ == nullptr) return nullptr;
        return g.rig.engine().scenes().find(reachedName_) == reached_ ? reached_ : nullptr;
    }

    // Records the reached scene's banner when it differs from the last one recorded ("" for
    // none).
    void Note() {
        ProcedureScene* s = reached();
        if (s == nullptr) return;
        const std::string file = s->InstructionBanner() && s->InstructionBanner()->exists()
                                     ? s->InstructionBanner()->file
                                     : std::string();
        if (banners.empty() || banners.back() != file) banners.push_back(file);
    }
    // Advances frame by frame, recording banners, until done holds; false on time-out.
    bool Until(const std::function<bool()>& done, double maxMs = 10000) {
        return g.rig.advanceUntil(
            [&] {
                Note();
                return done();
            },
            maxMs);
    }
    void Run(double ms) {
        const double end = g.rig.engine().now() + ms;
        Until([&] { return g.rig.engine().now() >= end; }, ms + 100);
    }

    // Play times of a sound (base file name), in order.
    std::vector<double> Played(const std::string& file) {
        std::vector<double> out;
        for (const engine::SoundCall& c : g.rig.mixer().plays()) {
            if (c.path.size() >= file.size() &&
                c.path.compare(c.path.size() - file.size(), file.size(), file) == 0)
                out.push_back(c.timeMs);
        }
        return out;
    }
    // The game asked for the scene: it is current, or it was asked for before it existed.
    bool Requested(const std::string& name) const {
        const auto& h = g.rig.history();
        return (!h.empty() && h.back() == name) ||
               g.rig.logged("scene not registered: \"" + name + "\"");
    }

    GameRig g;
    ProcedurePlayer player;
    std::vector<std::string> banners;

  private:
    ProcedureScene* reached_ = nullptr;
    std::string reachedName_;
};

}  // namespace medplay::testing
