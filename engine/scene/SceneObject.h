#pragma once
// A node of the scene graph: a name, a tag, a render layer, an active flag, a transform and
// components. Parents own their children; the ordered child list is the sibling order.
// An object outside any scene (a template prototype, a tree being built) runs no hooks until it
// is attached to a scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class FieldTable;

// Render layers with a fixed meaning.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Count = 32;  // layers are bits of a 32-bit mask
    static constexpr unsigned AllMask = 0xffffffffu;
    static constexpr unsigned DefaultRaycastMask = ~(1u << IgnoreRaycast);
};

class SceneObject final : public Object {
public:
    // A detached object; Scene::CreateObject makes one in a scene.
    static std::unique_ptr<SceneObject> Create(std::string name = "SceneObject");
    ~SceneObject() override;

    // The node's own settings as a template spells them: "name", "position", "rotation",
    // "scale", "active", "layer", "tag" (the transform's local values). Template loading, writing
    // and copying all go through this one declaration (FieldsOf<SceneObject>()).
    static void DeclareFields(FieldTable<SceneObject>& f);

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    SceneObject* GetParent() const { return _parent; }
    SceneObject* GetRoot();
    const std::vector<std::unique_ptr<SceneObject>>& GetChildren() const { return _children; }
    // Moves this object under `parent` (null: to the scene's roots), as the last sibling.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant by "A/B/C" path of names (first match at each step); null if none.
    SceneObject* FindChild(std::string_view path) const;
    // Path of names from the root, "Root/A/B".
    std::string GetPath() const;
    // Adds a detached tree as the last child (or at `index`); hooks run if this object is in a scene.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child, int index = -1);

    bool IsDestroyPending() const { return _destroyPending; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds an already made component (used by cloning and template loading).
    Component& AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return _components; }

    // Visits this object and its descendants depth first, parents before children.
    template <class F>
    void ForEachInTree(F&& f, bool includeInactive = true);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    explicit SceneObject(std::string name);

    void SetSceneRecursive(Scene* scene);
    void RemoveComponentNow(Component* c);
    // Takes this object out of its parent's (or the scene's) list and hands over ownership.
    std::unique_ptr<SceneObject> TakeFromParent();
    std::vector<std::unique_ptr<SceneObject>>* OwnerList() const;
    // What the draw walk finds here changed (see Scene::GetDrawOrderVersion).
    void DrawOrderChanged() const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = Layers::Default;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _keepAcrossLoads = false;
    bool _dying = false;  // destruction is running; counts as inactive
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    std::vector<std::unique_ptr<SceneObject>> _children;
};

// ---- templates ----

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = Component::Make<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->ForEachInTree(
        [&](SceneObject& o) {
            auto found = o.GetComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        },
        includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class F>
void SceneObject::ForEachInTree(F&& f, bool includeInactive) {
    if (!includeInactive && !_activeSelf) return;
    f(*this);
    // Index loop: the visitor may append children.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->ForEachInTree(f, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _owner->GetComponentInParent<T>();
}

}  // namespace engine
