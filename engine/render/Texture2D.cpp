/*
 * Builds RGBA pixel buffers, fills them from image files and gives access to single pixels.
 * LoadFromFile reads the whole file into memory, then picks a decoder by the lower-cased
 * extension. The Color accessors go through the 32-bit ones, which hold the bounds checks. Writing
 * pixels leaves the version alone, so a caller finishes a batch of writes with Apply().
 */
#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/io/AtomicFile.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Image files are a few hundred kilobytes; a bigger one is not a picture of ours.
constexpr size_t kMaxImageFileBytes = 64u * 1024 * 1024;

// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};

// Clamping first keeps the product within 0..255, so the cast cannot wrap. 0.5 gives 127.5 and
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::shared_ptr<Texture2D> DecodePng(const std::string& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message[0] ? image.message : "not a PNG file";
        return nullptr;
    }
    // Checked from the header, before pixel memory is taken: 16384 x 16384 already needs 1 GiB.
    // Passing it also means Create() below does not refuse the size.
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(Texture2D::kMaxSide) ||
        image.height > uint32_t(Texture2D::kMaxSide)) {
        // A successful begin leaves libpng holding read state, which must be freed when the read
        // is not finished.
        png_image_free(&image);
        error = "PNG size out of range";
        return nullptr;
    }
    // libpng converts grey, palette and opaque images to four channels, matching the buffer's 4
    // bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    auto texture = Texture2D::Create(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, texture->GetRawData().data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "damaged PNG data";
        png_image_free(&image);
        return nullptr;
    }
    return texture;
}

}  // namespace

// Does not check the size; Create() does that before calling it.
Texture2D::Texture2D(int width, int height)
    : _width(width), _height(height), _id(g_nextTextureId.fetch_add(1)) {
    _pixels.resize(size_t(width) * size_t(height) * 4);
    // Transparent white, so a filtered edge does not darken towards black.
    for (size_t i = 0; i < _pixels.size(); i += 4)
        _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return std::make_shared<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file, std::string& error,
                                                   int width, int height) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto bytes = AtomicFile::Read(file, &error, kMaxImageFileBytes);
    if (!bytes) return nullptr;
    if (ext == ".png") return DecodePng(*bytes, error);
    if (ext == ".svg") {
        // One missing side discards the other: 64 x 0 loads at the document's own size.
        if (width <= 0 || height <= 0) {
            if (!Sprite::ReadImageSize(file, width, height, error)) return nullptr;
        }
        return RasteriseSvg(*bytes, width, height, error);
    }
    error = "not a .png or .svg file";
    return nullptr;
}

uint32_t Texture2D::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const uint8_t* p = Row(y) + size_t(x) * 4;
    // Shifts fix the order whatever the machine's endianness: bytes 255, 128, 0, 255 give
    // 0xff8000ff.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Texture2D::SetPixel32(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = Row(y) + size_t(x) * 4;
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

// Values come back in steps of 1/255: 0.5 written by SetPixel reads as 128 / 255, about 0.502.
Color Texture2D::GetPixel(int x, int y) const {
    const uint32_t v = GetPixel32(x, y);
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    SetPixel32(x, y,
               (uint32_t(ToByte(c.R)) << 24) | (uint32_t(ToByte(c.G)) << 16) | (uint32_t(ToByte(c.B)) << 8) |
                   uint32_t(ToByte(c.A)));
}

}  // namespace engine
