// Standard mode first, then vaccine mode.
#include "procedures/BothModes.h"

#include "procedures/ProcedureAssets.h"

namespace medplay {

namespace {

// This order is also the order of registration and of the asset entries.
constexpr PlayMode kModes[] = {PlayMode::Standard, PlayMode::Vaccine};

}  // namespace

void RegisterBothModes(Shell& shell, const ProfileOf& profileOf, const FactoryOf& factoryOf) {
    for (const PlayMode mode : kModes) {
        ModeProfile profile = profileOf(mode);
        // Copied out first: the next statement moves the profile away, and the name must not be
        // read from a moved-from object.
        const std::string name = profile.sceneName;
        shell.engine().scenes().registerScene(name, factoryOf(std::move(profile), mode));
    }
}

void AddBothModesAssets(const ProfileOf& profileOf, std::vector<AssetEntry>& out,
                        const ModeAssets& more) {
    for (const PlayMode mode : kModes) {
        const ModeProfile profile = profileOf(mode);
        AddProfileAssets(profile, out);
        // Runs after the profile's own entries, so a mode's extra pictures directly follow its
        // patients.
        if (more) more(profile, mode, out);
    }
}

}  // namespace medplay
