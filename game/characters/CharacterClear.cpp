/*
 * Rebuilds templates as flat sprite copies in the scene that holds this component. Each listed
 * template is loaded and its prototype tree read without being instantiated; the visible body
 * sprites become direct children of a new "Model" object, which is then shifted vertically using
 * the lowest sprite. Each run creates new objects and removes none, so running it twice leaves two
 * sets.
 */
#include "game/characters/CharacterClear.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

namespace roomhop {
namespace {

// Only the name is lowered, so the part searched for must already be lower case. The name is taken
// by value because it is changed in place.
bool Contains(std::string name, std::string_view part) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find(part) != std::string::npos;
}

}  // namespace

void CharacterClear::Convert() {
    engine::Resources& resources = GetEngine().GetResources();
    for (const std::string& path : resources.List<engine::Template>(Folder)) {
        const auto prototype = resources.Load<engine::Template>(path);
        // A template that fails to load is skipped and the rest are still converted.
        if (!prototype) continue;
        Flatten(prototype->GetRoot());
    }
}

void CharacterClear::Flatten(const engine::SceneObject& source) {
    engine::Scene& scene = *GetScene();
    engine::SceneObject& root = scene.CreateObject(source.GetName());
    const auto* group = source.GetComponent<engine::SortingGroup>();
    root.AddComponent<engine::SortingGroup>().SetSortingOrder(group ? group->GetSortingOrder() : 0);
    engine::SceneObject& model = scene.CreateObject("Model", &root);

    // Only the looks built on the usual skeleton (a "Model" with its "NoLove" body) are copied.
    const engine::SceneObject* sourceModel = source.FindChild("Model");
    // The root and its empty "Model" exist by now, so a template turned away here still leaves a
    // named, spriteless object in the scene.
    if (!sourceModel || !sourceModel->FindChild("NoLove")) return;

    const glm::vec3 origin = source.GetTransform().GetPosition();
    float lowest = std::numeric_limits<float>::max();
    float lowestHeight = 0;
    for (const engine::SpriteRenderer* part : source.GetComponentsInChildren<engine::SpriteRenderer>()) {
        const engine::SceneObject& from = part->GetSceneObject();
        // A part hidden by an inactive parent is skipped as well, not just one switched off
        // itself.
        if (!from.IsActiveInHierarchy() || !part->IsEnabled()) continue;
        // Eyes and the sex marks change with the state; the flat copy shows the body alone.
        if (Contains(from.GetName(), "eye") || Contains(from.GetName(), "sex")) continue;
        engine::SceneObject& copy = scene.CreateObject(from.GetName(), &model);
        auto& renderer = copy.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(part->GetSprite());
        renderer.SetFlipX(part->GetFlipX());
        renderer.SetFlipY(part->GetFlipY());
        renderer.SetSortingOrder(part->GetSortingOrder());
        engine::Transform& t = copy.GetTransform();
        t.SetLocalScale(from.GetTransform().GetLocalScale());
        t.SetRotation(from.GetTransform().GetRotation());
        // Taking the source root's position away keeps the part's offset from its character: a
        // part at x 5 under a root at x 3 lands at x 2 under the model.
        t.SetLocalPosition(from.GetTransform().GetPosition() - origin);
        // A renderer without a sprite is still copied but has no say in which part is lowest.
        if (!renderer.GetSprite()) continue;
        const engine::Bounds bounds = renderer.GetBounds();
        const float bottom = bounds.GetMin().y - root.GetTransform().GetPosition().y;
        if (bottom < lowest) {
            lowest = bottom;
            lowestHeight = bounds.Size.y;
        }
    }
    // The starting value is still there when no copied part had a sprite, so there is nothing to
    // place the model by.
    if (lowest == std::numeric_limits<float>::max()) return;
    glm::vec3 at = model.GetTransform().GetLocalPosition();
    at.y -= 0.5f * (lowest - 0.5f * lowestHeight);
    model.GetTransform().SetLocalPosition(at);
}

}  // namespace roomhop
