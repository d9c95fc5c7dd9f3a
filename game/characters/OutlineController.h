#pragma once
// Sprite outlines: behind every sprite of a static look, a second renderer on the "Outline" layer
// showing the sprite padded with a transparent border (ExpandSpriteSize), tinted by its own copy
// of the outline material. One per scene, found on demand.
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace roomhop {

// What an outline renderer is drawn with; each renderer gets its own copy.
struct OutlineMaterial {
    engine::Color Color = engine::Color::Black();
    static void DeclareFields(engine::FieldTable<OutlineMaterial>& f);
};

class OutlineController : public engine::Component {
public:
    static constexpr int kOutlineSortingOrder = -10;  // behind the sprite it outlines

    static void DeclareFields(engine::FieldTable<OutlineController>& f);

    // Null while the application quits or when the scene holds none; otherwise the cached one,
    // looked up again once it is gone.
    static OutlineController* Instance();

    // A sprite outline for every renderer in `o`'s tree (inactive ones too) whose sprite is set
    // and whose pixels can be read.
    void AddOutline(engine::SceneObject& o);
    void AddOutline(engine::SpriteRenderer& spriteRenderer);

    bool IsShowOutline() const { return _showOutline; }
    void SetShowOutline(bool b) { _showOutline = b; }
    const OutlineMaterial& GetOutlineMaterial() const { return _outlineMaterial; }

private:
    bool _showOutline = true;
    OutlineMaterial _outlineMaterial;
    static engine::Ref<OutlineController> _instance;
};

}  // namespace roomhop
