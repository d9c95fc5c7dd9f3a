#pragma once
// Draws the ParticleSystem of its object in the world pass, in its place in the draw order
// (sorting layer and order like any renderer): one quad per live particle, centred on it, turned
// by its rotation about Z, `size` high (as wide as the sprite's shape allows; square when solid),
// showing `sprite` or a solid quad, tinted by the renderer's colour x the particle's colour.
// Quads outside the view are culled one by one.
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;
class Sprite;

class ParticleRenderer final : public Renderer {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

    Bounds GetBounds() const override;
    void AppendDrawItems(WorldPass& pass) const override;

    static void DeclareFields(FieldTable<ParticleRenderer>& f);

private:
    const ParticleSystem* GetSystem() const;

    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
};

}  // namespace engine
