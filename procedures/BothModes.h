// The procedure scenes that come in pairs: one scene in standard mode and its twin in vaccine
// mode, each registered under its profile's name, with the pictures both build in code.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "content/manifest.h"
#include "engine/Scene.h"
#include "procedures/ModeProfile.h"
#include "procedures/ProcedureScene.h"
#include "shell/Shell.h"

namespace medplay {

// The profile of the scene in one mode.
using ProfileOf = std::function<ModeProfile(PlayMode mode)>;
// The scene of one mode, made from its profile.
using FactoryOf = std::function<engine::SceneFactory(ModeProfile profile, PlayMode mode)>;
// The pictures one mode's scene builds in code beyond its patients.
using ModeAssets =
    std::function<void(const ModeProfile& profile, PlayMode mode, std::vector<AssetEntry>& out)>;

// Registers the scene of each mode under its profile's scene name.
void RegisterBothModes(Shell& shell, const ProfileOf& profileOf, const FactoryOf& factoryOf);

// The same for scenes of class T on one definition.
template <class T = ProcedureScene>
void RegisterBothModes(Shell& shell, const ProcedureDefinition& definition,
                       const ProfileOf& profileOf) {
    RegisterBothModes(shell, profileOf, [&shell, &definition](ModeProfile profile, PlayMode) {
        return ProcedureSceneFactory<T>(shell, definition, std::move(profile));
    });
}

// The patient pictures of each mode's profile, each followed by what `more` adds for it.
void AddBothModesAssets(const ProfileOf& profileOf, std::vector<AssetEntry>& out,
                        const ModeAssets& more = {});

}  // namespace medplay
