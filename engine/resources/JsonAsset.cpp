#include "engine/resources/JsonAsset.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {

std::optional<Json> JsonAsset::Parse(std::string_view text, std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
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
