// Event bus dispatch over a snapshot, so listeners may add and remove listeners.
#include "engine/EventBus.h"

#include <algorithm>
#include <sstream>

namespace engine {

// Delivers named events synchronously to listeners held in one list in the order they were added.
// Dispatch works on a copy of the matching shared entries, while removal both erases an entry and
// marks it dead, and together these let listeners change the list during a dispatch. The typed
// getters read an event's fields without converting them.
std::optional<bool> AppEvent::getBool(const std::string& k) const {
    auto it = fields.find(k);
    if (it == fields.end() || !std::holds_alternative<bool>(it->second)) return std::nullopt;
    return std::get<bool>(it->second);
}

// A field of another type reads as absent: the string "3" gives no number.
std::optional<double> AppEvent::getNumber(const std::string& k) const {
    auto it = fields.find(k);
    if (it == fields.end() || !std::holds_alternative<double>(it->second)) return std::nullopt;
    return std::get<double>(it->second);
}

std::optional<std::string> AppEvent::getString(const std::string& k) const {
    auto it = fields.find(k);
    if (it == fields.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

std::string AppEvent::describe() const {
    std::ostringstream out;
    out << name;
    // The map is sorted, so fields come out by key whatever order they were set in. Numbers use
    // the stream's default six digits, so 1234567 prints as 1.23457e+06.
    for (const auto& [k, v] : fields) {
        out << ' ' << k << '=';
        if (std::holds_alternative<bool>(v)) {
            out << (std::get<bool>(v) ? "true" : "false");
        } else if (std::holds_alternative<double>(v)) {
            out << std::get<double>(v);
        } else {
            out << std::get<std::string>(v);
        }
    }
    if (target) out << " target=" << target->name;
    return out.str();
}

EventBus::Id EventBus::add(const std::string& name, Listener fn, Owner owner) {
    auto e = std::make_shared<Entry>();
    // Ids start at 1 and are not reused, so a stale id cannot remove a later listener.
    e->id = next_++;
    e->name = name;
    e->fn = std::move(fn);
    e->owner = owner;
    entries_.push_back(e);
    return e->id;
}

void EventBus::remove(Id id) {
    std::erase_if(entries_, [id](const auto& e) {
        if (e->id != id) return false;
        // A dispatch in progress may still hold this entry in its snapshot; the flag is what stops
        // the call there.
        e->alive = false;
        return true;
    });
}

void EventBus::removeOwner(Owner owner) {
    std::erase_if(entries_, [owner](const auto& e) {
        if (e->owner != owner) return false;
        e->alive = false;
        return true;
    });
}

void EventBus::dispatch(const AppEvent& e) {
    if (observer_ && e.name != kEnterFrame) observer_(e);
    // Shared pointers keep a listener's function alive while it runs, even if it removes itself.
    // If A removes B and adds C, neither B nor C is called this time.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& en : entries_) {
        if (en->name == e.name) snapshot.push_back(en);
    }
    for (const auto& en : snapshot) {
        if (en->alive) en->fn(e);
    }
}

std::size_t EventBus::countOwned(Owner owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [owner](const auto& e) { return e->owner == owner; }));
}

std::size_t EventBus::count(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const auto& e) { return e->name == name; }));
}

}  // namespace engine
