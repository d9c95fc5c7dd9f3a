#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// Space: an element's local space is its Transform's, with the origin at the element's pivot, in
// canvas units (a root canvas scales them to pixels). Its rectangle in that space is
// (-Pivot * size, size).
//
// Layout: the anchors (AnchorMin, AnchorMax, normalised over the parent's rectangle) mark a
// reference area in the parent; size = (anchor area size) + SizeDelta; the pivot sits at
// AnchoredPosition from the point of the anchor area given by the pivot. The element drives the
// x and y of its Transform's local position to that pivot point (z is left alone), so world
// conversions, tweens and the scene graph work on interface elements as on any object.
//
// The anchored position and the Transform's local position are two views of one value: moving the
// Transform (a tween, a reparent) moves the anchored position at the next layout; a change of the
// parent's size moves the Transform so the anchored position holds. Layout runs for every element
// when it is enabled, when its own anchors, pivot or size change (with its subtree), and for the
// whole interface at the start of every frame (the input phase) and before drawing
// (Canvas::UpdateAllLayouts).
//
// An element with no RectTransform above it lays out in an empty parent rectangle at the origin.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 a);
    glm::vec2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 a);
    glm::vec2 GetPivot() const { return _pivot; }
    void SetPivot(glm::vec2 p);
    glm::vec2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 s);
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Sets the size keeping the anchors (SizeDelta becomes size minus the anchor area).
    void SetSize(glm::vec2 size);

    // The rectangle in local space (origin at the pivot), in canvas units.
    Rect GetRect() const;
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // World corners: bottom-left, bottom-right, top-right, top-left.
    void GetWorldCorners(glm::vec3 out[4]) const;

    // The point of the rectangle's plane under a screen point, in local space. `camera` is the
    // canvas's event camera (null for a screen overlay, whose world units are screen pixels).
    // False when the ray runs parallel to the plane.
    bool ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const;

    // The nearest canvas on this object or above it; null outside any canvas.
    Canvas* GetCanvas() const;

    // Writes the layout into the Transform (see the header comment); the tree form does the
    // subtree too, parents first.
    void ApplyLayout();
    void ApplyLayoutTree();

    static void DeclareFields(FieldTable<RectTransform>& f);

protected:
    void OnEnable() override;

private:
    // The parent's rectangle in the parent's local space (what anchors refer to).
    Rect GetParentRect() const;
    // Where the pivot sits in the parent's space for an anchored position of zero.
    glm::vec2 GetAnchorReference(const Rect& parentRect) const;
    // Takes over a move of the Transform made since the last layout.
    void SyncFromTransform() const;
    bool IsDrivenByCanvas() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    mutable glm::vec2 _anchoredPosition{0};
    glm::vec2 _sizeDelta{100};

    // What the last layout wrote, to tell a move of the Transform from our own write.
    bool _applied = false;
    glm::vec2 _appliedLocal{0};
    glm::vec2 _appliedReference{0};
    ObjectId _appliedParent;
};

}  // namespace engine
