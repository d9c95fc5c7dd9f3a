#include "game/characters/NoPhysicJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 9.9999994e-11f;
}

// Unsigned, in degrees; 0 when either vector is (nearly) zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

float Wrap180(float a) {
    while (a > 360)
        a -= 360;
    while (a < 0)
        a += 360;
    if (a > 180) a -= 360;
    return a;
}

}  // namespace

void NoPhysicJoint::DeclareFields(engine::FieldTable<NoPhysicJoint>& f) {
    f.Field("Connected", &NoPhysicJoint::Connected)
        .Field("SpeedUp", &NoPhysicJoint::SpeedUp)
        .Field("SpeedBack", &NoPhysicJoint::SpeedBack)
        .Field("SpeedAngle", &NoPhysicJoint::SpeedAngle)
        .Field("SpeedVelocity", &NoPhysicJoint::SpeedVelocity)
        .Field("SpeedRotate", &NoPhysicJoint::SpeedRotate)
        .Field("MaxAngle", &NoPhysicJoint::MaxAngle)
        .Field("MaxVelocityAv", &NoPhysicJoint::MaxVelocityAv)
        .Field("CurrentVelocity", &NoPhysicJoint::CurrentVelocity)
        .Field("MaxVelocity", &NoPhysicJoint::MaxVelocity)
        .Field("MaxRotateVelocity", &NoPhysicJoint::MaxRotateVelocity)
        .Field("CurrentRotateVelocity", &NoPhysicJoint::CurrentRotateVelocity)
        .Field("_rotationTarget", &NoPhysicJoint::_rotationTarget)
        .Field("_currentRotation", &NoPhysicJoint::_currentRotation)
        .Field("_lastAngle", &NoPhysicJoint::_lastAngle)
        .Field("_lastPos", &NoPhysicJoint::_lastPos)
        .Field("IsLimitRotation", &NoPhysicJoint::IsLimitRotation)
        .Field("LimitAngle", &NoPhysicJoint::LimitAngle);
}

float NoPhysicJoint::ClampAngle(float angle, float min, float max) {
    return std::clamp(Wrap180(angle), Wrap180(min), Wrap180(max));
}

void NoPhysicJoint::OnFirstFrame() {
    _lastPos = GetTransform().GetPosition();
    _lastAngle = glm::vec3(0);
}

void NoPhysicJoint::OnAfterFrame() {
    engine::Transform& t = GetTransform();
    const float dt = GetEngine().GetTime().DeltaTime;
    // A paused frame has no time to divide by: the part keeps its swing state and only re-aims,
    // and whatever moved meanwhile counts as one change on the next frame with time.
    if (dt > 0) {
        // The connected part's turn kicks the part aside; the unsigned angle always kicks the
        // same way, whichever way it turned.
        const glm::vec3 right = Connected ? Connected->Right() : _lastAngle;
        if (SamePoint(right, _lastAngle)) {
            MaxRotateVelocity = glm::mix(MaxRotateVelocity, 0.0f, Clamp01(dt * SpeedBack));
        } else {
            MaxRotateVelocity = AngleBetween(_lastAngle, right) * MaxAngle / dt * SpeedAngle;
            _lastAngle = right;
        }
        MaxRotateVelocity -= MaxRotateVelocity * dt * SpeedBack;
        CurrentRotateVelocity = glm::mix(CurrentRotateVelocity, MaxRotateVelocity, Clamp01(dt * SpeedUp));

        // Moving trails the aim point behind; at rest the sideways part dies away while the
        // vertical part is kept, so gravity keeps it hanging straight down.
        const glm::vec3 p = t.GetPosition();
        if (SamePoint(p, _lastPos)) {
            const float k = Clamp01(dt * SpeedVelocity);
            MaxVelocity.x = glm::mix(MaxVelocity.x, 0.0f, k);
            MaxVelocity.z = glm::mix(MaxVelocity.z, 0.0f, k);
        } else {
            MaxVelocity = Normalized(_lastPos - p) / dt * SpeedVelocity;
            _lastPos = p;
            _lastRotate = t.GetRotation();
        }
        MaxVelocity += glm::vec3(0, -9.8f, 0) * dt * SpeedVelocity;
        CurrentVelocity = glm::mix(CurrentVelocity, MaxVelocity, Clamp01(dt * SpeedUp));
        _rotationTarget = p + CurrentVelocity;
        _currentRotation = glm::mix(_currentRotation, _rotationTarget, Clamp01(dt * SpeedRotate));
    }

    Utils::RotateZExtraOffset(t, _currentRotation, CurrentRotateVelocity + 90);
    if (IsLimitRotation)
        t.SetLocalEulerAngles({0, 0, ClampAngle(t.GetLocalEulerAngles().z, -LimitAngle, LimitAngle)});
}

}  // namespace roomhop
