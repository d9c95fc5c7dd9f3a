#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
Body2D* BodyOf(b2Fixture* f) {
    return reinterpret_cast<Body2D*>(f->GetBody()->GetUserData().pointer);
}
glm::vec2 CentreOf(const b2Fixture* f) {
    // Computed from the shape: a fixture leaving the world (body disabled) has no broad-phase
    // proxy, hence no cached box, by the time its touches end.
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    const b2Vec2 c = box.GetCenter();
    return {c.x, c.y};
}

// Calls the contact hook on every live component of `object`. The list is taken first and every
// component is checked again before its call: an earlier handler may have destroyed the rest.
void DeliverTo(const Ref<SceneObject>& object, const Contact2D& contact, bool begin) {
    SceneObject* o = object.Get();
    if (!o) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(o->GetAllComponents().size());
    for (const auto& c : o->GetAllComponents())
        targets.emplace_back(c.get());
    for (const auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (begin)
            c->OnContactBegin(contact);
        else
            c->OnContactEnd(contact);
    }
}
}  // namespace

// Box2D calls this from inside its step (and from body or fixture removal); it only queues.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : _world(world) {}
    void BeginContact(b2Contact* contact) override { _world.Record(*contact, true); }
    void EndContact(b2Contact* contact) override { _world.Record(*contact, false); }

private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld(EngineContext& engine)
    : _engine(engine),
      _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _listener(std::make_unique<Listener>(*this)) {
    _world->SetContactListener(_listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The scene goes first, so nothing should be left; if something is, cut it loose so it
    // never reaches into the freed world.
    for (Body2D* b : _bodies) {
        for (Collider2D* c : b->_colliders)
            c->ForgetFixture();
        b->_colliders.clear();
        b->_body = nullptr;
        b->_world = nullptr;
    }
    for (Collider2D* c : _staticColliders) {
        c->ForgetFixture();
        c->_ownBody = nullptr;
        c->_world = nullptr;
    }
    _world->SetContactListener(nullptr);
}

glm::vec2 PhysicsWorld::GetGravity() const {
    const b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(const glm::vec2& gravity) {
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
    for (Body2D* b : _bodies)
        b->_body->SetAwake(true);  // a resting body would otherwise ignore the change
}

int PhysicsWorld::GetNativeBodyCount() const {
    return _world->GetBodyCount();
}

float PhysicsWorld::AngleOf(const glm::quat& rotation) {
    return glm::radians(Transform::QuatToEuler(rotation).z);
}

void PhysicsWorld::AddBody(Body2D& body) {
    _bodies.push_back(&body);
}
void PhysicsWorld::RemoveBody(Body2D& body) {
    std::erase(_bodies, &body);
}
void PhysicsWorld::AddStaticCollider(Collider2D& collider) {
    _staticColliders.push_back(&collider);
}
void PhysicsWorld::RemoveStaticCollider(Collider2D& collider) {
    std::erase(_staticColliders, &collider);
}

Body2D* PhysicsWorld::FindBodyFor(const Collider2D& collider) {
    for (const SceneObject* o = &collider.GetSceneObject(); o; o = o->GetParent())
        for (Body2D* b : o->GetComponents<Body2D>())
            if (b->IsInWorld()) return b;
    return nullptr;
}

void PhysicsWorld::Step(float dt) {
    // Nothing in these loops adds or removes bodies; game code only runs in DeliverContacts.
    for (Body2D* b : _bodies) {
        if (b->TransformMovedSinceSync()) {
            b->ReadTransform();
            b->_body->SetAwake(true);
        }
    }
    for (Collider2D* c : _staticColliders)
        if (c->TransformMovedSinceSync()) c->SyncStaticBody();

    _world->Step(dt, kVelocityIterations, kPositionIterations);

    for (Body2D* b : _bodies) {
        const b2Body& nb = *b->_body;
        if (nb.IsEnabled() && nb.IsAwake() && nb.GetType() != b2_staticBody) b->WriteTransform();
    }
    DeliverContacts();
}

void PhysicsWorld::Record(b2Contact& contact, bool begin) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    PendingContact e;
    e.Begin = begin;
    e.IsTrigger = fa->IsSensor() || fb->IsSensor();
    e.ColliderA = ca;
    e.ColliderB = cb;
    e.ObjectA = &ca->GetSceneObject();
    e.ObjectB = &cb->GetSceneObject();
    Body2D* ba = BodyOf(fa);
    Body2D* bb = BodyOf(fb);
    e.BodyA = ba;
    e.BodyB = bb;
    e.BodyObjectA = ba ? Ref<SceneObject>(&ba->GetSceneObject()) : e.ObjectA;
    e.BodyObjectB = bb ? Ref<SceneObject>(&bb->GetSceneObject()) : e.ObjectB;

    const glm::vec2 centreA = CentreOf(fa), centreB = CentreOf(fb);
    if (contact.GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        const int n = contact.GetManifold()->pointCount;
        glm::vec2 sum{0};
        for (int i = 0; i < n; ++i)
            sum += glm::vec2(wm.points[i].x, wm.points[i].y);
        e.Point = sum / static_cast<float>(n);
        e.Normal = {wm.normal.x, wm.normal.y};
    } else {
        // Triggers (and touches that just ended) have no manifold: use the shapes' centres.
        e.Point = (centreA + centreB) * 0.5f;
        const glm::vec2 d = centreB - centreA;
        const float len = glm::length(d);
        e.Normal = len > 1e-6f ? d / len : glm::vec2(0, 1);
    }
    _pending.push_back(std::move(e));
}

void PhysicsWorld::DeliverContacts() {
    if (_pending.empty()) return;
    // Handlers may remove bodies, which queues more events: those wait for the next step.
    std::vector<PendingContact> batch;
    batch.swap(_pending);
    for (const PendingContact& e : batch) {
        Contact2D a;
        a.Other = e.ObjectB;
        a.OtherBody = e.BodyB;
        a.OtherCollider = e.ColliderB;
        a.Collider = e.ColliderA;
        a.Point = e.Point;
        a.Normal = e.Normal;
        a.IsTrigger = e.IsTrigger;
        Contact2D b;
        b.Other = e.ObjectA;
        b.OtherBody = e.BodyA;
        b.OtherCollider = e.ColliderA;
        b.Collider = e.ColliderB;
        b.Point = e.Point;
        b.Normal = -e.Normal;
        b.IsTrigger = e.IsTrigger;

        DeliverTo(e.ObjectA, a, e.Begin);
        if (e.BodyObjectA != e.ObjectA) DeliverTo(e.BodyObjectA, a, e.Begin);
        DeliverTo(e.ObjectB, b, e.Begin);
        if (e.BodyObjectB != e.ObjectB) DeliverTo(e.BodyObjectB, b, e.Begin);
    }
}

}  // namespace engine
