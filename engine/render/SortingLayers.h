#pragma once
// The project's sorting layers, back to front. Renderers name a layer; the draw order compares
// the layer's place in this list first, then the sorting order. "Default" always exists.
// The list is process-wide like the project settings it stands for; set it at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr std::string_view DefaultName = "Default";

    // Replaces the list (back to front). "Default" is added at the front when missing.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& GetNames();
    // Place of a layer in the list; an unknown name counts as "Default".
    static int GetValue(std::string_view name);
    static bool Has(std::string_view name);
    // Changes each time the list is replaced, so holders of cached values can refresh them.
    static uint32_t GetVersion();
};

// A sorting layer chosen by name, with its place in the list cached until the list changes.
class SortingLayerChoice {
public:
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        _version = 0;
    }
    int GetValue() const {
        if (_version != SortingLayers::GetVersion() || _version == 0) {
            _value = SortingLayers::GetValue(_name);
            _version = SortingLayers::GetVersion();
        }
        return _value;
    }

private:
    std::string _name{SortingLayers::DefaultName};
    mutable int _value = 0;
    mutable uint32_t _version = 0;
};

}  // namespace engine
