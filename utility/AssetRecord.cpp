// Checked reading of the kit's JSON records: a field of a wrong type makes the record bad.
#include "utility/AssetRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace medplay::utility {

namespace {

using nlohmann::json;

// Frame pictures a description may ask for: each is a picture the renderer loads.
constexpr int kMaxFrames = 1000;

// The type test comes first because get<double> throws on a text, a list or a null; the && keeps
// it from running on those.
bool IsFinite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// The picture keys, which a whole record and its nested pictures share.
template <class Record>
void ReadPictureFields(JsonFields& f, Record& p) {
    f.text("filename", p.filename)
        .text("name", p.name)
        .size("width", p.width)
        .size("height", p.height)
        .number("xPos", p.xPos)
        .number("yPos", p.yPos)
        .number("rotation", p.rotation);
}

// Works as the reader that nested calls for a hitbox. The sizes here are plain doubles, so a
// hitbox without a width stays at 0 instead of counting as absent.
void ReadHitboxFields(JsonFields& f, HitboxRecord& h) {
    f.size("width", h.width)
        .size("height", h.height)
        .number("xPos", h.xPos)
        .number("yPos", h.yPos)
        .text("dispatch", h.dispatch);
}

}  // namespace

// Copies the picture keys out of the flat record. Width, height and rotation stay optional, so a
// size the record did not give is still absent in the copy.
PictureRecord AssetRecord::picture() const {
    return {.filename = filename,
            .name = name,
            .width = width,
            .height = height,
            .xPos = xPos,
            .yPos = yPos,
            .rotation = rotation};
}

// Keeps a reference to the object, not a copy, so the JSON value must outlive the reader. A value
// that is no object starts with a problem set, which turns every later read into a no-op.
JsonFields::JsonFields(const json& object) : object_(object) {
    if (!object.is_object()) problem_ = "not an object";
}

const json* JsonFields::find(const char* key) const {
    // This check is what ends a chain of reads: after the first problem each key looks absent, so
    // no later target is written.
    if (!ok()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

void JsonFields::fail(const std::string& problem) {
    // A later problem never replaces the first, so the message names the key that failed first in
    // reading order.
    if (problem_.empty()) problem_ = problem;
}

JsonFields& JsonFields::text(const char* key, std::string& out) {
    if (const json* v = find(key)) {
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            fail(std::string(key) + " is not a text");
        }
    }
    return *this;
}

JsonFields& JsonFields::text(const char* key, std::optional<std::string>& out) {
    std::string s;
    // Tells a missing key from an empty text: "tool": "" sets out to an empty string, while no
    // "tool" key leaves out as it was.
    const bool present = find(key) != nullptr;
    text(key, s);
    if (present && ok()) out = std::move(s);
    return *this;
}

JsonFields& JsonFields::number(const char* key, double& out) {
    if (const json* v = find(key)) {
        if (IsFinite(*v)) {
            out = v->get<double>();
        } else {
            fail(std::string(key) + " is not a number");
        }
    }
    return *this;
}

JsonFields& JsonFields::number(const char* key, std::optional<double>& out) {
    double d = 0;
    // As with the optional text, a given 0 is stored and an absent key is not turned into 0.
    const bool present = find(key) != nullptr;
    number(key, d);
    if (present && ok()) out = d;
    return *this;
}

// Only records the problem and writes nothing. The number call that follows in size then finds no
// key and leaves the target alone, so a width of -5 ends as "width is not a size".
void JsonFields::checkSize(const char* key) {
    if (const json* v = find(key); v && (!IsFinite(*v) || v->get<double>() < 0)) {
        fail(std::string(key) + " is not a size");
    }
}

JsonFields& JsonFields::size(const char* key, double& out) {
    checkSize(key);
    return number(key, out);
}

JsonFields& JsonFields::size(const char* key, std::optional<double>& out) {
    checkSize(key);
    return number(key, out);
}

JsonFields& JsonFields::whole(const char* key, std::optional<int>& out, int lo, int hi) {
    if (const json* v = find(key)) {
        // A value that is no finite number becomes NaN, which fails both comparisons below, so one
        // test covers wrong type, range and fraction.
        const double d = IsFinite(*v) ? v->get<double>() : std::numeric_limits<double>::quiet_NaN();
        // With 1 to 1000, 3.0 passes as 3, while 2.5 and 1001 are refused. The range is checked
        // before the cast because converting a double that int cannot hold is undefined.
        if (!(d >= lo && d <= hi) || d != std::floor(d)) {
            fail(std::string(key) + " is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        } else {
            out = static_cast<int>(d);
        }
    }
    return *this;
}

JsonFields& JsonFields::color(const char* key, std::optional<engine::Color>& out) {
    const json* v = find(key);
    if (v == nullptr) return *this;
    // The length and every element are checked before any part is converted, so a bad list leaves
    // the colour untouched.
    if (!v->is_array() || v->size() < 3 || v->size() > 4 ||
        !std::all_of(v->begin(), v->end(), IsFinite)) {
        fail(std::string(key) + " is not a list of 3 or 4 numbers");
        return *this;
    }
    auto part = [&](std::size_t i) {
        // Rounds, then clamps, then narrows, since a value outside 0..255 must not reach the cast:
        // [300, -4, 127.6] gives 255, 0 and 128.
        return static_cast<std::uint8_t>(std::clamp(std::round((*v)[i].get<double>()), 0.0, 255.0));
    };
    // A list of three gets 255 as its fourth part.
    out = engine::Color{part(0), part(1), part(2), v->size() == 4 ? part(3) : std::uint8_t{255}};
    return *this;
}

template <class Record>
JsonFields& JsonFields::nested(const char* key, std::optional<Record>& out,
                               void (*read)(JsonFields&, Record&)) {
    // The nested object has its own reader and its own record, so out is set only when all of it
    // reads. A failure inside is passed up with the outer key in front, as in "hitbox: width is
    // not a size", and makes the whole outer record bad.
    const json* v = find(key);
    if (v == nullptr) return *this;
    JsonFields inner(*v);
    Record r;
    read(inner, r);
    if (!inner.ok()) {
        fail(std::string(key) + ": " + inner.problem());
    } else {
        out = std::move(r);
    }
    return *this;
}

JsonFields& JsonFields::picture(const char* key, std::optional<PictureRecord>& out) {
    return nested(key, out, ReadPictureFields<PictureRecord>);
}

JsonFields& JsonFields::hitbox(const char* key, std::optional<HitboxRecord>& out) {
    return nested(key, out, ReadHitboxFields);
}

// No key is required here: an empty object gives a default record, and callers that need a name or
// frames check for them. Keys are read in the order below, which decides the problem reported when
// several are wrong.
std::optional<AssetRecord> ReadAssetRecord(const json& value, std::string& problem) {
    JsonFields f(value);
    AssetRecord r;
    f.text("type", r.type);
    ReadPictureFields(f, r);
    f.text("tool", r.tool)
        .text("dispatch", r.dispatch)
        .text("text", r.text)
        .size("size", r.size)
        .text("font", r.font)
        .color("color", r.color)
        .number("alpha", r.alpha)
        .text("untouchedFile", r.untouchedFile)
        .text("touchedFile", r.touchedFile)
        .text("toggleOff", r.toggleOff)
        .text("toggleOn", r.toggleOn)
        .text("filename2", r.filename2)
        .picture("drag_effect", r.drag_effect)
        .hitbox("hitbox", r.hitbox)
        .picture("clone", r.clone)
        .whole("frames", r.frames, 1, kMaxFrames)
        .whole("loop_count", r.loop_count, -1, std::numeric_limits<int>::max());
    if (!f.ok()) {
        problem = f.problem();
        return std::nullopt;
    }
    // Out-of-range alpha is pulled in, not refused: 150 becomes 100. An alpha of a wrong type has
    // already failed the record above.
    if (r.alpha) r.alpha = std::clamp(*r.alpha, 0.0, 100.0);
    return r;
}

}  // namespace medplay::utility
