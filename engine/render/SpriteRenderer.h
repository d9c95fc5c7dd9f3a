#pragma once
// Draws a sprite in the world at its object's transform, tinted by a colour.
//
// Flips mirror the picture about the object's origin (the sprite's pivot), as a negative scale
// would, without touching the transform. Sliced mode stretches the sprite to a size in world
// units and keeps the sprite's border unstretched (nine parts); without a border it is a plain
// stretch.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

template <class T>
class FieldTable;

class SpriteRenderer final : public Renderer {
public:
    enum class DrawMode { Simple = 0, Sliced = 1 };

    SpriteRenderer() : Renderer(Kind::Sprite) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool GetFlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool GetFlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    DrawMode GetDrawMode() const { return _drawMode; }
    void SetDrawMode(DrawMode mode) { _drawMode = mode; }
    // Size in world units in sliced mode.
    glm::vec2 GetSize() const { return _size; }
    void SetSize(glm::vec2 size) { _size = size; }

    // The drawn rectangle in the object's local space, before flips (empty without a sprite).
    Rect GetLocalRect() const;
    // Object matrix with the flips applied: maps the local rectangle into the world.
    glm::mat4 GetDrawMatrix() const;
    // World box of the drawn rectangle; at the object's position with size 0 without a sprite.
    Bounds GetBounds() const override;

    static void DeclareFields(FieldTable<SpriteRenderer>& f);

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    DrawMode _drawMode = DrawMode::Simple;
    glm::vec2 _size{1, 1};
};

}  // namespace engine
