// The utility kit's context (engine, owner, loose layer, allowed events, scale factors) and the
// fields every object it makes carries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Drag.h"
#include "utility/AssetRecord.h"

namespace medplay::utility {

class Animation;

// What an asset reader returns: record name to object. A later record of the same name takes
// the earlier one's place here while both objects stay drawn.
using Assets = std::map<std::string, engine::Obj>;

// The layout the kit was drawn for; other content areas scale it.
inline constexpr double kKitWidth = 768;
inline constexpr double kKitHeight = 1136;

// The folder of the resource folder that holds every JSON file the kit reads.
inline constexpr const char* kDataFolder = "Data/";

struct KitOptions {
    // Timers and tweens the kit's objects start belong to it (a scene's owner, so that they
    // end with the scene).
    engine::Owner owner = engine::kAppOwner;
    // Where pictures made outside every group go (a spawner's copies); the engine's top
    // layers when none is given.
    engine::GroupRef looseLayer;
    // Event names a description may make its objects send. A name followed by a whole number
    // (a numbered patient or item) passes with its name.
    std::set<std::string> allowedEvents;
};

// Cheap to copy: the objects' listeners keep a copy.
class Kit {
  public:
    explicit Kit(engine::Engine& engine, KitOptions options = {});

    engine::Engine& engine() const { return *engine_; }
    engine::Owner owner() const { return options_->owner; }
    engine::Group& looseLayer() const;
    // Content width / 768 and content height / 1136.
    double scaleX() const;
    double scaleY() const;

    bool mayDispatch(const std::string& name) const;
    // Sends an application event about target (may be null).
    void send(const std::string& name, const engine::Obj& target = nullptr,
              std::map<std::string, engine::EventValue> fields = {}) const;
    // One console line, prefixed with "utility: ".
    void report(const std::string& line) const;

    engine::TimerId after(double ms, std::function<void()> fn) const;
    engine::TweenId tween(const engine::Obj& target, engine::TweenParams p) const;

  private:
    engine::Engine* engine_;
    std::shared_ptr<const KitOptions> options_;
};

// Fields of an object the kit made. Objects that come from elsewhere carry none, and the kit
// only reads what it finds on them.
struct KitFields : engine::ui::DragHold {
    std::string type;                 // factory type; "displayGroup" for a kit group
    std::string filename;             // the picture file, for pictures made by createNewImage
    std::optional<std::string> tool;  // the tool that treats it (image records)
    std::string dispatch;             // the event it sends (already allowed)
    engine::Obj toggleOn, toggleOff;
    engine::Obj firstState, secondState;  // a draggable's two pictures
    engine::Obj onImage;                  // a draggable's drag-effect picture
    engine::Obj hitbox;                   // hit rectangle of a draggable, copy or hitbox object
    engine::Obj image;                    // a hitbox object's picture
    std::optional<HitboxRecord> hitboxData;
    std::optional<PictureRecord> cloneData;

    // Collision state. A problem is done once destroyed; fades count whole hits.
    bool destroyed = false;
    int hits = 0;
    double alphaBeforeHits = 1;
    int index = 0;        // water level, 1..4
    engine::Obj problem;  // the picture a tweezers tool carries
    bool used = false;    // a pliers tool that has been attached
    bool isOpen = false;  // a mini tray that is open
};

// The object's kit fields, made when absent. Asserts on an object that holds other fields.
KitFields& KitFieldsOf(const engine::Obj& obj);
// Null for a null object and for one the kit did not make.
KitFields* FindKitFields(const engine::Obj& obj);

}  // namespace medplay::utility
