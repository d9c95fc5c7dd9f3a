#pragma once
// Rasterises a DrawList with SDL_Renderer. Quads become two triangles each through
// SDL_RenderGeometry, batched by texture and clip: a quad joins an earlier open batch of its
// texture and clip when nothing drawn since covers any of its pixels, so textures that alternate
// (a rig's parts, unit after unit) cost one call each and the picture stays the same pixel for
// pixel. Small sprites come from shared atlas pages (their UVs mapped into their rectangle), so
// a rig's parts are one texture to the batches. Texts are laid out into glyph quads from the glyph atlas of
// their font. Render textures are made on first use, keyed by their object id, and dropped when released or
// gone.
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

    struct Stats {
        int Calls = 0;   // geometry calls (batches)
        int Quads = 0;   // quads drawn, glyphs included
        int Merged = 0;  // quads that joined a batch across others drawn in between
    };
    // What the last Draw did, for tests and benchmarks.
    const Stats& GetLastStats() const { return _stats; }
    int GetLastBatchCount() const { return _stats.Calls; }

    // How many batches may stay open at once (at least 1). One keeps the plain order: a batch
    // ends at every change of texture or clip. A tower of rigged units opens a dozen batches a
    // room, so merging the next tower into the first takes a few dozen; a quad looks back at
    // most that far.
    static constexpr int kDefaultOpenBatches = 64;
    void SetOpenBatchLimit(int limit);

private:
    struct ClipRect {
        int X = 0, Y = 0, Width = 0, Height = 0;  // top-left origin, as SDL wants it
        bool operator==(const ClipRect&) const = default;
    };
    struct Key {
        SDL_Texture* Texture = nullptr;
        bool Clipped = false;
        ClipRect Clip;
        bool operator==(const Key& o) const {
            return Texture == o.Texture && Clipped == o.Clipped && (!Clipped || Clip == o.Clip);
        }
    };
    // Pixels a quad may write: inclusive pixel columns and rows, top-left origin. Empty when
    // X1 < X0 or Y1 < Y0.
    struct Span {
        int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
        bool Meets(const Span& o) const { return X0 <= o.X1 && o.X0 <= X1 && Y0 <= o.Y1 && o.Y0 <= Y1; }
    };
    struct Batch {
        Key BatchKey;
        std::vector<SDL_Vertex> Vertices;
        std::vector<int> Indices;
        std::vector<Span> Spans;  // one a quad
        Span Bounds;
    };
    // Draws every open batch, oldest first.
    void Flush();
    void Submit(Batch& batch);
    void Use(SDL_Texture* texture, bool clipped, const ClipRect& clip);
    // The open batch a quad of the current key and `span` can go in without changing what any
    // overlapping pixel shows: the newest batch of that key, if no batch after it meets the
    // span. Null when there is none (a new batch follows).
    Batch* BatchFor(const Span& span);
    bool Meets(const Batch& batch, const Span& span, int& budget) const;
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& tint);
    void DrawText(const DrawList& list, const DrawItem& item);
    // The size a sprite item is drawn at: how many times its own size (0: a file drawn at its
    // own size) and the cache's step for that.
    struct DrawnSize {
        float Scale = 0;
        int Step = 0;
    };
    // The sprite's texture and where in it the sprite lies (an atlas page's rectangle, or all).
    TextureCache::Entry SpriteTexture(const DrawItem& item, const DrawnSize& size);
    // Works out every sprite item's drawn size (kept in _sizes for drawing) and rasterises, side
    // by side, the vector sprites the list draws that have no texture yet.
    void PrefetchSpriteTextures(const DrawList& list);
    SDL_Texture* RenderTextureFor(const RenderTexture& texture);
    GlyphAtlas& AtlasFor(const Font* font);
    void DropDeadRenderTextures();

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    // The textures this Draw call has looked up, by sprite and size step: a crowd of rigs asks
    // for the same few dozen sprites hundreds of times, each a lookup by file name otherwise.
    // A slot counts for the Draw call that stamped it, while the list's sprites live.
    struct SeenSprite {
        const Sprite* SpriteRef = nullptr;
        int Step = 0;
        uint32_t Draw = 0;    // the Draw call that stamped the slot
        bool Looked = false;  // false: only asked for (rasterising), Texture not fetched yet
        TextureCache::Entry Texture;
    };
    static constexpr size_t kSeenSlots = 1024;
    // The slot of a sprite at a step in this Draw call: the one it stamped already, or a free one
    // stamped now (`fresh`, Looked false); null when its neighbourhood is full (nothing is kept).
    SeenSprite* Seen(const Sprite* sprite, int step, bool& fresh);
    std::vector<SeenSprite> _seen = std::vector<SeenSprite>(kSeenSlots);
    uint32_t _drawNumber = 0;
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
    Key _key;  // of the quads being added
    // Open batches in drawing order (indices into _pool, which keeps their buffers' capacity).
    std::vector<Batch> _pool;
    std::vector<int> _open;
    std::vector<int> _free;
    int _openLimit = kDefaultOpenBatches;
    std::vector<TextLayout::Glyph> _glyphs;
    Stats _stats;
};

}  // namespace engine
