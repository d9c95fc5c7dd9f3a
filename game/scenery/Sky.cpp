/*
 * Swaps the sky's child objects by style, scales one sprite to fill the main camera's view and
 * keeps the sky centred on that camera. LoadStyle does the swap and the fit once per call, while
 * OnAfterFrame only moves the object. The preset it stores is what TowerChunkStyle reads to tint
 * rooms.
 */
#include "game/scenery/Sky.h"

#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/util/Utils.h"

namespace roomhop {

void Sky::LoadStyle(int style) {
    engine::Resources& resources = GetEngine().GetResources();
    auto sky = resources.Load<engine::Template>(std::string(TemplatePrefix) + std::to_string(style + 1));
    if (!sky) sky = resources.Load<engine::Template>(std::string(TemplatePrefix) + "1");
    engine::SceneObject* shown = &GetSceneObject();
    if (sky) {
        Utils::ClearChildObjects(GetTransform());
        engine::SceneObject& instance =
            engine::Instantiate(*GetScene(), *sky, engine::Placement::Under(GetSceneObject()));
        _preset = instance.GetComponent<SkyPreset>();
        // The old children go at the end of the frame; the new sky is the one to fit.
        shown = &instance;
    }
    // When no template was found, the children already there are fitted instead.
    FitToScreen(*shown);
}

void Sky::FitToScreen(engine::SceneObject& root) {
    engine::SpriteRenderer* renderer = nullptr;
    for (engine::SpriteRenderer* r : root.GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (r->IsEnabled()) {
            renderer = r;
            break;
        }
    }
    if (!renderer || !renderer->GetSprite()) {
        engine::Log::Info("DONT HAVE");
        return;
    }
    const engine::Camera* camera = engine::Camera::GetMain(*GetScene());
    if (!camera) return;
    const glm::vec2 size = renderer->GetSprite()->GetSize();
    const engine::Screen& screen = GetEngine().GetScreen();
    // Guards the divisions below against an empty sprite or a screen without height.
    if (size.x <= 0 || size.y <= 0 || screen.Height <= 0) return;
    const float c = camera->GetOrthographicSize();
    const float aspect = static_cast<float>(screen.Width) / static_cast<float>(screen.Height);
    // The orthographic size is half the view's height. With size 5, a 1920x1080 screen and an 8x4
    // sprite, x is 10 * 1.78 / 8 = 2.22 and y is 10 / 4 = 2.5.
    renderer->GetTransform().SetLocalScale({2 * c * aspect / size.x, 2 * c / size.y, 0});
}

void Sky::OnAfterFrame() {
    const engine::Camera* camera = engine::Camera::GetMain(*GetScene());
    if (!camera) return;
    const glm::vec3 target = camera->GetTransform().GetPosition();
    engine::Transform& self = GetTransform();
    const glm::vec3 position = self.GetPosition();
    // Writes the transform only when x or y differs, so a still camera causes no change.
    if (position.x != target.x || position.y != target.y) self.SetPosition({target.x, target.y, position.z});
}

}  // namespace roomhop
