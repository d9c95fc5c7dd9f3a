#pragma once
// Rasterises a DrawList with SDL_Renderer. Quads become two triangles each through
// SDL_RenderGeometry, batched while texture and clip stay the same; texts are laid out into
// glyph quads from the glyph atlas of their font. Render textures are made on first use, keyed
// by their object id, and dropped when released or gone.
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/platform/GlyphAtlas.h"
#include "engine/platform/TextLayout.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class DrawListRasterizer {
public:
    DrawListRasterizer(SDL_Renderer* renderer, TextureCache& textures, std::filesystem::path defaultFont);
    ~DrawListRasterizer();
    DrawListRasterizer(const DrawListRasterizer&) = delete;
    DrawListRasterizer& operator=(const DrawListRasterizer&) = delete;

    // Draws every pass; leaves the screen as the render target.
    void Draw(const DrawList& list);

    GlyphAtlas& GetDefaultFont() { return *_defaultFont; }
    // Geometry calls of the last Draw (batches), for benchmarks.
    int GetLastBatchCount() const { return _batches; }

private:
    struct ClipRect {
        int X = 0, Y = 0, Width = 0, Height = 0;  // top-left origin, as SDL wants it
        bool operator==(const ClipRect&) const = default;
    };
    struct Batch {
        SDL_Texture* Texture = nullptr;
        bool Clipped = false;
        ClipRect Clip;
    };
    void Flush();
    void Use(SDL_Texture* texture, bool clipped, const ClipRect& clip);
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& tint);
    void DrawText(const DrawList& list, const DrawItem& item);
    // The size a sprite item is drawn at: how many times its own size (0: a file drawn at its
    // own size) and the cache's step for that.
    struct DrawnSize {
        float Scale = 0;
        int Step = 0;
    };
    SDL_Texture* SpriteTexture(const DrawItem& item, const DrawnSize& size);
    // Works out every sprite item's drawn size (kept in _sizes for drawing) and rasterises, side
    // by side, the vector sprites the list draws that have no texture yet.
    void PrefetchSpriteTextures(const DrawList& list);
    SDL_Texture* RenderTextureFor(const RenderTexture& texture);
    GlyphAtlas& AtlasFor(const Font* font);
    void DropDeadRenderTextures();

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    // The last sprite's texture: runs of one sprite at one size (a crowd, a tiled floor) skip
    // the cache's file-name lookup. Valid for one Draw call, while the list's sprites live.
    struct LastSprite {
        const Sprite* SpriteRef = nullptr;
        int Step = 0;
        SDL_Texture* Texture = nullptr;
    } _lastSprite;
    std::vector<TextureCache::ScaledRequest> _requests;
    std::vector<DrawnSize> _sizes;  // per item of the list being drawn
    std::unique_ptr<GlyphAtlas> _defaultFont;
    std::map<std::filesystem::path, std::unique_ptr<GlyphAtlas>> _fonts;
    struct TargetTexture {
        ObjectId Id;
        SDL_Texture* Texture = nullptr;
        int Width = 0, Height = 0;
    };
    std::map<std::pair<uint32_t, uint32_t>, TargetTexture> _renderTextures;

    int _targetHeight = 0;
    Batch _batch;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<TextLayout::Glyph> _glyphs;
    int _batches = 0;
};

}  // namespace engine
