/*
 * Turns a code point and a pixel size into a cropped bitmap with a place in a page, and remembers
 * the result. GetGlyph checks its cache, gets the font from FontAt, renders and crops the glyph,
 * asks Place for room and copies the ink into the page's pixels in memory. Nothing reaches the
 * texture until GetPage uploads the changed rows, so a text's glyphs must be fetched before its
 * pages. The single font object has one current size, so measuring and rendering go through
 * FontAt, which sets that size first.
 */
#include "engine/platform/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps filtered neighbours out of each glyph
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : _renderer(renderer), _fontFile(std::move(fontFile)) {}

// The renderer must still exist here, because destroying an SDL renderer frees its textures too.
// The font is closed before TTF_Quit, which shuts down the library it depends on.
GlyphAtlas::~GlyphAtlas() {
    for (auto& page : _pages)
        if (page.Texture) SDL_DestroyTexture(page.Texture);
    if (_font) TTF_CloseFont(_font);
    if (_triedOpen && TTF_WasInit()) TTF_Quit();
}

bool GlyphAtlas::IsValid() {
    FontAt(16);
    return _valid;
}

// Opens the font on the first call and switches its size on later ones. A failed opening is final:
// _triedOpen is set before anything can fail, so the error is logged once and later calls return
// null through _valid.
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
        // Read from the file as glyphs are needed, not held whole in memory (DejaVu Sans is 750 KB).
        std::ifstream in(_fontFile, std::ios::binary | std::ios::ate);
        // The stream only measures the file: opened at its end, its position is the size. An
        // unreadable or empty file, or one of 64 MiB or more, gives a null `file` and the error
        // below.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        SDL_RWops* file =
            size > 0 && size < (64 << 20) ? SDL_RWFromFile(_fontFile.string().c_str(), "rb") : nullptr;
        if (!file) {
            Log::Error("cannot read font " + _fontFile.string());
            return nullptr;
        }
        // The 1 hands `file` over to SDL_ttf, which closes it with the font, or at once if opening
        // fails.
        _font = TTF_OpenFontRW(file, 1, std::clamp(pixelSize, 1, kMaxPixelSize));
        if (!_font) {
            Log::Error("cannot open font " + _fontFile.string() + ": " + TTF_GetError());
            return nullptr;
        }
        _valid = true;
        _fontSize = std::clamp(pixelSize, 1, kMaxPixelSize);
        TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
    }
    if (!_valid) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Setting a size makes SDL_ttf drop its cached glyphs, so it is done only when the size really
    // changes.
    if (pixelSize != _fontSize && TTF_SetFontSize(_font, pixelSize) != 0) return nullptr;
    _fontSize = pixelSize;
    return _font;
}

GlyphAtlas::Metrics GlyphAtlas::GetMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    Metrics m;
    TTF_Font* font = FontAt(pixelSize);
    // Without a font the metrics are all zero, and they are not cached.
    if (!font) return m;
    m.Ascent = TTF_FontAscent(font);
    m.Descent = TTF_FontDescent(font);
    m.LineSkip = TTF_FontLineSkip(font);
    return _metrics[pixelSize] = m;
}

int GlyphAtlas::GetKerning(int pixelSize, char32_t left, char32_t right) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Cached: texts of several sizes are laid out every frame, and asking the font would switch
    // its size back and forth.
    const uint64_t key = (uint64_t(pixelSize) << 42) | (uint64_t(left & 0x1fffff) << 21) | (right & 0x1fffff);
    if (auto it = _kerning.find(key); it != _kerning.end()) return it->second;
    TTF_Font* font = FontAt(pixelSize);
    if (!font) return 0;
    return _kerning[key] = TTF_GetFontKerningSizeGlyphs32(font, left, right);
}

// Reserves room for a bitmap plus its padding in the last page, or in a new one; earlier pages are
// not revisited. With 512-pixel pages, a glyph 30 wide takes 31, so 16 fit on a shelf (496) and
// the 17th (527) starts the next. False means that the glyph is too large or no texture could be
// made.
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
            // The bottom shelf may still grow, as nothing lies below it yet; the next shelf starts
            // under its tallest glyph.
            p.ShelfHeight = std::max(p.ShelfHeight, h);
            return true;
        }
    }
    Page fresh;
    fresh.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      kPageSize, kPageSize);
    if (!fresh.Texture) return false;
    SDL_SetTextureBlendMode(fresh.Texture, SDL_BLENDMODE_BLEND);
    // Transparent white: the packer leaves gaps that filtering samples; the first upload is whole.
    fresh.Pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0x00ffffffu);
    fresh.DirtyTop = 0;
    fresh.DirtyBottom = kPageSize;
    fresh.ShelfX = w;
    fresh.ShelfHeight = h;
    _pages.push_back(std::move(fresh));
    page = static_cast<int>(_pages.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

// `page` must be a valid index: a glyph whose Page is -1 has no texture to ask for.
SDL_Texture* GlyphAtlas::GetPage(int page) {
    Page& p = _pages[page];
    if (p.DirtyBottom > p.DirtyTop) {
        // Whole rows: one contiguous block of the page's pixels.
        const SDL_Rect rows{0, p.DirtyTop, kPageSize, p.DirtyBottom - p.DirtyTop};
        SDL_UpdateTexture(p.Texture, &rows, p.Pixels.data() + static_cast<size_t>(p.DirtyTop) * kPageSize,
                          kPageSize * 4);
        p.DirtyTop = p.DirtyBottom = 0;
    }
    return p.Texture;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto key = std::make_pair(pixelSize, codepoint);
    // The returned reference stays good while more glyphs are added, since a std::map does not
    // move its entries.
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Glyph glyph;
    TTF_Font* font = FontAt(pixelSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.Advance = advance;
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
        // Converted so that each pixel matches the page format: alpha can be read from the top
        // byte and rows copied unchanged.
        SDL_Surface* argb =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb && maxX > minX) {
            // The surface spans the line height from the ascent line and starts at the pen, or
            // at the left bearing when that is negative; crop it to the ink to pack tightly.
            int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
            // Finds the box around all pixels with any alpha; x1 and y1 are one past the last. The
            // start values are inside out, so a bitmap without ink leaves x1 <= x0 and is not
            // placed.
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
                // Taken only after Place, which may add a page and so move the elements of _pages.
                Page& target = _pages[page];
                for (int row = y0; row < y1; ++row) {
                    const auto* from = reinterpret_cast<const Uint32*>(
                                           static_cast<const Uint8*>(argb->pixels) + row * argb->pitch) +
                                       x0;
                    std::copy(from, from + (x1 - x0),
                              target.Pixels.begin() + static_cast<size_t>(y + row - y0) * kPageSize + x);
                }
                // An empty range is replaced, not widened: joining rows 100 to 120 with the 0 to 0
                // left by an upload would give 0 to 120.
                if (target.DirtyBottom <= target.DirtyTop) {
                    target.DirtyTop = y;
                    target.DirtyBottom = y + (y1 - y0);
                } else {
                    target.DirtyTop = std::min(target.DirtyTop, y);
                    target.DirtyBottom = std::max(target.DirtyBottom, y + (y1 - y0));
                }
                glyph.Page = page;
                glyph.X = x;
                glyph.Y = y;
                glyph.Width = x1 - x0;
                glyph.Height = y1 - y0;
                // The surface starts at min(0, minX) from the pen. With minX 3 the ink begins in
                // column 3, giving 0 + 3 = 3; with minX -2 it begins in column 0, giving -2.
                glyph.OffsetX = std::min(0, minX) + x0;
                glyph.OffsetY = y0;
            }
        }
        if (argb) SDL_FreeSurface(argb);
        if (rendered) SDL_FreeSurface(rendered);
    }
    // Glyphs that could not be rendered or placed are stored too, so they are not tried again.
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
