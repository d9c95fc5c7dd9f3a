/*
 * Reads a text file whole into a new asset, or logs the reason and returns null, which
 * Resources::Load then caches as a miss.
 */
#include "engine/resources/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {

std::shared_ptr<TextAsset> TextAsset::LoadFromFile(const std::filesystem::path& file, Resources&) {
    std::string error;
    auto text = AtomicFile::Read(file, &error);
    if (!text) {
        Log::Error(file.string() + ": cannot read: " + error);
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->Text = std::move(*text);
    return asset;
}

}  // namespace engine
