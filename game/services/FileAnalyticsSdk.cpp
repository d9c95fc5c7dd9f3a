/*
 * Turns events into JSON lines collected in one string, and appends that string to the file when
 * asked to send. ReportEvent touches memory only; folder creation, rotation and writing all happen
 * in SendBufferedEvents, so events not sent before the object ends are lost.
 */
#include "game/services/FileAnalyticsSdk.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace roomhop {
namespace {

// Rounds the seconds down, not toward zero, so that the milliseconds stay in 0 to 999 before 1970
// too: -1 ms gives second -1 and 999 ms, written 1969-12-31T23:59:59.999Z.
std::string IsoUtc(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace

FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(std::move(clock)) {}

std::string FileAnalyticsSdk::FormatLine(const std::string& name, const EventParameters& parameters,
                                         std::chrono::system_clock::time_point time) {
    nlohmann::ordered_json line;
    line["name"] = name;
    // Starting from an explicit object makes an event without parameters write {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.Entries())
        std::visit([&, &key = key](const auto& v) { values[key] = v; }, value);
    line["parameters"] = std::move(values);
    line["time"] = IsoUtc(time);
    // Bad UTF-8 in a name or value is replaced, not thrown: an event never fails on its text.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalyticsSdk::ReportEvent(const std::string& name, const EventParameters& parameters) {
    const auto now = _clock ? _clock() : std::chrono::system_clock::now();
    _buffer += FormatLine(name, parameters, now);
    _buffer += '\n';
}

// Moves the file away when the coming batch would pass the limit of 1048576 bytes: 1048000 present
// plus 600 does, plus 500 does not. A missing or empty file stays, so a batch larger than the
// limit still goes out whole. If the rename fails, the old file simply grows.
void FileAnalyticsSdk::RotateIfFull(uintmax_t adding) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(_file, ec);
    if (ec || size == 0 || size + adding <= MaxFileBytes) return;
    std::filesystem::path old = _file;
    old += ".1";
    std::filesystem::rename(_file, old, ec);
}

void FileAnalyticsSdk::SendBufferedEvents() {
    if (_buffer.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    RotateIfFull(_buffer.size());
    std::ofstream out(_file, std::ios::binary | std::ios::app);
    out.write(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
    // Flushing first brings a late write error, such as a full disk, into the stream state tested
    // next; the buffer is cleared only after that test.
    out.flush();
    if (!out) throw std::runtime_error("analytics: cannot write " + _file.string());
    _buffer.clear();
}

}  // namespace roomhop
