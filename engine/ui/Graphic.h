#pragma once
// Base of the interface elements that draw something: a colour, a ray-target switch and the way
// the element appends itself to the draw list. The element's rectangle is its RectTransform's.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Canvas;
class Camera;
class RectTransform;

// What a graphic needs to draw: the list, the root canvas it projects through, the alpha of its
// canvas groups and the clip of the scroll views around it.
struct UiDrawContext {
    DrawList& List;
    const Canvas& Root;
    float Alpha = 1;
    bool HasClip = false;
    Rect Clip;
};

class Graphic : public Component {
public:
    static void DeclareFields(FieldTable<Graphic>& f);

    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool r) { _raycastTarget = r; }

    RectTransform* GetRectTransform() const;
    // Whether a screen point lies on the element (its rectangle, as it stands in the world).
    bool ContainsScreenPoint(glm::vec2 screen, const Camera* eventCamera) const;

    virtual void AppendDrawItems(const UiDrawContext& ctx) const = 0;

protected:
    explicit Graphic(bool raycastTarget, Color color = Color::White())
        : _color(color), _raycastTarget(raycastTarget) {}

    // A quad over `local` (a rectangle in the element's local space), projected to pixels, with
    // the colour, alpha and clip applied; texture fields are left to the caller.
    DrawItem MakeItem(const UiDrawContext& ctx, const Rect& local) const;

    Color _color;
    bool _raycastTarget;
};

}  // namespace engine
