// What the soak's gestures, checks and visits share: random draws that replay the same
// everywhere, and a walk over the display tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"

namespace medplay::soak {

// Own draws rather than <random>'s distributions, whose results differ between libraries:
// a seed must replay the same visit everywhere.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : gen_(seed) {}
    double real() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(gen_() % n); }
    int between(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo + 1)));
    }
    bool chance(double p) { return real() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

  private:
    std::mt19937_64 gen_;
};

// Every object of the subtree, the root first.
template <class F>
void Walk(const engine::Obj& o, const F& fn) {
    if (!o || !o->exists()) return;
    fn(o);
    if (engine::Group* g = o->asGroup()) {
        // A copy: the callback only reads, but keep the walk safe against edits all the same.
        const std::vector<engine::Obj> kids = g->children();
        for (const engine::Obj& c : kids) Walk(c, fn);
    }
}

// What a line of the trace calls the object.
inline std::string NameOf(const engine::Obj& o) {
    if (!o) return "?";
    if (!o->name.empty()) return o->name;
    if (!o->file.empty()) return o->file;
    return "(unnamed)";
}

}  // namespace medplay::soak
