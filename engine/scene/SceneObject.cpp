/*
 * Moves owned nodes around a tree and tells the scene when a change affects draw order or
 * activation. A node sits in a single owning list, its parent's children or the scene's roots, and
 * OwnerList picks that list for the code that moves and reorders. Attaching follows a fixed order:
 * link the node, dirty its cached transforms, switch its scene, then let the scene update
 * activation, because later steps read the links set by earlier ones. Nodes without a scene skip
 * the notifications; SetSceneRecursive registers their components once they are attached.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// "scale": [x, y, z], or one number for all three.
struct ScaleCodec : PlainFieldCodec<glm::vec3> {
    // A plain number n becomes (n, n, n), so 2 loads as (2, 2, 2); anything else goes to the vec3
    // codec, which also reports the errors.
    static bool Load(const Json& j, glm::vec3& out, FieldLoadContext& ctx) {
        if (!j.is_number()) return FieldCodec<glm::vec3>::Load(j, out, ctx);
        out = glm::vec3(j.get<float>());
        return true;
    }
    static Json Dump(const glm::vec3& v, const FieldDumpContext& ctx) {
        return FieldCodec<glm::vec3>::Dump(v, ctx);
    }
};

// "layer": a whole number below Layers::Count.
struct LayerCodec : PlainFieldCodec<int> {
    static bool Load(const Json& j, int& out, FieldLoadContext& ctx) {
        // The type test comes first so that get is only called on integers. The range is tested in
        // 64 bits before narrowing: 4294967297 is rejected here, while as a 32-bit int it could
        // pass for layer 1.
        if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() >= Layers::Count)
            return ctx.Fail("expected a layer 0.." + std::to_string(Layers::Count - 1) + ", got " +
                            field_detail::Describe(j));
        out = j.get<int>();
        return true;
    }
    static Json Dump(int v, const FieldDumpContext&) { return v; }
};

}  // namespace

void SceneObject::DeclareFields(FieldTable<SceneObject>& f) {
    // Values are written through the public setters, so loading a field also dirties the cached
    // matrices and reports draw order changes just as a call from code does.
    f.Property("name", &SceneObject::GetName, &SceneObject::SetName)
        .Property(
            "position", [](const SceneObject& o) { return o.GetTransform().GetLocalPosition(); },
            [](SceneObject& o, const glm::vec3& p) { o.GetTransform().SetLocalPosition(p); })
        .Property(
            "rotation", [](const SceneObject& o) { return o.GetTransform().GetLocalRotation(); },
            [](SceneObject& o, const glm::quat& q) { o.GetTransform().SetLocalRotation(q); })
        .PropertyAs<ScaleCodec>(
            "scale", [](const SceneObject& o) { return o.GetTransform().GetLocalScale(); },
            [](SceneObject& o, const glm::vec3& s) { o.GetTransform().SetLocalScale(s); })
        .Property("active", &SceneObject::IsActiveSelf, &SceneObject::SetActive)
        .PropertyAs<LayerCodec>("layer", &SceneObject::GetLayer, &SceneObject::SetLayer)
        .Property("tag", &SceneObject::GetTag, &SceneObject::SetTag);
}

std::unique_ptr<SceneObject> SceneObject::Create(std::string name) {
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

// The transform is wired up by hand as the first component, which gives it slot 0. The raw
// `_transform` pointer survives growth of the vector because only the unique_ptr moves, but it
// relies on that component staying in the list for the object's whole life.
SceneObject::SceneObject(std::string name) : _name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->_owner = this;
    t->_ownerTransform = t.get();
    _transform = t.get();
    _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children go first (and with them their components), then our own components.
    _children.clear();
    _components.clear();
}

// One inactive or dying node anywhere from here up to the root makes the answer false, whatever
// this object's own flag says.
bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf || o->_dying) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Stored before the scene is called, so that IsActiveInHierarchy already answers with the new
    // state during the update.
    _activeSelf = active;
    DrawOrderChanged();
    if (_scene) _scene->UpdateActivation(*this);
}

void SceneObject::SetLayer(int layer) {
    if (_layer == layer) return;
    _layer = layer;
    DrawOrderChanged();
}

void SceneObject::DrawOrderChanged() const {
    if (_scene) _scene->MarkDrawOrderChanged();
}

SceneObject* SceneObject::GetRoot() {
    SceneObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o;
}

// Null means a detached root, which its creator holds instead of a list.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::OwnerList() const {
    if (_parent) return &_parent->_children;
    if (_scene) return &_scene->_roots;
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::TakeFromParent() {
    auto* list = OwnerList();
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // Ownership leaves the slot before the erase; otherwise erasing would destroy this object.
    // `_parent` is cleared last because OwnerList needs it, and `_scene` is left as it was.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    _parent = nullptr;
    DrawOrderChanged();
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent) return;
    // Starts at `parent` itself, so parenting an object to itself is refused too. A cycle would
    // leave the nodes owning each other, and the upward walks would never end.
    for (SceneObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("cannot parent " + GetPath() + " under its own descendant " + parent->GetPath());
            return;
        }
    }
    if (!parent && !_scene) {
        Log::Error("cannot move " + GetPath() + " to the roots: it is not in a scene");
        return;
    }
    // Read while the old parent is still linked, since a dirty transform computes its world values
    // through it.
    const glm::vec3 worldPos = _transform->GetPosition();
    const glm::quat worldRot = _transform->GetRotation();
    const glm::vec3 worldScale = _transform->GetLossyScale();

    std::unique_ptr<SceneObject> self = TakeFromParent();
    if (!self) return;  // a detached root is owned by its creator and cannot be moved from here
    Scene* targetScene = parent ? parent->_scene : _scene;
    if (parent) {
        parent->_children.push_back(std::move(self));
        _parent = parent;
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    // Clearing the flag first makes MarkDirty walk the subtree instead of stopping at its early
    // return.
    _transform->_worldDirty = false;
    _transform->MarkDirty();
    if (keepWorld) {
        _transform->SetPosition(worldPos);
        _transform->SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->_transform->GetLossyScale() : glm::vec3(1);
        glm::vec3 local = worldScale;
        // Scales combine per axis, so a world scale of 6 under a parent scale of 2 needs a local
        // 3. An axis where the parent's scale is 0 cannot be divided and takes the world scale
        // unchanged.
        for (int i = 0; i < 3; ++i)
            local[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        _transform->SetLocalScale(local);
    }
    // This replaces `_scene`, so the activation update below goes to the scene the object has just
    // joined.
    if (targetScene != _scene) SetSceneRecursive(targetScene);
    DrawOrderChanged();
    if (_scene) _scene->UpdateActivation(*this);
}

// A detached root also gives 0, so 0 alone does not prove that the object is in a list.
int SceneObject::GetSiblingIndex() const {
    auto* list = OwnerList();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = OwnerList();
    if (!list) return;
    const int from = GetSiblingIndex();
    // `to` is the index after the move: in [A, B, C, D], moving A to 2 erases it, leaving [B, C,
    // D], and inserts at 2 for [B, C, A, D]. The clamp keeps the insert position valid in the
    // shortened list.
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
    DrawOrderChanged();
}

// Does not backtrack: if two children are named "A", only the first is searched for the rest of
// the path. An empty path returns this object, and a trailing slash is ignored, so "A/" finds the
// same node as "A".
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : o->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::GetPath() const {
    std::string path = _name;
    for (const SceneObject* p = _parent; p; p = p->_parent)
        path = p->_name + "/" + path;
    return path;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    SceneObject& ref = *child;
    // A negative index appends, and one past the end is cut back to an append.
    const size_t at = index < 0 ? _children.size() : std::min(static_cast<size_t>(index), _children.size());
    _children.insert(_children.begin() + static_cast<long>(at), std::move(child));
    ref._parent = this;
    ref._transform->_worldDirty = false;
    ref._transform->MarkDirty();
    DrawOrderChanged();
    if (_scene) {
        ref.SetSceneRecursive(_scene);
        _scene->UpdateActivation(ref);
    }
    return ref;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    ForEachInTree([&](SceneObject& o) {
        // Leaves only the visitor, so this object is skipped but its children are still visited.
        if (o._scene == scene) return;
        // Components leave the old scene while `_scene` still points to it, and join the new one
        // after the switch.
        if (o._scene)
            for (auto& c : o._components)
                o._scene->Unregister(*c);
        o._scene = scene;
        if (scene)
            for (auto& c : o._components)
                scene->Register(*c);
    });
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner links are set before Register and UpdateComponent, so the scene receives a
    // component that can already reach its object. Without a scene, registration waits for
    // SetSceneRecursive.
    ref._owner = this;
    ref._ownerTransform = _transform;
    _components.push_back(std::move(c));
    DrawOrderChanged();
    if (_scene) {
        _scene->Register(ref);
        _scene->UpdateComponent(ref);
    }
    return ref;
}

// Erasing destroys the component, so `c` dangles afterwards. A pointer that is not in the list
// removes nothing.
void SceneObject::RemoveComponentNow(Component* c) {
    auto it =
        std::find_if(_components.begin(), _components.end(), [&](const auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
    DrawOrderChanged();
}

}  // namespace engine
