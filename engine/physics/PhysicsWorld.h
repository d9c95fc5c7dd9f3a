#pragma once
// The 2D physics world: one Box2D world stepped with the fixed step in the physics phase of the
// frame. One world unit is one metre; angles on the engine side are degrees.
//
// A step:
//   1. every body whose transform was moved by game code since the last step is teleported there
//   2. the Box2D world advances by the fixed step
//   3. moving bodies write their position and Z rotation back to their transforms
//   4. the contacts that began or ended (during the step, or since the last one because a body
//      or collider left the world) are delivered to every live component of both objects
// Contacts are queued by the solver and delivered in step 4 only, so handlers may destroy bodies.
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {
class EngineContext;
class SceneObject;
class Body2D;
class Collider2D;

class PhysicsWorld {
public:
    explicit PhysicsWorld(EngineContext& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);

    glm::vec2 GetGravity() const;
    void SetGravity(const glm::vec2& gravity);

    // Box2D bodies in the world, including the static ones made for colliders without a body.
    int GetNativeBodyCount() const;
    // Begin and end events waiting for the next step's delivery.
    size_t GetPendingContactCount() const { return _pending.size(); }
    b2World& GetNativeWorld() { return *_world; }

    // Used by Body2D and the colliders as they enter and leave the world.
    void AddBody(Body2D& body);
    void RemoveBody(Body2D& body);
    void AddStaticCollider(Collider2D& collider);
    void RemoveStaticCollider(Collider2D& collider);
    // The live body a collider belongs to: the nearest enabled Body2D on its object or a parent.
    static Body2D* FindBodyFor(const Collider2D& collider);
    // The Z angle in radians by which bodies read a world rotation (its Z Euler angle).
    static float AngleOf(const glm::quat& rotation);

private:
    class Listener;
    friend class Listener;

    struct PendingContact {
        bool Begin = true;
        bool IsTrigger = false;
        Ref<SceneObject> ObjectA, ObjectB;
        Ref<SceneObject> BodyObjectA, BodyObjectB;
        Ref<Collider2D> ColliderA, ColliderB;
        Ref<Body2D> BodyA, BodyB;
        glm::vec2 Point{0};
        glm::vec2 Normal{0};  // from A towards B
    };

    void Record(b2Contact& contact, bool begin);
    void DeliverContacts();

    EngineContext& _engine;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::vector<Body2D*> _bodies;               // live bodies; each leaves in its OnDisable
    std::vector<Collider2D*> _staticColliders;  // colliders on their own static body
    std::vector<PendingContact> _pending;
};

}  // namespace engine
