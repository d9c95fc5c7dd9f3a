#include "engine/platform/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsVector(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

}  // namespace

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [key, entry] : _entries)
        if (entry.Texture) SDL_DestroyTexture(entry.Texture);
    _entries.clear();
}

int TextureCache::ScaleStep(float scale) {
    constexpr int kLowest = -8 * 6, kHighest = 8 * 5;  // 1/64 .. 32 times the image's own size
    if (!(scale > 0)) return kLowest;
    const int step = static_cast<int>(std::ceil(std::log2(scale) * 8.0 - 1e-4));
    return std::clamp(step, kLowest, kHighest);
}

float TextureCache::StepScale(int step) {
    return static_cast<float>(std::exp2(step / 8.0));
}

const TextureCache::Entry& TextureCache::GetScaled(const std::filesystem::path& file, int imageWidth,
                                                   int imageHeight, float scale) {
    if (!IsVector(file) || imageWidth <= 0 || imageHeight <= 0) return Get(file, kNativeSize, 0, 0);
    const int step = ScaleStep(scale);
    const float stepped = StepScale(step);
    // Bounded so a huge zoom cannot ask for a texture the GPU refuses.
    const float fit = std::min(1.0f, 4096.0f / (std::max(imageWidth, imageHeight) * stepped));
    const int w = std::max(1, static_cast<int>(std::lround(imageWidth * stepped * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(imageHeight * stepped * fit)));
    return Get(file, step, w, h);
}

const TextureCache::Entry& TextureCache::Get(const std::filesystem::path& file, int step, int w, int h) {
    const bool vector = IsVector(file) && step != kNativeSize;
    Key key{file.string(), step};
    if (auto it = _entries.find(key); it != _entries.end()) return it->second;

    Entry entry;
    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // One pixel format for every texture (glyph pages and render textures use it too), so a
        // software GL driver compiles one sampling pipeline, not one per image format.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (surface) {
        entry.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          surface->w, surface->h);
        if (entry.Texture) {
            SDL_UpdateTexture(entry.Texture, nullptr, surface->pixels, surface->pitch);
            SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
        }
        entry.Width = surface->w;
        entry.Height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!entry.Texture) Log::Error("cannot load image " + file.string() + ": " + SDL_GetError());
    return _entries.emplace(std::move(key), entry).first->second;
}

}  // namespace engine
