// The kit's context and its objects' fields.
#include "utility/Kit.h"

#include <cctype>

namespace medplay::utility {

// The options are shared and const, so every copy of a kit reads the same set. The engine is held
// by plain pointer and must outlive all copies.
Kit::Kit(engine::Engine& engine, KitOptions options)
    : engine_(&engine), options_(std::make_shared<const KitOptions>(std::move(options))) {}

engine::Group& Kit::looseLayer() const {
    if (options_->looseLayer) return *options_->looseLayer;
    return engine_->topLayers();
}

double Kit::scaleX() const {
    return engine_->contentWidth() / kKitWidth;
}

double Kit::scaleY() const {
    return engine_->contentHeight() / kKitHeight;
}

// An exact match is tried first, then the name without its trailing digits. With "patient"
// allowed, "patient12" passes but "patient12b" does not.
bool Kit::mayDispatch(const std::string& name) const {
    const std::set<std::string>& allowed = options_->allowedEvents;
    if (name.empty()) return false;
    if (allowed.count(name) != 0) return true;
    // The cast matters because isdigit is undefined for a negative char.
    std::size_t stem = name.size();
    while (stem > 0 && std::isdigit(static_cast<unsigned char>(name[stem - 1])) != 0) --stem;
    // A name of digits alone has no stem and fails, and a name without digits was already settled
    // by the exact match.
    return stem > 0 && stem < name.size() && allowed.count(name.substr(0, stem)) != 0;
}

// Does not consult mayDispatch; a name taken from a description has to be checked before it gets
// here.
void Kit::send(const std::string& name, const engine::Obj& target,
               std::map<std::string, engine::EventValue> fields) const {
    engine_->send(engine::AppEvent{name, std::move(fields), target});
}

void Kit::report(const std::string& line) const {
    engine_->log().console("utility: " + line);
}

engine::TimerId Kit::after(double ms, std::function<void()> fn) const {
    return engine_->timers().after(ms, std::move(fn), options_->owner);
}

engine::TweenId Kit::tween(const engine::Obj& target, engine::TweenParams p) const {
    return engine_->tweens().to(target, std::move(p), options_->owner);
}

KitFields& KitFieldsOf(const engine::Obj& obj) {
    MEDPLAY_ASSERT(obj != nullptr, "kit fields of no object");
    return obj->fields<KitFields>();
}

KitFields* FindKitFields(const engine::Obj& obj) {
    return obj ? obj->findFields<KitFields>() : nullptr;
}

}  // namespace medplay::utility
