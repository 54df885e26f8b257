// The kit's small JSON files: reading and writing through the engine's file services, the
// sound settings and the stage readers. Nothing here throws.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Device.h"

namespace medplay::utility {

inline constexpr const char* kUserDataFile = "userData.json";

// The file's JSON object, or none when the file is missing, unreadable, not valid JSON or not
// an object at the top.
std::optional<nlohmann::json> loadData(const engine::Files& files, const std::string& fileName,
                                       engine::BaseDir folder = engine::BaseDir::Documents);
// Writes the table as JSON to fileName in the documents folder, whatever folder is given, by
// way of a temporary file renamed over it. False when nothing could be written.
bool saveData(const engine::Files& files, const nlohmann::json& table, const std::string& fileName,
              engine::BaseDir folder = engine::BaseDir::Documents);
// True when the file exists in the folder and can be read.
bool getIfFileExists(const engine::Files& files, const std::string& fileName,
                     engine::BaseDir folder = engine::BaseDir::Documents);

// Volumes 0..1.
struct AudioSettings {
    double music = 1;
    double sound = 1;
};
// Stores both volumes (clamped to 0..1) in the settings file, keeping its other keys.
bool cacheSoundSettings(const engine::Files& files, double music, double sound);
// The stored volumes, clamped to 0..1; 1 for a volume that is absent or not a number.
AudioSettings getAudioSettings(const engine::Files& files);

// The stage's description and its item list for a play-mode word, from the resource folder.
std::optional<nlohmann::json> loadStageData(const engine::Files& files, int stage);
std::optional<nlohmann::json> loadItemListData(const engine::Files& files, int stage,
                                               const std::string& word);
// Their paths, inside the kit's data folder.
std::string StageDataPath(int stage);
std::string ItemListPath(int stage, const std::string& word);

}  // namespace medplay::utility
