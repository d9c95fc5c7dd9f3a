#pragma once
// The preferences store: small string values by key, kept in one JSON object file in the data
// folder. Read lazily on first use; Save() writes it atomically (only when something changed).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    bool HasKey(const std::string& key);
    std::optional<std::string> GetString(const std::string& key);
    std::string GetString(const std::string& key, const std::string& fallback);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store if it changed since the last save; a failure is logged.
    void Save();

    const std::filesystem::path& GetFile() const { return _file; }

private:
    void EnsureLoaded();

    std::filesystem::path _file;
    std::map<std::string, std::string> _values;
    bool _loaded = false;
    bool _dirty = false;
};

}  // namespace engine
