/*
 * Works out the scale and position that make an object cover an orthographic view. The static
 * Stretch does the arithmetic and is shared with ScreenScratchSpriteRender; the component passes
 * it its own transform and `_size`.
 */
#include "game/ui/ScreenStreach.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void ScreenStreach::DeclareFields(engine::FieldTable<ScreenStreach>& f) {
    f.Field("_type", &ScreenStreach::_type)
        .Field("_fallow", &ScreenStreach::_fallow)
        .Field("_size", &ScreenStreach::_size)
        .Field("_once", &ScreenStreach::_once);
}

void ScreenStreach::Stretch(engine::Transform& transform, const engine::Camera* camera,
                            const engine::Screen& screen, glm::vec2 size) {
    // A zero size or screen would give an infinite scale.
    if (!camera || screen.Width <= 0 || screen.Height <= 0 || size.x == 0 || size.y == 0) return;
    // With an orthographic size of 5 on a 1080 x 1920 screen the view is 10 high and 10 / 1920 x
    // 1080 = 5.625 wide, so a 2 x 4 object gets the scale (2.8125, 2.5, 0).
    const float viewHeight = 2 * camera->GetOrthographicSize();
    const float viewWidth = viewHeight / static_cast<float>(screen.Height) * static_cast<float>(screen.Width);
    transform.SetLocalScale({viewWidth / size.x, viewHeight / size.y, 0});
    const glm::vec3 eye = camera->GetTransform().GetPosition();
    transform.SetPosition({eye.x, eye.y, transform.GetPosition().z});
}

void ScreenStreach::Stretch() {
    Stretch(GetTransform(), engine::Camera::GetMain(*GetScene()), GetEngine().GetScreen(), _size);
}

void ScreenStreach::OnCreate() {
    // Must be read before Stretch overwrites the scale.
    _originalScale = GetTransform().GetLocalScale();
    Stretch();
    if (_once) GetScene()->Destroy(*this);
}

void ScreenStreach::OnAfterFrame() {
    // A one-off stretch lives until the end of its frame and must not follow in it.
    if (!_once) Stretch();
}

}  // namespace roomhop
