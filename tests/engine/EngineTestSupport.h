// Helpers the engine tests share: a recorder of listener calls and quick rectangles.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

// Listeners that write "name:phase" (or "name:tap") into one shared journal.
struct Journal {
    std::vector<std::string> lines;

    engine::TouchListener touch(const std::string& who, bool handled = false) {
        return [this, who, handled](engine::TouchEvent& e) {
            lines.push_back(who + ":" + engine::PhaseName(e.phase));
            return handled;
        };
    }
    engine::TapListener tap(const std::string& who, bool handled = false) {
        return [this, who, handled](engine::TapEvent&) {
            lines.push_back(who + ":tap");
            return handled;
        };
    }
    void clear() { lines.clear(); }
};

// A named w x h rectangle centred on (x, y), inserted into the parent.
inline std::shared_ptr<engine::RectShape> Rect(engine::Group& parent, const std::string& name,
                                               double x, double y, double w = 100, double h = 100) {
    auto r = std::make_shared<engine::RectShape>(w, h);
    r->name = name;
    r->x = x;
    r->y = y;
    parent.insert(r);
    return r;
}

// Names parameterised tests after their case's `what`.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.what;
        for (char& c : n) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return n;
    }
};

}  // namespace enginetest
