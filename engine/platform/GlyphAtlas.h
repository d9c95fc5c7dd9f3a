#pragma once
// Glyphs of one font file rasterised by SDL_ttf on first use and packed into shared atlas
// textures (white, with coverage in alpha, so any text colour is a vertex colour). Each pixel
// size is its own set of glyphs: text is drawn at the size it appears on screen. One font object
// serves every size (a text popping in passes through dozens of sizes, and a font object per
// size held its own copy of the font's tables, about 190 KB each).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        int Page = -1;                            // -1: nothing to draw (a space, or a glyph the font lacks)
        int X = 0, Y = 0, Width = 0, Height = 0;  // place in the page
        int OffsetX = 0;                          // from the pen position to the bitmap's left edge
        int OffsetY = 0;  // from the line's top (ascent line) to the bitmap's top edge
        int Advance = 0;
    };
    struct Metrics {
        int Ascent = 0, Descent = 0, LineSkip = 0;
    };

    GlyphAtlas(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False when the font file could not be opened; then every glyph is empty.
    bool IsValid();
    const std::filesystem::path& GetFontFile() const { return _fontFile; }
    const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
    Metrics GetMetrics(int pixelSize);
    int GetKerning(int pixelSize, char32_t left, char32_t right);
    // The page's texture, with glyphs added since the last call uploaded (one upload per page
    // and text, not one per glyph: small uploads each cost a GPU round trip).
    SDL_Texture* GetPage(int page);
    int GetPageCount() const { return static_cast<int>(_pages.size()); }

    static constexpr int kPageSize = 512;
    // Glyphs are rasterised at most this many pixels high; larger text scales them up.
    static constexpr int kMaxPixelSize = 240;

private:
    struct Page {
        SDL_Texture* Texture = nullptr;
        std::vector<uint32_t> Pixels;  // what the texture should hold
        int ShelfX = 0, ShelfY = 0, ShelfHeight = 0;
        int DirtyTop = 0, DirtyBottom = 0;  // rows changed since the last upload
    };
    TTF_Font* FontAt(int pixelSize);
    bool Place(int width, int height, int& page, int& x, int& y);

    SDL_Renderer* _renderer;
    std::filesystem::path _fontFile;
    bool _triedOpen = false;
    bool _valid = false;
    TTF_Font* _font = nullptr;  // at _fontSize pixels
    int _fontSize = 0;
    std::map<int, Metrics> _metrics;
    std::unordered_map<uint64_t, int> _kerning;  // by size and the pair's code points
    std::map<std::pair<int, char32_t>, Glyph> _glyphs;
    std::vector<Page> _pages;
};

}  // namespace engine
