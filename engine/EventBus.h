// The application-wide event bus: named events with fields, synchronous and re-entrant.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Scheduler.h"

namespace engine {

using EventValue = std::variant<bool, double, std::string>;

struct AppEvent {
    std::string name;
    std::map<std::string, EventValue> fields;  // an absent field differs from false
    // The display object the event is about, when there is one (a dragged picture).
    Obj target;

    bool has(const std::string& k) const { return fields.count(k) != 0; }
    std::optional<bool> getBool(const std::string& k) const;
    std::optional<double> getNumber(const std::string& k) const;
    std::optional<std::string> getString(const std::string& k) const;
    // "name a=1 b=true" for logs; a target adds "target=" and its name.
    std::string describe() const;
};

// Names of the events the engine itself sends.
inline constexpr const char* kEnterFrame = "enterFrame";
inline constexpr const char* kSystemEvent = "system";  // field "type"
inline constexpr const char* kSuspend = "applicationSuspend";
inline constexpr const char* kResume = "applicationResume";

class EventBus {
  public:
    using Listener = std::function<void(const AppEvent&)>;
    using Id = std::uint64_t;

    Id add(const std::string& name, Listener fn, Owner owner = kAppOwner);
    void remove(Id id);
    void removeOwner(Owner owner);
    // Every listener registered for the name when the dispatch began and still registered
    // when its turn comes is called, in the order added.
    void dispatch(const AppEvent& e);
    std::size_t countOwned(Owner owner) const;
    std::size_t count(const std::string& name) const;
    std::size_t count() const { return entries_.size(); }

    // Sees every event but the per-frame one (logs, test recorders).
    void setObserver(std::function<void(const AppEvent&)> fn) { observer_ = std::move(fn); }

  private:
    struct Entry {
        Id id;
        std::string name;
        Listener fn;
        Owner owner;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id next_ = 1;
    std::function<void(const AppEvent&)> observer_;
};

}  // namespace engine
