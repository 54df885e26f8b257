// Console logging with levels. The default shows warnings, errors and the game's own console
// lines; MEDPLAY_LOG=trace (or debug, info) shows more.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace engine {

enum class LogLevel { Trace = 0, Debug, Info, Console, Warning, Error };

class Log {
  public:
    Log();  // reads MEDPLAY_LOG
    void setLevel(LogLevel l) { level_ = l; }
    LogLevel level() const { return level_; }
    bool enabled(LogLevel l) const;
    // Whether a line of the level goes anywhere (stderr or the tap): worth building.
    bool wants(LogLevel l) const { return tap_ != nullptr || enabled(l); }

    void trace(const std::string& s) { write(LogLevel::Trace, s); }
    void info(const std::string& s) { write(LogLevel::Info, s); }
    // The game's own console lines ("app suspend"): always shown.
    void console(const std::string& s) { write(LogLevel::Console, s); }
    void warning(const std::string& s) { write(LogLevel::Warning, s); }
    void error(const std::string& s) { write(LogLevel::Error, s); }
    // Warns only the first time the key is seen.
    void warnOnce(const std::string& key, const std::string& s);
    void write(LogLevel l, const std::string& s);

    // Every line, whatever the level (test recorders); stderr printing stays level-bound.
    void setTap(std::function<void(LogLevel, const std::string&)> fn) { tap_ = std::move(fn); }
    void setQuiet(bool q) { quiet_ = q; }

  private:
    LogLevel level_ = LogLevel::Console;
    bool quiet_ = false;
    std::function<void(LogLevel, const std::string&)> tap_;
    std::set<std::string> once_;
};

}  // namespace engine
