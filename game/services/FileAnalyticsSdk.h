#pragma once
// The desktop (and browser) analytics back end: each event becomes one JSON line
// {"name", "parameters" (in their given order), "time" (UTC, ISO 8601)} buffered in memory and
// appended to the file on SendBufferedEvents. Size-bounded: a file that would pass MaxFileBytes
// is moved to "<name>.1" (replacing the previous one) and a new file starts.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/services/IAnalyticsSdk.h"

namespace roomhop {

class FileAnalyticsSdk : public IAnalyticsSdk {
public:
    static constexpr uintmax_t MaxFileBytes = 1024 * 1024;
    static constexpr const char* FileName = "analytics.jsonl";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit FileAnalyticsSdk(std::filesystem::path file, Clock clock = {});

    void ReportEvent(const std::string& name, const EventParameters& parameters) override;
    // Appends the buffer to the file; throws std::runtime_error when the file cannot be written
    // (the events stay buffered for the next try).
    void SendBufferedEvents() override;

    // The line ReportEvent buffers for this event (without the newline).
    static std::string FormatLine(const std::string& name, const EventParameters& parameters,
                                  std::chrono::system_clock::time_point time);
    const std::filesystem::path& GetFile() const { return _file; }

private:
    void RotateIfFull(uintmax_t adding);

    std::filesystem::path _file;
    Clock _clock;
    std::string _buffer;
};

}  // namespace roomhop
