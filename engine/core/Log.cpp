/*
 * Sends each line to the attached captures, to stderr if its level passes the console threshold,
 * and to a log file if one is set. Info and Error both go through Write, which reads one
 * process-wide state that also lists the captures. A capture registers itself on construction and
 * leaves on destruction, so it receives the lines written in between.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Console;
    std::shared_ptr<spdlog::logger> File;
    std::vector<LogCapture*> Captures;
    LogLevel ConsoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.Console =
            std::make_shared<spdlog::logger>("roomhop", std::make_shared<spdlog::sinks::stderr_sink_st>());
        s.Console->set_pattern("[%l] %v");
        return s;
    }();
    return state;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (LogCapture* c : s.Captures)
        c->_lines.push_back(LogLine{level, std::string(message)});
    const auto spdLevel = level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
    // At ConsoleLevel Error, an Info line fails as 0 >= 1. The Off test also stops a line written
    // with level Off itself.
    if (level >= s.ConsoleLevel && s.ConsoleLevel != LogLevel::Off) s.Console->log(spdLevel, "{}", message);
    if (s.File) s.File->log(spdLevel, "{}", message);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().ConsoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    // Dropped before the new file opens, so after a failed open there is no file sink and the
    // error below reaches only stderr and the captures.
    s.File.reset();
    if (path.empty()) return;
    try {
        s.File = std::make_shared<spdlog::logger>(
            "roomhop-file", std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, 1 << 20, 2));
        // Info lines may wait in the buffer until an error line flushes them.
        s.File->flush_on(spdlog::level::err);
    } catch (const std::exception& e) {
        Error(std::string("cannot open log file ") + path + ": " + e.what());
    }
}

LogCapture::LogCapture() {
    State().Captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().Captures;
    // Found by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.Level == LogLevel::Error) out.push_back(l.Message);
    return out;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.Level == LogLevel::Info) out.push_back(l.Message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.Message.find(text) != std::string::npos; });
}

}  // namespace engine
