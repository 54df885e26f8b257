// JSON files through the engine's file services, decoded and encoded without exceptions.
#include "utility/fileParsing.h"

#include <algorithm>
#include <cmath>

#include "utility/Kit.h"

namespace medplay::utility {

namespace {

using nlohmann::json;

// A volume as stored: 1 when it is not a number, else within 0..1.
double Volume(const json& settings, const char* key) {
    auto it = settings.find(key);
    // Looks the key up with find because operator[] on a const json object requires the key to
    // exist.
    if (it == settings.end() || !it->is_number()) return 1;
    const double v = it->get<double>();
    // The finite check comes first because std::clamp would pass NaN straight through.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1;
}

// Applies the range rule before storing: 1.7 becomes 1, -0.2 becomes 0, and NaN or an infinity
// becomes 1.
double ClampVolume(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1;
}

}  // namespace

std::optional<json> loadData(const engine::Files& files, const std::string& fileName,
                             engine::BaseDir folder) {
    const std::optional<std::string> text = files.readText(fileName, folder);
    if (!text) return std::nullopt;
    // With exceptions turned off, parse reports bad text as a discarded value. An array such as
    // [1, 2] parses but is still refused, so callers can look up keys by name.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

bool saveData(const engine::Files& files, const json& table, const std::string& fileName,
              engine::BaseDir) {
    // Text that is not UTF-8 is written with replacement characters instead of throwing.
    const std::string text = table.dump(2, ' ', false, json::error_handler_t::replace);
    return files.writeText(fileName, text, engine::BaseDir::Documents);
}

bool getIfFileExists(const engine::Files& files, const std::string& fileName,
                     engine::BaseDir folder) {
    // The text is read and dropped without parsing, so a true result does not promise that
    // loadData will succeed.
    return files.exists(fileName, folder) && files.readText(fileName, folder).has_value();
}

bool cacheSoundSettings(const engine::Files& files, double music, double sound) {
    // Starting from the stored object is what keeps the other keys. If loadData returns none, the
    // save starts from an empty object.
    json settings = loadData(files, kUserDataFile).value_or(json::object());
    settings["music_volume"] = ClampVolume(music);
    settings["sound_volume"] = ClampVolume(sound);
    return saveData(files, settings, kUserDataFile);
}

AudioSettings getAudioSettings(const engine::Files& files) {
    // An empty object stands in for a file that does not load, so both volumes come out as 1.
    const json settings = loadData(files, kUserDataFile).value_or(json::object());
    return {.music = Volume(settings, "music_volume"), .sound = Volume(settings, "sound_volume")};
}

std::string StageDataPath(int stage) {
    const std::string n = std::to_string(stage);
    return std::string(kDataFolder) + "assetManager/stages/stage" + n + "/stage" + n + "data.json";
}

std::string ItemListPath(int stage, const std::string& word) {
    const std::string n = std::to_string(stage);
    // The word directly follows the second stage number: stage 2 with "abc" ends in
    // "stage2/stage2abc.json".
    return std::string(kDataFolder) + "assetManager/stages/stage" + n + "/stage" + n + word +
           ".json";
}

std::optional<json> loadStageData(const engine::Files& files, int stage) {
    // The folder must be named here, since loadData defaults to Documents.
    return loadData(files, StageDataPath(stage), engine::BaseDir::Resource);
}

std::optional<json> loadItemListData(const engine::Files& files, int stage,
                                     const std::string& word) {
    return loadData(files, ItemListPath(stage, word), engine::BaseDir::Resource);
}

}  // namespace medplay::utility
