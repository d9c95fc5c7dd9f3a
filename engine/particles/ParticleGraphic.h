#pragma once
// Draws the ParticleSystem of its object in the interface, as an element of its canvas: one quad
// per live particle (like ParticleRenderer, sizes in the system's space: canvas units in local
// space), tinted by the graphic's colour x the particle's colour x the canvas groups' alpha and
// clipped by the scroll views around it. Not a ray target by default, so confetti never takes a
// tap meant for what lies below.
//
// To draw above a window (confetti over a dialog), put a nested Canvas with overrideSorting and
// a higher sorting order on the effect's object or a parent: the interface draws it as a block of
// its own at that order.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;
class Sprite;

class ParticleGraphic final : public Graphic {
public:
    ParticleGraphic() : Graphic(false) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    void AppendDrawItems(const UiDrawContext& ctx) const override;

    static void DeclareFields(FieldTable<ParticleGraphic>& f);

private:
    std::shared_ptr<const Sprite> _sprite;
};

}  // namespace engine
