/*
 * Replaces the cloud layer's children with a template chosen by zero-based style, so style 2 asks
 * for "Cloud3".
 */
#include "game/scenery/Cloud.h"

#include <memory>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/util/Utils.h"

namespace roomhop {

void Cloud::LoadStyle(int style) {
    engine::Resources& resources = GetEngine().GetResources();
    auto clouds = resources.Load<engine::Template>(std::string(TemplatePrefix) + std::to_string(style + 1));
    if (!clouds) clouds = resources.Load<engine::Template>(std::string(TemplatePrefix) + "1");
    if (!clouds) return;
    // Clearing waits until a template is in hand, and comes before Instantiate so that the new
    // clouds are not cleared too.
    Utils::ClearChildObjects(GetTransform());
    engine::Instantiate(*GetScene(), *clouds, engine::Placement::Under(GetSceneObject()));
}

}  // namespace roomhop
