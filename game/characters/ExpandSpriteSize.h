#pragma once
// A padded copy of a sprite for the sprite outline: the sprite's whole texture with a transparent
// border of kOutlinePadding pixels on every side, pivot at the centre, the same pixels per unit.
// The outline's material draws into that border. Null when the source's pixels cannot be read.
#include <memory>

namespace engine {
class Sprite;
}

namespace roomhop {

inline constexpr int kOutlinePadding = 20;

std::shared_ptr<engine::Sprite> ExpandSpriteSize(const engine::Sprite& sprite);

}  // namespace roomhop
