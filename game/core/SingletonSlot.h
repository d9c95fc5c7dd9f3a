#pragma once
// What a singleton type keeps "for the process": its registered instance and its quitting flag.
// Both belong to the running engine: the slot is cleared as soon as an engine with another
// serial number asks, so a test that makes a fresh engine gets fresh singletons. The instance is
// held by weak handle, so a destroyed one is simply gone.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/EngineState.h"

namespace roomhop {

// A singleton type states its bare name once (for its template path and its object's name):
//     static constexpr std::string_view TypeName = "TimeManager";
template <class T>
concept NamedSingleton = requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

namespace detail {

// One slot per (base, type) pair: Manager<T> and SingletonMono<T> keep separate pairs.
template <class Base, class T>
struct SingletonSlot {
    engine::Ref<T> Instance;
    bool IsApplicationQuiting = false;

    static SingletonSlot& For(const engine::EngineContext& engine) {
        return EngineState<SingletonSlot>(&engine);
    }
};

// The instance lookup shared by both bases: quitting -> nothing; the registered one; an active
// one in the scene; the template copied; else a new object named after the type. The creation
// hook of whatever is made registers it.
template <class Base, class T>
T* LookUpInstance(std::string_view templatePath) {
    engine::Engine* current = engine::Engine::CurrentOrNull();
    if (!current) return nullptr;
    auto& slot = SingletonSlot<Base, T>::For(*current);
    if (slot.IsApplicationQuiting) return nullptr;
    if (T* registered = slot.Instance.Get()) return registered;

    engine::Scene& scene = current->GetScene();
    if (T* found = scene.FindFirstActive<T>()) {
        slot.Instance = found;
        return found;
    }
    if (const auto prototype = current->GetResources().Load<engine::Template>(std::string(templatePath))) {
        engine::SceneObject& copy = engine::Instantiate(scene, *prototype);
        if (!slot.Instance) slot.Instance = copy.GetComponentInChildren<T>();
    }
    if (!slot.Instance) scene.CreateObject(std::string(T::TypeName)).template AddComponent<T>();
    return slot.Instance.Get();
}

// The creation hook's first step: a second instance of a registered type is a duplicate (say a
// copy a newly loaded scene brings along). Its whole object goes: deactivated now, so nothing of
// it runs or is found again, and freed at the end of the frame (the engine does not free an
// object inside its own creation hook). Returns true when `self` is such a duplicate.
template <class Base, class T>
bool RetireIfDuplicate(T& self) {
    auto& slot = SingletonSlot<Base, T>::For(self.GetEngine());
    if (!slot.Instance || slot.Instance.Get() == &self) return false;
    engine::SceneObject& object = self.GetSceneObject();
    object.SetActive(false);
    self.GetScene()->Destroy(object);
    return true;
}

// Keeps the object across scene loads when it stands at the roots; one under a parent goes
// with its parent.
inline void KeepRootAcrossLoads(engine::SceneObject& object) {
    if (!object.GetParent() && object.GetScene()) object.GetScene()->KeepAcrossLoads(object);
}

}  // namespace detail
}  // namespace roomhop
