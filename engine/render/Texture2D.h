#pragma once
// A texture whose pixels live on the processor side: decoded from a PNG, rasterised from an SVG,
// or made in code. Pixels are RGBA, 8 bits a channel, not premultiplied. Pixel (x, y) counts from
// the bottom-left corner, as a texture is sampled in the world; the raw rows are stored top row
// first, as image files and the drawing back ends lay them out.
//
// Nothing here needs a window: headless runs and tests read and make pixels the same way. A back
// end uploads a texture when it first draws it and again after Apply().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture2D {
public:
    // Largest side a texture may have; a bigger request makes none.
    static constexpr int kMaxSide = 16384;

    // A width x height texture, every pixel transparent white; null for a size out of range.
    static std::shared_ptr<Texture2D> Create(int width, int height);
    // A PNG at its own size, or an SVG rasterised at width x height (its own size when either is
    // 0). Null and `error` set for a file that cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file, std::string& error,
                                                   int width = 0, int height = 0);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

    // Out-of-range reads give transparent black; out-of-range writes do nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    uint32_t GetPixel32(int x, int y) const;  // 0xRRGGBBAA
    void SetPixel32(int x, int y, uint32_t rgba);

    // RGBA bytes, top row first, 4 * width bytes a row.
    std::span<const uint8_t> GetRawData() const { return _pixels; }
    std::span<uint8_t> GetRawData() { return _pixels; }
    // Start of the row that holds pixels (0..width-1, y), y from the bottom.
    uint8_t* Row(int y) { return _pixels.data() + size_t(_height - 1 - y) * size_t(_width) * 4; }
    const uint8_t* Row(int y) const { return _pixels.data() + size_t(_height - 1 - y) * size_t(_width) * 4; }

    // Marks the pixels changed: a back end that drew this texture takes them again.
    void Apply() { ++_version; }
    uint64_t GetVersion() const { return _version; }
    // Unique for the life of the process, so a back end can key its copies without the address.
    uint64_t GetId() const { return _id; }

    Texture2D(int width, int height);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
    uint64_t _id = 0;
};

// Rasterises an SVG document at width x height pixels (the document's own size when either is 0).
// The subset the game's pictures use: paths (every command, arcs included), rects (rounded),
// circles, ellipses, lines, polylines, polygons and groups; fill, stroke, stroke width, line caps
// and joins, opacity, fill and stroke opacity, fill rule and transforms. Dash patterns draw solid.
std::shared_ptr<Texture2D> RasteriseSvg(std::string_view document, int width, int height, std::string& error);

}  // namespace engine
