#pragma once
// Makes a loose cut-out part (hair, an ear, a tail) swing as if it had weight, without physics:
// after each frame's updates it aims the part at a point that hangs below it under a simulated
// gravity, trails behind when the part moves, and gets kicked aside when the part it hangs from
// (Connected) turns. A part at rest aims straight down, which is world angle 0.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class NoPhysicJoint : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<NoPhysicJoint>& f);

    engine::Ref<engine::Transform> Connected;
    float SpeedUp = 1;
    float SpeedBack = 1;
    float SpeedAngle = 1;
    float SpeedVelocity = 1;
    float SpeedRotate = 15;
    float MaxAngle = 1;
    float MaxVelocityAv = 0;  // kept for templates; the swing does not read it
    glm::vec3 CurrentVelocity{0};
    glm::vec3 MaxVelocity{0};
    float MaxRotateVelocity = 0;
    float CurrentRotateVelocity = 0;
    bool IsLimitRotation = false;
    float LimitAngle = 0;

    // `angle` clamped to min..max after bringing all three into -180..180.
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    glm::vec3 _rotationTarget{0};
    glm::vec3 _currentRotation{0};
    glm::vec3 _lastAngle{0};
    glm::vec3 _lastPos{0};
    glm::quat _lastRotate{0, 0, 0, 0};
};

}  // namespace roomhop
