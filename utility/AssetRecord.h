// The kit's JSON record of one display object, and the checked reading of JSON fields.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/DisplayObject.h"

namespace medplay::utility {

// A picture nested in a record (a drag effect, a spawner's clone), or the picture part of a
// record. An absent size keeps the picture's own; an absent rotation leaves it unrotated.
struct PictureRecord {
    std::string filename;
    std::string name;
    std::optional<double> width, height;
    double xPos = 0, yPos = 0;
    std::optional<double> rotation;
};

struct HitboxRecord {
    double width = 0, height = 0;
    double xPos = 0, yPos = 0;
    std::string dispatch;
};

// One display object as a description gives it; keys as the files spell them.
struct AssetRecord {
    std::string type;
    std::string name;
    std::string filename;  // a picture path; the frames' stem for "animation"
    std::optional<double> width, height;
    double xPos = 0, yPos = 0;
    std::optional<double> rotation;
    std::optional<std::string> tool;
    std::string dispatch;
    std::string text;
    std::optional<double> size;
    std::string font;
    std::optional<engine::Color> color;
    std::optional<double> alpha;  // 0..100
    std::string untouchedFile, touchedFile;
    std::string toggleOff, toggleOn;
    std::string filename2;
    std::optional<PictureRecord> drag_effect;
    std::optional<HitboxRecord> hitbox;
    std::optional<PictureRecord> clone;
    std::optional<int> frames;
    std::optional<int> loop_count;

    PictureRecord picture() const;
};

// Reads the fields of one JSON object with their types checked. An absent field (or null)
// leaves its target as it was; the first field of a wrong type is kept as the problem and the
// rest are not read.
class JsonFields {
  public:
    explicit JsonFields(const nlohmann::json& object);

    // False when the value is not an object at all.
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    JsonFields& text(const char* key, std::string& out);
    JsonFields& text(const char* key, std::optional<std::string>& out);
    // Finite numbers only.
    JsonFields& number(const char* key, double& out);
    JsonFields& number(const char* key, std::optional<double>& out);
    // A finite number of at least 0.
    JsonFields& size(const char* key, std::optional<double>& out);
    JsonFields& size(const char* key, double& out);
    // A whole number between lo and hi.
    JsonFields& whole(const char* key, std::optional<int>& out, int lo, int hi);
    // A list of 3 or 4 numbers, each clamped to 0..255.
    JsonFields& color(const char* key, std::optional<engine::Color>& out);
    JsonFields& picture(const char* key, std::optional<PictureRecord>& out);
    JsonFields& hitbox(const char* key, std::optional<HitboxRecord>& out);

    // The value of a present, non-null key, or null.
    const nlohmann::json* find(const char* key) const;
    void fail(const std::string& problem);

  private:
    void checkSize(const char* key);
    template <class Record>
    JsonFields& nested(const char* key, std::optional<Record>& out,
                       void (*read)(JsonFields&, Record&));

    const nlohmann::json& object_;
    std::string problem_;
};

// The record of one JSON object, or none with the reason in problem.
std::optional<AssetRecord> ReadAssetRecord(const nlohmann::json& value, std::string& problem);

}  // namespace medplay::utility
