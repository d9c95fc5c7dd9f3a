/*
 * Makes a detached copy of an object tree, gives the copy's root its local transform, then hands
 * ownership to the chosen parent or to the scene's roots. The placement is written before
 * attaching, so the creation hooks that run on attach already see it. The template overload
 * forwards its prototype root to the object overload; the component one repeats the steps itself,
 * because it needs the copier's record of which copy belongs to which original.
 */
#include "engine/templates/Instantiate.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "engine/templates/TreeCopier.h"

namespace engine {
namespace {

// Sets the copy's local values so that it lands where `at` says once it is under its parent.
void Place(SceneObject& copy, const SceneObject& original, const Placement& at) {
    Transform& t = copy.GetTransform();
    const Transform& from = original.GetTransform();
    const bool world = !at.Parent || at.KeepWorld;
    glm::vec3 position = world ? from.GetPosition() : from.GetLocalPosition();
    glm::quat rotation = world ? from.GetRotation() : from.GetLocalRotation();
    glm::vec3 scale = world ? from.GetLossyScale() : from.GetLocalScale();
    const Transform* parent = at.Parent ? &at.Parent->GetTransform() : nullptr;
    if (parent && world) {  // world values to the parent's space
        position = parent->InverseTransformPoint(position);
        rotation = glm::inverse(parent->GetRotation()) * rotation;
        // Scale is divided axis by axis: world scale 6 under a parent scale of 2 gives local 3. An
        // axis where the parent's scale is 0 keeps the undivided value, which avoids a division by
        // zero.
        const glm::vec3 ps = parent->GetLossyScale();
        for (int i = 0; i < 3; ++i)
            if (ps[i] != 0) scale[i] /= ps[i];
    }
    // Explicit values come last and replace what was computed above, even without KeepWorld. With
    // an unrotated, unscaled parent at (10, 0, 0), Position (12, 0, 0) becomes local (2, 0, 0).
    if (at.Position) position = parent ? parent->InverseTransformPoint(*at.Position) : *at.Position;
    if (at.Rotation) rotation = parent ? glm::inverse(parent->GetRotation()) * *at.Rotation : *at.Rotation;
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

SceneObject& Attach(Scene& scene, std::unique_ptr<SceneObject> copy, const Placement& at) {
    if (at.Parent) return at.Parent->AddChild(std::move(copy));
    return scene.AddRoot(std::move(copy));
}

}  // namespace

SceneObject& Instantiate(Scene& scene, const SceneObject& original, const Placement& at) {
    TreeCopier copier(scene.GetEngine().GetRegistry(), Template::MaxObjects);
    auto copy = copier.Copy(original);
    Place(*copy, original, at);
    return Attach(scene, std::move(copy), at);
}

SceneObject& Instantiate(Scene& scene, const Template& original, const Placement& at) {
    return Instantiate(scene, original.GetRoot(), at);
}

Component* InstantiateComponent(Scene& scene, const Component& original, const Placement& at) {
    TreeCopier copier(scene.GetEngine().GetRegistry(), Template::MaxObjects);
    const SceneObject& owner = original.GetSceneObject();
    auto copy = copier.Copy(owner);
    Place(*copy, owner, at);
    // Look the component up before attaching: hooks may add or remove components.
    Ref<Component> match(dynamic_cast<Component*>(copier.FindCopy(&original)));
    Attach(scene, std::move(copy), at);
    return match.Get();
}

}  // namespace engine
