/*
 * Applies a single impulse on creation, then destroys the component but not its object, whether or
 * not a body was referenced.
 */
#include "game/effects/RigidbodyAwakePush.h"

#include "engine/physics/Body2D.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace roomhop {

void RigidbodyAwakePush::DeclareFields(engine::FieldTable<RigidbodyAwakePush>& f) {
    f.Field("_rigid", &RigidbodyAwakePush::_rigid).Field("_velocity", &RigidbodyAwakePush::_velocity);
}

void RigidbodyAwakePush::OnCreate() {
    if (engine::Body2D* rigid = _rigid.Get()) rigid->AddImpulse(_velocity);
    GetScene()->Destroy(*this);
}

}  // namespace roomhop
