/*
 * Reads a JSON file whole, parses it and moves the result into a shared JsonAsset. A failed read
 * or parse is logged with the file's name and gives null, so callers have to check the pointer
 * before using Data.
 */
#include "engine/resources/JsonAsset.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"

namespace engine {

std::optional<Json> JsonAsset::Parse(std::string_view text, std::string& error) {
    return JsonText::Parse<Json>(text, error);
}

std::shared_ptr<JsonAsset> JsonAsset::LoadFromFile(const std::filesystem::path& file, Resources&) {
    std::string error;
    auto text = AtomicFile::Read(file, &error);
    if (!text) {
        Log::Error(file.string() + ": cannot read: " + error);
        return nullptr;
    }
    auto data = Parse(*text, error);
    if (!data) {
        Log::Error(file.string() + ": malformed JSON: " + error);
        return nullptr;
    }
    auto asset = std::make_shared<JsonAsset>();
    asset->Data = std::move(*data);
    return asset;
}

}  // namespace engine
