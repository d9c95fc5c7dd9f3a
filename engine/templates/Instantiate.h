#pragma once
// Instantiation: a copy of a template or of any live object (with its subtree) joins the scene.
// Internal references are remapped to the copy, outside ones kept, assets shared (TreeCopier).
// The creation hooks run once the whole copy is attached. One instantiation makes at most
// Template::MaxObjects scene objects and components: past that the rest of the tree is left out,
// with one error line (a loaded template is never that big).
//
// Placement of the copy's root:
//   no parent            the original's world position, rotation and scale
//   a parent             the original's local values, now relative to the parent
//   a parent, KeepWorld  the original's world placement (local values recomputed)
//   Position / Rotation  that world position / rotation, whatever the rest says
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {
class Scene;
class Template;

struct Placement {
    SceneObject* Parent = nullptr;  // null: at the scene's roots
    bool KeepWorld = false;
    std::optional<glm::vec3> Position;
    std::optional<glm::quat> Rotation;

    static Placement Under(SceneObject& parent, bool keepWorld = false) {
        Placement p;
        p.Parent = &parent;
        p.KeepWorld = keepWorld;
        return p;
    }
    static Placement At(const glm::vec3& position, std::optional<glm::quat> rotation = std::nullopt,
                        SceneObject* parent = nullptr) {
        Placement p;
        p.Parent = parent;
        p.Position = position;
        p.Rotation = rotation;
        return p;
    }
};

SceneObject& Instantiate(Scene& scene, const SceneObject& original, const Placement& at = {});
SceneObject& Instantiate(Scene& scene, const Template& original, const Placement& at = {});
// Copies the component's object and returns the matching component of the copy (null if the
// component's type is not registered and so could not be copied).
Component* InstantiateComponent(Scene& scene, const Component& original, const Placement& at = {});

template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(Scene& scene, const C& original,
                                                        const Placement& at = {}) {
    return dynamic_cast<C*>(InstantiateComponent(scene, original, at));
}

}  // namespace engine
