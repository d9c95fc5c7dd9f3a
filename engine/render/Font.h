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

    // Null (and one error line naming the file) when the file is missing or not a font. The
    // settings file must stay, symlinks resolved, in the font's own folder.
    static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file) {
        return Load(file, nullptr);
    }
    // The form the resources call (Resources::Load<Font>("Game/Fonts/Title")): the settings file
    // must stay inside the asset root that holds the font.
    static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file, Resources& resources) {
        return Load(file, &resources);
    }
    static std::shared_ptr<Font> Create(std::filesystem::path file, float defaultSize = kDefaultSize);

    const std::filesystem::path& GetFile() const { return _file; }
    float GetDefaultSize() const { return _defaultSize; }

private:
    Font() = default;
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, const Resources* resources);

    std::filesystem::path _file;
    float _defaultSize = kDefaultSize;
};

}  // namespace engine
