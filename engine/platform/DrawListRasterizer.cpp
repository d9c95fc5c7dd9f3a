/*
 * Turns a DrawList into SDL geometry calls. Draw first works out the sprite sizes and prefetches
 * their textures, then walks the passes: it picks the target, clears it and turns each item into
 * quads. Use sets the key (texture and clip) for the quads that follow, AddQuad files each quad in
 * an open batch, and Submit hands a batch to SDL. List coordinates have Y up from the bottom edge,
 * so vertices and clips are flipped with the height of the current target. Batches do not record
 * their target, so they must be flushed before it changes.
 */
#include "engine/platform/DrawListRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Font.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Clamping comes first because a value outside 0..1 would wrap in a byte. Rounding to nearest
// makes 0.5 into 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.R), ToByte(c.G), ToByte(c.B), ToByte(c.A)};
}

// The edges are inclusive: a viewport of 0, 0, 800 x 600 on an 800 x 600 target covers it and
// needs no clip.
bool CoversTarget(const Rect& r, int width, int height) {
    return r.X <= 0 && r.Y <= 0 && r.XMax() >= width && r.YMax() >= height;
}

}  // namespace

DrawListRasterizer::DrawListRasterizer(SDL_Renderer* renderer, TextureCache& textures,
                                       std::filesystem::path defaultFont)
    : _renderer(renderer),
      _textures(textures),
      _defaultFont(std::make_unique<GlyphAtlas>(renderer, std::move(defaultFont))) {}

// The renderer is borrowed, not owned, so it has to outlive this object: the render textures are
// still destroyed here.
DrawListRasterizer::~DrawListRasterizer() {
    for (auto& [key, target] : _renderTextures)
        if (target.Texture) SDL_DestroyTexture(target.Texture);
}

// An atlas that turns out invalid stays in the map, so its file is not tried again for every text;
// its texts use the default font instead.
GlyphAtlas& DrawListRasterizer::AtlasFor(const Font* font) {
    if (!font || font->GetFile().empty()) return *_defaultFont;
    auto& atlas = _fonts[font->GetFile()];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(_renderer, font->GetFile());
    return atlas->IsValid() ? *atlas : *_defaultFont;
}

// Returns the texture behind a render texture, or null when it is released or could not be
// created. A failed creation is stored too, and is tried again only after a size change. Callers
// must skip the pass or item on null.
SDL_Texture* DrawListRasterizer::RenderTextureFor(const RenderTexture& texture) {
    const ObjectId id = texture.GetId();
    auto key = std::make_pair(id.Slot, id.Generation);
    auto it = _renderTextures.find(key);
    if (texture.IsReleased()) {
        if (it != _renderTextures.end()) {
            SDL_DestroyTexture(it->second.Texture);
            _renderTextures.erase(it);
        }
        return nullptr;
    }
    // An SDL texture cannot be resized, so a new size means a new texture and the old contents are
    // lost.
    if (it != _renderTextures.end() &&
        (it->second.Width != texture.GetWidth() || it->second.Height != texture.GetHeight())) {
        SDL_DestroyTexture(it->second.Texture);
        _renderTextures.erase(it);
        it = _renderTextures.end();
    }
    if (it == _renderTextures.end()) {
        TargetTexture made{id, nullptr, texture.GetWidth(), texture.GetHeight()};
        made.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         made.Width, made.Height);
        if (made.Texture) {
            // With blending on, transparent pixels let what lies beneath show through when this
            // texture is later drawn as an item.
            SDL_SetTextureBlendMode(made.Texture, SDL_BLENDMODE_BLEND);
            // New pixels start transparent, not whatever the driver left there.
            SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
            // Clearing works on the bound target only. The previous target is put back because
            // this can run in the middle of a pass that is drawing somewhere else.
            SDL_SetRenderTarget(_renderer, made.Texture);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
            SDL_RenderClear(_renderer);
            SDL_SetRenderTarget(_renderer, previous);
        }
        it = _renderTextures.emplace(key, made).first;
    }
    return it->second.Texture;
}

// Covers render textures that were destroyed without being released first; RenderTextureFor is not
// called for those again.
void DrawListRasterizer::DropDeadRenderTextures() {
    for (auto it = _renderTextures.begin(); it != _renderTextures.end();) {
        if (Object::IsAlive(it->second.Id)) {
            ++it;
            continue;
        }
        if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
        it = _renderTextures.erase(it);
    }
}

namespace {

// How much bigger than its own size a vector sprite is drawn: the size its quad covers on the
// target. Zero for a sprite drawn at its own size (an image file, or a vector without a size).
float VectorScale(const DrawItem& item) {
    const Sprite& sprite = *item.SpriteRef;
    const int imageW = sprite.GetImageWidth(), imageH = sprite.GetImageHeight();
    if (!sprite.IsVector() || imageW <= 0 || imageH <= 0) return 0;
    // A quad may show only part of the image, so its edges are divided by the UV range to get the
    // size of the whole. A quad 50 wide showing u 0 to 0.5 means 100 for the full image; at an own
    // width of 64 the scale is 1.5625. The 1e-3 floor avoids dividing by zero when all UVs are
    // equal.
    float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
    for (const auto& uv : item.Uvs) {
        uMin = std::min(uMin, uv.x);
        uMax = std::max(uMax, uv.x);
        vMin = std::min(vMin, uv.y);
        vMax = std::max(vMax, uv.y);
    }
    const float width = glm::length(item.Corners[1] - item.Corners[0]) / std::max(uMax - uMin, 1e-3f);
    const float height = glm::length(item.Corners[3] - item.Corners[0]) / std::max(vMax - vMin, 1e-3f);
    // The larger axis wins, so a stretched sprite has enough pixels in both directions.
    return std::max(width / imageW, height / imageH);
}

constexpr int kOwnSize = std::numeric_limits<int>::min();  // the step of a sprite at its own size

}  // namespace

// A hash table with linear probing over eight slots. Slots stamped by an earlier Draw count as
// free, so nothing has to be cleared between calls. Slots are not freed within a Draw, so the
// first free one ends the search: the sprite cannot lie further on. When all eight are taken by
// others, `fresh` is true and the caller does the work without remembering it.
DrawListRasterizer::SeenSprite* DrawListRasterizer::Seen(const Sprite* sprite, int step, bool& fresh) {
    constexpr int kProbes = 8;
    // The shift drops low address bits that alignment tends to leave equal. The step goes through
    // uint32_t so that a negative one does not fill the upper half of the hash with ones.
    const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(sprite)) >> 4) * 0x9E3779B97F4A7C15ull ^
                       uint64_t(uint32_t(step));
    for (int probe = 0; probe < kProbes; ++probe) {
        SeenSprite& slot = _seen[(h + uint64_t(probe)) % kSeenSlots];
        fresh = slot.Draw != _drawNumber;
        if (fresh) {
            slot = {sprite, step, _drawNumber, false, {}};
            return &slot;
        }
        if (slot.SpriteRef == sprite && slot.Step == step) return &slot;
    }
    fresh = true;
    return nullptr;
}

void DrawListRasterizer::PrefetchSpriteTextures(const DrawList& list) {
    _requests.clear();
    _sizes.resize(list.Items.size());
    for (size_t i = 0; i < list.Items.size(); ++i) {
        const DrawItem& item = list.Items[i];
        if (!item.SpriteRef) continue;
        const float scale = VectorScale(item);
        const int step = scale > 0 ? TextureCache::ScaleStep(scale) : kOwnSize;
        // Entries of items without a sprite keep whatever an earlier list left there; Draw reads
        // this only for items that have a sprite.
        _sizes[i] = {scale, step};
        bool fresh = false;
        // This stamps the slot with Looked false; SpriteTexture finds the same slot later and
        // fills in the texture.
        Seen(item.SpriteRef, step, fresh);
        if (!fresh) continue;  // asked for already
        if (scale > 0) {
            const Sprite& sprite = *item.SpriteRef;
            // The request points at the sprite's own file path, so the sprite must stay alive
            // until Prefetch has run.
            _requests.push_back({&sprite.GetFile(), sprite.GetImageWidth(), sprite.GetImageHeight(), scale});
        }
    }
    _textures.Prefetch(_requests);
}

// A texture set on the sprite wins over its file. The result is remembered even when it is empty,
// so an unreadable image is not looked up again for each item of this Draw.
TextureCache::Entry DrawListRasterizer::SpriteTexture(const DrawItem& item, const DrawnSize& size) {
    const Sprite& sprite = *item.SpriteRef;
    bool fresh = false;
    SeenSprite* seen = Seen(&sprite, size.Step, fresh);
    if (seen && seen->Looked) return seen->Texture;
    TextureCache::Entry texture;
    if (sprite.GetTexture()) {
        texture.Texture = _textures.GetPixels(sprite.GetTexture());
    } else {
        texture = size.Scale > 0 ? _textures.GetScaled(sprite.GetFile(), sprite.GetImageWidth(),
                                                       sprite.GetImageHeight(), size.Scale)
                                 : _textures.Get(sprite.GetFile());
    }
    if (seen) {
        seen->Looked = true;
        seen->Texture = texture;
    }
    return texture;
}

void DrawListRasterizer::SetOpenBatchLimit(int limit) {
    // AddQuad closes just one batch when the limit is reached, so a lowered limit holds only if
    // nothing is open at this point.
    Flush();
    _openLimit = std::max(limit, 1);
}

void DrawListRasterizer::Use(SDL_Texture* texture, bool clipped, const ClipRect& clip) {
    _key.Texture = texture;
    _key.Clipped = clipped;
    // An unused clip is zeroed. DrawText passes in _key.Clip itself, which simply keeps its value.
    _key.Clip = clipped ? clip : ClipRect{};
}

namespace {

// A span that meets every other: for a quad whose corners are not finite.
constexpr int kFar = 1 << 24;

// The pixel columns (or rows) whose centres lie in [lo, hi]: a triangle writes no pixel whose
// centre is outside its bounds. The slack covers drivers snapping vertices to their subpixel
// grid, so a tie counts as meeting.
void PixelRange(float lo, float hi, int& first, int& last) {
    constexpr float kSlack = 1.0f / 16;
    // For lo 10 and hi 20 this gives ceil(9.4375) = 10 and floor(19.5625) = 19, so ten columns.
    // The caller passes in the clip's range and the result can only narrow it.
    const float a = std::ceil(lo - 0.5f - kSlack), b = std::floor(hi - 0.5f + kSlack);
    // Bounds this far out leave the range as wide as the clip. That may cost a merge but does not
    // change the picture, and it avoids converting a huge float to int.
    if (!(a >= -kFar && b <= kFar)) {
        first = std::max(first, -kFar);
        last = std::min(last, kFar);
        return;
    }
    first = std::max(first, static_cast<int>(a));
    last = std::min(last, static_cast<int>(b));
}

}  // namespace

// The bounds test rejects most batches without touching the budget. The budget is shared by all
// batches one quad looks at; when it runs out the answer is "meets", which merely opens a new
// batch.
bool DrawListRasterizer::Meets(const Batch& batch, const Span& span, int& budget) const {
    if (!batch.Bounds.Meets(span)) return false;
    for (auto it = batch.Spans.rbegin(); it != batch.Spans.rend(); ++it) {
        if (--budget < 0) return true;  // too long to look: assume the worst
        if (it->Meets(span)) return true;
    }
    return false;
}

DrawListRasterizer::Batch* DrawListRasterizer::BatchFor(const Span& span) {
    // Bounds how long one quad looks back, so a busy list stays linear.
    int budget = 256;
    for (auto it = _open.rbegin(); it != _open.rend(); ++it) {
        Batch& batch = _pool[*it];
        // The key is compared before the overlap because a quad may cover others in its own batch:
        // they are drawn in the order they were added. With batches A then B open, a quad of A's
        // key joins A only if it misses B; otherwise it would end up beneath B.
        if (batch.BatchKey == _key) {
            if (it != _open.rbegin()) ++_stats.Merged;
            return &batch;
        }
        if (Meets(batch, span, budget)) return nullptr;
    }
    return nullptr;
}

void DrawListRasterizer::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& tint) {
    ++_stats.Quads;
    SDL_Vertex quad[4];
    const SDL_Color color = ToSdl(tint);
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex& v = quad[k];
        // Flips Y for SDL: on a target 600 high, a corner at y 100 lands at 500.
        v.position = {corners[k].x, static_cast<float>(_targetHeight) - corners[k].y};
        v.color = color;
        v.tex_coord = {uvs[k].x, uvs[k].y};
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    // Clip edges become inclusive, hence the -1: X 10 with width 5 gives columns 10 to 14. Pixels
    // outside the clip are not written, so they must not block a merge.
    Span span{-kFar, -kFar, kFar, kFar};
    if (_key.Clipped)
        span = {_key.Clip.X, _key.Clip.Y, _key.Clip.X + _key.Clip.Width - 1,
                _key.Clip.Y + _key.Clip.Height - 1};
    PixelRange(x0, x1, span.X0, span.X1);
    PixelRange(y0, y1, span.Y0, span.Y1);

    Batch* batch = BatchFor(span);
    if (!batch) {
        if (static_cast<int>(_open.size()) >= _openLimit) {
            // The oldest batch is drawn first whatever follows, so it can go now.
            Submit(_pool[_open.front()]);
            _free.push_back(_open.front());
            _open.erase(_open.begin());
        }
        // Growing the pool can move every batch, so _open and _free hold indices and the pointer
        // is taken only afterwards.
        if (_free.empty()) {
            _free.push_back(static_cast<int>(_pool.size()));
            _pool.emplace_back();
        }
        _open.push_back(_free.back());
        _free.pop_back();
        batch = &_pool[_open.back()];
        batch->BatchKey = _key;
    }
    const int base = static_cast<int>(batch->Vertices.size());
    batch->Vertices.insert(batch->Vertices.end(), quad, quad + 4);
    // Both triangles share the diagonal 0-2; winding does not matter (no culling).
    for (int index : {0, 1, 2, 0, 2, 3})
        batch->Indices.push_back(base + index);
    // A quad that covers no pixel centre is still drawn, but leaves no span that would stop later
    // quads from merging.
    if (span.X0 <= span.X1 && span.Y0 <= span.Y1) {
        batch->Spans.push_back(span);
        Span& b = batch->Bounds;
        // Empty bounds are replaced, not united: their zero origin would stretch a span of 100 to
        // 110 into 0 to 110.
        if (b.X1 < b.X0 || b.Y1 < b.Y0) {
            b = span;
        } else {
            b = {std::min(b.X0, span.X0), std::min(b.Y0, span.Y0), std::max(b.X1, span.X1),
                 std::max(b.Y1, span.Y1)};
        }
    }
}

// Draws the batch and empties it for reuse; taking its slot out of _open is up to the caller.
void DrawListRasterizer::Submit(Batch& batch) {
    if (!batch.Vertices.empty()) {
        const Key& key = batch.BatchKey;
        if (key.Clipped) {
            SDL_Rect r{key.Clip.X, key.Clip.Y, key.Clip.Width, key.Clip.Height};
            SDL_RenderSetClipRect(_renderer, &r);
        } else {
            // The clip stays set in the renderer between calls, so an unclipped batch has to
            // switch off the one before it.
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        SDL_RenderGeometry(_renderer, key.Texture, batch.Vertices.data(),
                           static_cast<int>(batch.Vertices.size()), batch.Indices.data(),
                           static_cast<int>(batch.Indices.size()));
        ++_stats.Calls;
    }
    batch.Vertices.clear();
    batch.Indices.clear();
    batch.Spans.clear();
    batch.Bounds = {};
}

void DrawListRasterizer::Flush() {
    for (int slot : _open) {
        Submit(_pool[slot]);
        _free.push_back(slot);
    }
    _open.clear();
}

void DrawListRasterizer::DrawText(const DrawList& list, const DrawItem& item) {
    // Corner 0 to 1 is the text's X axis and corner 0 to 3 its Y axis. Layout works in an upright
    // box of that width and height, and the unit vectors ex and ey then carry each glyph onto the
    // real quad, rotation included.
    const glm::vec2 c0 = item.Corners[0];
    const glm::vec2 alongX = item.Corners[1] - c0, alongY = item.Corners[3] - c0;
    const float width = glm::length(alongX), height = glm::length(alongY);
    // Either length is divided by below.
    if (width <= 0 || height <= 0) return;
    const glm::vec2 ex = alongX / width, ey = alongY / height;
    GlyphAtlas& atlas = AtlasFor(item.FontRef);
    TextLayout::Layout(atlas, list.GetText(item), item.FontPixelSize, {width, height}, item.Horizontal,
                       item.Vertical, item.TextFlags, item.Tint, _glyphs);
    // Upright text at a whole pixel size lands on whole pixels, so it stays sharp.
    const bool upright = std::abs(ex.x - 1) < 1e-4f && std::abs(ey.y - 1) < 1e-4f;
    const bool snap = upright && std::abs(item.FontPixelSize - std::round(item.FontPixelSize)) < 1e-3f;
    for (const auto& g : _glyphs) {
        // Glyphs of one text may lie on different pages; the clip that Draw set for the item is
        // kept.
        Use(atlas.GetPage(g.Page), _key.Clipped, _key.Clip);
        glm::vec2 min = g.Min, max = g.Max;
        if (snap) {
            const glm::vec2 at = c0 + min;
            // Both corners move by the same shift, so the glyph keeps its size: a left edge at
            // 10.3 moves by -0.3 to 10.
            const glm::vec2 shift = glm::round(at) - at;
            min += shift;
            max += shift;
        }
        const glm::vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        glm::vec2 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = c0 + ex * local[k].x + ey * local[k].y;
        // The lower edge takes UvMax.y, because V runs down the page while the list's Y runs up.
        const glm::vec2 uvs[4] = {
            {g.UvMin.x, g.UvMax.y}, {g.UvMax.x, g.UvMax.y}, {g.UvMax.x, g.UvMin.y}, g.UvMin};
        AddQuad(corners, uvs, g.Tint);
    }
}

void DrawListRasterizer::Draw(const DrawList& list) {
    _stats = {};
    if (++_drawNumber == 0) {  // wrapped: no stamp may look current
        _seen.assign(kSeenSlots, {});
        _drawNumber = 1;
    }
    _textures.BeginFrame();
    // Must run before the passes: it fills _sizes, which they index by item.
    PrefetchSpriteTextures(list);
    DropDeadRenderTextures();
    _textures.DropDeadPixelTextures();
    for (const DrawPass& pass : list.Passes) {
        // Open batches belong to the previous target and were flipped with its height, so they go
        // out before either changes.
        Flush();
        SDL_Texture* target = nullptr;
        if (pass.Target) {
            target = RenderTextureFor(*pass.Target);
            if (!target) continue;  // released: nothing to draw into
        }
        SDL_SetRenderTarget(_renderer, target);
        int targetWidth = pass.TargetWidth, targetHeight = pass.TargetHeight;
        if (target) {
            SDL_QueryTexture(target, nullptr, nullptr, &targetWidth, &targetHeight);
        } else if (targetWidth <= 0 || targetHeight <= 0) {
            SDL_GetRendererOutputSize(_renderer, &targetWidth, &targetHeight);
        }
        _targetHeight = targetHeight;

        // Rounds the edges, not the size, so two areas sharing an edge at 10.4 both use 10 and
        // leave no gap. Y is flipped: on a target 600 high, 100 to 300 becomes Y 300 with height
        // 200.
        auto toClip = [&](const Rect& r) {
            ClipRect c;
            c.X = static_cast<int>(std::lround(r.X));
            c.Width = static_cast<int>(std::lround(r.XMax())) - c.X;
            c.Y = targetHeight - static_cast<int>(std::lround(r.YMax()));
            c.Height = targetHeight - static_cast<int>(std::lround(r.Y)) - c.Y;
            return c;
        };
        // An empty viewport does not clip; it is treated like one that covers the whole target.
        const bool viewportClips =
            !CoversTarget(pass.Viewport, targetWidth, targetHeight) && !pass.Viewport.IsEmpty();
        if (pass.ClearColor && !viewportClips) {
            // The whole target: a plain clear, which on GL costs no drawing at all.
            const SDL_Color bg = ToSdl(pass.Background);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderClear(_renderer);
        } else if (pass.ClearColor) {
            // A clip left by the last batch would cut the fill short.
            SDL_RenderSetClipRect(_renderer, nullptr);
            // Part of the target: fill just the viewport.
            const ClipRect c = toClip(pass.Viewport);
            const SDL_Rect fill{c.X, c.Y, c.Width, c.Height};
            const SDL_Color bg = ToSdl(pass.Background);
            // Without blending the background replaces the pixels, alpha included, as a clear
            // would.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderFillRect(_renderer, &fill);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }

        for (const DrawItem* item = list.PassBegin(pass); item != list.PassEnd(pass); ++item) {
            bool clipped = viewportClips;
            Rect clipArea = pass.Viewport;
            if (item->HasClip) {
                clipArea = clipped ? clipArea.Intersect(item->Clip) : item->Clip;
                clipped = true;
            }
            if (clipped && clipArea.IsEmpty()) continue;
            const ClipRect clip = clipped ? toClip(clipArea) : ClipRect{};
            // A sliver can round away: 10.1 to 10.4 is not empty, yet both edges become 10.
            if (clipped && (clip.Width <= 0 || clip.Height <= 0)) continue;

            if (item->Type == DrawItem::Kind::Text) {
                // Glyph pages decide the batch texture; the clip is this item's.
                Use(_key.Texture, clipped, clip);
                DrawText(list, *item);
                continue;
            }
            // Stays null for an item with neither sprite nor texture; SDL then fills the quad with
            // its tint alone.
            SDL_Texture* texture = nullptr;
            // SDL refuses a whole geometry call when a UV lies outside 0..1, and on an atlas page
            // it would show a neighbour: such UVs are held to the image's edges.
            glm::vec2 uvs[4];
            for (int k = 0; k < 4; ++k)
                uvs[k] = glm::clamp(item->Uvs[k], glm::vec2(0), glm::vec2(1));
            if (item->SpriteRef) {
                const TextureCache::Entry entry =
                    SpriteTexture(*item, _sizes[size_t(item - list.Items.data())]);
                if (!entry.Texture) continue;  // unreadable image: logged once by the cache
                // Maps the image's 0..1 into its rectangle on the page: with U0 0.25 and U1 0.5, u
                // 0.5 becomes 0.375.
                if (entry.InAtlas())
                    for (auto& uv : uvs)
                        uv = {entry.U0 + uv.x * (entry.U1 - entry.U0),
                              entry.V0 + uv.y * (entry.V1 - entry.V0)};
                texture = entry.Texture;
            } else if (item->TextureRef) {
                texture = RenderTextureFor(*item->TextureRef);
                if (!texture || texture == target) continue;  // cannot sample what is being drawn
            }
            Use(texture, clipped, clip);
            AddQuad(item->Corners, uvs, item->Tint);
        }
    }
    // The last pass still has open batches, and they must reach its target before the screen is
    // bound again.
    Flush();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

}  // namespace engine
