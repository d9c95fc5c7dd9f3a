#include "engine/platform/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps filtered neighbours out of each glyph
constexpr int kMaxPixelSize = 512;
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : _renderer(renderer), _fontFile(std::move(fontFile)) {}

GlyphAtlas::~GlyphAtlas() {
    for (auto& page : _pages)
        if (page.Texture) SDL_DestroyTexture(page.Texture);
    for (auto& [size, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_triedOpen && TTF_WasInit()) TTF_Quit();
}

bool GlyphAtlas::IsValid() {
    FontAt(16);
    return _valid;
}

TTF_Font* GlyphAtlas::FontAt(int pixelSize) {
    if (!_triedOpen) {
        _triedOpen = true;
        if (TTF_Init() != 0) {
            Log::Error(std::string("cannot start text drawing: ") + TTF_GetError());
            return nullptr;
        }
        if (_fontFile.empty()) {
            Log::Error("no font found (install fonts-dejavu-core or pass --font); texts are not drawn");
            return nullptr;
        }
        TTF_Font* probe = TTF_OpenFont(_fontFile.string().c_str(), 16);
        if (!probe) {
            Log::Error("cannot open font " + _fontFile.string() + ": " + TTF_GetError());
            return nullptr;
        }
        _fonts[16] = probe;
        _valid = true;
    }
    if (!_valid) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.string().c_str(), pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return _fonts[pixelSize] = font;
}

GlyphAtlas::Metrics GlyphAtlas::GetMetrics(int pixelSize) {
    Metrics m;
    if (TTF_Font* font = FontAt(pixelSize)) {
        m.Ascent = TTF_FontAscent(font);
        m.Descent = TTF_FontDescent(font);
        m.LineSkip = TTF_FontLineSkip(font);
    }
    return m;
}

int GlyphAtlas::GetKerning(int pixelSize, char32_t left, char32_t right) {
    TTF_Font* font = FontAt(pixelSize);
    return font ? TTF_GetFontKerningSizeGlyphs32(font, left, right) : 0;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    // Shelf packing: glyphs of one size are similar in height, so shelves waste little.
    if (!_pages.empty()) {
        Page& p = _pages.back();
        if (p.ShelfX + w > kPageSize) {
            p.ShelfY += p.ShelfHeight;
            p.ShelfX = 0;
            p.ShelfHeight = 0;
        }
        if (p.ShelfY + h <= kPageSize) {
            page = static_cast<int>(_pages.size()) - 1;
            x = p.ShelfX;
            y = p.ShelfY;
            p.ShelfX += w;
            p.ShelfHeight = std::max(p.ShelfHeight, h);
            return true;
        }
    }
    Page fresh;
    fresh.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      kPageSize, kPageSize);
    if (!fresh.Texture) return false;
    SDL_SetTextureBlendMode(fresh.Texture, SDL_BLENDMODE_BLEND);
    // Start transparent: the packer leaves gaps that filtering can sample.
    std::vector<Uint32> clear(static_cast<size_t>(kPageSize) * kPageSize, 0x00ffffffu);
    SDL_UpdateTexture(fresh.Texture, nullptr, clear.data(), kPageSize * 4);
    fresh.ShelfX = w;
    fresh.ShelfHeight = h;
    _pages.push_back(fresh);
    page = static_cast<int>(_pages.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto key = std::make_pair(pixelSize, codepoint);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Glyph glyph;
    TTF_Font* font = FontAt(pixelSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.Advance = advance;
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb && maxX > minX) {
            // The surface spans the line height from the ascent line and starts at the pen, or
            // at the left bearing when that is negative; crop it to the ink to pack tightly.
            int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  y * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    if ((row[x] >> 24) == 0) continue;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
            }
            int page = -1, x = 0, y = 0;
            if (x1 > x0 && y1 > y0 && Place(x1 - x0, y1 - y0, page, x, y)) {
                SDL_Rect dest{x, y, x1 - x0, y1 - y0};
                const auto* pixels = static_cast<const Uint8*>(argb->pixels) + y0 * argb->pitch + x0 * 4;
                SDL_UpdateTexture(_pages[page].Texture, &dest, pixels, argb->pitch);
                glyph.Page = page;
                glyph.X = x;
                glyph.Y = y;
                glyph.Width = dest.w;
                glyph.Height = dest.h;
                glyph.OffsetX = std::min(0, minX) + x0;
                glyph.OffsetY = y0;
            }
        }
        if (argb) SDL_FreeSurface(argb);
        if (rendered) SDL_FreeSurface(rendered);
    }
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
