/*
 * Ties a scene object to a Box2D body that exists from OnEnable to OnDisable. Settings are kept in
 * the component and passed on to the body while there is one, so values set earlier take effect
 * when it is created. Position and rotation go both ways: ReadTransform moves the body to the
 * transform, WriteTransform does the reverse, and each records the result so that
 * TransformMovedSinceSync can spot outside changes. Angles are degrees in the public methods and
 * radians in Box2D.
 */
#include "engine/physics/Body2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/EngineContext.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Keeps the mass above zero, since AddImpulse divides by it; SetMass(0) stores 0.0001.
constexpr float kMinMass = 1e-4f;

b2BodyType NativeType(Body2D::BodyType t) {
    switch (t) {
        case Body2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Body2D::BodyType::Static:
            return b2_staticBody;
        case Body2D::BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
}  // namespace

void Body2D::DeclareFields(FieldTable<Body2D>& f) {
    f.Property("bodyType", &Body2D::GetBodyType, &Body2D::SetBodyType)
        .Property("mass", &Body2D::GetMass, &Body2D::SetMass)
        .Property("gravityScale", &Body2D::GetGravityScale, &Body2D::SetGravityScale)
        .Property("linearDamping", &Body2D::GetLinearDamping, &Body2D::SetLinearDamping)
        .Property("angularDamping", &Body2D::GetAngularDamping, &Body2D::SetAngularDamping)
        .Property("simulated", &Body2D::IsSimulated, &Body2D::SetSimulated)
        .Property("freezeRotation", &Body2D::IsRotationFrozen, &Body2D::SetFreezeRotation);
}

// The body has to exist before colliders are gathered, because they attach their fixtures to it.
void Body2D::OnEnable() {
    CreateNativeBody();
    GatherColliders();
}

void Body2D::OnDisable() {
    DestroyNativeBody();
}

void Body2D::CreateNativeBody() {
    if (_body) return;
    _world = &GetEngine().GetPhysics();
    const Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const float angle = PhysicsWorld::AngleOf(t.GetRotation());

    b2BodyDef def;
    def.type = NativeType(_bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity.Set(_velocity.x, _velocity.y);
    def.angularVelocity = _freezeRotation ? 0.0f : glm::radians(_angularVelocity);
    def.linearDamping = _linearDamping;
    def.angularDamping = _angularDamping;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.enabled = _simulated;
    // Leads from the native body back to this component, so the component must stay at this
    // address while the body lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _world->GetNativeWorld().CreateBody(&def);
    // The rotation and the Box2D angle are stored as a matching pair; WriteTransform applies only
    // the turn made since then.
    _baseRotation = t.GetRotation();
    _baseAngle = angle;
    RememberTransform();
    ApplyMass();
    _world->AddBody(*this);
}

void Body2D::DestroyNativeBody() {
    if (!_body) return;
    // Saved while the body can still be asked, so the next CreateNativeBody resumes the same
    // motion.
    _velocity = GetVelocity();
    _angularVelocity = GetAngularVelocity();
    std::vector<Collider2D*> colliders;
    colliders.swap(_colliders);
    _world->RemoveBody(*this);
    b2Body* body = _body;
    _body = nullptr;  // no longer found by the colliders' search below
    // Destroys the fixtures too; touching contacts end (queued for the next step's delivery).
    _world->GetNativeWorld().DestroyBody(body);
    // The fixtures are already gone, so every collider drops its pointer before any of them
    // attaches elsewhere.
    for (Collider2D* c : colliders)
        c->ForgetFixture();
    // Colliders that stay in the world (only this component was switched off) find their new home.
    for (Collider2D* c : colliders)
        if (c->IsActiveAndEnabled() && c->GetSceneObject().IsActiveInHierarchy()) c->Attach();
}

// Takes over the active colliders at or below this object whose owning body is this one, including
// those now attached elsewhere. Those already attached here are left alone.
void Body2D::GatherColliders() {
    for (Collider2D* c : GetSceneObject().GetComponentsInChildren<Collider2D>()) {
        if (!c->IsActiveAndEnabled() || c->_attachedBody == this) continue;
        if (PhysicsWorld::FindBodyFor(*c) != this) continue;  // a nearer body owns it
        c->Detach();
        c->Attach();
    }
}

// Gives a dynamic body the chosen mass while its fixtures decide the centre and the spread of
// inertia. Box2D recomputes mass from the fixtures on some calls, so this must run again after
// them.
void Body2D::ApplyMass() {
    if (!_body || _bodyType != BodyType::Dynamic) return;
    _body->ResetMassData();  // from the fixtures at density 1
    b2MassData shapes;
    _body->GetMassData(&shapes);
    b2MassData md;
    md.mass = _mass;
    md.center = shapes.center;
    const float centreTerm = b2Dot(shapes.center, shapes.center);
    if (shapes.mass > 0 && _body->GetFixtureList()) {
        // Same shape of inertia, scaled to the chosen mass; Box2D wants it about the body origin.
        const float aboutCentre = shapes.I - shapes.mass * centreTerm;
        // A 2 by 1 box centred at (1, 0) has mass 2 and inertia 0.833 about its centre; for a
        // chosen mass of 4 that doubles to 1.667, plus 4 x 1 for the offset, giving 5.667.
        md.I = aboutCentre * (_mass / shapes.mass) + _mass * centreTerm;
    } else {
        md.center.SetZero();
        md.I = _mass / 6.0f;  // a unit square's, so a body without shapes can still be turned
    }
    _body->SetMassData(&md);
}

// The field is set first because ApplyMass reads it; SetType resets the mass data, so the chosen
// mass has to be put back.
void Body2D::SetBodyType(BodyType type) {
    _bodyType = type;
    if (!_body) return;
    _body->SetType(NativeType(type));
    ApplyMass();
}

void Body2D::SetMass(float mass) {
    _mass = std::max(kMinMass, mass);
    ApplyMass();
}

void Body2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // A sleeping body is not moved by gravity, so without this it would ignore the new scale
        // until something woke it.
        _body->SetAwake(true);
    }
}

void Body2D::SetLinearDamping(float damping) {
    // Negative damping would speed the body up at each step, so it is held at zero or more.
    _linearDamping = std::max(0.0f, damping);
    if (_body) _body->SetLinearDamping(_linearDamping);
}

void Body2D::SetAngularDamping(float damping) {
    _angularDamping = std::max(0.0f, damping);
    if (_body) _body->SetAngularDamping(_angularDamping);
}

glm::vec2 Body2D::GetVelocity() const {
    if (!_body) return _velocity;
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(const glm::vec2& velocity) {
    if (_bodyType == BodyType::Static) return;
    _velocity = velocity;
    if (_body) {
        _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        // Box2D itself wakes the body only for a non-zero velocity.
        _body->SetAwake(true);
    }
}

float Body2D::GetAngularVelocity() const {
    if (!_body) return _angularVelocity;
    return glm::degrees(_body->GetAngularVelocity());
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (_freezeRotation || _bodyType == BodyType::Static) return;
    _angularVelocity = degreesPerSecond;
    if (_body) {
        _body->SetAngularVelocity(glm::radians(degreesPerSecond));
        _body->SetAwake(true);
    }
}

// Switches the body in or out of the simulation without destroying it, so its fixtures and
// settings stay in place, unlike in OnDisable.
void Body2D::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    if (!_body) return;
    if (simulated) {
        // Done before enabling, so the body enters collision detection at its present place rather
        // than the old one.
        ReadTransform();  // it may have been carried elsewhere while it was off
        _body->SetEnabled(true);
        _body->SetAwake(true);
    } else {
        _body->SetEnabled(false);  // leaves the broad phase: its contacts end
    }
}

void Body2D::SetFreezeRotation(bool frozen) {
    _freezeRotation = frozen;
    // Clears the stored spin too, so a body created after a later unfreeze does not pick it up
    // again.
    if (frozen) _angularVelocity = 0;
    if (!_body) return;
    _body->SetFixedRotation(frozen);  // resets the mass data
    ApplyMass();
}

void Body2D::AddForce(const glm::vec2& force) {
    if (_body && _simulated) _body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Body2D::AddImpulse(const glm::vec2& impulse) {
    if (_bodyType != BodyType::Dynamic) return;
    if (_body) {
        _body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    } else {
        // With no body yet, the impulse goes into the stored starting velocity: (6, 0) at mass 2
        // adds (3, 0).
        _velocity += impulse / _mass;
    }
}

void Body2D::AddTorque(float torque) {
    if (_body && _simulated && !_freezeRotation) _body->ApplyTorque(torque, true);
}

glm::vec2 Body2D::GetPosition() const {
    if (_body) return {_body->GetPosition().x, _body->GetPosition().y};
    const glm::vec3 p = GetTransform().GetPosition();
    return {p.x, p.y};
}

// The body's angle runs on past full turns, so three turns from zero read 1080; without a body the
// value comes from the transform's Euler angles.
float Body2D::GetRotation() const {
    if (_body) return glm::degrees(_body->GetAngle());
    return Transform::QuatToEuler(GetTransform().GetRotation()).z;
}

void Body2D::SetPosition(const glm::vec2& position) {
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.GetPosition().z});
    if (!_body) return;
    _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
    _body->SetAwake(true);
    // Marks the new place as synced, so TransformMovedSinceSync does not take this move for an
    // outside one.
    RememberTransform();
}

void Body2D::SetRotation(float degrees) {
    Transform& t = GetTransform();
    if (!_body) {
        glm::vec3 e = Transform::QuatToEuler(t.GetRotation());
        e.z = degrees;
        t.SetEulerAngles(e);
        return;
    }
    const float angle = glm::radians(degrees);
    _body->SetTransform(_body->GetPosition(), angle);
    _body->SetAwake(true);
    WriteTransform();
}

bool Body2D::IsAwake() const {
    return _body && _body->IsAwake();
}

// Needs a live body. It places the body directly, without sweeping through what lies between.
void Body2D::ReadTransform() {
    const Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const glm::quat q = t.GetRotation();
    float angle = _body->GetAngle();
    if (q != _syncedRotation) {  // only moved: keep the running angle, so it does not wrap
        angle = PhysicsWorld::AngleOf(q);
        _baseRotation = q;
        _baseAngle = angle;
    }
    _body->SetTransform(b2Vec2(p.x, p.y), angle);
    RememberTransform();
}

bool Body2D::TransformMovedSinceSync() const {
    const Transform& t = GetTransform();
    return t.GetPosition() != _syncedPosition || t.GetRotation() != _syncedRotation;
}

void Body2D::WriteTransform() {
    Transform& t = GetTransform();
    const b2Vec2 p = _body->GetPosition();
    t.SetPosition({p.x, p.y, t.GetPosition().z});
    // Turning about the world Z axis keeps whatever X and Y turn (a mirror) the object has.
    t.SetRotation(glm::angleAxis(_body->GetAngle() - _baseAngle, glm::vec3(0, 0, 1)) * _baseRotation);
    RememberTransform();
}

void Body2D::RememberTransform() {
    // Read back rather than kept from the write: under a parent the round trip may round.
    const Transform& t = GetTransform();
    // The comparison in TransformMovedSinceSync is exact, so even a rounding difference here would
    // count as a move.
    _syncedPosition = t.GetPosition();
    _syncedRotation = t.GetRotation();
}

}  // namespace engine
