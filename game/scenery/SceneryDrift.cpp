#include "game/scenery/SceneryDrift.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void SceneryDrift::OnFirstFrame() {
    _baseY = GetTransform().GetLocalPosition().y;
}

void SceneryDrift::OnAfterFrame() {
    const float dt = GetEngine().GetTime().DeltaTime;
    _age += dt;
    engine::Transform& t = GetTransform();
    glm::vec3 local = t.GetLocalPosition();
    local.x += _speed * dt;
    if (_bobHeight != 0 && _bobPeriod > 0)
        local.y = _baseY + _bobHeight * std::sin(_age * 6.2831853f / _bobPeriod);
    t.SetLocalPosition(local);

    const engine::Camera* camera = engine::Camera::GetMain(*GetScene());
    if (!camera) return;
    const engine::Screen& screen = GetEngine().GetScreen();
    if (screen.Height <= 0) return;
    const float half = camera->GetOrthographicSize() * screen.Width / screen.Height + _margin;
    const float cameraX = camera->GetTransform().GetPosition().x;
    // Kept inside a band one view plus a margin each side wide, centred on the camera: a cloud
    // leaving it on one side comes back on the other, out of sight, even after a camera jump.
    glm::vec3 world = t.GetPosition();
    const float band = 2 * half;
    const float offset = world.x - (cameraX - half);
    const float wrapped = offset - band * std::floor(offset / band);
    if (wrapped == offset) return;
    world.x = cameraX - half + wrapped;
    t.SetPosition(world);
}

}  // namespace roomhop
