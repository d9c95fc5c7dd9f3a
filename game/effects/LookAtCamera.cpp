#include "game/effects/LookAtCamera.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void LookAtCamera::DeclareFields(engine::FieldTable<LookAtCamera>&) {}

void LookAtCamera::OnAfterFrame() {
    const engine::Camera* camera = engine::Camera::GetMain(*GetScene());
    if (!camera) return;
    const glm::vec3 forward = glm::normalize(camera->GetTransform().Forward());
    // Forward along the camera's, up as near the world's up as that allows; a camera looking
    // straight up or down gives no such up, and then the camera's own turn is taken whole.
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), forward);
    if (glm::dot(side, side) < 1e-12f) {
        GetTransform().SetRotation(camera->GetTransform().GetRotation());
        return;
    }
    const glm::vec3 x = glm::normalize(side);
    const glm::vec3 y = glm::cross(forward, x);
    GetTransform().SetRotation(glm::quat_cast(glm::mat3(x, y, forward)));
}

}  // namespace roomhop
