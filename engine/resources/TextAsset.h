#pragma once
// A text file as one string, exactly as stored.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Resources;

struct TextAsset {
    static constexpr std::array<std::string_view, 2> Extensions{".txt", ".json"};
    static std::shared_ptr<TextAsset> LoadFromFile(const std::filesystem::path& file, Resources& resources);

    std::string Text;
};

}  // namespace engine
