#include "game/characters/ExpandSpriteSize.h"

#include <cstring>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace roomhop {

std::shared_ptr<engine::Sprite> ExpandSpriteSize(const engine::Sprite& sprite) {
    const std::shared_ptr<const engine::Texture2D> source = sprite.ReadTexture();
    if (!source) return nullptr;
    // The whole texture, not only the sprite's rectangle.
    const int w = source->GetWidth(), h = source->GetHeight();
    auto padded = engine::Texture2D::Create(w + 2 * kOutlinePadding, h + 2 * kOutlinePadding);
    if (!padded) return nullptr;
    // A new texture starts transparent white, which is the border; the inside is the source, row by
    // row, shifted by the padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(padded->Row(y + kOutlinePadding) + size_t(kOutlinePadding) * 4, source->Row(y),
                    size_t(w) * 4);
    padded->Apply();
    engine::Sprite::Settings settings;
    settings.PixelsPerUnit = sprite.GetPixelsPerUnit();
    settings.Pivot = {0.5f, 0.5f};
    return engine::Sprite::Create(std::move(padded), settings);
}

}  // namespace roomhop
