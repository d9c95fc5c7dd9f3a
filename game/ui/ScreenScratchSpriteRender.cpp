/*
 * Passes the sprite's own bounds to ScreenStreach::Stretch on each call, so a swapped sprite or
 * resized screen is fitted without any cached state.
 */
#include "game/ui/ScreenScratchSpriteRender.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/ScreenStreach.h"

namespace roomhop {

void ScreenScratchSpriteRender::OnAfterFrame() {
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    const engine::Sprite* sprite = renderer ? renderer->GetSprite().get() : nullptr;
    // Without a renderer or a sprite there is no size to fit, and the transform stays as it is.
    if (!sprite) return;
    const glm::vec3 size = sprite->GetBounds().Size;
    ScreenStreach::Stretch(GetTransform(), engine::Camera::GetMain(*GetScene()), GetEngine().GetScreen(),
                           {size.x, size.y});
}

}  // namespace roomhop
