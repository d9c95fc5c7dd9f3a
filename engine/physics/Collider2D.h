#pragma once
// Base of the 2D collider shapes. While active and enabled a collider has one Box2D fixture:
// on the body it belongs to (the nearest enabled Body2D on its object or a parent), or else on a
// static body of its own that follows the transform. The shape is built from the collider's
// offset and the object's world scale when the fixture is made; changing a setting rebuilds it.
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Body2D;
class PhysicsWorld;

class Collider2D : public Component {
public:
    // Centre of the shape in the object's local space.
    glm::vec2 GetOffset() const { return _offset; }
    void SetOffset(const glm::vec2& offset);
    // A trigger reports contacts but pushes nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    float GetFriction() const { return _friction; }
    void SetFriction(float friction);
    float GetBounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The body the shape sits on; null when the collider is on its own static body or out of
    // the world.
    Body2D* GetAttachedBody() const { return _attachedBody; }
    bool IsInWorld() const { return _fixture != nullptr; }
    b2Fixture* GetNativeFixture() const { return _fixture; }

    // The fields every shape has; each shape includes them in its own declaration.
    static void DeclareFields(FieldTable<Collider2D>& f);

protected:
    Collider2D() = default;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in body space: `centre` and `angle` (radians) place the shape's own frame, whose
    // axes carry the object's world `scale` (absolute values).
    virtual std::unique_ptr<b2Shape> MakeShape(const glm::vec2& centre, float angle,
                                               const glm::vec2& scale) const = 0;
    // Rebuilds the fixture after a change of a setting.
    void Rebuild();

private:
    friend class Body2D;
    friend class PhysicsWorld;

    // Puts the fixture on its body (or a new static body), or does nothing when out of the world.
    void Attach();
    // Removes the fixture (and the own static body) from the world.
    void Detach();
    // The body's fixtures were destroyed with it: forget them without touching Box2D.
    void ForgetFixture();
    bool TransformMovedSinceSync() const;
    void SyncStaticBody();

    glm::vec2 _offset{0};
    bool _isTrigger = false;
    float _friction = 0.4f;
    float _bounciness = 0;

    b2Fixture* _fixture = nullptr;
    Body2D* _attachedBody = nullptr;
    b2Body* _ownBody = nullptr;  // the static body made when there is no Body2D
    PhysicsWorld* _world = nullptr;
    glm::vec3 _syncedPosition{0};
    glm::quat _syncedRotation{1, 0, 0, 0};
};

}  // namespace engine
