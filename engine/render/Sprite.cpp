/*
 * Makes sprites from image files or from textures already in memory. Loading reads only enough of
 * a PNG or SVG to learn its size, applies the optional settings file, and leaves Create to bring
 * size, rectangle, scale and border into range. Pixels are decoded later, when ReadTexture is
 * first called on a sprite that has no texture of its own. The geometry methods work from the
 * stored rectangle and pivot, so they need no pixels. An unreadable image gives a null sprite,
 * whereas bad settings are only logged.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The start tag of an SVG sits near the top; a larger file is not read further for its size.
constexpr size_t kSvgHeadBytes = 64 * 1024;
// Settings files are a few lines; anything bigger is not one.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

std::string LowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters, as tolower is undefined for negative values; ".PNG"
    // becomes ".png".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width at
// 16 and height at 20. IHDR has to be the first chunk, so no search is needed.
bool ReadPngSize(std::ifstream& in, int& width, int& height, std::string& error) {
    unsigned char head[24];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != sizeof head || !std::equal(kSignature, kSignature + 8, head)) {
        error = "not a PNG file";
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(head + 12), 4) != "IHDR") {
        error = "PNG without an IHDR header";
        return false;
    }
    // PNG stores numbers with the high byte first, so they are put together by hand whatever the
    // machine's own order. Bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
    auto be32 = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    // The range is checked while the values are still unsigned; a cast to int first could turn a
    // huge size negative and slip past the upper limit.
    if (w == 0 || h == 0 || w > uint32_t(Sprite::kMaxImageSide) || h > uint32_t(Sprite::kMaxImageSide)) {
        error = "PNG size " + std::to_string(w) + " x " + std::to_string(h) + " out of range";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Value of attribute `name` inside one start tag, quotes removed.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // White space is required before the name, so that a search for "width" does not stop at
        // "stroke-width".
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        // Moves the search on before any continue below; otherwise the same match would be found
        // again without end.
        at = p;
        if (!startsWord) continue;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p++];
        const size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(p, end - p));
    }
    return std::nullopt;
}

// An SVG length in pixels (CSS units at 96 per inch); nothing for percentages or junk.
std::optional<double> SvgLength(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod leaves end at the first character after the number, which splits "12pt" into 12 and
    // "pt"; that gives 12 * 96 / 72 = 16 pixels.
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v) || v <= 0) return std::nullopt;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }),
               unit.end());
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96.0 / 72.0;
    if (unit == "pc") return v * 16.0;
    if (unit == "in") return v * 96.0;
    if (unit == "cm") return v * 96.0 / 2.54;
    if (unit == "mm") return v * 96.0 / 25.4;
    // "100%" ends here with "%" as its unit, which lets ReadSvgSize fall back to the viewBox.
    return std::nullopt;
}

bool ReadSvgSize(std::ifstream& in, int& width, int& height, std::string& error) {
    std::string head(kSvgHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts the buffer to what was really read, so the zero filling of a short file is not
    // searched.
    head.resize(static_cast<size_t>(in.gcount()));
    size_t start = 0;
    while ((start = head.find("<svg", start)) != std::string::npos) {
        const size_t next = start + 4;
        // The name must end right after "<svg", so a longer element name with the same beginning
        // is passed over.
        if (next < head.size() && (std::isspace(static_cast<unsigned char>(head[next])) || head[next] == '>'))
            break;
        start = next;
    }
    if (start == std::string::npos) {
        error = "no <svg> element";
        return false;
    }
    // The whole start tag has to lie within the bytes read; if its end is further on, the file is
    // refused.
    const size_t close = head.find('>', start);
    if (close == std::string::npos) {
        error = "unterminated <svg> tag";
        return false;
    }
    const std::string_view tag(head.data() + start, close - start);

    std::optional<double> w, h;
    if (auto a = Attribute(tag, "width")) w = SvgLength(*a);
    if (auto a = Attribute(tag, "height")) h = SvgLength(*a);
    // The viewBox is consulted as soon as one side is missing, but a side that was given is kept.
    if (!w || !h) {
        if (auto box = Attribute(tag, "viewBox")) {
            // Commas are allowed between the four numbers; as spaces they are skipped by strtod,
            // so "0,0,200,100" and "0 0 200 100" read alike.
            std::replace(box->begin(), box->end(), ',', ' ');
            double v[4];
            const char* p = box->c_str();
            int n = 0;
            for (; n < 4; ++n) {
                char* end = nullptr;
                v[n] = std::strtod(p, &end);
                if (end == p) break;
                p = end;
            }
            // Only the last two numbers, width and height, matter for the size. With "0 0 200 100"
            // and a given width of 50, the height becomes 50 * 100 / 200 = 25.
            if (n == 4 && std::isfinite(v[2]) && std::isfinite(v[3]) && v[2] > 0 && v[3] > 0) {
                // Only one side given: keep the view box's proportions.
                if (w && !h)
                    h = *w * v[3] / v[2];
                else if (h && !w)
                    w = *h * v[2] / v[3];
                else
                    w = v[2], h = v[3];
            }
        }
    }
    if (!w || !h) {
        error = "SVG without a usable width/height or viewBox";
        return false;
    }
    const double limit = Sprite::kMaxImageSide;
    // Must come before the rounding below, since a value too large for an int could not be
    // converted.
    if (*w > limit || *h > limit) {
        error = "SVG size out of range";
        return false;
    }
    // A side such as 0.3 rounds to 0 and is raised to 1, so the image never has an empty side.
    width = std::max(1, static_cast<int>(std::lround(*w)));
    height = std::max(1, static_cast<int>(std::lround(*h)));
    return true;
}

// Applies a settings file beside the image; a bad field is reported and keeps its default.
void ReadSettings(const std::filesystem::path& image, const Resources* resources, Sprite::Settings& s) {
    const auto file = Resources::FindBeside(image, ".json", resources);
    if (!file) return;
    const std::string where = "sprite settings " + file->string() + ": ";
    // Shared by the reading and the parsing step, so the one log call below serves a failure in
    // either.
    std::string error;
    const auto text = AtomicFile::Read(*file, &error, kMaxSettingsBytes);
    const auto parsed = text ? JsonText::Parse(*text, error) : std::nullopt;
    if (!parsed) {
        Log::Error(where + error);
        return;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        Log::Error(where + "not a JSON object");
        return;
    }
    // Copies a list of exactly `count` finite numbers into `out`, or leaves `out` untouched. The
    // count may be at most 4, the size of tmp.
    auto numbers = [&](const char* key, size_t count, float* out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array() || it->size() != count) {
            Log::Error(where + "\"" + key + "\" must be a list of " + std::to_string(count) + " numbers");
            return;
        }
        float tmp[4];
        for (size_t i = 0; i < count; ++i) {
            const auto& v = (*it)[i];
            if (!v.is_number() || !std::isfinite(v.get<double>())) {
                Log::Error(where + "\"" + key + "\" must be a list of " + std::to_string(count) + " numbers");
                return;
            }
            tmp[i] = v.get<float>();
        }
        // Reached only when every element passed, so a list with a bad third number does not leave
        // two new values mixed with old ones.
        std::copy(tmp, tmp + count, out);
    };
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() > 0)
            s.PixelsPerUnit = it->get<float>();
        else
            Log::Error(where + "\"pixelsPerUnit\" must be a positive number");
    }
    // Each array starts with the current values, so a missing or rejected key writes the same
    // values back.
    float pivot[2] = {s.Pivot.x, s.Pivot.y};
    numbers("pivot", 2, pivot);
    s.Pivot = {pivot[0], pivot[1]};
    float rect[4] = {s.PixelRect.X, s.PixelRect.Y, s.PixelRect.Width, s.PixelRect.Height};
    numbers("rect", 4, rect);
    s.PixelRect = {rect[0], rect[1], rect[2], rect[3]};
    float border[4] = {s.Border.x, s.Border.y, s.Border.z, s.Border.w};
    numbers("border", 4, border);
    s.Border = {border[0], border[1], border[2], border[3]};
}

}  // namespace

bool Sprite::ReadImageSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    // The extension alone picks the reader; a PNG named .svg is searched for an <svg> tag and not
    // recognised by its contents.
    const std::string ext = LowerExtension(file);
    if (ext == ".png") return ReadPngSize(in, width, height, error);
    if (ext == ".svg") return ReadSvgSize(in, width, height, error);
    error = "not a .png or .svg file";
    return false;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, const Resources* resources) {
    int w = 0, h = 0;
    std::string error;
    if (!ReadImageSize(file, w, h, error)) {
        Log::Error("cannot load sprite " + file.string() + ": " + error);
        return nullptr;
    }
    Settings settings;
    ReadSettings(file, resources, settings);
    return Create(file, w, h, settings);
}

std::shared_ptr<Sprite> Sprite::Create(std::filesystem::path file, int imageWidth, int imageHeight,
                                       const Settings& settings) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    // Has to be read before the path is moved away on the next line.
    s->_vector = LowerExtension(file) == ".svg";
    s->_file = std::move(file);
    s->_imageWidth = std::max(1, imageWidth);
    s->_imageHeight = std::max(1, imageHeight);
    const Rect whole(0, 0, float(s->_imageWidth), float(s->_imageHeight));
    // A rect reaching outside the image shows only the part inside it.
    s->_rect = settings.PixelRect.IsEmpty() ? whole : settings.PixelRect.Intersect(whole);
    // A rect wholly outside the image intersects to nothing and falls back to the whole. On a 100
    // x 50 image, (80, 0, 40, 50) is cut to (80, 0, 20, 50), while one starting at x = 200 shows
    // everything.
    if (s->_rect.IsEmpty()) s->_rect = whole;
    // Zero, negative and NaN scales all fail the comparison and become 100.
    s->_pixelsPerUnit = settings.PixelsPerUnit > 0 ? settings.PixelsPerUnit : 100;
    s->_pivot = settings.Pivot;
    s->_border = glm::max(settings.Border, glm::vec4(0));
    return s;
}

// A sprite made this way has an empty path, so it is never marked as vector, and ReadTexture
// returns the given texture without touching a file.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Settings& settings) {
    if (!texture) return nullptr;
    auto s = Create(std::filesystem::path(), texture->GetWidth(), texture->GetHeight(), settings);
    s->_texture = std::move(texture);
    return s;
}

std::shared_ptr<const Texture2D> Sprite::ReadTexture() const {
    if (_texture) return _texture;
    if (!_decodeTried) {
        // Set before the attempt, so a failure is remembered too: the error is logged once and
        // later calls return null without reading the file again.
        _decodeTried = true;
        std::string error;
        _decoded = Texture2D::LoadFromFile(_file, error, _imageWidth, _imageHeight);
        if (!_decoded) Log::Error("cannot read the pixels of " + _file.string() + ": " + error);
    }
    return _decoded;
}

// The pivot is a fraction of the size and lands on the local origin: a 2 x 1 sprite with pivot
// (0.5, 0.5) gives (-1, -0.5, 2, 1).
Rect Sprite::GetLocalRect() const {
    const glm::vec2 size = GetSize();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Bounds Sprite::GetBounds() const {
    const Rect r = GetLocalRect();
    return Bounds::FromMinMax({r.X, r.Y, 0}, {r.XMax(), r.YMax(), 0});
}

// Returns the minimum corner in x, y and the maximum corner in z, w, as fractions of the full
// image. The rect (80, 0, 20, 50) of a 100 x 50 image gives (0.8, 0, 1, 1).
glm::vec4 Sprite::GetUvRect() const {
    return {_rect.X / _imageWidth, _rect.Y / _imageHeight, _rect.XMax() / _imageWidth,
            _rect.YMax() / _imageHeight};
}

}  // namespace engine
