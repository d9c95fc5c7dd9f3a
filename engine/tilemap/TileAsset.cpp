/*
 * Turns a small JSON file into a shared tile asset. LoadFromFile checks the size, parses the text,
 * then reads the colour and the sprite. Each fault leaves through Fail, which logs one line and
 * returns null, so no half-read tile comes out. Only when everything has been read does Create put
 * the tile together.
 */
#include "engine/tilemap/TileAsset.h"

#include "engine/core/Log.h"
#include "engine/io/JsonText.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"

namespace engine {

namespace {
constexpr uintmax_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kSuffix = ".tile.json";

std::shared_ptr<TileAsset> Fail(const std::filesystem::path& file, const std::string& why) {
    Log::Error("cannot read tile " + file.string() + ": " + why);
    return nullptr;
}

// With three numbers the alpha stays 1. An array with a wrong length or a non-number returns false
// before out is touched.
bool ReadColor(const Json& j, Color& out) {
    if (j.is_string()) return field_detail::ParseHexColor(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}
}  // namespace

std::shared_ptr<TileAsset> TileAsset::Create(std::string name, std::shared_ptr<const Sprite> sprite,
                                             const Color& color) {
    // The constructor is private, so std::make_shared could not call it.
    auto tile = std::shared_ptr<TileAsset>(new TileAsset());
    tile->_name = std::move(name);
    tile->_sprite = std::move(sprite);
    tile->_color = color;
    return tile;
}

std::shared_ptr<TileAsset> TileAsset::LoadFromFile(const std::filesystem::path& file, Resources& resources) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Fail(file, ec.message());
    if (size > kMaxFileBytes) return Fail(file, "file too large");
    // The cap again for the read itself: the file may have grown since.
    std::string error;
    const auto parsed = JsonText::ReadObjectFile(file, kMaxFileBytes, error);
    if (!parsed) return Fail(file, error);
    const Json& j = *parsed;

    std::string name = file.filename().string();
    // "grass.tile.json" has 15 characters and loses 10, leaving "grass". A file called just
    // ".tile.json" keeps its full name, so the name never becomes empty here.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
    Color color = Color::White();
    if (const auto c = j.find("color"); c != j.end() && !ReadColor(*c, color))
        return Fail(file, "\"color\" must be [r, g, b(, a)] or \"#RRGGBB\"");
    std::shared_ptr<const Sprite> sprite;
    if (const auto s = j.find("sprite"); s != j.end() && !s->is_null()) {
        if (!s->is_string()) return Fail(file, "\"sprite\" must be a resource path");
        const std::string path = s->get<std::string>();
        if (!Resources::IsSafePath(path)) return Fail(file, "unsafe sprite path \"" + path + "\"");
        sprite = resources.Load<Sprite>(path);
        // A sprite that is named but does not load fails the whole tile; only an absent or null
        // "sprite" gives a plain quad.
        if (!sprite) return Fail(file, "missing sprite \"" + path + "\"");
    }
    return Create(std::move(name), std::move(sprite), color);
}

}  // namespace engine
