/*
 * Keeps the state shared by the engine's parts, and a chain of contexts in which the newest is
 * current and destroying it brings back the one before. It creates none of the systems; its owner
 * supplies those pointers.
 */
#include "engine/core/EngineContext.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
EngineContext* g_current = nullptr;
uint64_t g_lastSerial = 0;  // main thread only, like every engine call
}  // namespace

// The pre-increment makes the first serial 1, not 0.
EngineContext::EngineContext(EngineSettings settings)
    : _settings(std::move(settings)), _random(_settings.Seed), _serial(++g_lastSerial) {
    _previous = g_current;
    g_current = this;
}

EngineContext::~EngineContext() {
    if (g_current == this) g_current = _previous;
}

EngineContext* EngineContext::CurrentOrNull() {
    return g_current;
}

void EngineContext::SetTimeScale(float scale) {
    _time.TimeScale = std::max(0.0f, scale);
}

const std::filesystem::path& EngineContext::GetDataFolder() {
    std::error_code ec;
    if (!std::filesystem::exists(_settings.DataFolder, ec)) {
        std::filesystem::create_directories(_settings.DataFolder, ec);
        if (ec)
            Log::Error("cannot create the data folder " + _settings.DataFolder.string() + ": " +
                       ec.message());
    }
    // Returned even when creation failed, so callers may still meet a missing folder.
    return _settings.DataFolder;
}

}  // namespace engine
