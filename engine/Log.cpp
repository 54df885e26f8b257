// Console logging to standard error.
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {

// Takes the starting level from the environment, then hands each line first to the tap and
// afterwards, if quiet mode and the level allow it, to standard error. An unset or unrecognised
// MEDPLAY_LOG leaves the Console default.
Log::Log() {
    if (const char* v = std::getenv("MEDPLAY_LOG")) {
        const std::string_view s(v);
        if (s == "trace")
            level_ = LogLevel::Trace;
        else if (s == "debug")
            level_ = LogLevel::Debug;
        else if (s == "info")
            level_ = LogLevel::Info;
        else if (s == "warning")
            level_ = LogLevel::Warning;
        else if (s == "error")
            level_ = LogLevel::Error;
    }
}

bool Log::enabled(LogLevel l) const {
    return static_cast<int>(l) >= static_cast<int>(level_);
}

void Log::write(LogLevel l, const std::string& s) {
    if (tap_) tap_(l, s);
    if (quiet_ || !enabled(l)) return;
    const char* prefix = "";
    if (l == LogLevel::Warning) prefix = "warning: ";
    if (l == LogLevel::Error) prefix = "error: ";
    std::fprintf(stderr, "%s%s\n", prefix, s.c_str());
}

void Log::warnOnce(const std::string& key, const std::string& s) {
    // insert().second is true only for a new key, and the key is used up even when the warning
    // itself is filtered out.
    if (once_.insert(key).second) warning(s);
}

}  // namespace engine
