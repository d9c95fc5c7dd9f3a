#pragma once
// The parameters of an analytics event: text keys with text or 32-bit integer values, kept in
// the order they were first given (setting a key again replaces its value in place).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace roomhop {

class EventParameters {
public:
    using Value = std::variant<std::string, int32_t>;
    using Entry = std::pair<std::string, Value>;

    EventParameters() = default;
    EventParameters(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries)
            Set(key, value);
    }

    void Set(const std::string& key, Value value) {
        for (auto& entry : _entries)
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        _entries.emplace_back(key, std::move(value));
    }
    void Set(const std::string& key, const char* value) { Set(key, Value(std::string(value))); }

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace roomhop
