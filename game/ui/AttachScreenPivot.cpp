/*
 * Converts a viewport point to a world position anew each frame, so the object follows when the
 * camera changes.
 */
#include "game/ui/AttachScreenPivot.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void AttachScreenPivot::DeclareFields(engine::FieldTable<AttachScreenPivot>& f) {
    f.Field("Pivot", &AttachScreenPivot::Pivot);
}

void AttachScreenPivot::OnFrame() {
    const engine::Camera* camera = engine::Camera::GetMain(*GetScene());
    if (!camera) return;
    glm::vec3 world = camera->ViewportToWorldPoint({Pivot.x, Pivot.y, 0});
    // The converted point carries a depth that comes from the camera; the object must stay on the
    // z = 0 plane.
    world.z = 0;
    GetTransform().SetPosition(world);
}

}  // namespace roomhop
