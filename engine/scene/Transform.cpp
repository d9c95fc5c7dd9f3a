/*
 * Stores local position, rotation and scale, and derives world values from them on demand. A
 * setter that really changes a local value goes through LocalChanged, which raises the version and
 * dirties the subtree; the next world getter calls GetLocalToWorldMatrix, which refreshes the
 * ancestors first and then caches matrix, rotation and scale together. World setters convert their
 * input into the parent's space and end in the local setters. Tree queries and moves are forwarded
 * to the owning SceneObject, whose links are the only record of the hierarchy.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// Brings an angle into 0 up to but not including 360: -30 stays -30 in fmod and becomes 330, while
// 725 becomes 5.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can give 360 after rounding a tiny negative; keep the range half-open.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

// Keeps the rule that no clean node sits below a dirty one. The getters hold up their side by
// refreshing ancestors before a node clears its own flag.
void Transform::MarkDirty() {
    if (_worldDirty) return;  // a dirty node's subtree is already dirty
    _worldDirty = true;
    for (auto& child : GetSceneObject()._children)
        child->GetTransform().MarkDirty();
}

// An animator writes every curve each frame, constant ones too: an equal value keeps the
// subtree's cached matrices.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == _localPosition) return;
    _localPosition = p;
    LocalChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised before the comparison because the stored value is too: (2, 0, 0, 0) on an
    // unrotated object becomes (1, 0, 0, 0) and changes nothing. The test is per component, so the
    // negated quaternion counts as a change although it is the same rotation.
    const glm::quat n = glm::normalize(q);
    if (n == _localRotation) return;
    _localRotation = n;
    LocalChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == _localScale) return;
    _localScale = s;
    LocalChanged();
}

void Transform::SetLocalPlacement(const Transform& from) {
    if (from._localPosition == _localPosition && from._localRotation == _localRotation &&
        from._localScale == _localScale)
        return;
    _localPosition = from._localPosition;
    _localRotation = from._localRotation;  // normalised when it was set there
    _localScale = from._localScale;
    LocalChanged();
}

glm::vec3 Transform::GetLocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

// Although const, this writes the mutable cache when the node is dirty. The three cached values
// are refreshed together, so one flag covers them all.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (_worldDirty) {
        // Translation times rotation times scale, written out: the rotation's columns scaled.
        glm::mat4 local(glm::mat3_cast(_localRotation));
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = glm::vec4(_localPosition, 1);
        if (const Transform* parent = GetParent()) {
            // The call on the parent must come first: it brings the parent's `_worldRotation` and
            // `_lossyScale` up to date, and the next two lines read those fields directly.
            _world = parent->GetLocalToWorldMatrix() * local;
            _worldRotation = glm::normalize(parent->_worldRotation * _localRotation);
            _lossyScale = parent->_lossyScale * _localScale;
        } else {
            _world = local;
            _worldRotation = _localRotation;
            _lossyScale = _localScale;
        }
        _worldDirty = false;
    }
    return _world;
}

glm::vec3 Transform::GetPosition() const {
    return glm::vec3(GetLocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::GetRotation() const {
    // Called only to refresh the cache; the matrix itself is not used.
    GetLocalToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = GetParent();
    // Removes the parent's turn from the left: under a parent turned 90 degrees about Y, a world
    // turn of 120 about Y is stored as a local 30.
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * q : q);
}

glm::vec3 Transform::GetEulerAngles() const {
    return QuatToEuler(GetRotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::GetLossyScale() const {
    GetLocalToWorldMatrix();
    return _lossyScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(GetLocalToWorldMatrix()) * glm::vec4(p, 1));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    // Uses the rotation alone, so position and scale have no effect and the vector keeps its
    // length.
    return GetRotation() * d;
}

Transform* Transform::GetParent() const {
    SceneObject* p = GetSceneObject()._parent;
    return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    GetSceneObject().SetParent(parent ? &parent->GetSceneObject() : nullptr, keepWorld);
}

int Transform::GetChildCount() const {
    return static_cast<int>(GetSceneObject()._children.size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = GetSceneObject()._children;
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const {
    return GetSceneObject().GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    GetSceneObject().SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // SceneObject::SetSiblingIndex clamps this oversized index to the last place.
    GetSceneObject().SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = GetSceneObject().FindChild(path);
    return o ? &o->GetTransform() : nullptr;
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == &ancestor) return true;
    return false;
}

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);  // Z applied first, then X, then Y
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // In the Y * X * Z product this entry is -sin(x). Rounding can push it just past 1, where asin
    // would return NaN, hence the clamp.
    const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Both atan2 pairs carry a factor cos(x), which cancels as long as it is not close to 0. asin
    // keeps x within -90..90, so an input of (120, 0, 0) comes back as the equal rotation (60,
    // 180, 180).
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {  // gimbal lock: put the whole turn into Y
        // With x at 90 only y - z can be recovered: (90, 50, 20) is reported as (90, 30, 0), which
        // is the same rotation.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(deg.x), Wrap360(deg.y), Wrap360(deg.z)};
}

glm::quat Transform::Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation, and a negative dot product means b's negation lies nearer to
    // a.
    glm::quat target = glm::dot(a, b) < 0 ? -b : b;
    glm::quat r = a * (1 - t) + target * t;
    const float len = glm::length(r);
    // Unit inputs never blend to near zero after the flip, since their dot product is then at
    // least 0. The identity covers inputs that are close to zero themselves.
    return len > 1e-8f ? r / len : glm::quat(1, 0, 0, 0);
}

}  // namespace engine
