#pragma once
// A 2D physics body on a scene object. While the component is active and enabled it has a Box2D
// body in the PhysicsWorld; its colliders are the Collider2D components on its object and on
// children that have no body of their own.
//
// Transform sync: the body takes its position and Z rotation from the transform when it enters
// the world, when its simulation is switched on and whenever game code moved the transform since
// the last step (a teleport); after each step a moving body writes its position (x, y; z is kept)
// and its Z rotation back.
//
// Every setting may be changed at any time, also before the body is in the world: values are kept
// on the component and handed to Box2D when the body enters. Angles are degrees, angular
// velocity degrees per second, everything else SI units with one world unit as one metre.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

class Body2D final : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    BodyType GetBodyType() const { return _bodyType; }
    void SetBodyType(BodyType type);
    // Total mass in kilograms, whatever the collider shapes (kept above zero).
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    float GetGravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    float GetLinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float GetAngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);

    glm::vec2 GetVelocity() const;
    void SetVelocity(const glm::vec2& velocity);
    // Degrees per second, counter-clockwise positive.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Off: the body stays where it is and touches nothing; its velocity is kept for when it is
    // switched back on.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);
    // Frozen: the body never turns; torques and angular velocity are ignored.
    bool IsRotationFrozen() const { return _freezeRotation; }
    void SetFreezeRotation(bool frozen);

    // A force at the centre of mass for the next step only. Forces and torques act only on a
    // body in the simulation; outside it they are dropped.
    void AddForce(const glm::vec2& force);
    // An instant change of momentum: the velocity of a dynamic body changes by impulse / mass,
    // also while it is out of the world or not simulated.
    void AddImpulse(const glm::vec2& impulse);
    // A torque in newton metres for the next step only.
    void AddTorque(float torque);

    // World position of the body origin and its rotation in degrees (not wrapped to 0..360).
    glm::vec2 GetPosition() const;
    float GetRotation() const;
    // Teleports the body and its transform.
    void SetPosition(const glm::vec2& position);
    void SetRotation(float degrees);

    bool IsInWorld() const { return _body != nullptr; }
    bool IsAwake() const;
    b2Body* GetNativeBody() const { return _body; }
    // Colliders whose shapes sit on this body now.
    const std::vector<Collider2D*>& GetColliders() const { return _colliders; }

    static void DeclareFields(FieldTable<Body2D>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void CreateNativeBody();
    void DestroyNativeBody();
    // Mass and inertia from the colliders, scaled to the chosen total mass.
    void ApplyMass();
    void ReadTransform();
    bool TransformMovedSinceSync() const;
    void WriteTransform();
    void RememberTransform();
    // Hands the colliders of this subtree that belong to this body over from wherever they sit.
    void GatherColliders();

    BodyType _bodyType = BodyType::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _linearDamping = 0;
    float _angularDamping = 0;
    bool _simulated = true;
    bool _freezeRotation = false;
    // Kept while the body is out of the world.
    glm::vec2 _velocity{0};
    float _angularVelocity = 0;  // degrees per second

    b2Body* _body = nullptr;
    PhysicsWorld* _world = nullptr;
    std::vector<Collider2D*> _colliders;
    // The transform as the body last read or wrote it, to tell game-code moves apart.
    glm::vec3 _syncedPosition{0};
    glm::quat _syncedRotation{1, 0, 0, 0};
    // World rotation and body angle (radians) when the body last read the transform; later
    // rotations turn that rotation about the world Z axis, so X and Y angles survive.
    glm::quat _baseRotation{1, 0, 0, 0};
    float _baseAngle = 0;
};

template <>
struct EnumNames<Body2D::BodyType> {
    static constexpr std::array<EnumName<Body2D::BodyType>, 3> Values{{
        {"Dynamic", Body2D::BodyType::Dynamic},
        {"Kinematic", Body2D::BodyType::Kinematic},
        {"Static", Body2D::BodyType::Static},
    }};
};

}  // namespace engine
