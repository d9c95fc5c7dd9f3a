#pragma once
// The engine log: two levels the game uses (information, error), written to stderr and to any
// attached sinks. Tests and the state dump attach a LogCapture to read back what was logged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Error = 1, Off = 2 };

struct LogLine {
    LogLevel Level = LogLevel::Info;
    std::string Message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped from stderr (captures still see everything).
    static void SetConsoleLevel(LogLevel level);
    // Also append every line to this file (rotating at 1 MB, 2 backups); empty path stops it.
    static void SetFile(const std::string& path);
};

// Records every line logged while it exists (nests: each capture sees all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

}  // namespace engine
