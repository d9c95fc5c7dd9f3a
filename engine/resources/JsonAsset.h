#pragma once
// A parsed JSON data file: the game's catalogues and other tables made by designers.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace engine {
class Resources;

struct JsonAsset {
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    // Null, with one error line naming the file, when it is not valid JSON.
    static std::shared_ptr<JsonAsset> LoadFromFile(const std::filesystem::path& file, Resources& resources);
    // Parses text (nesting limited as JsonText says); on failure returns nothing and says why
    // in `error`.
    static std::optional<Json> Parse(std::string_view text, std::string& error);

    Json Data;
};

}  // namespace engine
