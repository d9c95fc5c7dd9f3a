/*
 * Strips the bodies of descendants once, on the first frame; bodies added below later are left
 * alone.
 */
#include "game/effects/RigidbodyCombiner.h"

#include "engine/physics/Body2D.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace roomhop {

void RigidbodyCombiner::DeclareFields(engine::FieldTable<RigidbodyCombiner>&) {}

void RigidbodyCombiner::OnFirstFrame() {
    engine::SceneObject& self = GetSceneObject();
    // Compares owners by address, because the search can also return this object's own body.
    for (engine::Body2D* rigid : self.GetComponentsInChildren<engine::Body2D>())
        if (&rigid->GetSceneObject() != &self) GetScene()->Destroy(*rigid);
}

}  // namespace roomhop
