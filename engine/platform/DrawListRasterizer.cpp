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

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.R), ToByte(c.G), ToByte(c.B), ToByte(c.A)};
}

bool CoversTarget(const Rect& r, int width, int height) {
    return r.X <= 0 && r.Y <= 0 && r.XMax() >= width && r.YMax() >= height;
}

}  // namespace

DrawListRasterizer::DrawListRasterizer(SDL_Renderer* renderer, TextureCache& textures,
                                       std::filesystem::path defaultFont)
    : _renderer(renderer),
      _textures(textures),
      _defaultFont(std::make_unique<GlyphAtlas>(renderer, std::move(defaultFont))) {}

DrawListRasterizer::~DrawListRasterizer() {
    for (auto& [key, target] : _renderTextures)
        if (target.Texture) SDL_DestroyTexture(target.Texture);
}

GlyphAtlas& DrawListRasterizer::AtlasFor(const Font* font) {
    if (!font || font->GetFile().empty()) return *_defaultFont;
    auto& atlas = _fonts[font->GetFile()];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(_renderer, font->GetFile());
    return atlas->IsValid() ? *atlas : *_defaultFont;
}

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
            SDL_SetTextureBlendMode(made.Texture, SDL_BLENDMODE_BLEND);
            // New pixels start transparent, not whatever the driver left there.
            SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
            SDL_SetRenderTarget(_renderer, made.Texture);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
            SDL_RenderClear(_renderer);
            SDL_SetRenderTarget(_renderer, previous);
        }
        it = _renderTextures.emplace(key, made).first;
    }
    return it->second.Texture;
}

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
    float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
    for (const auto& uv : item.Uvs) {
        uMin = std::min(uMin, uv.x);
        uMax = std::max(uMax, uv.x);
        vMin = std::min(vMin, uv.y);
        vMax = std::max(vMax, uv.y);
    }
    const float width = glm::length(item.Corners[1] - item.Corners[0]) / std::max(uMax - uMin, 1e-3f);
    const float height = glm::length(item.Corners[3] - item.Corners[0]) / std::max(vMax - vMin, 1e-3f);
    return std::max(width / imageW, height / imageH);
}

constexpr int kOwnSize = std::numeric_limits<int>::min();  // the step of a sprite at its own size

}  // namespace

void DrawListRasterizer::PrefetchSpriteTextures(const DrawList& list) {
    _requests.clear();
    _sizes.resize(list.Items.size());
    const Sprite* lastSprite = nullptr;
    int lastStep = 0;
    for (size_t i = 0; i < list.Items.size(); ++i) {
        const DrawItem& item = list.Items[i];
        if (!item.SpriteRef) continue;
        const float scale = VectorScale(item);
        const int step = scale > 0 ? TextureCache::ScaleStep(scale) : kOwnSize;
        _sizes[i] = {scale, step};
        if (item.SpriteRef == lastSprite && step == lastStep) continue;
        lastSprite = item.SpriteRef;
        lastStep = step;
        if (scale > 0) {
            const Sprite& sprite = *item.SpriteRef;
            _requests.push_back({&sprite.GetFile(), sprite.GetImageWidth(), sprite.GetImageHeight(), scale});
        }
    }
    _textures.Prefetch(_requests);
}

SDL_Texture* DrawListRasterizer::SpriteTexture(const DrawItem& item, const DrawnSize& size) {
    const Sprite& sprite = *item.SpriteRef;
    if (_lastSprite.SpriteRef == &sprite && _lastSprite.Step == size.Step) return _lastSprite.Texture;
    SDL_Texture* texture = sprite.GetTexture() ? _textures.GetPixels(sprite.GetTexture())
                           : size.Scale > 0    ? _textures
                                                  .GetScaled(sprite.GetFile(), sprite.GetImageWidth(),
                                                             sprite.GetImageHeight(), size.Scale)
                                                  .Texture
                                            : _textures.Get(sprite.GetFile()).Texture;
    _lastSprite = {&sprite, size.Step, texture};
    return texture;
}

void DrawListRasterizer::Use(SDL_Texture* texture, bool clipped, const ClipRect& clip) {
    if (texture != _batch.Texture || clipped != _batch.Clipped || (clipped && !(clip == _batch.Clip))) {
        Flush();
        _batch.Texture = texture;
        _batch.Clipped = clipped;
        _batch.Clip = clip;
    }
}

void DrawListRasterizer::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& tint) {
    const int base = static_cast<int>(_vertices.size());
    const SDL_Color color = ToSdl(tint);
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex v;
        v.position = {corners[k].x, static_cast<float>(_targetHeight) - corners[k].y};
        v.color = color;
        v.tex_coord = {uvs[k].x, uvs[k].y};
        _vertices.push_back(v);
    }
    // Both triangles share the diagonal 0-2; winding does not matter (no culling).
    for (int index : {0, 1, 2, 0, 2, 3})
        _indices.push_back(base + index);
}

void DrawListRasterizer::Flush() {
    if (_vertices.empty()) return;
    if (_batch.Clipped) {
        SDL_Rect r{_batch.Clip.X, _batch.Clip.Y, _batch.Clip.Width, _batch.Clip.Height};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    SDL_RenderGeometry(_renderer, _batch.Texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
    ++_batches;
}

void DrawListRasterizer::DrawText(const DrawList& list, const DrawItem& item) {
    const glm::vec2 c0 = item.Corners[0];
    const glm::vec2 alongX = item.Corners[1] - c0, alongY = item.Corners[3] - c0;
    const float width = glm::length(alongX), height = glm::length(alongY);
    if (width <= 0 || height <= 0) return;
    const glm::vec2 ex = alongX / width, ey = alongY / height;
    GlyphAtlas& atlas = AtlasFor(item.FontRef);
    TextLayout::Layout(atlas, list.GetText(item), item.FontPixelSize, {width, height}, item.Horizontal,
                       item.Vertical, item.TextFlags, item.Tint, _glyphs);
    // Upright text at a whole pixel size lands on whole pixels, so it stays sharp.
    const bool upright = std::abs(ex.x - 1) < 1e-4f && std::abs(ey.y - 1) < 1e-4f;
    const bool snap = upright && std::abs(item.FontPixelSize - std::round(item.FontPixelSize)) < 1e-3f;
    for (const auto& g : _glyphs) {
        Use(atlas.GetPage(g.Page), _batch.Clipped, _batch.Clip);
        glm::vec2 min = g.Min, max = g.Max;
        if (snap) {
            const glm::vec2 at = c0 + min;
            const glm::vec2 shift = glm::round(at) - at;
            min += shift;
            max += shift;
        }
        const glm::vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        glm::vec2 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = c0 + ex * local[k].x + ey * local[k].y;
        const glm::vec2 uvs[4] = {
            {g.UvMin.x, g.UvMax.y}, {g.UvMax.x, g.UvMax.y}, {g.UvMax.x, g.UvMin.y}, g.UvMin};
        AddQuad(corners, uvs, g.Tint);
    }
}

void DrawListRasterizer::Draw(const DrawList& list) {
    _batches = 0;
    _lastSprite = {};
    PrefetchSpriteTextures(list);
    DropDeadRenderTextures();
    _textures.DropDeadPixelTextures();
    for (const DrawPass& pass : list.Passes) {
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

        auto toClip = [&](const Rect& r) {
            ClipRect c;
            c.X = static_cast<int>(std::lround(r.X));
            c.Width = static_cast<int>(std::lround(r.XMax())) - c.X;
            c.Y = targetHeight - static_cast<int>(std::lround(r.YMax()));
            c.Height = targetHeight - static_cast<int>(std::lround(r.Y)) - c.Y;
            return c;
        };
        const bool viewportClips =
            !CoversTarget(pass.Viewport, targetWidth, targetHeight) && !pass.Viewport.IsEmpty();
        if (pass.ClearColor && !viewportClips) {
            // The whole target: a plain clear, which on GL costs no drawing at all.
            const SDL_Color bg = ToSdl(pass.Background);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderClear(_renderer);
        } else if (pass.ClearColor) {
            SDL_RenderSetClipRect(_renderer, nullptr);
            // Part of the target: fill just the viewport.
            const ClipRect c = toClip(pass.Viewport);
            const SDL_Rect fill{c.X, c.Y, c.Width, c.Height};
            const SDL_Color bg = ToSdl(pass.Background);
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
            if (clipped && (clip.Width <= 0 || clip.Height <= 0)) continue;

            if (item->Type == DrawItem::Kind::Text) {
                // Glyph pages decide the batch texture; the clip is this item's.
                Use(_batch.Texture, clipped, clip);
                DrawText(list, *item);
                continue;
            }
            SDL_Texture* texture = nullptr;
            if (item->SpriteRef) {
                texture = SpriteTexture(*item, _sizes[size_t(item - list.Items.data())]);
                if (!texture) continue;  // unreadable image: logged once by the cache
            } else if (item->TextureRef) {
                texture = RenderTextureFor(*item->TextureRef);
                if (!texture || texture == target) continue;  // cannot sample what is being drawn
            }
            Use(texture, clipped, clip);
            AddQuad(item->Corners, item->Uvs, item->Tint);
        }
    }
    Flush();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

}  // namespace engine
