/*
 * Keeps string values in a map that is filled from a JSON file on first use and written back by
 * Save. Every lookup or change runs EnsureLoaded first, so edits land on top of the stored values.
 * Changes raise _dirty, without which Save does nothing.
 */
#include "engine/io/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {}

void Preferences::EnsureLoaded() {
    if (_loaded) return;
    // Set before the read, so a missing or broken file is tried once and not logged again on each
    // access.
    _loaded = true;
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    std::string error;
    auto text = AtomicFile::Read(_file, &error);
    if (!text) {
        Log::Error(error);
        return;
    }
    // A parse failure becomes a null value, so malformed text and a non-object root end in the
    // same branch below.
    const auto j = JsonText::Parse(*text, error).value_or(nlohmann::json());
    if (!j.is_object()) {
        Log::Error("preferences file is not a JSON object, starting empty: " + _file.string());
        return;
    }
    for (const auto& [k, v] : j.items())
        if (v.is_string()) _values[k] = v.get<std::string>();
}

bool Preferences::HasKey(const std::string& key) {
    EnsureLoaded();
    return _values.count(key) != 0;
}

std::optional<std::string> Preferences::GetString(const std::string& key) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    return GetString(key).value_or(fallback);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    _values[key] = value;
    _dirty = true;
}

void Preferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key changes nothing, and |= keeps an earlier unsaved change pending.
    _dirty |= _values.erase(key) != 0;
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    _dirty |= !_values.empty();
    _values.clear();
}

void Preferences::Save() {
    if (!_dirty) return;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : _values)
        j[k] = v;
    std::error_code ec;
    // The result in `ec` is not checked; if the folder is still missing, the write below fails and
    // is logged.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    // Invalid UTF-8 in a value is replaced rather than failing the whole save.
    const std::string err =
        AtomicFile::Write(_file, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // _dirty stays set on failure, so the next Save tries again.
    if (!err.empty()) {
        Log::Error(err);
        return;
    }
    _dirty = false;
}

}  // namespace engine
