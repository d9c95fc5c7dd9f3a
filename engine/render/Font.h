#pragma once
// A font: a TrueType/OpenType file and the size (interface pixels) text is set in when a text
// gives none. Glyphs are the drawing back end's business; the engine only checks the file.
//
// Optional settings beside the file, named after it plus ".json" ("Title.ttf.json"):
// {"size": 48}.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class Font {
public:
    static constexpr std::array<std::string_view, 2> Extensions{".ttf", ".otf"};
    static constexpr float kDefaultSize = 32;

    // Null (and one error line naming the file) when the file is missing or not a font.
    static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file);
    // The form the resources call (Resources::Load<Font>("Game/Fonts/Title")).
    static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file, Resources&) {
        return LoadFromFile(file);
    }
    static std::shared_ptr<Font> Create(std::filesystem::path file, float defaultSize = kDefaultSize);

    const std::filesystem::path& GetFile() const { return _file; }
    float GetDefaultSize() const { return _defaultSize; }

private:
    Font() = default;

    std::filesystem::path _file;
    float _defaultSize = kDefaultSize;
};

}  // namespace engine
