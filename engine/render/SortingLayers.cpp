/*
 * Keeps the process-wide list of layer names and a version that rises with each replacement, which
 * is how SortingLayerChoice notices that its cached place is stale.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {

struct Table {
    std::vector<std::string> Names{std::string(SortingLayers::DefaultName)};
    // Starts at 1 because SortingLayerChoice uses 0 for "nothing cached".
    uint32_t Version = 1;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    Table& t = GetTable();
    if (std::find(names.begin(), names.end(), DefaultName) == names.end())
        names.insert(names.begin(), std::string(DefaultName));
    t.Names = std::move(names);
    ++t.Version;
}

const std::vector<std::string>& SortingLayers::GetNames() {
    return GetTable().Names;
}

int SortingLayers::GetValue(std::string_view name) {
    const auto& names = GetTable().Names;
    auto it = std::find(names.begin(), names.end(), name);
    // This second search succeeds because Set keeps "Default" in the list: with Back, Default,
    // Front an unknown name gives 1.
    if (it == names.end()) it = std::find(names.begin(), names.end(), DefaultName);
    return static_cast<int>(it - names.begin());
}

bool SortingLayers::Has(std::string_view name) {
    const auto& names = GetTable().Names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

uint32_t SortingLayers::GetVersion() {
    return GetTable().Version;
}

}  // namespace engine
