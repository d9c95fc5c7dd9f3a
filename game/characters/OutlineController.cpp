/*
 * Adds a tinted, padded twin behind sprites. The object overload gathers the renderers of a whole
 * tree and hands each to the renderer overload, which builds a child object with the outline
 * renderer on it. The twin takes flip and sorting layer from its source once, when it is made, so
 * later changes to the source do not reach it.
 */
#include "game/characters/OutlineController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/ExpandSpriteSize.h"
#include "game/core/GameMaster.h"

namespace roomhop {

engine::Ref<OutlineController> OutlineController::_instance;

void OutlineMaterial::DeclareFields(engine::FieldTable<OutlineMaterial>& f) {
    f.Field("Color", &OutlineMaterial::Color);
}

void OutlineController::DeclareFields(engine::FieldTable<OutlineController>& f) {
    f.Field("_showOutline", &OutlineController::_showOutline)
        .Field("_outlineMaterial", &OutlineController::_outlineMaterial);
}

OutlineController* OutlineController::Instance() {
    // Tested before the cache, so a quitting application gets null even while a controller is
    // still cached.
    if (GameMaster::IsApplicationQuit()) return nullptr;
    if (OutlineController* cached = _instance.Get()) return cached;
    OutlineController* found = engine::Engine::Current().GetScene().FindFirstActive<OutlineController>();
    _instance = found;
    return found;
}

void OutlineController::AddOutline(engine::SceneObject& o) {
    // Collected first: each outline adds a renderer of its own to the tree.
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    for (engine::SpriteRenderer* r : o.GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->GetSprite() && r->GetSprite()->ReadTexture()) renderers.emplace_back(r);
    // The references are checked again, so a renderer gone since the first loop is skipped.
    for (const auto& r : renderers)
        if (r) AddOutline(*r);
}

// Does nothing while outlines are off; switching _showOutline later leaves outlines already made
// as they are.
void OutlineController::AddOutline(engine::SpriteRenderer& source) {
    if (!_showOutline || !source.GetSprite()) return;
    std::shared_ptr<engine::Sprite> padded = ExpandSpriteSize(*source.GetSprite());
    if (!padded) return;
    engine::SceneObject& host = source.GetSceneObject();
    engine::SceneObject& outline = host.GetScene()->CreateObject("Outline", &host);
    outline.SetLayer(engine::LayerNames::Outline);
    engine::Transform& t = outline.GetTransform();
    t.SetLocalScale(glm::vec3(1));
    t.SetLocalPosition(glm::vec3(0));
    // glm takes w first, so this is the identity rotation; with unit scale and no offset the twin
    // lies exactly over its host.
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto& renderer = outline.AddComponent<engine::SpriteRenderer>();
    renderer.SetFlipX(source.GetFlipX());
    renderer.SetFlipY(source.GetFlipY());
    renderer.SetSprite(std::move(padded));
    const OutlineMaterial material = _outlineMaterial;  // the renderer's own copy
    renderer.SetColor(material.Color);
    renderer.SetSortingLayerName(source.GetSortingLayerName());
    // A fixed order, not one relative to the source: the outline lies behind sources ordered above
    // -10.
    renderer.SetSortingOrder(kOutlineSortingOrder);
}

}  // namespace roomhop
