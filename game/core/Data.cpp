/*
 * Reads a catalogue file as far as its top-level object and words the error lines that name the
 * file; a failed stage logs once and yields nothing.
 */
#include "game/core/Data.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "game/util/JsonCodec.h"

namespace roomhop::data_detail {

std::optional<engine::Json> ReadObject(const std::filesystem::path& file) {
    std::string error;
    const auto text = engine::AtomicFile::Read(file, &error, JsonCodec::MaxFileBytes);
    if (!text) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    auto json = engine::JsonText::Parse<engine::Json>(*text, error);
    if (!json) {
        engine::Log::Error(file.string() + ": malformed JSON: " + error);
        return std::nullopt;
    }
    // Valid JSON can still be an array or a number, and ReadCatalogueFile walks the result by key,
    // so only an object goes on.
    if (!json->is_object()) {
        engine::Log::Error(file.string() + ": expected an object, got " +
                           engine::field_detail::Describe(*json));
        return std::nullopt;
    }
    return json;
}

void LogFieldError(const std::filesystem::path& file, std::string_view field, std::string_view problem) {
    engine::Log::Error(file.string() + ": " + std::string(field) + ": " + std::string(problem));
}

}  // namespace roomhop::data_detail
