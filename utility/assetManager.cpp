// The asset manager's readers: checked records made into objects, bad ones left out.
#include "utility/assetManager.h"

#include "utility/factory.h"
#include "utility/fileParsing.h"

namespace medplay::utility {

namespace {

using nlohmann::json;

// Patients one set file may ask for.
constexpr int kMaxPatients = 100;

// Folder "gameplay/" and name "p1" give "Data/gameplay/p1.json"; the folder must bring its own
// slash.
std::string DescriptionPath(const std::string& folder, const std::string& name) {
    return std::string(kDataFolder) + folder + name + ".json";
}

std::optional<json> Load(const Kit& kit, const std::string& path) {
    std::optional<json> doc = loadData(kit.engine().files(), path, engine::BaseDir::Resource);
    if (!doc) kit.report("\"" + path + "\" is missing or not a JSON object: nothing made");
    return doc;
}

// The list under key, or null (with a console line).
const json* ListOf(const Kit& kit, const std::string& path, const json& doc, const char* key) {
    // The returned pointer points into doc, so callers keep the document alive while they walk the
    // list.
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        kit.report("\"" + path + "\" has no list " + key + ": nothing made");
        return nullptr;
    }
    return &*it;
}

// The record of a display object of a list, or none (with a console line).
std::optional<AssetRecord> DisplayRecord(const Kit& kit, const std::string& path, std::size_t i,
                                         const json& value) {
    // Records are counted from 1 in the console, matching the numbers MakeList gives.
    const std::string where = "\"" + path + "\" record " + std::to_string(i + 1) + " skipped: ";
    std::string problem;
    std::optional<AssetRecord> r = ReadAssetRecord(value, problem);
    if (!r) {
        kit.report(where + problem);
    } else if (r->name.empty()) {
        // The name is the key in the returned map, so a record without one could not be looked up.
        kit.report(where + "it has no name");
        r.reset();
    } else if (r->type == "animation") {
        kit.report(where + "an animation is no display object");
        r.reset();
    }
    return r;
}

// An object that could not be made is neither drawn nor listed, and the records after it still go
// ahead.
void Place(const Kit& kit, const AssetRecord& r, engine::Group& group, Assets& out) {
    engine::Obj obj = createObject(kit, r);
    if (!obj) return;
    group.insert(obj);
    out[r.name] = obj;
}

// Each record of the list in list order; numbered: the i-th named and sending its name and i.
Assets MakeList(const Kit& kit, const std::string& path, const json& list, engine::Group& group,
                bool numbered) {
    Assets out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::optional<AssetRecord> r = DisplayRecord(kit, path, i, list[i]);
        if (!r) continue;
        if (numbered) {
            // The number is the place in the list, not a count of objects made: if the second of
            // three records is skipped, the others still end in 1 and 3.
            r->name += std::to_string(i + 1);
            // Replaces any dispatch the record gave, and must come after the name has its number
            // and before Place builds the object.
            r->dispatch = r->name;
        }
        Place(kit, *r, group, out);
    }
    return out;
}

// A missing file, a missing list and an empty list all give an empty map; each puts its own line
// on the console.
Assets Describe(const Kit& kit, const std::string& path, engine::Group& group) {
    const std::optional<json> doc = Load(kit, path);
    if (!doc) return {};
    const json* list = ListOf(kit, path, *doc, "display_objects");
    if (list && list->empty()) kit.report("\"" + path + "\" describes no objects");
    return list ? MakeList(kit, path, *list, group, false) : Assets{};
}

}  // namespace

// An unknown button gives an empty word, which getLevelItems passes on to ItemListPath as it is.
std::string PlayModeWord(const std::string& modeButton) {
    if (modeButton == "button_pictures") return "pictures";
    if (modeButton == "button_words") return "words";
    if (modeButton == "button_zen") return "zen";
    if (modeButton == "button_challenge") return "challenge";
    return {};
}

Assets getAssets(const Kit& kit, const std::string& name, engine::Group& group) {
    return Describe(kit, DescriptionPath("", name), group);
}

Assets createPatient(const Kit& kit, engine::Group& group, const std::string& name) {
    return Describe(kit, DescriptionPath("gameplay/", name), group);
}

// Unlike the other readers, this one builds many records from a single description: the shared
// fields are read once into base, and each patient gets a numbered copy.
Assets getPatients(const Kit& kit, const std::string& name, engine::Group& group) {
    const std::string path = DescriptionPath("", name);
    const std::optional<json> doc = Load(kit, path);
    if (!doc) return {};
    JsonFields f(*doc);
    std::optional<int> count;
    AssetRecord base;
    std::string stem, fileStem;
    // The reader works on the top-level object itself. More than kMaxPatients is a problem that
    // refuses the whole set, not a count cut down to the limit.
    f.whole("num_patients", count, 0, kMaxPatients)
        .text("name", stem)
        .text("type", base.type)
        .text("filename", fileStem)
        .size("width", base.width)
        .size("height", base.height)
        .number("xPos", base.xPos)
        .number("yPos", base.yPos);
    // A set needs a count and a name, but a count of 0 is valid and gives an empty map without a
    // console line.
    if (!f.ok() || !count || stem.empty()) {
        kit.report("\"" + path + "\" is no patient set (" +
                   (f.ok() ? std::string("num_patients or name missing") : f.problem()) +
                   "): nothing made");
        return {};
    }
    Assets out;
    for (int i = 1; i <= *count; ++i) {
        // Starts from a fresh copy of base each time so that numbers do not pile up. Stem "boy",
        // file stem "img/boy" and a count of 2 give boy1 with img/boy1.png and boy2 with
        // img/boy2.png, both at the same position and size.
        AssetRecord r = base;
        r.name = stem + std::to_string(i);
        r.dispatch = r.name;
        r.filename = fileStem + std::to_string(i) + ".png";
        Place(kit, r, group, out);
    }
    return out;
}

// The background is returned without being put in a group, so the caller has to insert it. It may
// lack a name, which list records may not.
engine::Obj getLevelBackground(const Kit& kit, int stage) {
    const std::string path = StageDataPath(stage);
    const std::optional<json> doc = Load(kit, path);
    if (!doc) return nullptr;
    auto it = doc->find("background");
    if (it == doc->end()) {
        kit.report("\"" + path + "\" has no background");
        return nullptr;
    }
    std::string problem;
    const std::optional<AssetRecord> r = ReadAssetRecord(*it, problem);
    if (!r) {
        kit.report("\"" + path + "\" background skipped: " + problem);
        return nullptr;
    }
    return createObject(kit, *r);
}

Assets getLevelItems(const Kit& kit, int stage, engine::Group& group,
                     const std::string& modeButton) {
    const std::string word = PlayModeWord(modeButton);
    const std::string path = ItemListPath(stage, word);
    const std::optional<json> doc = Load(kit, path);
    if (!doc) return {};
    const json* list = ListOf(kit, path, *doc, "items");
    // Only the challenge mode numbers its items and makes each send its own name; in other modes
    // name and dispatch stay as the record has them.
    return list ? MakeList(kit, path, *list, group, word == "challenge") : Assets{};
}

std::shared_ptr<Animation> getAnimation(const Kit& kit, const std::string& name,
                                        engine::Group& group) {
    const std::string path = DescriptionPath("", name);
    const std::optional<json> doc = Load(kit, path);
    if (!doc) return nullptr;
    auto it = doc->find("properties");
    // This text stands when the key is missing; when the record is there but bad, ReadAssetRecord
    // replaces it with its own reason.
    std::string problem = "it has no properties";
    std::optional<AssetRecord> r;
    if (it != doc->end()) r = ReadAssetRecord(*it, problem);
    if (!r) {
        kit.report("\"" + path + "\" animation skipped: " + problem);
        return nullptr;
    }
    // Set whatever the file says, so the factory is asked for an animation even when the record
    // gives no type or another one.
    r->type = "animation";
    // The cast gives null when nothing was made or the object is no Animation; the group is then
    // left unchanged. A returned animation is in the group but not playing until play is called.
    auto anim = std::dynamic_pointer_cast<Animation>(createObject(kit, *r));
    if (anim) group.insert(anim);
    return anim;
}

}  // namespace medplay::utility
