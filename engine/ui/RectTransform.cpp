/*
 * Works out an element's rectangle on demand from its parent's, climbing until a root canvas or an
 * object without a parent rectangle ends the chain, and writes the resulting pivot point into the
 * Transform's x and y. Rectangles are not cached, so a changed anchor or size shows in GetRect at
 * once, while positions follow when ApplyLayout runs. ApplyLayout records what it wrote, and
 * SyncFromTransform compares the Transform with that record to turn an outside move into a new
 * anchored position. Hit tests use the same rectangle, after projecting the screen point onto its
 * plane.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::DeclareFields(FieldTable<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::_anchorMin);
    f.Field("anchorMax", &RectTransform::_anchorMax);
    f.Field("pivot", &RectTransform::_pivot);
    f.Field("anchoredPosition", &RectTransform::_anchoredPosition);
    f.Field("sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
    SyncFromTransform();
    _anchorMin = a;
    ApplyLayoutTree();
}

void RectTransform::SetAnchorMax(glm::vec2 a) {
    SyncFromTransform();
    _anchorMax = a;
    ApplyLayoutTree();
}

void RectTransform::SetPivot(glm::vec2 p) {
    SyncFromTransform();
    _pivot = p;
    ApplyLayoutTree();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
    SyncFromTransform();
    _sizeDelta = s;
    ApplyLayoutTree();
}

void RectTransform::SetSize(glm::vec2 size) {
    const Rect parent = GetParentRect();
    // Inverts the size formula of GetRect: with anchors 0 and 1 in a parent 200 wide, a size of
    // 150 stores a SizeDelta of -50.
    SetSizeDelta(size - (_anchorMax - _anchorMin) * parent.Size());
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    SyncFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    SyncFromTransform();
    _anchoredPosition = p;
    // The children need no layout here, since their anchors depend on this rectangle's size and
    // pivot and not on where it sits.
    ApplyLayout();
}

bool RectTransform::IsDrivenByCanvas() const {
    const Canvas* c = GetSceneObject().GetComponent<Canvas>();
    return c && c->IsRootCanvas();
}

Rect RectTransform::GetParentRect() const {
    const SceneObject* parent = GetSceneObject().GetParent();
    // Only the direct parent is asked. With an empty rectangle the anchors add nothing, so the
    // size is SizeDelta and the reference point is the origin.
    if (!parent) return {};
    const RectTransform* p = parent->GetComponent<RectTransform>();
    return p ? p->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    if (IsDrivenByCanvas()) {
        const Canvas* c = GetSceneObject().GetComponent<Canvas>();
        // Pixels become canvas units: 1920 x 1080 at a scale factor of 2 gives 960 x 540, starting
        // at (-480, -270).
        const glm::vec2 size = c->GetPixelSize() / c->GetScaleFactor();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    const Rect parent = GetParentRect();
    // Anchors 0.25 and 0.75 in a parent 400 wide with a SizeDelta of 20 give 200 + 20 = 220; a
    // pivot of 0.5 then puts the left edge at -110.
    const glm::vec2 size = (_anchorMax - _anchorMin) * parent.Size() + _sizeDelta;
    const glm::vec2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

glm::vec2 RectTransform::GetAnchorReference(const Rect& parentRect) const {
    const glm::vec2 aMin = parentRect.Min() + _anchorMin * parentRect.Size();
    const glm::vec2 aMax = parentRect.Min() + _anchorMax * parentRect.Size();
    return aMin + (aMax - aMin) * _pivot;
}

void RectTransform::SyncFromTransform() const {
    // Before the first layout there is no record to compare with, so the declared anchored
    // position stands.
    if (!_applied || IsDrivenByCanvas()) return;
    const glm::vec3 local = GetTransform().GetLocalPosition();
    const SceneObject* parent = GetSceneObject().GetParent();
    const ObjectId parentId = parent ? parent->GetId() : ObjectId{};
    if (!(parentId == _appliedParent))
        _anchoredPosition = glm::vec2(local) - GetAnchorReference(GetParentRect());
    else if (glm::vec2(local) != _appliedLocal)
        _anchoredPosition = glm::vec2(local) - _appliedReference;
}

void RectTransform::ApplyLayout() {
    if (IsDrivenByCanvas()) return;
    SyncFromTransform();
    const glm::vec2 reference = GetAnchorReference(GetParentRect());
    const glm::vec2 target = reference + _anchoredPosition;
    Transform& t = GetTransform();
    const glm::vec3 local = t.GetLocalPosition();
    // Writes only on a real difference, and keeps z.
    if (local.x != target.x || local.y != target.y) t.SetLocalPosition({target.x, target.y, local.z});
    const SceneObject* parent = GetSceneObject().GetParent();
    _applied = true;
    _appliedLocal = target;
    _appliedReference = reference;
    _appliedParent = parent ? parent->GetId() : ObjectId{};
}

void RectTransform::ApplyLayoutTree() {
    // The subtree follows because the children's anchors refer to this rectangle's size and pivot.
    GetSceneObject().ForEachInTree(
        [](SceneObject& o) {
            if (auto* r = o.GetComponent<RectTransform>()) r->ApplyLayout();
        },
        false);
}

void RectTransform::OnEnable() {
    Canvas::NoteInterfaceChanged();  // a kept interface tree lacks this element
    ApplyLayout();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.X, r.Y, 0});
    out[1] = t.TransformPoint({r.XMax(), r.Y, 0});
    out[2] = t.TransformPoint({r.XMax(), r.YMax(), 0});
    out[3] = t.TransformPoint({r.X, r.YMax(), 0});
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera, glm::vec2& local) const {
    Ray ray;
    if (camera)
        ray = camera->ScreenPointToRay({screen, 0});
    else
        ray = Ray{{screen.x, screen.y, 0}, {0, 0, 1}};
    const Transform& t = GetTransform();
    const glm::vec3 normal = t.Forward();
    const float denom = glm::dot(normal, ray.Direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(denom) < 1e-6f) return false;
    // The distance may be negative, so an overlay element at a negative z still gets a point.
    const float along = glm::dot(t.GetPosition() - ray.Origin, normal) / denom;
    local = glm::vec2(t.InverseTransformPoint(ray.GetPoint(along)));
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const {
    glm::vec2 local;
    if (!ScreenPointToLocalPoint(screen, camera, local)) return false;
    const Rect r = GetRect();
    // Inclusive edges: a tap exactly on a border still counts.
    return local.x >= r.X && local.x <= r.XMax() && local.y >= r.Y && local.y <= r.YMax();
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
