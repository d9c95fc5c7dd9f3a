#pragma once
// Position, rotation and scale of a scene object, local to its parent and in the world.
// World values (matrix, rotation, scale) are cached and recomputed lazily; a change marks the
// subtree dirty, and setting a local value to what it already is changes nothing.
// Euler angles use the Z, then X, then Y order and are reported in 0..360 degrees.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    // Local space (relative to the parent).
    glm::vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 GetLocalEulerAngles() const;
    // Counts changes of the local values: equal counts, same local placement. Lets a follower
    // skip what did not move without comparing every value.
    uint32_t GetLocalVersion() const { return _localVersion; }
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // Takes another transform's local position, rotation and scale together (a copy posed like
    // its original): one change however many of the three differ.
    void SetLocalPlacement(const Transform& from);

    // World space.
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& p);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as far as a scale can express it (exact without skew).
    glm::vec3 GetLossyScale() const;

    const glm::mat4& GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }

    // Hierarchy (forwarded to the owning scene objects).
    Transform* GetParent() const;
    // keepWorld: the object stays where it is in the world; otherwise its local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a "A/B/C" path of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Quaternion of Euler angles in degrees, Z then X then Y.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    // Euler angles in degrees, each in 0..360, of a rotation.
    static glm::vec3 QuatToEuler(const glm::quat& q);
    // Normalised linear blend of two rotations, t clamped to 0..1, along the shorter arc.
    static glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

private:
    friend class SceneObject;
    void MarkDirty();
    void LocalChanged() {
        ++_localVersion;
        _worldDirty = false;  // force the walk so children learn of the change
        MarkDirty();
    }

    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    mutable glm::mat4 _world{1};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable glm::vec3 _lossyScale{1};
    mutable bool _worldDirty = true;
    uint32_t _localVersion = 0;
};

}  // namespace engine
