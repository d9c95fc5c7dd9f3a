/*
 * Keeps a Box2D fixture in step with a collider's settings and its place in the hierarchy. Attach
 * picks the body to sit on or makes a static one, works out the shape's frame in that body's space
 * and gets the shape from the derived class through MakeShape. Detach undoes this, and Rebuild
 * runs the two in turn. A non-null _fixture marks the collider as in the world, and each of the
 * three checks it first.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/EngineContext.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Counter-clockwise by radians: (1, 0) turned by a quarter turn becomes (0, 1).
glm::vec2 Rotate(const glm::vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void Collider2D::DeclareFields(FieldTable<Collider2D>& f) {
    f.Property("offset", &Collider2D::GetOffset, &Collider2D::SetOffset)
        .Property("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetTrigger)
        .Property("friction", &Collider2D::GetFriction, &Collider2D::SetFriction)
        .Property("bounciness", &Collider2D::GetBounciness, &Collider2D::SetBounciness);
}

void Collider2D::OnEnable() {
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    _offset = offset;
    Rebuild();
}

void Collider2D::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    Rebuild();
}

void Collider2D::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    // Box2D can change this on a live fixture, so no rebuild is needed and current touches are not
    // ended.
    if (_fixture) _fixture->SetFriction(_friction);
}

void Collider2D::SetBounciness(float bounciness) {
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (_fixture) _fixture->SetRestitution(_bounciness);
}

void Collider2D::Rebuild() {
    // Outside the world there is nothing to replace; the next Attach reads the new values.
    if (!_fixture) return;
    Detach();
    Attach();
}

void Collider2D::Attach() {
    if (_fixture || !IsActiveAndEnabled()) return;
    _world = &GetEngine().GetPhysics();
    const Transform& t = GetTransform();
    const glm::vec3 scale3 = t.GetLossyScale();
    const glm::vec2 scale{std::abs(scale3.x), std::abs(scale3.y)};
    const glm::vec3 position = t.GetPosition();
    const float angle = PhysicsWorld::AngleOf(t.GetRotation());

    // Finds only bodies already in the world, so the native body used below is not null.
    Body2D* body = PhysicsWorld::FindBodyFor(*this);
    b2Body* target = nullptr;
    glm::vec2 origin{0};  // this object's origin in the target body's space
    float localAngle = 0;
    if (body) {
        target = body->GetNativeBody();
        // On the body's own object the frames coincide and both values stay zero. For a child, the
        // world offset is turned back by the body's angle: body at (2, 0) turned 90 degrees, child
        // at (2, 3), gives (0, 3) turned to (3, 0).
        if (&body->GetSceneObject() != &GetSceneObject()) {
            const b2Vec2 bp = target->GetPosition();
            origin = Rotate(glm::vec2(position.x - bp.x, position.y - bp.y), -target->GetAngle());
            localAngle = angle - target->GetAngle();
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(position.x, position.y);
        def.angle = angle;
        _ownBody = _world->GetNativeWorld().CreateBody(&def);
        target = _ownBody;
        // The world's step compares the transform with these and moves the static body only when
        // they differ.
        _syncedPosition = position;
        _syncedRotation = t.GetRotation();
    }

    // Scale comes before rotation because the offset is measured along the object's own axes.
    const glm::vec2 centre = origin + Rotate(_offset * scale, localAngle);
    const std::unique_ptr<b2Shape> shape = MakeShape(centre, localAngle, scale);
    b2FixtureDef def;
    def.shape = shape.get();
    def.density = 1;  // the body scales the total to its chosen mass
    def.friction = _friction;
    def.restitution = _bounciness;
    def.isSensor = _isTrigger;
    // The contact listener reads this pointer back to find the collider behind a fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so the local one may be freed on return.
    _fixture = target->CreateFixture(&def);

    if (body) {
        _attachedBody = body;
        body->_colliders.push_back(this);
        body->ApplyMass();
    } else {
        _world->AddStaticCollider(*this);
    }
}

void Collider2D::Detach() {
    if (!_fixture) return;
    // Removing a fixture ends its touching contacts; the world queues them for delivery.
    if (_attachedBody) {
        Body2D* body = _attachedBody;
        // The fixture has to be gone before ApplyMass, or its shape would still count towards the
        // body's mass.
        std::erase(body->_colliders, this);
        body->GetNativeBody()->DestroyFixture(_fixture);
        body->ApplyMass();
    } else if (_ownBody) {
        // Leaves the world's list first, so no later step syncs a destroyed body. DestroyBody
        // frees the fixture along with it.
        _world->RemoveStaticCollider(*this);
        _world->GetNativeWorld().DestroyBody(_ownBody);
    }
    _ownBody = nullptr;
    ForgetFixture();
}

// Leaves _ownBody alone: Detach and the world's destructor clear it themselves.
void Collider2D::ForgetFixture() {
    _fixture = nullptr;
    _attachedBody = nullptr;
}

bool Collider2D::TransformMovedSinceSync() const {
    const Transform& t = GetTransform();
    return t.GetPosition() != _syncedPosition || t.GetRotation() != _syncedRotation;
}

void Collider2D::SyncStaticBody() {
    if (!_ownBody) return;
    const Transform& t = GetTransform();
    _syncedPosition = t.GetPosition();
    _syncedRotation = t.GetRotation();
    _ownBody->SetTransform(b2Vec2(_syncedPosition.x, _syncedPosition.y),
                           PhysicsWorld::AngleOf(_syncedRotation));
}

}  // namespace engine
