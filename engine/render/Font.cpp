/*
 * Turns a font file into a Font object without reading any glyphs. Load first checks the leading
 * bytes of the file, then takes the default size from the optional settings file and hands both to
 * Create. Only a failed signature check makes Load return null; trouble with the settings is
 * logged and leaves the built-in size.
 */
#include "engine/render/Font.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

constexpr size_t kMaxSettingsBytes = 64 * 1024;

// sfnt version tags of TrueType, OpenType (CFF) and font collections.
bool HasFontSignature(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char tag[4];
    in.read(tag, 4);
    // A file that cannot be opened ends here too, since nothing is read and the count is 0.
    if (in.gcount() != 4) return false;
    const std::string_view t(tag, 4);
    // The explicit length of 4 is needed because the tag starts with a zero byte, which would
    // otherwise end the string at once.
    return t == std::string_view("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "ttcf";
}

// The default size from the settings file beside the font, if there is one; a bad one is reported.
float ReadSize(const std::filesystem::path& font, const Resources* resources) {
    const auto settings = Resources::FindBeside(font, ".json", resources);
    if (!settings) return Font::kDefaultSize;
    const std::string where = "font settings " + settings->string() + ": ";
    std::string error;
    const auto text = AtomicFile::Read(*settings, &error, kMaxSettingsBytes);
    const auto j = text ? JsonText::Parse(*text, error) : std::nullopt;
    if (!j) {
        Log::Error(where + error);
        return Font::kDefaultSize;
    }
    if (!j->is_object()) {
        Log::Error(where + "not a JSON object");
        return Font::kDefaultSize;
    }
    const auto it = j->find("size");
    if (it == j->end()) return Font::kDefaultSize;
    // Zero, negative and non-finite sizes drop through to the error below; {"size": 48} returns
    // 48.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() > 0) return it->get<float>();
    Log::Error(where + "\"size\" must be a positive number");
    return Font::kDefaultSize;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, const Resources* resources) {
    if (!HasFontSignature(file)) {
        Log::Error("cannot load font " + file.string() + ": missing or not a TrueType/OpenType file");
        return nullptr;
    }
    return Create(file, ReadSize(file, resources));
}

std::shared_ptr<Font> Font::Create(std::filesystem::path file, float defaultSize) {
    auto f = std::shared_ptr<Font>(new Font());
    f->_file = std::move(file);
    // The comparison is false for NaN as well, so that also becomes kDefaultSize.
    f->_defaultSize = defaultSize > 0 ? defaultSize : kDefaultSize;
    return f;
}

}  // namespace engine
