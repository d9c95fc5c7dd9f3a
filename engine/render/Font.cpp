#include "engine/render/Font.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// sfnt version tags of TrueType, OpenType (CFF) and font collections.
bool HasFontSignature(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char tag[4];
    in.read(tag, 4);
    if (in.gcount() != 4) return false;
    const std::string_view t(tag, 4);
    return t == std::string_view("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "ttcf";
}

}  // namespace

std::shared_ptr<Font> Font::LoadFromFile(const std::filesystem::path& file) {
    if (!HasFontSignature(file)) {
        Log::Error("cannot load font " + file.string() + ": missing or not a TrueType/OpenType file");
        return nullptr;
    }
    float size = kDefaultSize;
    std::filesystem::path settings = file;
    settings += ".json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(settings, ec)) {
        const std::string where = "font settings " + settings.string() + ": ";
        if (std::filesystem::file_size(settings, ec) > kMaxSettingsBytes) {
            Log::Error(where + "file too large");
        } else {
            std::ifstream in(settings, std::ios::binary);
            const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            auto it = j.is_object() ? j.find("size") : j.end();
            if (!j.is_object())
                Log::Error(where + "not a JSON object");
            else if (it != j.end() && it->is_number() && std::isfinite(it->get<double>()) &&
                     it->get<double>() > 0)
                size = it->get<float>();
            else if (it != j.end())
                Log::Error(where + "\"size\" must be a positive number");
        }
    }
    return Create(file, size);
}

std::shared_ptr<Font> Font::Create(std::filesystem::path file, float defaultSize) {
    auto f = std::shared_ptr<Font>(new Font());
    f->_file = std::move(file);
    f->_defaultSize = defaultSize > 0 ? defaultSize : kDefaultSize;
    return f;
}

}  // namespace engine
