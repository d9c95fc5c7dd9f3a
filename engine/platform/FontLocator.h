#pragma once
// Finds the font file text is drawn with. Fonts are not shipped with the game: the free DejaVu
// Sans is looked up at run time where the system keeps its fonts; a path given by the player
// (--font) wins.
#include <filesystem>
#include <string>

namespace engine {

class FontLocator {
public:
    // `overridePath` if it names a readable file, else the first DejaVu Sans found in the usual
    // font folders; empty if there is none (the caller then draws no text and says so).
    static std::filesystem::path Find(const std::filesystem::path& overridePath = {});
};

}  // namespace engine
