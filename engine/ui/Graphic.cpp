/*
 * Gives drawing elements their shared part: a local rectangle becomes a screen quad with tint,
 * clip and source id, which the derived class completes and adds to the list.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::DeclareFields(FieldTable<Graphic>& f) {
    f.Field("color", &Graphic::_color);
    f.Field("raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::ContainsScreenPoint(glm::vec2 screen, const Camera* eventCamera) const {
    const RectTransform* r = GetRectTransform();
    return r && r->ContainsScreenPoint(screen, eventCamera);
}

DrawItem Graphic::MakeItem(const UiDrawContext& ctx, const Rect& local) const {
    DrawItem item;
    const Transform& t = GetTransform();
    // Counter-clockwise from the bottom left. Image fills its texture coordinates in this same
    // order, so both must change together.
    const glm::vec3 corners[4] = {{local.X, local.Y, 0},
                                  {local.XMax(), local.Y, 0},
                                  {local.XMax(), local.YMax(), 0},
                                  {local.X, local.YMax(), 0}};
    for (int i = 0; i < 4; ++i)
        item.Corners[i] = ctx.Root.WorldToScreen(t.TransformPoint(corners[i]));
    Color c = _color;
    // Fades the copy, leaving _color untouched: alpha 0.8 under groups of 0.5 draws at 0.4.
    c.A *= ctx.Alpha;
    item.Tint = c;
    item.HasClip = ctx.HasClip;
    item.Clip = ctx.Clip;
    item.Source = GetId();
    return item;
}

}  // namespace engine
